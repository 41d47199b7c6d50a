// The book downloader's handling of an answer: its status and headers (Content-Length,
// Content-Range) and body, over a real loopback connection, for a first request or one
// that resumes after bytes already on disk. Whatever the answer, the download ends
// once, in state 2 only with the whole package on disk and unpacked, else in state 3
// with no book folder; its progress never passes the total; nothing is written
// outside the books folder.
//
// Input: a first line with how many bytes of the package are on disk before the
// request (a decimal number; the package is downloadPackage()), then the answer's
// bytes as the server sends them, after which it closes the connection.
#include "FuzzSupport.h"

#include "BookStorage.h"
#include "DownloadPackage.h"
#include "RVDownloadManager.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>

namespace {
QTcpServer *server = nullptr;
QByteArray answer;
QByteArray package;
QString root, books;

// Answers every connection with the input's bytes once the request's head is in.
void serve(QTcpSocket *socket)
{
    auto *request = new QByteArray;
    QObject::connect(socket, &QObject::destroyed, [request] { delete request; });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, request] {
        request->append(socket->readAll());
        if (!request->contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        socket->write(answer);
        socket->disconnectFromHost();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

class States
{
public:
    void add(int s)
    {
        QMutexLocker lock(&m_mutex);
        m_states << s;
    }
    QList<int> list()
    {
        QMutexLocker lock(&m_mutex);
        return m_states;
    }

private:
    QMutex m_mutex;
    QList<int> m_states;
};
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Core);
    server = new QTcpServer;
    if (!server->listen(QHostAddress::LocalHost))
        Fuzz::fail("listen");
    QObject::connect(server, &QTcpServer::newConnection, [] {
        while (QTcpSocket *socket = server->nextPendingConnection())
            serve(socket);
    });
    package = downloadPackage();
    root = Fuzz::workFolder() + QStringLiteral("/download");
    books = root + QStringLiteral("/books");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray line;
    Fuzz::splitFirstLine(Fuzz::bytes(data, size), &line, &answer);
    const qsizetype onDisk = qBound<qsizetype>(0, line.trimmed().toLongLong(), package.size());

    QDir(root).removeRecursively();
    QDir().mkpath(books);
    const QString url = QStringLiteral("http://127.0.0.1:%1/books/part.dd").arg(server->serverPort());
    States states;
    {
        RVDownloadManager manager(books);
        if (onDisk > 0) {
            QFile f(manager.packagePath(url));
            if (!f.open(QIODevice::WriteOnly) || f.write(package.left(onDisk)) != onDisk)
                Fuzz::fail("write the bytes on disk");
        }
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Progress never passes the total it reports.
        std::atomic_bool overrun{false};
        auto progress = [&overrun](qint64 written, qint64 total, double fraction) {
            if (written > total || !(fraction >= 0 && fraction <= 1))
                overrun = true;
        };
        manager.download(url, progress, [&states, &loop](int s) {
            states.add(s);
            if (s == RVDownloadStateComplete || s == RVDownloadStateNone)
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        limit.start(20000);
        loop.exec();
        const QList<int> seen = states.list();
        QStringList seenText;
        for (int s : seen)
            seenText << QString::number(s);
        FUZZ_CHECK(!overrun, QStringLiteral("progress past the total"));
        FUZZ_CHECK(seen.size() == 2 && seen.first() == RVDownloadStateDownloading,
                   QStringLiteral("states [%1]").arg(seenText.join(' ')));
        const bool complete = seen.last() == RVDownloadStateComplete;
        const QString bookFolder = manager.bookFolder(url);
        if (complete) {
            FUZZ_CHECK(manager.isCompletion(url), QStringLiteral("complete but not on disk"));
            const QFileInfo file(manager.packagePath(url));
            FUZZ_CHECK(file.size() == manager.fileTotalLength(url), QStringLiteral("size on disk"));
            FUZZ_CHECK(QFileInfo(bookFolder).isDir(), QStringLiteral("no book folder"));
            FUZZ_CHECK(manager.downloadStateWithUrl(url) == RVDownloadStateComplete, QStringLiteral("state"));
        } else {
            FUZZ_CHECK(seen.last() == RVDownloadStateNone, QString::number(seen.last()));
            FUZZ_CHECK(!QFileInfo::exists(bookFolder), QStringLiteral("a book folder after a failure"));
            FUZZ_CHECK(!manager.isCompletion(url), QStringLiteral("complete after a failure"));
            FUZZ_CHECK(manager.downloadStateWithUrl(url) == RVDownloadStateNone, QStringLiteral("state"));
        }
    }
    for (const QString &f : Fuzz::allFiles(root))
        FUZZ_CHECK(f == QLatin1String("books") || f.startsWith(QLatin1String("books/")), f);
    Fuzz::settle();
    return 0;
}
