#include "app/controls/Dialog.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScopeGuard>

Dialog::Dialog(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
}

void Dialog::setDefaultButton(QPushButton *button)
{
    if (m_defaultButton)
        m_defaultButton->setDefault(false);
    m_defaultButton = button;
    if (button)
        button->setDefault(true);
}

void Dialog::setCancelButton(QPushButton *button)
{
    m_cancelButton = button;
}

void Dialog::closeFromCode(int result)
{
    if (queryUnload(CloseReason::Code))
        done(result);
}

bool Dialog::queryUnload(CloseReason)
{
    return true;
}

void Dialog::closeEvent(QCloseEvent *event)
{
    if (!queryUnload(CloseReason::User)) {
        event->ignore();
        return;
    }
    // A close through the frame counts as cancel. When the cancel handler kept the dialog open
    // (its work failed and was reported), the frame does not close it behind the user's back.
    reject();
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

void Dialog::reject()
{
    // Esc lands here; so does a cancel button whose click handler calls reject() itself.
    if (!m_cancelButton || m_clickingCancel) {
        QDialog::reject();
        return;
    }
    m_clickingCancel = true;
    const auto restore = qScopeGuard([this] { m_clickingCancel = false; });
    m_cancelButton->click();
}
