/*
 * Makes a focusable link out of a QLabel: pointer moves switch the font's underline, and a left
 * press is remembered until its release decides whether clicked() is emitted. The keyboard emits
 * the same signal, and a focus frame is painted over the label's own drawing.
 */
#include "dialogs/LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // Without tracking, move events would arrive only while a button is held, and hovering would
    // not underline.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void LinkLabel::setUnderlined(bool underlined)
{
    if (font().underline() == underlined)
        return;
    QFont f = font();
    f.setUnderline(underlined);
    setFont(f);
}

void LinkLabel::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    // The bounds are tested because a held button keeps move events coming from outside the label,
    // with positions such as x = -5.
    setUnderlined(p.x() > 0 && p.x() < width() && p.y() > 0 && p.y() < height());
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the label before letting go cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

void LinkLabel::leaveEvent(QEvent *event)
{
    setUnderlined(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit clicked();
        break;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
