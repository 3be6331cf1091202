#include "app/controls/TextBox.h"

#include <QFocusEvent>
#include <QMimeData>
#include <QTimer>
#include <QValidator>

namespace {

// A pasted text may hold characters that no box shows, a NUL or an escape among them; they would
// reach the database and its queries unseen.
bool Unwanted(QChar ch, bool multiLine)
{
    if (multiLine && (ch == u'\t' || ch == u'\n' || ch == u'\r'))
        return false;
    return ch.category() == QChar::Other_Control;
}

// The text without the unwanted characters; removedBefore counts those before position.
QString Cleaned(const QString &text, bool multiLine, int position = 0, int *removedBefore = nullptr)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!Unwanted(text.at(i), multiLine))
            cleaned.append(text.at(i));
        else if (removedBefore && i < position)
            ++*removedBefore;
    }
    return cleaned;
}

// The line edit puts a text that its validator changed in place of what was typed or pasted.
class WithoutControlCharacters : public QValidator
{
public:
    WithoutControlCharacters(QObject *parent, const bool &settingText)
        : QValidator(parent)
        , m_settingText(settingText)
    { }

    State validate(QString &input, int &position) const override
    {
        if (m_settingText)
            return Acceptable;
        int removed = 0;
        input = Cleaned(input, false, position, &removed);
        position -= removed;
        return Acceptable;
    }

private:
    const bool &m_settingText;
};

} // namespace

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new WithoutControlCharacters(this, m_settingText));
    connect(this, &QLineEdit::textChanged, this, &TextBox::change);
}

void TextBox::setText(const QString &text)
{
    m_settingText = true;
    QLineEdit::setText(text);
    m_settingText = false;
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Coming back from another window or a context menu keeps the user's selection.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // Deferred: a mouse click that brought the focus would place the cursor after us.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

MultiLineTextBox::MultiLineTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as in every other box of a form.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextBox::change);
}

void MultiLineTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(Cleaned(source->text(), true));
    QPlainTextEdit::insertFromMimeData(&plain);
}

QString MultiLineTextBox::text() const
{
    const QString shown = toPlainText();
    if (shown == m_shownAsGiven)
        return m_given;
    return QString(shown).replace(u'\n', QStringLiteral("\r\n"));
}

void MultiLineTextBox::setText(const QString &text)
{
    setPlainText(text);
    // The box shows every kind of line break as its own; the given text keeps them.
    m_given = text;
    m_shownAsGiven = toPlainText();
}
