/*
 * Keeps user defaults in a QSettings INI file guarded by one mutex. setValue writes each value as
 * the compact JSON text of a one-element array, and value parses it back.
 */
#include "UserDefaults.h"
#include "Platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

UserDefaults::UserDefaults(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

UserDefaults &UserDefaults::standard()
{
    return Platform::userDefaults();
}

QJsonValue UserDefaults::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const QVariant raw = m_settings->value(key);
    if (!raw.isValid())
        return QJsonValue(QJsonValue::Undefined);
    // Scalars are wrapped in a one-element array so that JSON text can hold them.
    const QJsonDocument doc = QJsonDocument::fromJson(raw.toString().toUtf8());
    // Stored text that is not a one-element JSON array reads as absent.
    if (!doc.isArray() || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().at(0);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

void UserDefaults::setValue(const QString &key, const QJsonValue &value)
{
    QMutexLocker lock(&m_mutex);
    // JSON null cannot be kept, so it removes the key instead.
    if (value.isUndefined() || value.isNull()) {
        m_settings->remove(key);
        return;
    }
    // Example: 42 is stored as [42], and an object such as {"a":1} as [{"a":1}].
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    m_settings->setValue(key, QString::fromUtf8(text));
}

void UserDefaults::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
}

bool UserDefaults::boolValue(const QString &key) const
{
    // No lock is taken here, because value takes the non-recursive mutex itself.
    const QJsonValue v = value(key);
    if (v.isBool())
        return v.toBool();
    // A number counts as true when it is nonzero; a string or any other type counts as false.
    if (v.isDouble())
        return v.toDouble() != 0;
    return false;
}

void UserDefaults::sync()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
}

QString UserDefaults::filePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->fileName();
}
