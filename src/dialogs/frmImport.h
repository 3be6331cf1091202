#pragma once

#include "app/controls/Dialog.h"

class TextBox;

// "Uvoz recepta": a saved page or a JSON file, chosen or typed, or an address typed or pasted.
// Accepted with strSource holding it. Opens with lastSource filled in and selected: the one that
// gave nothing last time, to be mended rather than typed again.
class frmImport : public Dialog
{
    Q_OBJECT
public:
    explicit frmImport(const QString &lastSource, QWidget *parent = nullptr);

    QString strSource;

private:
    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    TextBox *m_txtSource;
};
