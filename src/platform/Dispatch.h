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
//
// Which guard a completion takes (the one idiom for every screen):
//  - Dispatch::bound(this, ...) whenever the completion only serves its
//    screen: the screen's own state, its list, its buttons, opening another
//    screen from it. Gone screen, nothing runs. This is the default; a paged
//    list's done and failed are bound already.
//  - A plain QPointer check inside the completion only for a part that must
//    run even when the screen has gone, and then only for that part: what the
//    pupil is told about an action that outlives its screen (the composer's
//    "发布成功！" / "发帖失败！！" in the status-bar message view, shown
//    whether or not the composer is still open). Everything after the check
//    that touches the screen goes through the pointer:
//
//     QPointer<LKPicPostViewController> self(this);
//     LKKDLAPI::picPostWithParent(parent, text, pictures, [self](const auto &answer) {
//         StatusBarMessageView::shared()->showSuccess(...);  // always told
//         if (!self)
//             return;                                           // the screen's part
//         self->setSending(false);
//     });
//
//    Such a completion runs on the main thread only (the server client's
//    completions do); from another thread, use bound for the screen's part.
//  - Never a raw `this` in a completion that can run after the screen is gone.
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
