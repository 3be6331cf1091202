#pragma once

#include <QFrame>

// The bar between tree and page that the user drags, or moves with the arrow keys once Tab has
// brought the focus to it (Ctrl makes the steps bigger). It only reports the mouse and the keys;
// the main window decides where the bar goes.
class Splitter : public QFrame
{
    Q_OBJECT
public:
    explicit Splitter(QWidget *parent = nullptr);

    static constexpr int kKeyStep = 10; // pixels
    static constexpr int kCtrlKeyStep = 100;

signals:
    void mouseDown();
    // x: the mouse's horizontal position within the bar, in pixels.
    void mouseMove(int x);
    void mouseUp();
    // An arrow key asks for the bar step pixels further right (left when negative).
    void keyMove(int step);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
