#include "safety/Background.h"

#include <QEventLoop>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <memory>

namespace background {

namespace {

QMutex g_runningLock;
QSet<QThread *> g_running;

QThread *startThread(std::function<void()> work, std::shared_ptr<std::exception_ptr> failure)
{
    QThread *thread = QThread::create([work = std::move(work), failure] {
        try {
            work();
        } catch (...) {
            *failure = std::current_exception();
        }
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    return thread;
}

} // namespace

void RunAndWait(const std::function<void()> &work)
{
    auto failure = std::make_shared<std::exception_ptr>();
    QThread *thread = startThread(work, failure);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (*failure)
        std::rethrow_exception(*failure);
}

void Start(
    QObject *receiver, std::function<void()> work, std::function<void(std::exception_ptr)> done)
{
    auto failure = std::make_shared<std::exception_ptr>();
    QThread *thread = startThread(std::move(work), failure);
    QObject::connect(thread, &QThread::finished, receiver,
        [done = std::move(done), failure] { done(*failure); });
    {
        const QMutexLocker locker(&g_runningLock);
        g_running.insert(thread);
    }
    // Runs on the work's own thread, before the thread object can be deleted.
    QObject::connect(
        thread, &QThread::finished, thread,
        [thread] {
            const QMutexLocker locker(&g_runningLock);
            g_running.remove(thread);
        },
        Qt::DirectConnection);
    thread->start();
}

void WaitForAll()
{
    for (;;) {
        QThread *thread = nullptr;
        {
            const QMutexLocker locker(&g_runningLock);
            if (g_running.isEmpty())
                return;
            thread = *g_running.begin();
        }
        // Without an event loop turning, the finished thread is not deleted meanwhile.
        thread->wait(100);
    }
}

} // namespace background
