#pragma once

#include "app/controls/Dialog.h"

class ListView;

// Dokument → "Obnovi iz varnostne kopije...": the copies with their date, size and number of
// recipes; "Obnovi" replaces the cookbook with the chosen one after a question.
class frmRestore : public Dialog
{
    Q_OBJECT
public:
    explicit frmRestore(QWidget *parent = nullptr);

    // Set once the cookbook was replaced: the caller reads its tree and page anew.
    bool booRestored = false;

    // "1,4 MB", "820 KB": sizes as the list shows them.
    static QString SizeText(qint64 bytes);

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdOther_Click();
    void cmdCancel_Click();
    void RestoreFrom(const QString &path);

    ListView *m_lstBackups;
};
