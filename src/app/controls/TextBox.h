#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

// A single-line text box: change runs on every change of the text, by typing or by code;
// entering the box selects its whole text. Control characters (a NUL, a tab, a line break) that
// the user pastes, drops or types are left out.
class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    // A text set by code is shown as it is, so that a stored value that holds a control character
    // goes back unchanged when the user does not change it.
    void setText(const QString &text);

signals:
    void change();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_settingText = false;
};

// A multi-line text box with a scroll bar; change as above. Its text breaks its lines with CR LF,
// as the cookbook stores them; a text set in code and not changed since comes back as it was
// given, whatever its line breaks. Control characters pasted or dropped into it are left out, but
// for tabs and line breaks.
class MultiLineTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget *parent = nullptr);
    QString text() const;
    void setText(const QString &text);

signals:
    void change();

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    QString m_given;
    QString m_shownAsGiven;
};
