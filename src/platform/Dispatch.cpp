/*
 * Carries out the Dispatch queues: main posts a queued call to the context's thread, global hands
 * the block to Qt's global thread pool, and after goes through the installed clock.
 */
#include "Dispatch.h"
#include "Platform.h"
#include "Clock.h"

#include <QThread>
#include <QThreadPool>

void Dispatch::main(std::function<void()> fn, QObject *context)
{
    QObject *target = context ? context : QCoreApplication::instance();
    // With no context and no application object, the block is dropped unrun.
    if (!target)
        return;
    QMetaObject::invokeMethod(target, std::move(fn), Qt::QueuedConnection);
}

void Dispatch::global(std::function<void()> fn)
{
    QThreadPool::globalInstance()->start(std::move(fn));
}

quint64 Dispatch::after(qint64 ms, QObject *context, std::function<void()> fn)
{
    return Platform::clock().schedule(ms, context, std::move(fn));
}

bool Dispatch::isMainThread()
{
    auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
