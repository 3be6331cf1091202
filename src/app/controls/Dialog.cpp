#include "app/controls/Dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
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

void Dialog::keyPressEvent(QKeyEvent *event)
{
    // A button the user tabbed to takes Enter, as on every desktop: Enter on "Prekliči" must not
    // press "Potrdi". A button that only took the focus from a mouse click leaves Enter to the
    // default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto *button = qobject_cast<QPushButton *>(focusWidget());
        if (button && button == m_tabbedTo && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

bool Dialog::focusNextPrevChild(bool next)
{
    const bool moved = QDialog::focusNextPrevChild(next);
    m_tabbedTo = focusWidget();
    return moved;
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
