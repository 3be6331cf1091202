#include "browser/Splitter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

Splitter::Splitter(QWidget *parent)
    : QFrame(parent)
{
    setCursor(Qt::SplitHCursor);
    setFrameShape(QFrame::NoFrame);
    // Reached by Tab only: a drag with the mouse leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(u"Razdelilnik med drevesom in stranjo"_s);
}

void Splitter::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseDown();
}

void Splitter::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseMove(qRound(event->position().x()));
}

void Splitter::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseUp();
}

void Splitter::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int direction = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (direction == 0 || (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    emit keyMove(direction * (modifiers == Qt::ControlModifier ? kCtrlKeyStep : kKeyStep));
}

void Splitter::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    update();
}

void Splitter::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    update();
}

void Splitter::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // The keyboard user sees where the keys go.
    if (hasFocus())
        QPainter(this).fillRect(rect(), palette().highlight());
}
