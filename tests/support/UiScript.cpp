/*
 * Answers the program's questions, messages and dialogs from a queue of expected steps. The expect
 * functions append to the queue; ask, inform and runModal each pass what was shown to take(),
 * which compares it with the first step only. A match is removed and supplies the answer, while a
 * mismatch is recorded as a problem and gets the refusing answer. The object must outlive the
 * program code that shows boxes, because it is the installed backend.
 */
#include "UiScript.h"

#include "app/ui/Report.h"

#include <QPointer>

namespace {

// MessagePrefix occurs only in expected steps; a box that was shown is reported as Message.
enum Kind { Question, Message, MessagePrefix, Dialog };

QString iconName(ui::Icon icon)
{
    switch (icon) {
    case ui::Icon::Question:
        return QStringLiteral("question");
    case ui::Icon::Exclamation:
        return QStringLiteral("exclamation");
    case ui::Icon::Information:
        break;
    }
    return QStringLiteral("information");
}

QString describeShown(int kind, const QString &text, ui::Icon icon)
{
    switch (kind) {
    case Question:
        return QStringLiteral("question \"%1\"").arg(text);
    case Dialog:
        return QStringLiteral("dialog \"%1\"").arg(text);
    default:
        return QStringLiteral("message \"%1\" (%2)").arg(text, iconName(icon));
    }
}

} // namespace

struct UiScript::Step
{
    int kind;
    QString text;
    ui::Icon icon = ui::Icon::Information;
    bool answerYes = false;
    std::function<int(QDialog &)> handle;

    QString describe() const
    {
        switch (kind) {
        case MessagePrefix:
            return QStringLiteral("message starting \"%1\" (%2)").arg(text, iconName(icon));
        default:
            return describeShown(kind, text, icon);
        }
    }

    bool accepts(int shownKind, const QString &shownText, ui::Icon shownIcon) const
    {
        switch (kind) {
        case Question:
            return shownKind == Question && shownText == text;
        case Message:
            return shownKind == Message && shownText == text && shownIcon == icon;
        case MessagePrefix:
            return shownKind == Message && shownText.startsWith(text) && shownIcon == icon;
        default:
            return shownKind == Dialog && shownText == text;
        }
    }
};

UiScript::UiScript()
    : m_steps(std::make_unique<QList<Step>>())
{
    ui::SetBackend(this);
}

// Defined here because destroying m_steps needs the complete Step type, which the header only
// declares.
UiScript::~UiScript()
{
    ui::SetBackend(nullptr);
}

UiScript &UiScript::expectQuestion(const QString &text, bool answerYes)
{
    m_steps->append(Step { Question, text, ui::Icon::Question, answerYes, {} });
    return *this;
}

UiScript &UiScript::expectMessage(const QString &text, ui::Icon icon)
{
    m_steps->append(Step { Message, text, icon, false, {} });
    return *this;
}

UiScript &UiScript::expectMessageStartingWith(const QString &prefix, ui::Icon icon)
{
    m_steps->append(Step { MessagePrefix, prefix, icon, false, {} });
    return *this;
}

UiScript &UiScript::expectErrorMessage()
{
    return expectMessage(QString::fromUtf8(kFixedMessage), ui::Icon::Exclamation);
}

UiScript &UiScript::expectDialog(const QString &name, std::function<int(QDialog &)> handle)
{
    m_steps->append(Step { Dialog, name, ui::Icon::Information, false, std::move(handle) });
    return *this;
}

bool UiScript::finished() const
{
    return m_problems.isEmpty() && m_steps->isEmpty();
}

QString UiScript::problems() const
{
    QStringList lines = m_problems;
    for (const Step &step : *m_steps)
        lines.append(QStringLiteral("expected but not shown: ") + step.describe());
    return lines.join(u'\n');
}

// A mismatch leaves the first step waiting. With question A and then message B expected, showing B
// first records a problem, and A still matches when it comes.
std::unique_ptr<UiScript::Step> UiScript::take(int kind, const QString &text, ui::Icon icon)
{
    if (m_steps->isEmpty() || !m_steps->first().accepts(kind, text, icon)) {
        QString problem = QStringLiteral("unexpected ") + describeShown(kind, text, icon);
        if (!m_steps->isEmpty())
            problem += QStringLiteral(", expected ") + m_steps->first().describe();
        m_problems.append(problem);
        return nullptr;
    }
    return std::make_unique<Step>(m_steps->takeFirst());
}

bool UiScript::ask(QWidget *, const QString &text)
{
    m_shown.append(text);
    const std::unique_ptr<Step> step = take(Question, text, ui::Icon::Question);
    // Without a matching step the pointer is null and the answer is No.
    return step && step->answerYes;
}

void UiScript::inform(QWidget *, const QString &text, ui::Icon icon)
{
    m_shown.append(text);
    take(Message, text, icon);
}

int UiScript::runModal(QDialog &dlg)
{
    const QString name = dlg.objectName().isEmpty()
        ? QString::fromLatin1(dlg.metaObject()->className())
        : dlg.objectName();
    const std::unique_ptr<Step> step = take(Dialog, name, ui::Icon::Information);
    if (!step)
        return QDialog::Rejected;

    // The dialog may be deleted by its own handlers; then only the function's answer is left.
    QPointer<QDialog> dialog(&dlg);
    // Tells a dialog that the function closed itself, for example through a button, from one that
    // still has to be ended here.
    bool closed = false;
    const QMetaObject::Connection watch
        = QObject::connect(&dlg, &QDialog::finished, [&closed] { closed = true; });
    // Shown without modality, so that the function can reach every window the test has.
    const Qt::WindowModality modality = dlg.windowModality();
    dlg.setWindowModality(Qt::NonModal);
    dlg.show();
    const int answer = step->handle(dlg);
    // The connection went with the dialog, and dlg must not be touched any more.
    if (!dialog)
        return answer;
    // Disconnected before done(), which emits finished: closed must keep saying what the function
    // did, and the lambda must not outlive the local variable it refers to.
    QObject::disconnect(watch);
    if (!closed)
        dlg.done(answer);
    dlg.setWindowModality(modality);
    // A dialog closed by its own button decides the result: if the function clicks Cancel but
    // returns Accepted, the caller still gets Rejected.
    return closed ? dlg.result() : answer;
}
