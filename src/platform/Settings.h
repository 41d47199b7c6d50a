#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// Configuration of one run: server address, keys, package password, kit ids...
// Read from a JSON file named on the command line (--config FILE) or by the
// environment variable KWENDALOR_CONFIG; config/kwendalor.sample.json holds the
// values for the bundled sample server. Tests set values directly.
class Settings
{
public:
    static Settings &instance();

    bool loadFile(const QString &path, QString *error = nullptr);
    void setValues(const QJsonObject &values);   // replaces everything (tests)
    void set(const QString &key, const QJsonValue &value);
    QJsonValue value(const QString &key) const;
    QString text(const QString &key, const QString &fallback = {}) const;
    QStringList textList(const QString &key) const;
    int integer(const QString &key, int fallback = 0) const;
    // A file or folder setting: a relative path is taken from the folder of the
    // settings file (from the working folder when the values were set directly);
    // empty when the setting is absent or empty.
    QString path(const QString &key) const;

    // Well-known keys.
    QString serverUrl() const { return text(QStringLiteral("serverUrl")); }
    QString appKey() const { return text(QStringLiteral("appKey")); }
    // The longest a request to the server may take ("requestTimeoutSeconds", a
    // number of seconds above 0, at most a day; otherwise the default).
    static constexpr double kDefaultRequestTimeoutSeconds = 20;
    qint64 requestTimeoutMs() const;

    // The config file path chosen for this run (command line, then environment).
    static QString configPathFromArguments(const QStringList &arguments);

private:
    QJsonObject m_values;
    QString m_folder;  // of the settings file
};
