#pragma once

#include "app/controls/Dialog.h"

#include <memory>

class Connection;
class InstanceLock;
class QString;

// The settings dialog "Nastavitve": database kind and location, credentials, page file.
// OK stores the values only after a connection with them opened; Cancel puts back the stored
// values and the connection in use before. Cancel with no working connection before asks the
// program to end: endProgram() is then true and the dialog is rejected.
class frmSettings : public Dialog
{
    Q_OBJECT
public:
    explicit frmSettings(QWidget *parent = nullptr);
    ~frmSettings() override;

    bool endProgram() const { return m_endProgram; }
    // The running program's lock of its cookbook: OK moves it to the chosen cookbook, and refuses
    // one that another program has open.
    void setCookbookLock(InstanceLock *lock) { m_cookbookLock = lock; }

private:
    void Form_Load();
    void ChooseKind(bool sqlServer);
    void cmdDatabase_Click();
    void cmdNew_Click();
    void cmdTempFilename_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    bool m_endProgram = false;
    std::shared_ptr<Connection> m_savedConnection;
    InstanceLock *m_cookbookLock = nullptr; // the main window's, which outlives the dialog
    struct Controls;
    std::unique_ptr<Controls> m_controls;
};
