/*
 * Runs timers two ways: SystemClock with one single-shot QTimer per id, and VirtualClock with a
 * map ordered by due time that fires only when advance moves its own time. In both, a timer whose
 * given context has been destroyed never runs.
 */
#include "Clock.h"
#include <QTimer>

SystemClock::~SystemClock()
{
    // Deleting now, not later, keeps any timer from firing into a clock that is gone.
    for (auto &[id, timer] : m_timers)
        delete timer.data();
}

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

quint64 SystemClock::schedule(qint64 ms, QObject *context, std::function<void()> fn)
{
    const quint64 id = m_next++;
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    m_timers[id] = timer;
    const bool hadContext = context != nullptr;
    QPointer<QObject> guard(context);
    // The entry is erased before fn runs, so fn may schedule or cancel; a context that was given
    // but has since gone skips fn.
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, guard, hadContext, fn = std::move(fn)]() {
        m_timers.erase(id);
        timer->deleteLater();
        if (hadContext && !guard)
            return;
        fn();
    });
    if (context)
        QObject::connect(context, &QObject::destroyed, timer, [this, id, timer]() {
            m_timers.erase(id);
            timer->deleteLater();
        });
    timer->start(int(qMax<qint64>(0, ms)));
    return id;
}

void SystemClock::cancel(quint64 id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    if (it->second)
        it->second->deleteLater();
    m_timers.erase(it);
}

quint64 VirtualClock::schedule(qint64 ms, QObject *context, std::function<void()> fn)
{
    // Timers whose context has gone will never run: they are let go here, so
    // they do not pile up while time stands still.
    std::erase_if(m_pending, [](const auto &entry) { return entry.second.hadContext && !entry.second.context; });
    const quint64 id = m_next++;
    const qint64 due = m_now + qMax<qint64>(0, ms);
    // Keyed by due time, then id, so timers due at the same moment fire in scheduling order.
    m_pending.emplace(std::make_pair(due, id), Pending{due, id, context, context != nullptr, std::move(fn)});
    return id;
}

void VirtualClock::cancel(quint64 id)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        if (it->second.id == id) {
            m_pending.erase(it);
            return;
        }
}

int VirtualClock::pendingCount() const
{
    int count = 0;
    for (const auto &[key, p] : m_pending)
        if (!p.hadContext || p.context)
            ++count;
    return count;
}

void VirtualClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    while (!m_pending.empty() && m_pending.begin()->first.first <= target) {
        Pending p = std::move(m_pending.begin()->second);
        m_pending.erase(m_pending.begin());
        // Time stands at each due time while its timer runs, so a timer scheduled from it counts
        // from there and may fire in this same advance.
        m_now = p.due;
        if (p.hadContext && !p.context)
            continue;
        p.fn();
    }
    m_now = target;
}
