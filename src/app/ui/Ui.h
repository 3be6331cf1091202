#pragma once

#include <QCursor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QDialog;

// Every message box, modal dialog and wait pointer of the program goes through here, so that a
// test can put a script in their place (see UiScript.h).
namespace ui {

enum class Icon { Question, Information, Exclamation };

// A Yes/No question with the question icon and the title "Jedilko". True on Yes ("Da").
bool ask(QWidget *parent, const QString &text);

// A message with an OK button ("V redu") and the title "Jedilko".
void inform(QWidget *parent, const QString &text, Icon icon = Icon::Information);

// Shows dlg modally and returns its result (QDialog::Accepted or Rejected).
int runModal(QDialog &dlg);

// Wait pointer over the whole screen for the guard's lifetime.
class ScreenWaitPointer
{
public:
    ScreenWaitPointer();
    ~ScreenWaitPointer();
    ScreenWaitPointer(const ScreenWaitPointer &) = delete;
    ScreenWaitPointer &operator=(const ScreenWaitPointer &) = delete;

private:
    quint64 m_generation; // of RestoreScreenPointer calls, when the guard was made
};

// Puts the screen's default pointer back at once, as a dialog does when it opens over a command
// that showed the wait pointer; the guards that set it then have nothing left to restore.
void RestoreScreenPointer();

// Wait pointer over one window for the guard's lifetime.
class WindowWaitPointer
{
public:
    explicit WindowWaitPointer(QWidget *window);
    ~WindowWaitPointer();
    WindowWaitPointer(const WindowWaitPointer &) = delete;
    WindowWaitPointer &operator=(const WindowWaitPointer &) = delete;

private:
    QPointer<QWidget> m_window;
    bool m_hadCursor;
    QCursor m_previous;
};

// What a test puts in place of the real boxes and dialogs. Null restores the real ones.
class Backend
{
public:
    virtual ~Backend() = default;
    virtual bool ask(QWidget *parent, const QString &text) = 0;
    virtual void inform(QWidget *parent, const QString &text, Icon icon) = 0;
    virtual int runModal(QDialog &dlg) = 0;
};
void SetBackend(Backend *backend);

} // namespace ui
