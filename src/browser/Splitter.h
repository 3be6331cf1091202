#pragma once

#include <QFrame>

// The bar between tree and page that the user drags. It only reports the mouse; the main window
// decides where the bar goes.
class Splitter : public QFrame
{
    Q_OBJECT
public:
    explicit Splitter(QWidget *parent = nullptr);

signals:
    void mouseDown();
    // x: the mouse's horizontal position within the bar, in pixels.
    void mouseMove(int x);
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
