/*
 * Runs the Python sample server as a child process, reads the HTTP base address and push port it
 * chose from the first line it writes to stderr, and rewrites a settings file so it points at that
 * server. start must succeed before writeSettings is useful: writeSettings puts m_base in place of
 * the configured server's origin, and while m_base is empty such strings simply lose their origin.
 * The destructor stops the child if it is still running.
 */
#include "SampleServerProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <functional>

SampleServerProcess::~SampleServerProcess()
{
    // Asks the child to end, kills it if it has not finished within 3 s, then waits up to 3 s more
    // so it has ended before m_process is destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool SampleServerProcess::start(const QDir &source, QString *error, int timeoutMs)
{
    m_process.setProgram(QStringLiteral("python3"));
    // Both ports are given as 0 so the server picks free ones; the real numbers are known only
    // from its announcement. The script path is taken relative to the source tree.
    m_process.setArguments({source.filePath(QStringLiteral("tools/sample-server/sample_server.py")), QStringLiteral("0"),
                            QStringLiteral("--push-port"), QStringLiteral("0"), QStringLiteral("--quiet")});
    // The child's stdout goes straight to this process's stdout, while stderr stays readable here,
    // and that is where the announcement is read.
    m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        *error = QStringLiteral("the sample server does not start: ") + m_process.errorString();
        return false;
    }
    // Its first line: "sample-server: http://HOST:PORT/ serving DIR, push link on port P".
    static const QRegularExpression announced(
        QStringLiteral("sample-server: (http://[0-9.]+:\\d+)/ .*push link on port (\\d+)\\n"));
    QByteArray said;
    QElapsedTimer timer;
    timer.start();
    // Polls in steps of 100 ms and gathers stderr, because the line may arrive in pieces. The
    // pattern needs the trailing newline, so a port number cut off mid-line is never captured. The
    // loop stops early if the child dies, and on failure the error carries everything read so far.
    while (timer.elapsed() < timeoutMs && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(100);
        said += m_process.readAllStandardError();
        const QRegularExpressionMatch m = announced.match(QString::fromUtf8(said));
        if (m.hasMatch()) {
            m_base = m.captured(1);
            m_pushPort = quint16(m.captured(2).toUInt());
            return true;
        }
    }
    *error = QStringLiteral("the sample server named no address: ") + QString::fromUtf8(said);
    return false;
}

QString SampleServerProcess::writeSettings(const QString &configPath, const QDir &folder, QString *error,
                                           const QJsonObject &overrides) const
{
    QFile in(configPath);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + configPath;
        return {};
    }
    // Relative paths are resolved against the config file's own folder, not the working directory.
    const QDir configFolder = QFileInfo(configPath).absoluteDir();
    // Invalid JSON or a non-object gives an empty object, so serverUrl and origin are empty and no
    // server address is rewritten.
    QJsonObject settings = QJsonDocument::fromJson(in.readAll()).object();
    const QUrl server(settings.value(QStringLiteral("serverUrl")).toString());
    const QString origin = server.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    // A std::function, so the lambda can call itself on every nested array element and object
    // member.
    std::function<QJsonValue(const QJsonValue &)> moved = [&](const QJsonValue &v) -> QJsonValue {
        if (v.isString()) {
            const QString text = v.toString();
            if (!origin.isEmpty() && text.startsWith(origin))
                return m_base + text.mid(origin.size());
            // Only "./" and "../" count as relative, and bare or absolute paths stay as they are.
            // With the config in /cfg/app, "../data/x" becomes "/cfg/data/x".
            if (text.startsWith(QLatin1String("./")) || text.startsWith(QLatin1String("../")))
                return QDir::cleanPath(configFolder.absoluteFilePath(text));
            return v;
        }
        if (v.isArray()) {
            QJsonArray a;
            for (const QJsonValue &e : v.toArray())
                a.append(moved(e));
            return a;
        }
        if (v.isObject()) {
            QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                it.value() = moved(it.value());
            return o;
        }
        return v;
    };
    settings = moved(settings).toObject();
    // Overrides go in after the rewrite, so they are kept as given and replace whole top-level
    // members.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        settings.insert(it.key(), it.value());
    const QString path = folder.filePath(QStringLiteral("settings.json"));
    QFile out(path);
    // WriteOnly truncates any earlier settings.json. A failed open or a write returning -1 both
    // give an empty path.
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(settings).toJson()) < 0) {
        *error = QStringLiteral("cannot write ") + path;
        return {};
    }
    return path;
}
