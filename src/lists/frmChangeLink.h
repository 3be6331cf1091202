#pragma once

#include "app/controls/Dialog.h"

class ComboBox;
class QLabel;

// "Zapis v uporabi": asked before a source, unit or ingredient that rows still use is deleted.
// The user picks another entry of the same list; on Potrdi every use is moved to it and the entry
// is deleted, together. booDelete tells the caller whether that happened.
class frmChangeLink : public Dialog
{
    Q_OBJECT
public:
    explicit frmChangeLink(QWidget *parent = nullptr);

    // 32 bits: an ingredient can be used far more often than a 16-bit count holds.
    qint32 intCount = 0;
    qint64 lngID = -1;
    QString strTable;
    QString strFieldID;
    QString strRelTable;
    bool booDelete = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void FillCmbReplacement();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *m_lblRecordInUse;
    ComboBox *m_cmbReplacement;
};
