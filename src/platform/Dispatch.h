#pragma once
#include <QObject>
#include <functional>

// The queues of the application: the main queue (the GUI thread's event loop),
// the global queue (a thread pool) and delayed blocks on the main queue.
namespace Dispatch {
// Queued to the main thread's event loop; when context is given and gone by then, dropped.
void main(std::function<void()> fn, QObject *context = nullptr);
// Runs on a pool thread.
void global(std::function<void()> fn);
// After ms milliseconds on the main thread, through the installed Clock.
quint64 after(qint64 ms, QObject *context, std::function<void()> fn);
bool isMainThread();
}
