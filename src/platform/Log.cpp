#include "Log.h"

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QDebug>

namespace {
struct LogState {
    QMutex mutex;
    QSet<QString> secrets;
    QMap<int, std::function<void(const QString &)>> sinks;
    int nextSink = 1;
};
LogState &state()
{
    static LogState s;
    return s;
}
}

QString Log::redact(const QString &line)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    QString out = line;
    for (const QString &secret : std::as_const(s.secrets))
        out.replace(secret, QStringLiteral("***"));
    return out;
}

void Log::write(const QString &line)
{
    const QString clean = redact(line);
    QList<std::function<void(const QString &)>> sinks;
    {
        LogState &s = state();
        QMutexLocker lock(&s.mutex);
        sinks = s.sinks.values();
    }
    qInfo().noquote() << clean;
    for (const auto &sink : sinks)
        sink(clean);
}

void Log::addSecret(const QString &value)
{
    // Very short values would mangle ordinary text; they are not worth hiding.
    if (value.size() < 4)
        return;
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    s.secrets.insert(value);
}

void Log::removeSecret(const QString &value)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    s.secrets.remove(value);
}

int Log::addSink(std::function<void(const QString &)> sink)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    const int id = s.nextSink++;
    s.sinks.insert(id, std::move(sink));
    return id;
}

void Log::removeSink(int id)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    s.sinks.remove(id);
}
