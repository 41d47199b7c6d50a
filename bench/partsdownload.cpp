// Five textbook parts downloading at once from a loopback server (4 MB each, sent
// over 127.0.0.1 in 16 KB pieces every 2 ms, about 8 MB a second a part, as a
// fast network would bring them) into the parts list, until
// every part is downloaded, unpacked and shown complete. Ours: the parts list as
// it is, gathering the downloader's progress and state reports and refreshing
// the rows they concern at most once a displayed frame (16 ms). Against: a list
// of the same rows (the parts list's roles) reloading the whole table from the
// downloader on every report (each row's progress, completeness and state read
// again from the package files and the total-size table), as the list was first
// designed (WholeTableList below). Both sides run in turn within each iteration;
// untimed, the parts' files are deleted after each side. Counted for each side:
// the table refreshes and the time spent in them (ours: the frame callbacks that
// refreshed rows, timed through the platform clock that runs them; theirs: each
// reload), the reports (theirs; the downloader reports the same to either side),
// and the time until every part shows complete. After the runs: refreshes
// (ours / reload on every report, aim <= 0.1), time in refreshes (aim <= 0.1) and
// download time (ours / theirs, aim <= 1.0: no slower).
#include "Verdict.h"

#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "Clock.h"
#include "Dispatch.h"
#include "JsonValue.h"
#include "LKBookpartTableViewController.h"
#include "LearningLists.h"
#include "Platform.h"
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

// The system clock, timing what it runs: the parts list's frame callbacks come
// through it (Dispatch::after), and nothing else does while the parts download.
class TimingClock : public Clock
{
public:
    // Runs before and after each callback (the count of the list's changed rows).
    std::function<qint64()> changes;
    int refreshes = 0;          // callbacks in which rows changed
    qint64 nanoseconds = 0;     // time spent in them

    qint64 nowMs() const override { return m_clock.nowMs(); }
    quint64 schedule(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        return m_clock.schedule(ms, context, [this, fn = std::move(fn)] {
            const qint64 before = changes ? changes() : 0;
            QElapsedTimer timer;
            timer.start();
            fn();
            const qint64 spent = timer.nsecsElapsed();
            if (changes && changes() != before) {
                ++refreshes;
                nanoseconds += spent;
            }
        });
    }
    void cancel(quint64 id) override { m_clock.cancel(id); }

private:
    SystemClock m_clock;
};

// The yardstick: the parts list's rows (its roles, its order), with the whole
// table reloaded from the downloader on every progress or state report.
class WholeTableList : public QObject
{
public:
    LKListModelOf<LKBookpartRow> rows{LKBookpartTableViewCell::partRoles()};
    int reports = 0;
    int refreshes = 0;
    qint64 nanoseconds = 0;

    void partsArrived(const LKList<LKBookPart> &parts)
    {
        LKList<LKBookpartRow> list;
        for (const auto &part : LearningLists::sortedParts(parts)) {
            auto row = std::make_shared<LKBookpartRow>();
            row->part = part;
            row->url = JsonValue::textForm(part->url);
            readStatus(*row);
            list << row;
        }
        rows.setRows(list);
    }
    void download(int row)
    {
        RVDownloadManager::sharedInstance().download(
            rows.at(row)->url, Dispatch::bound(this, [this](qint64, qint64, double) { reported(); }),
            Dispatch::bound(this, [this](int) { reported(); }));
    }

private:
    static void readStatus(LKBookpartRow &row)
    {
        RVDownloadManager &m = RVDownloadManager::sharedInstance();
        row.complete = m.isCompletion(row.url);
        row.progress = m.progress(row.url);
        row.state = m.downloadStateWithUrl(row.url);
    }
    void reported()
    {
        ++reports;
        QElapsedTimer timer;
        timer.start();
        for (const auto &r : rows.rows())
            readStatus(*r);
        const LKList<LKBookpartRow> all = rows.rows();
        rows.setRows(all);
        ++refreshes;
        nanoseconds += timer.nsecsElapsed();
    }
};

// Waits until done() or a minute has passed; false then.
template <typename Done>
bool waitFor(const QElapsedTimer &timer, Done done)
{
    while (!done()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Downloads every part through the parts list; false when they do not complete.
bool downloadThroughPartsList(Side &side)
{
    Fixture &f = fixture();
    auto clock = std::make_shared<TimingClock>();
    Platform::setClock(clock);
    auto list = std::make_unique<LKBookpartTableViewController>();
    list->partsArrived(f.parts);
    qint64 changedRows = 0;
    QObject::connect(list->partsModel(), &QAbstractItemModel::dataChanged, list.get(),
                     [&changedRows] { ++changedRows; });
    QObject::connect(list->partsModel(), &QAbstractItemModel::modelReset, list.get(),
                     [&changedRows] { ++changedRows; });
    clock->changes = [&changedRows] { return changedRows; };
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kParts; ++i)
        list->didSelectRowAtIndex(i);
    const bool complete = waitFor(timer, [&] {
        for (int i = 0; i < kParts; ++i)
            if (!list->rows()->at(i)->complete)
                return false;
        return !list->hasPendingRefresh();
    });
    const qint64 elapsed = timer.nsecsElapsed();
    list.reset();
    Platform::setClock(std::make_shared<SystemClock>());
    if (!complete)
        return false;
    side.downloadSeconds += elapsed / 1e9;
    side.refreshes += clock->refreshes;
    side.refreshSeconds += clock->nanoseconds / 1e9;
    return true;
}

// Downloads every part through the whole-table list; false when they do not complete.
bool downloadThroughWholeTable(Side &side)
{
    Fixture &f = fixture();
    auto list = std::make_unique<WholeTableList>();
    list->partsArrived(f.parts);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kParts; ++i)
        list->download(i);
    const bool complete = waitFor(timer, [&] {
        for (int i = 0; i < kParts; ++i)
            if (!list->rows.at(i)->complete)
                return false;
        return true;
    });
    if (!complete)
        return false;
    side.downloadSeconds += timer.nsecsElapsed() / 1e9;
    side.refreshes += list->refreshes;
    side.refreshSeconds += list->nanoseconds / 1e9;
    side.reports += list->reports;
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
    InTurn turns;
    for (auto _ : state) {
        if (!turns.once([&] { return downloadThroughPartsList(g_ours); }, [] { deleteAll(); },
                        [&] { return downloadThroughWholeTable(g_theirs); }, [] { deleteAll(); }))
            state.SkipWithError("the parts did not complete");
        ++g_iterations;
    }
    turns.report(state, "once_a_frame", "every_report");
    const double n = g_iterations > 0 ? g_iterations : 1;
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
        std::printf("once a frame: %.1f refreshes, %.0f us in them, %.0f ms until complete\n",
                    g_ours.refreshes / g_iterations,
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
