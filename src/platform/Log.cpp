#include "Log.h"

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <memory>

namespace {
using Sink = std::function<void(const QString &)>;

// What a line is written with: the secrets and the sinks as they were at the
// last change. Rebuilt on every change (rare) and shared, so that writing a line
// takes no lock and copies nothing.
struct Snapshot {
    // Longest first, so that a secret holding a shorter one is hidden whole.
    QList<QString> secrets;
    QList<Sink> sinks;
    // One bit for each pair of characters that begins a secret (hashed; a shared
    // bit only costs a needless search). A line none of whose neighbouring pairs
    // has its bit set holds no secret.
    std::bitset<1u << 16> starts;

    static size_t pairBit(char16_t a, char16_t b) { return ((size_t(a) << 8) ^ size_t(b) ^ (size_t(b) >> 8)) & 0xFFFF; }

    bool mayHoldSecret(QStringView line) const
    {
        if (secrets.isEmpty())
            return false;
        const char16_t *c = line.utf16();
        for (qsizetype i = 1; i < line.size(); ++i)
            if (starts[pairBit(c[i - 1], c[i])])
                return true;
        return false;
    }

    QString redact(const QString &line) const
    {
        if (!mayHoldSecret(line))
            return line;
        QString out = line;
        for (const QString &secret : secrets)
            out.replace(secret, QStringLiteral("***"));
        return out;
    }
};

// Grows with every new snapshot (written with the state's mutex held).
std::atomic<quint64> snapshotVersion{1};

struct LogState {
    QMutex mutex;  // guards everything below
    QSet<QString> secrets;
    QMap<int, Sink> sinks;
    int nextSink = 1;
    std::shared_ptr<const Snapshot> current = std::make_shared<const Snapshot>();

    // Called with the mutex held, after every change.
    void publish()
    {
        auto next = std::make_shared<Snapshot>();
        next->secrets = secrets.values();
        std::sort(next->secrets.begin(), next->secrets.end(), [](const QString &a, const QString &b) {
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
        for (const QString &secret : std::as_const(next->secrets))
            next->starts.set(Snapshot::pairBit(secret.at(0).unicode(), secret.at(1).unicode()));
        next->sinks = sinks.values();
        current = std::move(next);
        snapshotVersion.fetch_add(1, std::memory_order_release);
    }
};

LogState &state()
{
    static LogState s;
    return s;
}

// The current snapshot, taken under the lock.
std::shared_ptr<const Snapshot> currentSnapshot(quint64 *version = nullptr)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    if (version)
        *version = snapshotVersion.load(std::memory_order_relaxed);
    return s.current;
}

// Each thread keeps the snapshot it used last, and takes the lock only when a
// change has been published since. While a line is being written (a sink or
// the message handler may write again, or change sinks and secrets) the kept
// snapshot stays as it is, and a line written meanwhile takes its own. (So a
// removed sink's function object is let go by a thread when it next writes.)
struct ThreadSnapshot {
    std::shared_ptr<const Snapshot> snapshot;
    quint64 version = 0;
    int writing = 0;
};
thread_local ThreadSnapshot threadSnapshot;

void writeWith(const Snapshot &snap, const QString &line)
{
    // As qInfo() would hand it on (category "default", which the logging rules
    // filter), without building a stream for it.
    const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
    if (!snap.mayHoldSecret(line)) {
        qt_message_output(QtInfoMsg, context, line);
        for (const Sink &sink : snap.sinks)
            sink(line);
        return;
    }
    const QString clean = snap.redact(line);
    qt_message_output(QtInfoMsg, context, clean);
    for (const Sink &sink : snap.sinks)
        sink(clean);
}
}

QString Log::redact(const QString &line)
{
    return currentSnapshot()->redact(line);
}

void Log::write(const QString &line)
{
    ThreadSnapshot &mine = threadSnapshot;
    if (mine.writing > 0) {
        const std::shared_ptr<const Snapshot> snap = currentSnapshot();
        writeWith(*snap, line);
        return;
    }
    if (snapshotVersion.load(std::memory_order_acquire) != mine.version)
        mine.snapshot = currentSnapshot(&mine.version);
    struct Writing {
        int &depth;
        explicit Writing(int &d) : depth(d) { ++depth; }
        ~Writing() { --depth; }
    } writing(mine.writing);
    writeWith(*mine.snapshot, line);
}

void Log::addSecret(const QString &value)
{
    // Very short values would mangle ordinary text; they are not worth hiding.
    if (value.size() < 4)
        return;
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.secrets.contains(value))
        return;
    s.secrets.insert(value);
    s.publish();
}

void Log::removeSecret(const QString &value)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.secrets.remove(value))
        s.publish();
}

int Log::addSink(std::function<void(const QString &)> sink)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    const int id = s.nextSink++;
    s.sinks.insert(id, std::move(sink));
    s.publish();
    return id;
}

void Log::removeSink(int id)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.sinks.remove(id))
        s.publish();
}
