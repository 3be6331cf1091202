#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <Qt>
#include <QtGlobal>

// The window and splitter rules of the main window, in twips.
namespace geometry {

inline constexpr int kDefaultWindowWidth = 8000;
inline constexpr int kDefaultWindowHeight = 6000;
inline constexpr int kDefaultSplitterPosition = 2000;
inline constexpr int kSplitterWidth = 50;
// The narrowest tree a requested splitter position leaves.
inline constexpr int kMinimumSplitterPosition = 500;

// A stored value as the 16-bit signed number it is applied as; values outside are clamped.
qint16 ToInt16(qint32 value);

// The splitter's left edge for a requested position in a client area clientWidth wide: never
// left of the minimum when asked for, never past the right edge, never negative.
int SplitterLeft(int requested, int clientWidth);

// Where a maximised window shows the splitter: the tree keeps the share of the client area
// that it has in the normal window, normalWidth wide, so that it grows with the window. The
// stored position stays that of the normal window; in a client area of the normal width the two
// are the same.
int ShownSplitterLeft(int stored, int normalWidth, int clientWidth);
// The stored position of a splitter shown at shown.
int StoredSplitterLeft(int shown, int normalWidth, int clientWidth);

// The web view's width right of a splitter at splitterLeft; 0 when nothing is left.
int WebWidth(int splitterLeft, int clientWidth);

// A stored window size as the window takes it: the default when it is not positive, at most
// the 16-bit largest. The screen's limit is PlaceWindow's.
int StoredSize(qint32 stored, int defaultSize);

// The inner geometry, in pixels, of a window that wants the inner size wanted and has the
// frame frame around it: cut down so that frame and title bar fit the available area, and
// centred on it by its frame.
QRect PlaceWindow(QSize wanted, const QMargins &frame, const QRect &available);

// A remembered window, its frame's place and the inner size, as it is shown again: the inner
// size cut down to the available area, and the window moved into the area where it reaches
// out, so that a screen smaller or gone since never hides it.
QRect KeepOnScreen(const QRect &remembered, const QRect &available);

// The size in twips of a size now in pixels: the earlier twips while they still make those
// pixels, so that a stored 8000 does not turn into 7995 on its way through the screen.
int KeepTwips(int earlierTwips, int pixels);

// "WindowState": 0 normal, 1 minimised, 2 maximised; anything else counts as normal.
Qt::WindowStates ToWindowState(qint32 stored);
qint32 FromWindowState(Qt::WindowStates states);

} // namespace geometry
