#include "app/controls/TextBox.h"

#include <QFocusEvent>
#include <QTimer>

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::change);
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
