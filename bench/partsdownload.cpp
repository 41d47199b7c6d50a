// Five textbook parts downloading at once from a loopback server (4 MB each, sent
// over 127.0.0.1 in 16 KB pieces every 2 ms, about 8 MB a second a part, as a
// fast network would bring them) into the parts list, until
// every part is downloaded, unpacked and shown complete. Ours: the parts list as
// it is, gathering the downloader's progress and state reports and refreshing
// the rows they concern at most once a displayed frame (16 ms). Against: the same
// list reloading the whole table from the downloader on every report (each row's
// progress, completeness and state read again from the package files and the
// total-size table), as the list was first designed. Both sides run in turn
// within each iteration; untimed, the parts' files are deleted after each side.
// Counted for each side: the reports, the table refreshes and the time spent in
// them, and the time until every part shows complete. After the runs: refreshes
// (ours / reload on every report, aim <= 0.1), time in refreshes (aim <= 0.1) and
// download time (ours / theirs, aim <= 1.0: no slower).
#include "Verdict.h"

#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "JsonValue.h"
#include "LKBookpartTableViewController.h"
#include "RVDownloadManager.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kParts = 5;
constexpr int kPackageBytes = 4 * 1024 * 1024;
const char *const kPassword = "bench-package-password";
const char *const kSalt = "benchsalt";

constexpr int kPieceBytes = 16 * 1024;
constexpr int kPieceMs = 2;

// Serves files by path (GET, "Range: bytes=N-" answered 206), the body in pieces
// at a fixed pace.
class PacedFileServer : public QObject
{
public:
    QHash<QByteArray, QByteArray> files;

    quint16 start()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
        m_server.listen(QHostAddress::LocalHost, 0);
        return m_server.serverPort();
    }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        buffer.clear();
        const QByteArray path = head.split(' ').value(1);
        static const QRegularExpression range(QStringLiteral("[Rr]ange: *bytes=(\\d+)-"));
        const auto m = range.match(QString::fromLatin1(head));
        const QByteArray file = files.value(path);
        const qint64 from = m.hasMatch() ? m.captured(1).toLongLong() : 0;
        const QByteArray body = file.mid(from);
        QByteArray answer = (m.hasMatch() ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n");
        answer += "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
        if (m.hasMatch())
            answer += "Content-Range: bytes " + QByteArray::number(from) + "-" + QByteArray::number(file.size() - 1) + "/"
                + QByteArray::number(file.size()) + "\r\n";
        answer += "Connection: close\r\n\r\n";
        socket->write(answer);
        auto *pace = new QTimer(socket);
        auto offset = std::make_shared<qint64>(0);
        connect(pace, &QTimer::timeout, socket, [socket, pace, body, offset] {
            socket->write(body.mid(*offset, kPieceBytes));
            *offset += kPieceBytes;
            if (*offset >= body.size()) {
                pace->stop();
                socket->disconnectFromHost();
            }
        });
        pace->start(kPieceMs);
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<PacedFileServer> server;
    quint16 port = 0;
    LKList<LKBookPart> parts;
};

Fixture &fixture()
{
    static Fixture f = [] {
        Fixture f;
        f.server = std::make_unique<PacedFileServer>();
        f.port = f.server->start();
        Settings::instance().set(QStringLiteral("packagePassword"), QString::fromLatin1(kPassword));
        BookStorage::setBooksFolder(f.dir.filePath(QStringLiteral("books")));
        for (int i = 0; i < kParts; ++i) {
            const QString partid = QString::number(i + 1);
            BookPackageBuilder b = BookPackageBuilder::standard(partid, QString::fromLatin1(kSalt), QString::fromLatin1(kPassword));
            QByteArray noise(kPackageBytes, Qt::Uninitialized);
            QRandomGenerator rng(quint32(i + 1));
            for (char &c : noise)
                c = char(rng.bounded(256));
            b.addEntry(QStringLiteral("noise.bin"), noise);
            const QByteArray package = b.package(f.dir.filePath(QStringLiteral("work") + partid));
            const QString path = QStringLiteral("/books/%1.dd").arg(partid);
            f.server->files.insert(path.toLatin1(), package);
            auto part = std::make_shared<LKBookPart>();
            part->partid = partid;
            part->name = QStringLiteral("第%1课").arg(partid);
            part->url = QStringLiteral("http://127.0.0.1:%1%2").arg(f.port).arg(path);
            part->size = QStringLiteral("4.00MB");
            f.parts << part;
        }
        return f;
    }();
    return f;
}

struct Side {
    double downloadSeconds = 0;
    double refreshSeconds = 0;
    double refreshes = 0;
    double reports = 0;
};

// Downloads every part through a parts list with this policy; false when they do not complete.
bool downloadAll(LKBookpartTableViewController::RefreshPolicy policy, Side &side)
{
    Fixture &f = fixture();
    auto list = std::make_unique<LKBookpartTableViewController>();
    list->setRefreshPolicy(policy);
    list->partsArrived(f.parts);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kParts; ++i)
        list->didSelectRowAtIndex(i);
    auto done = [&] {
        for (int i = 0; i < kParts; ++i)
            if (!list->rows()->at(i)->complete)
                return false;
        return !list->hasPendingRefresh();
    };
    while (!done()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    side.downloadSeconds += timer.nsecsElapsed() / 1e9;
    const auto stats = list->refreshStats();
    side.refreshes += stats.refreshes;
    side.refreshSeconds += stats.nanoseconds / 1e9;
    side.reports += stats.reports;
    return true;
}

void deleteAll()
{
    for (const auto &part : fixture().parts)
        RVDownloadManager::sharedInstance().deleteFile(JsonValue::textForm(part->url));
}

Side g_ours, g_theirs;
double g_iterations = 0;

void BM_FivePartsDownloading(benchmark::State &state)
{
    using Policy = LKBookpartTableViewController::RefreshPolicy;
    InTurn turns;
    for (auto _ : state) {
        if (!turns.once([&] { return downloadAll(Policy::ChangedRowsPerFrame, g_ours); }, [] { deleteAll(); },
                        [&] { return downloadAll(Policy::WholeTableOnEveryReport, g_theirs); }, [] { deleteAll(); }))
            state.SkipWithError("the parts did not complete");
        ++g_iterations;
    }
    turns.report(state, "once_a_frame", "every_report");
    const double n = g_iterations > 0 ? g_iterations : 1;
    state.counters["reports"] = g_ours.reports / n;
    state.counters["refreshes"] = g_ours.refreshes / n;
    state.counters["refresh_us"] = g_ours.refreshSeconds * 1e6 / n;
    state.counters["download_ms"] = g_ours.downloadSeconds * 1e3 / n;
    state.counters["their_reports"] = g_theirs.reports / n;
    state.counters["their_refreshes"] = g_theirs.refreshes / n;
    state.counters["their_refresh_us"] = g_theirs.refreshSeconds * 1e6 / n;
    state.counters["their_download_ms"] = g_theirs.downloadSeconds * 1e3 / n;
}

BENCHMARK(BM_FivePartsDownloading)->Unit(benchmark::kMillisecond)->Iterations(6);
}

int main(int argc, char **argv)
{
    // The downloader's log lines are not what is measured.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_iterations > 0 && g_theirs.refreshes > 0) {
        std::printf("once a frame: %.0f reports, %.1f refreshes, %.0f us in them, %.0f ms until complete\n",
                    g_ours.reports / g_iterations, g_ours.refreshes / g_iterations,
                    g_ours.refreshSeconds * 1e6 / g_iterations, g_ours.downloadSeconds * 1e3 / g_iterations);
        std::printf("every report: %.0f reports, %.1f refreshes, %.0f us in them, %.0f ms until complete\n",
                    g_theirs.reports / g_iterations, g_theirs.refreshes / g_iterations,
                    g_theirs.refreshSeconds * 1e6 / g_iterations, g_theirs.downloadSeconds * 1e3 / g_iterations);
        VerdictReporter::print("table refreshes (once a frame / every report)", g_ours.refreshes / g_theirs.refreshes, 0.1);
        VerdictReporter::print("time in refreshes (once a frame / every report)",
                               g_theirs.refreshSeconds > 0 ? g_ours.refreshSeconds / g_theirs.refreshSeconds : 0, 0.1);
        VerdictReporter::print("download time (once a frame / every report)",
                               g_ours.downloadSeconds / g_theirs.downloadSeconds, 1.0);
    }
    benchmark::Shutdown();
    return 0;
}
