#include "app/ui/Ui.h"

#include "core/Version.h"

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

// A box that waits for the user shows the normal pointer, also over a command that shows the
// wait pointer on the whole screen; the wait pointer comes back when the box is answered.
class NormalPointerWhileAnswering
{
public:
    NormalPointerWhileAnswering()
        : m_overridden(QGuiApplication::overrideCursor() != nullptr)
    {
        if (m_overridden)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalPointerWhileAnswering()
    {
        if (m_overridden)
            QGuiApplication::restoreOverrideCursor();
    }
    NormalPointerWhileAnswering(const NormalPointerWhileAnswering &) = delete;
    NormalPointerWhileAnswering &operator=(const NormalPointerWhileAnswering &) = delete;

private:
    bool m_overridden;
};

} // namespace

bool ask(QWidget *parent, const QString &text)
{
    if (g_backend)
        return g_backend->ask(parent, text);
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("Da"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    const NormalPointerWhileAnswering pointer;
    box.exec();
    return box.clickedButton() == yes;
}

void inform(QWidget *parent, const QString &text, Icon icon)
{
    if (g_backend) {
        g_backend->inform(parent, text, icon);
        return;
    }
    QMessageBox box(toBoxIcon(icon), title(), text, QMessageBox::NoButton, parent);
    QPushButton *ok = box.addButton(QStringLiteral("V redu"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    const NormalPointerWhileAnswering pointer;
    box.exec();
}

int runModal(QDialog &dlg)
{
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
