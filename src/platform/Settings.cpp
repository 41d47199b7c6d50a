/*
 * Holds the application's settings as one JSON object, read from a file or set whole or key by
 * key, and gives typed readings of it with fallbacks. A single static mutex guards the values and
 * the folder of the loaded file, against which relative paths resolve. Values under the secret
 * keys are handed to the log's redaction whenever they are stored.
 */
#include "Settings.h"
#include "Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

#include <algorithm>
#include <cmath>

namespace {
QMutex &settingsMutex()
{
    static QMutex m;
    return m;
}
// Values under these keys are secrets: they are registered with the log's redaction.
const char *const kSecretKeys[] = {"appKey", "packagePassword", "fileNameSalt", "shareAppKey",
                                   "wechatSecret", "qqAppKey", "weiboSecret"};
}

Settings &Settings::instance()
{
    static Settings s;
    return s;
}

bool Settings::loadFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (!doc.isObject()) {
        if (error)
            *error = pe.errorString();
        return false;
    }
    // setValues clears the folder, so it is set again afterwards; an object set directly resolves
    // paths against the current directory instead.
    setValues(doc.object());
    QMutexLocker lock(&settingsMutex());
    m_folder = QFileInfo(path).absolutePath();
    return true;
}

void Settings::setValues(const QJsonObject &values)
{
    {
        QMutexLocker lock(&settingsMutex());
        m_values = values;
        m_folder.clear();
    }
    for (const char *key : kSecretKeys) {
        const QString v = values.value(QLatin1String(key)).toString();
        if (!v.isEmpty())
            Log::addSecret(v);
    }
}

void Settings::set(const QString &key, const QJsonValue &value)
{
    QMutexLocker lock(&settingsMutex());
    m_values.insert(key, value);
    for (const char *k : kSecretKeys)
        if (key == QLatin1String(k) && !value.toString().isEmpty())
            Log::addSecret(value.toString());
}

QJsonValue Settings::value(const QString &key) const
{
    QMutexLocker lock(&settingsMutex());
    return m_values.value(key);
}

QString Settings::text(const QString &key, const QString &fallback) const
{
    const QJsonValue v = value(key);
    return v.isString() ? v.toString() : fallback;
}

QStringList Settings::textList(const QString &key) const
{
    QStringList out;
    for (const QJsonValue &v : value(key).toArray())
        out << v.toString();
    return out;
}

qint64 Settings::requestTimeoutMs() const
{
    constexpr double kDay = 24 * 60 * 60;
    const QJsonValue v = value(QStringLiteral("requestTimeoutSeconds"));
    double seconds = v.isDouble() ? v.toDouble() : 0;
    if (!(seconds > 0))  // absent, not a number, zero or below
        seconds = kDefaultRequestTimeoutSeconds;
    // Example: 2.5 gives 2500 ms, 100000 is capped at a day and gives 86400000, and 0.0015 gives
    // 1.5, rounded up to 2.
    return qint64(std::ceil(std::min(seconds, kDay) * 1000));
}

int Settings::integer(const QString &key, int fallback) const
{
    const QJsonValue v = value(key);
    // toInt also returns the fallback for a number that is not whole or does not fit an int, so
    // 2.5 reads as the fallback.
    return v.isDouble() ? v.toInt(fallback) : fallback;
}

QString Settings::path(const QString &key) const
{
    const QString p = text(key);
    if (p.isEmpty())
        return {};
    QMutexLocker lock(&settingsMutex());
    // Example: with values loaded from /etc/app/conf.json, "data/x" resolves to /etc/app/data/x;
    // an absolute path stays as it is.
    return QDir::cleanPath(QDir(m_folder.isEmpty() ? QDir::currentPath() : m_folder).absoluteFilePath(p));
}

QString Settings::configPathFromArguments(const QStringList &arguments)
{
    const int i = arguments.indexOf(QStringLiteral("--config"));
    // A trailing "--config" with no path after it falls back to the environment variable.
    if (i >= 0 && i + 1 < arguments.size())
        return arguments.at(i + 1);
    return qEnvironmentVariable("KWENDALOR_CONFIG");
}
