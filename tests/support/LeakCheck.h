#pragma once

#include <QApplication>
#include <QStringList>
#include <QWidget>

// Names of the windows a test left behind; empty when it cleaned up after itself.
inline QString leakedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    for (const QWidget *window : QApplication::topLevelWidgets())
        names.append(
            QString::fromLatin1(window->metaObject()->className()) + u' ' + window->objectName());
    return names.join(QStringLiteral(", "));
}
