#include "app/ui/Ui.h"

#include "core/Version.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace ui {
namespace {

Backend *g_backend = nullptr;

// How many overrides our screen guards have pushed and not yet popped. RestoreScreenPointer
// pops exactly these, so a guard ending later never pops someone else's cursor.
int g_screenOverrides = 0;
// Raised by RestoreScreenPointer: the guards alive at that moment must not pop again.
quint64 g_screenGeneration = 0;

QMessageBox::Icon toBoxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

QString title()
{
    return QString::fromUtf8(version::kTitle);
}

// When a box or dialog closes, the window system may leave no window active: the owner's title
// stays grey and keys go nowhere until a click. The window it was opened over (its owner's, or
// the one active before it) gets the keyboard back, unless another of ours took it meanwhile.
class OwnerComesBack
{
public:
    explicit OwnerComesBack(QWidget *parent)
        : m_owner(parent ? parent->window() : QApplication::activeWindow())
    { }
    ~OwnerComesBack()
    {
        QWidget *active = QApplication::activeWindow();
        if (m_owner && m_owner->isVisible() && (!active || !active->isVisible()))
            m_owner->activateWindow();
    }
    OwnerComesBack(const OwnerComesBack &) = delete;
    OwnerComesBack &operator=(const OwnerComesBack &) = delete;

private:
    QPointer<QWidget> m_owner;
};

// A box waits for the user, so it shows the normal pointer even in the middle of a command that
// shows the wait pointer; the command's pointer comes back with the answer.
int execWithArrow(QMessageBox &box)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int result = box.exec();
    QGuiApplication::restoreOverrideCursor();
    return result;
}

} // namespace

bool ask(QWidget *parent, const QString &text)
{
    const OwnerComesBack back(parent);
    if (g_backend)
        return g_backend->ask(parent, text);
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::NoButton, parent);
    // D and N answer by themselves, as in the system's own question boxes.
    QPushButton *yes = box.addButton(QStringLiteral("&Da"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    execWithArrow(box);
    return box.clickedButton() == yes;
}

void inform(QWidget *parent, const QString &text, Icon icon)
{
    const OwnerComesBack back(parent);
    if (g_backend) {
        g_backend->inform(parent, text, icon);
        return;
    }
    QMessageBox box(toBoxIcon(icon), title(), text, QMessageBox::NoButton, parent);
    QPushButton *ok = box.addButton(QStringLiteral("V redu"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    execWithArrow(box);
}

int runModal(QDialog &dlg)
{
    const OwnerComesBack back(dlg.parentWidget());
    if (g_backend)
        return g_backend->runModal(dlg);
    return dlg.exec();
}

void SetBackend(Backend *backend)
{
    g_backend = backend;
}

ScreenWaitPointer::ScreenWaitPointer()
    : m_generation(g_screenGeneration)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++g_screenOverrides;
}

ScreenWaitPointer::~ScreenWaitPointer()
{
    if (m_generation == g_screenGeneration && g_screenOverrides > 0) {
        QGuiApplication::restoreOverrideCursor();
        --g_screenOverrides;
    }
}

void RestoreScreenPointer()
{
    for (; g_screenOverrides > 0; --g_screenOverrides)
        QGuiApplication::restoreOverrideCursor();
    ++g_screenGeneration;
}

WindowWaitPointer::WindowWaitPointer(QWidget *window)
    : m_window(window)
    , m_hadCursor(window && window->testAttribute(Qt::WA_SetCursor))
{
    if (!m_window)
        return;
    if (m_hadCursor)
        m_previous = m_window->cursor();
    m_window->setCursor(Qt::WaitCursor);
}

WindowWaitPointer::~WindowWaitPointer()
{
    if (!m_window)
        return;
    if (m_hadCursor)
        m_window->setCursor(m_previous);
    else
        m_window->unsetCursor();
}

} // namespace ui
