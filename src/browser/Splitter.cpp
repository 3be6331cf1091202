/*
 * Turns the mouse events on the bar into three signals and accepts them, so that they do not
 * travel on to the parent widget.
 */
#include "browser/Splitter.h"

#include <QMouseEvent>

Splitter::Splitter(QWidget *parent)
    : QFrame(parent)
{
    setCursor(Qt::SplitHCursor);
    setFrameShape(QFrame::NoFrame);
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
