#include "Screen.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace bench {

bool OnScreen()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void UntilQuiet(QWidget &window)
{
    QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher();
    const auto exposed = [&] { return window.windowHandle() && window.windowHandle()->isExposed(); };
    // The exposure comes from the X server a while after the window is mapped.
    for (int waited = 0; !exposed() && waited < 100000; ++waited) {
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            QThread::usleep(20);
    }
    Drain();
}

void Drain()
{
    QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher();
    do
        QCoreApplication::sendPostedEvents();
    while (dispatcher->processEvents(QEventLoop::AllEvents));
}

} // namespace bench
