#include "browser/WindowPlace.h"

#include "app/modGeneral.h"
#include "browser/Geometry.h"
#include "core/modRegistry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;
using modGeneral::PixelsToTwips;
using modGeneral::TwipsToPixels;

namespace windowPlace {

namespace {

QString SettingsKey()
{
    return QString::fromUtf8(modRegistry::kSettingsKey);
}

qint32 Read(const QWidget &window, const QString &what, qint32 defaultValue)
{
    return modRegistry::GetRegistryLong(
        SettingsKey(), window.objectName() + what, defaultValue, true);
}

void Write(const QWidget &window, const QString &what, qint32 value)
{
    modRegistry::SetRegistryLong(SettingsKey(), window.objectName() + what, value, true);
}

} // namespace

void Restore(QWidget &window)
{
    const qint32 width = Read(window, u"Width"_s, 0);
    const qint32 height = Read(window, u"Height"_s, 0);
    if (width <= 0 || height <= 0)
        return;
    const QRect remembered(TwipsToPixels(geometry::ToInt16(Read(window, u"Left"_s, 0))),
        TwipsToPixels(geometry::ToInt16(Read(window, u"Top"_s, 0))),
        TwipsToPixels(geometry::StoredSize(width, 0)),
        TwipsToPixels(geometry::StoredSize(height, 0)));
    const QScreen *screen = QGuiApplication::screenAt(remembered.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect placed = geometry::KeepOnScreen(
        QRect(remembered.topLeft(), remembered.size().expandedTo(window.minimumSize())), available);
    window.resize(placed.size());
    window.move(placed.topLeft());
}

void Store(const QWidget &window)
{
    Write(window, u"Left"_s, PixelsToTwips(window.x()));
    Write(window, u"Top"_s, PixelsToTwips(window.y()));
    Write(window, u"Width"_s, PixelsToTwips(window.width()));
    Write(window, u"Height"_s, PixelsToTwips(window.height()));
}

} // namespace windowPlace
