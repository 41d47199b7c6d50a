#pragma once
#include <QJsonValue>
#include <QMutex>
#include <QString>
#include <memory>

class QSettings;

// The application's user defaults: a key → JSON value store kept in an INI file.
// Values are stored as compact JSON text, so a number stays a number and an
// object keeps its member types across runs. Safe to use from any thread.
class UserDefaults
{
public:
    explicit UserDefaults(const QString &filePath);
    ~UserDefaults();

    // The store of this run (see Platform); created from the standard location on first use.
    static UserDefaults &standard();

    QJsonValue value(const QString &key) const;  // Undefined when absent
    bool contains(const QString &key) const;
    void setValue(const QString &key, const QJsonValue &value);  // Undefined or Null removes
    void remove(const QString &key);
    bool boolValue(const QString &key) const;    // unset reads as false
    void sync();
    QString filePath() const;

private:
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
