#pragma once

#include "app/RecordType.h"
#include "app/controls/Dialog.h"

class MultiLineTextBox;
class QPushButton;
class TextBox;

// One group, subgroup, source, unit or ingredient, new or edited. The caller sets rtMode, lngID
// (-1 for a new entry) and, for a subgroup, lngGroupID, then shows the dialog with ui::runModal;
// afterwards modGeneral::lngReturnID holds the stored row's key, or -1 when nothing was stored.
class frmAddRecord : public Dialog
{
    Q_OBJECT
public:
    explicit frmAddRecord(QWidget *parent = nullptr);

    RecordType rtMode = rtGroup;
    qint64 lngGroupID = -1;
    qint64 lngID = -1;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    // True when another entry of the table (of the group, for a subgroup) has this name.
    bool NameExists(const QString &strName) const;

    TextBox *m_txtName;
    MultiLineTextBox *m_txtDescription;
    QString m_strTable; // bracketed
    QString m_strFieldID;
    QString m_strSelect; // the key is appended
};
