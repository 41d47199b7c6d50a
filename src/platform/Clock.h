#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <map>

// Time and timers of the application. Production uses the system clock and
// QTimer; tests install a VirtualClock and move time forward by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;  // milliseconds since 1970
    double nowSeconds() const { return nowMs() / 1000.0; }
    // Runs fn on the calling (main) thread after ms milliseconds, unless context is gone
    // or the timer is cancelled. Returns an id for cancel().
    virtual quint64 schedule(qint64 ms, QObject *context, std::function<void()> fn) = 0;
    virtual void cancel(quint64 id) = 0;
};

class SystemClock : public Clock
{
public:
    // Timers still pending go with the clock: none fires (or tells the clock) later.
    ~SystemClock() override;
    qint64 nowMs() const override;
    quint64 schedule(qint64 ms, QObject *context, std::function<void()> fn) override;
    void cancel(quint64 id) override;

private:
    quint64 m_next = 1;
    std::map<quint64, QPointer<QObject>> m_timers;
};

// Moved by the test's main thread; its time may be read from any thread (a
// credential store's read waits on its own thread against this clock).
class VirtualClock : public Clock
{
public:
    explicit VirtualClock(qint64 startMs = 1'700'000'000'000LL) : m_now(startMs) {}
    qint64 nowMs() const override { return m_now; }
    quint64 schedule(qint64 ms, QObject *context, std::function<void()> fn) override;
    void cancel(quint64 id) override;

    void setNowMs(qint64 ms) { m_now = ms; }
    // Moves time forward, firing due timers in order of their due time.
    void advance(qint64 ms);
    // The timers that will still run (not those whose context has gone).
    int pendingCount() const;

private:
    struct Pending {
        qint64 due;
        quint64 id;
        QPointer<QObject> context;
        bool hadContext;
        std::function<void()> fn;
    };
    std::atomic<qint64> m_now;
    quint64 m_next = 1;
    std::map<std::pair<qint64, quint64>, Pending> m_pending;
};
