#pragma once

#include "app/controls/Dialog.h"

class LinkLabel;
class QLabel;

// The about box "Vizitka programa Jedilko".
class frmAbout : public Dialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // "Različica 1.2.3 - <comments>", the numbers in decimal without leading zeros.
    static QString VersionLine(int major, int minor, int revision, const QString &comments);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void Form_Load();
    void lblWeb_Click();
    void lblEmail_Click();

    QLabel *m_lblTitle;
    QLabel *m_lblVersion;
    QLabel *m_lblCopyright;
    LinkLabel *m_lblWeb;
    LinkLabel *m_lblEmail;
};
