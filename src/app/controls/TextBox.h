#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

// A single-line text box: change runs on every change of the text, by typing or by code;
// entering the box selects its whole text.
class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

signals:
    void change();

protected:
    void focusInEvent(QFocusEvent *event) override;
};

// A multi-line text box with a scroll bar; change as above. Its text breaks its lines with CR LF,
// as the cookbook stores them; a text set in code and not changed since comes back as it was
// given, whatever its line breaks.
class MultiLineTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget *parent = nullptr);
    QString text() const;
    void setText(const QString &text);

signals:
    void change();

private:
    QString m_given;
    QString m_shownAsGiven;
};
