#pragma once

#include "app/controls/Dialog.h"
#include "app/ui/Ui.h"
#include "exchange/PageFetch.h"

class QLabel;

// Shows that a page is being fetched, with the wait pointer and a "Prekliči" button; closes by
// itself when the page has come (Accepted) or could not come. Rejected when cancelled.
class frmFetch : public Dialog
{
    Q_OBJECT
public:
    explicit frmFetch(const QString &address, QWidget *parent = nullptr);

    const exchange::FetchedPage &page() const { return m_fetch.page(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cmdCancel_Click();

    QString m_address;
    exchange::PageFetch m_fetch;
    bool m_started = false;
    // The page may take a while: the pointer says so over the dialog, the button stays usable.
    ui::WindowWaitPointer m_wait { this };
};
