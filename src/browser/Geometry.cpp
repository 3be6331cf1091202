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
    return std::max(0, std::min(requested, rightmost));
}

int WebWidth(int splitterLeft, int clientWidth)
{
    return std::max(0, clientWidth - splitterLeft - kSplitterWidth);
}

int FitToScreen(qint32 stored, int available)
{
    return std::clamp<qint32>(ToInt16(stored), 0, std::max(0, available));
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
    if (states & Qt::WindowMinimized)
        return 1;
    if (states & Qt::WindowMaximized)
        return 2;
    return 0;
}

} // namespace geometry
