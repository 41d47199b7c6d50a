/*
 * Keeps one process-wide handler behind a mutex, plus an atomic flag telling whether one is set,
 * so reach costs a single load when none is installed.
 */
#include "FaultPoint.h"

#include <QMutex>
#include <atomic>

namespace {
std::atomic_bool g_installed{false};
QMutex g_mutex;
std::function<void(const char *)> &handler()
{
    static std::function<void(const char *)> h;
    return h;
}
}

void FaultPoint::reach(const char *name)
{
    if (!g_installed.load(std::memory_order_acquire))
        return;
    // The handler is copied under the lock and called outside it, so a handler that stops the
    // process or calls setHandler does not block on the mutex.
    std::function<void(const char *)> h;
    {
        QMutexLocker lock(&g_mutex);
        h = handler();
    }
    if (h)
        h(name);
}

void FaultPoint::setHandler(std::function<void(const char *name)> h)
{
    QMutexLocker lock(&g_mutex);
    handler() = std::move(h);
    g_installed.store(bool(handler()), std::memory_order_release);
}
