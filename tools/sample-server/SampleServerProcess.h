#pragma once
#include <QJsonObject>
#include <QDir>
#include <QProcess>
#include <QString>

// The sample server (sample_server.py) as a child process on free loopback
// ports, for the programs that run the application against it: the screen
// tour and the journey test. The process ends with this object.
class SampleServerProcess
{
public:
    SampleServerProcess() = default;
    ~SampleServerProcess();
    SampleServerProcess(const SampleServerProcess &) = delete;
    SampleServerProcess &operator=(const SampleServerProcess &) = delete;

    // Starts the server of the source tree on a free port, its push link on
    // another; false with the reason when it names no address in time (the
    // interpreter takes seconds to start on a busy machine).
    bool start(const QDir &source, QString *error, int timeoutMs = 30000);
    // "http://127.0.0.1:PORT", once started.
    QString base() const { return m_base; }
    quint16 pushPort() const { return m_pushPort; }

    // The settings file configPath with every address of its server moved to
    // base() and its relative paths ("./...", "../...") made absolute, and the
    // members of overrides put in, written as settings.json into folder; its
    // path, or empty with the reason.
    QString writeSettings(const QString &configPath, const QDir &folder, QString *error,
                          const QJsonObject &overrides = {}) const;

private:
    QProcess m_process;
    QString m_base;
    quint16 m_pushPort = 0;
};
