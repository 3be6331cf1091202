#include "browser/Geometry.h"

#include "app/modGeneral.h"

#include <algorithm>
#include <limits>

namespace geometry {

qint16 ToInt16(qint32 value)
{
    return static_cast<qint16>(std::clamp<qint32>(
        value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

int SplitterLeft(int requested, int clientWidth)
{
    if (requested < kMinimumSplitterPosition)
        return kMinimumSplitterPosition;
    const int rightmost = clientWidth - kSplitterWidth;
    // The right edge wins over the minimum: 600 asked for in a client 400 wide gives 350, and a
    // client narrower than the bar gives 0.
    return std::max(0, std::min(requested, rightmost));
}

int ShownSplitterLeft(int stored, int normalWidth, int clientWidth)
{
    if (normalWidth <= 0 || normalWidth == clientWidth)
        return stored;
    return qRound(double(stored) * clientWidth / normalWidth);
}

int StoredSplitterLeft(int shown, int normalWidth, int clientWidth)
{
    if (clientWidth <= 0 || normalWidth <= 0 || normalWidth == clientWidth)
        return shown;
    return qRound(double(shown) * normalWidth / clientWidth);
}

int WebWidth(int splitterLeft, int clientWidth)
{
    return std::max(0, clientWidth - splitterLeft - kSplitterWidth);
}

int StoredSize(qint32 stored, int defaultSize)
{
    const qint16 size = ToInt16(stored);
    return size > 0 ? size : defaultSize;
}

QRect PlaceWindow(QSize wanted, const QMargins &frame, const QRect &available)
{
    // Available 1024 x 768 at 0,0, frame 4 left, right and below and 30 above: 1100 x 600 wanted
    // becomes 1016 x 600, its frame corner 0,67 and its inner corner 4,97.
    const QSize room = available.size().shrunkBy(frame).expandedTo(QSize(0, 0));
    const QSize inner = wanted.boundedTo(room).expandedTo(QSize(0, 0));
    const QSize outer = inner.grownBy(frame);
    const QPoint frameCorner = available.topLeft()
        + QPoint(
            (available.width() - outer.width()) / 2, (available.height() - outer.height()) / 2);
    return QRect(frameCorner + QPoint(frame.left(), frame.top()), inner);
}

QRect KeepOnScreen(const QRect &remembered, const QRect &available)
{
    const QSize size = remembered.size().boundedTo(available.size()).expandedTo(QSize(0, 0));
    const int left = std::clamp(remembered.left(), available.left(),
        std::max(available.left(), available.left() + available.width() - size.width()));
    const int top = std::clamp(remembered.top(), available.top(),
        std::max(available.top(), available.top() + available.height() - size.height()));
    return QRect(QPoint(left, top), size);
}

int KeepTwips(int earlierTwips, int pixels)
{
    if (modGeneral::TwipsToPixels(earlierTwips) == pixels)
        return earlierTwips;
    return modGeneral::PixelsToTwips(pixels);
}

Qt::WindowStates ToWindowState(qint32 stored)
{
    switch (stored) {
    case 1:
        return Qt::WindowMinimized;
    case 2:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

qint32 FromWindowState(Qt::WindowStates states)
{
    // A window can be minimised and maximised at once; minimised wins.
    if (states & Qt::WindowMinimized)
        return 1;
    if (states & Qt::WindowMaximized)
        return 2;
    return 0;
}

} // namespace geometry
