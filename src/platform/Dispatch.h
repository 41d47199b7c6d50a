#pragma once
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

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

// The lifetime guard of every asynchronous completion that touches a screen
// (or any other object that can go away): the returned callable may be called
// from any thread, any number of times, with fn's arguments. It runs fn on the
// main thread, and only while context lives: at once when called there,
// otherwise queued with copies of the arguments. A completion that arrives
// after its screen was popped is dropped, never run.
//
//   LKKDLAPI::askListWithStart(0, 10, grade, subject,
//       Dispatch::bound(this, [this](const LKList<LKAsk> &asks) { m_asks = asks; ... }),
//       Dispatch::bound(this, [this] { endRefreshing(); }));
//   alert->setHandler(Dispatch::bound(this, [this](int index) { ... }));
template <class F>
auto bound(QObject *context, F fn)
{
    return [guard = QPointer<QObject>(context), fn = std::move(fn)](auto &&...args) {
        if (isMainThread()) {
            if (guard)
                fn(std::forward<decltype(args)>(args)...);
            return;
        }
        // Post to the application object (always there); the guard is read on
        // the main thread, where the context is deleted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, fn, copies = std::make_tuple(std::decay_t<decltype(args)>(args)...)]() mutable {
                if (guard)
                    std::apply(fn, copies);
            },
            Qt::QueuedConnection);
    };
}
}
