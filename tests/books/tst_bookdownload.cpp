// The book package downloader against the loopback fixture server, with real
// packages in a temporary books folder.
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "BookUnpacker.h"
#include "FixtureServer.h"
#include "LKSqlParserPages.h"
#include "Log.h"
#include "RVDownloadManager.h"
#include "Settings.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

namespace {
// The part id of the standard package: its database entry is this id plus ".dd" ("42.dd"), and its
// media file names are derived from it together with the salt.
const QString kPartid = QStringLiteral("42");

// Everything a download reports, from whichever thread it comes.
class Recorder
{
public:
    // The returned callback captures this, so a Recorder must outlive every download it is handed
    // to. Each call appends under the lock, because progress arrives on the download's own thread
    // while the test reads on the main thread, and it keeps that thread so tests can check where
    // progress ran.
    RVProgressBlock progress()
    {
        return [this](qint64 written, qint64 total, double fraction) {
            QMutexLocker lock(&m_mutex);
            m_written << written;
            m_totals << total;
            m_fractions << fraction;
            m_threads << QThread::currentThread();
        };
    }
    // Each state is kept with the thread that reported it, so a test can tell the 0 reported at
    // once on the asking thread from the end reported on the download's queue.
    RVStateBlock state()
    {
        return [this](int s) {
            QMutexLocker lock(&m_mutex);
            m_states << s;
            m_stateThreads << QThread::currentThread();
        };
    }
    // Returns a copy taken under the lock, so a comparison sees one snapshot even while callbacks
    // keep coming.
    QList<int> states()
    {
        QMutexLocker lock(&m_mutex);
        return m_states;
    }
    // -1 before any state, a value no state takes, so a QTRY_COMPARE waiting for 2 or 3 keeps
    // polling until the real end arrives.
    int lastState()
    {
        QMutexLocker lock(&m_mutex);
        return m_states.isEmpty() ? -1 : m_states.last();
    }
    // -1 before any progress; tests wait with QTRY_COMPARE until exactly the bytes of a stalled
    // answer have been written, and only then pause or hand over the download.
    qint64 lastWritten()
    {
        QMutexLocker lock(&m_mutex);
        return m_written.isEmpty() ? -1 : m_written.last();
    }
    QList<qint64> written()
    {
        QMutexLocker lock(&m_mutex);
        return m_written;
    }
    QList<qint64> totals()
    {
        QMutexLocker lock(&m_mutex);
        return m_totals;
    }
    QList<double> fractions()
    {
        QMutexLocker lock(&m_mutex);
        return m_fractions;
    }
    QList<QThread *> threads()
    {
        QMutexLocker lock(&m_mutex);
        return m_threads;
    }
    QList<QThread *> stateThreads()
    {
        QMutexLocker lock(&m_mutex);
        return m_stateThreads;
    }

private:
    // One mutex guards all six lists, so every reader sees them in the same state.
    QMutex m_mutex;
    QList<int> m_states;
    QList<qint64> m_written, m_totals;
    QList<double> m_fractions;
    QList<QThread *> m_threads, m_stateThreads;
};

// Collects every log line written while it lives: the sink is added when it is made and removed
// when it goes, so a Lines made inside a test sees only that test's lines.
class Lines
{
public:
    // The sink may be called from the download threads, hence the lock; the id returned by addSink
    // is what the destructor removes.
    Lines() : m_id(Log::addSink([this](const QString &l) { QMutexLocker lock(&m_mutex); m_lines << l; })) {}
    ~Lines() { Log::removeSink(m_id); }
    // A substring search over every line, used both for messages that must appear and for the
    // password and salt, which must not appear anywhere.
    bool contains(const QString &needle)
    {
        QMutexLocker lock(&m_mutex);
        for (const QString &l : m_lines)
            if (l.contains(needle))
                return true;
        return false;
    }
    QStringList all()
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    QMutex m_mutex;
    QStringList m_lines;
    int m_id;
};

// A file that cannot be opened reads as an empty array, so comparing it with a package fails
// instead of stopping the test.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first, so a package can be seeded into the books folder before the
// manager has written anything there; true only when every byte was written.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Every file and link under root, relative to it.
QStringList allFiles(const QString &root)
{
    // Folders are listed too, and hidden and system entries are included so that media files with
    // a leading dot are counted; the sort lets tests compare with a sorted list regardless of the
    // order the iterator walks.
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}
}

// Every test gets a new environment, fixture server and manager from init, with the books folder
// under the environment's temporary folder.
class TestBookDownload : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // The loopback server; it records each request, so tests can read the method and the range
    // header of what the manager asked for.
    std::unique_ptr<FixtureServer> server;
    // The manager under test, working on books; tests may replace it to start over with only what
    // is on disk.
    std::unique_ptr<RVDownloadManager> manager;
    QString root;   // the test's own folder; books lie in root/books
    QString books;
    QByteArray good;  // the standard package, zipped with the test password

    // Password and salt are read from the test environment's settings and handed to the package
    // builder, so the packages built here carry those values.
    QString password() const { return TestEnvironment::testSettings().value("packagePassword").toString(); }
    QString salt() const { return TestEnvironment::testSettings().value("fileNameSalt").toString(); }
    // Without an argument the URL names /books/42.dd, the path most tests serve.
    QString url(const QString &name = QStringLiteral("/books/42.dd")) const { return server->url(name).toString(); }
    // Packages are built under root/work, one of the two places filesOutsideBooks does not report.
    QByteArray build(const BookPackageBuilder &b) const { return b.package(root + QStringLiteral("/work")); }
    // A later call for the same path replaces the handler, which tests use to switch from a bad
    // answer to the good package before asking again.
    void serve(const QString &path, const QByteArray &content)
    {
        server->onPath(path, [content](const FixtureServer::Request &r) { return FixtureServer::file(r, content); });
    }
    // Request paths are bytes, so the path is compared in UTF-8; the server's order is kept, so
    // last() is the most recent request.
    QList<FixtureServer::Request> requestsTo(const QString &path) const
    {
        QList<FixtureServer::Request> out;
        for (const auto &r : server->requests())
            if (r.path == path.toUtf8())
                out << r;
        return out;
    }
    // Outside the books folder only the test's own work files may exist.
    QStringList filesOutsideBooks() const
    {
        // Only "books", "work" and defaults.ini are allowed at the top of the test folder;
        // anything else the download left behind shows up here.
        QStringList out;
        for (const QString &f : allFiles(root))
            if (!f.startsWith(QLatin1String("books")) && !f.startsWith(QLatin1String("work"))
                && f != QLatin1String("defaults.ini"))
                out << f;
        return out;
    }

private slots:
    void init()
    {
        // The order matters: the folder must exist for books and the package, and the server must
        // be started before any URL is made from it.
        env = std::make_unique<TestEnvironment>();
        root = env->dir.path();
        books = root + QStringLiteral("/books");
        server = std::make_unique<FixtureServer>();
        QVERIFY(server->start());
        manager = std::make_unique<RVDownloadManager>(books);
        good = build(BookPackageBuilder::standard(kPartid, salt(), password()));
        QString error;
        // The same package is written once more to a file only to get the builder's error text if
        // building fails; the file is removed at once so it never counts as a stray file.
        QVERIFY2(BookPackageBuilder::standard(kPartid, salt(), password()).writePackage(root + "/probe.zip", &error), qPrintable(error));
        QFile::remove(root + "/probe.zip");
        // The package must be larger than the 1000 and 1500 byte stalls and the 700 byte cut used
        // below, so that each of them lands inside the body.
        QVERIFY2(good.size() > 4000, qPrintable(QString::number(good.size())));
    }
    void cleanup()
    {
        // The manager goes first, so its queues end while the server still exists, then the
        // server, then the environment with its folder.
        manager.reset();
        server.reset();
        env.reset();
    }

    // A name is refused when it has a ".." step, an absolute path, a drive letter with or without
    // a slash, a backslash, or is empty; two dots inside one name, as in "a..b", are no parent
    // step.
    void entryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("database") << "42.dd" << true;
        QTest::newRow("hidden media") << ".0CC175B9C0F1B6A831C399E269772661" << true;
        QTest::newRow("sub folder") << "a/b.png" << true;
        QTest::newRow("dots inside a name") << "a..b" << true;
        QTest::newRow("parent") << "../evil.txt" << false;
        QTest::newRow("parent later") << "a/../../evil.txt" << false;
        QTest::newRow("absolute") << "/tmp/evil.txt" << false;
        QTest::newRow("drive letter") << "C:/evil.txt" << false;
        QTest::newRow("drive relative") << "c:evil.txt" << false;
        QTest::newRow("backslash") << "..\\evil.txt" << false;
        QTest::newRow("empty") << "" << false;
    }
    void entryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(BookUnpacker::isSafeEntryName(name), safe);
    }

    void firstDownloadCompletesAndUnpacks()
    {
        serve("/books/42.dd", good);
        Recorder rec;
        Lines log;
        manager->download(url(), rec.progress(), rec.state());
        // The first state comes back synchronously inside download(), before any network work.
        QCOMPARE(rec.states(), QList<int>{0});  // reported at once, on the asking thread
        QCOMPARE(rec.stateThreads().value(0), QThread::currentThread());
        QCOMPARE(manager->downloadStateWithUrl(url()), 0);
        // QTRY_COMPARE spins the event loop until the queue reports the end.
        QTRY_COMPARE(rec.lastState(), 2);
        QCOMPARE(rec.states(), (QList<int>{0, 2}));

        const auto requests = requestsTo("/books/42.dd");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        // Even a first download sends a range header, starting at byte 0.
        QCOMPARE(requests[0].headers.value("range"), QByteArray("bytes=0-"));
        // The log names the package path the manager chose for the URL.
        QVERIFY(log.contains(QStringLiteral("path ========== ") + manager->packagePath(url())));

        // Progress: growing, against the announced total, ending exactly at it.
        const QList<qint64> written = rec.written();
        QVERIFY(!written.isEmpty());
        // Written counts never go down, and the last one equals the package size, as does the last
        // announced total.
        QVERIFY(std::is_sorted(written.begin(), written.end()));
        QCOMPARE(written.last(), qint64(good.size()));
        QCOMPARE(rec.totals().last(), qint64(good.size()));
        QCOMPARE(rec.fractions().last(), 1.0);
        // Progress and the end run on the download's own queue, not the asking thread.
        const QList<QThread *> threads = rec.threads();
        QVERIFY(!threads.contains(QThread::currentThread()));
        // All progress comes from one thread, and the end state from that same thread.
        QCOMPARE(QSet<QThread *>(threads.begin(), threads.end()).size(), 1);
        QCOMPARE(rec.stateThreads().value(1), threads.first());

        // The files: the package as sent, its total in a real property list, the book folder.
        const QString key = BookStorage::packageKey(url());
        QCOMPARE(readFile(books + "/" + key + ".dd"), good);
        const QByteArray plist = readFile(books + "/totalLength.plist");
        // The total is kept in an XML property list with the standard header, doctype and plist
        // element, the key mapped to the size as an integer.
        QVERIFY(plist.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(plist.contains("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""));
        QVERIFY(plist.contains("<plist version=\"1.0\">"));
        QVERIFY(plist.contains("<key>" + key.toLatin1() + "</key>"));
        QVERIFY(plist.contains("<integer>" + QByteArray::number(good.size()) + "</integer>"));
        QCOMPARE(manager->fileTotalLength(url()), qint64(good.size()));
        QVERIFY(manager->isCompletion(url()));
        QCOMPARE(manager->progress(url()), 1.0);
        QCOMPARE(manager->downloadStateWithUrl(url()), 2);
        // The book folder holds the database and the two media files whose names the builder
        // derives from their ids, the salt and the part id.
        QStringList unpacked{"42.dd", BookPackageBuilder::mediaFileName("7", salt(), kPartid),
                             BookPackageBuilder::mediaFileName("snd1", salt(), kPartid)};
        unpacked.sort();
        QCOMPARE(allFiles(books + "/" + key), unpacked);
        // Six entries: the package file, the property list, the book folder itself and its three
        // files.
        QCOMPARE(allFiles(books).size(), 2 + 1 + 3);  // package, plist, the folder and its 3 files

        // The reader reads what was unpacked.
        LKSqlParserPages reader(books);
        // The reader opens the unpacked part by URL and part id; the standard package has 3 pages
        // and image 7 is 20 by 10.
        reader.setPart(url(), kPartid);
        QCOMPARE(reader.totalPage().size(), 3);
        QCOMPARE(reader.imageWithVpic(7).size(), QSize(20, 10));

        // Asking again only reports completion, on the asking thread, without a request.
        Recorder again;
        // A completed part answers 2 at once, on the asking thread, logs that it is done and sends
        // no request: the count of requests stays 1.
        manager->download(url(), again.progress(), again.state());
        QCOMPARE(again.states(), QList<int>{2});
        QVERIFY(log.contains(QStringLiteral("----该资源已下载完成")));
        QCOMPARE(requestsTo("/books/42.dd").size(), 1);
        // The password and the salt appear in no log line.
        QVERIFY(!log.contains(password()));
        QVERIFY(!log.contains(salt()));
    }

    // In the second row the 400 seeded bytes are 'x' and the server ignores the range, answering
    // 200 with the whole package: only a downloader that starts the file over ends with exactly
    // the package.
    void resumesFromTheBytesOnDisk_data()
    {
        QTest::addColumn<bool>("honourRange");
        QTest::addColumn<bool>("garbagePrefix");
        QTest::newRow("206 continues the file") << true << false;
        QTest::newRow("200 to a resumed request starts the file over") << false << true;
    }
    void resumesFromTheBytesOnDisk()
    {
        QFETCH(bool, honourRange);
        QFETCH(bool, garbagePrefix);
        // As after a relaunch: part of the package on disk, no task.
        const qint64 seeded = 400;
        QVERIFY(writeFile(manager->packagePath(url()), garbagePrefix ? QByteArray(seeded, 'x') : good.left(seeded)));
        QCOMPARE(manager->downloadStateWithUrl(url()), 3);
        QVERIFY(!manager->isCompletion(url()));
        const QByteArray content = good;
        server->onPath("/books/42.dd", [content, honourRange](const FixtureServer::Request &r) {
            return FixtureServer::file(r, content, honourRange);
        });
        Recorder rec;
        manager->download(url(), rec.progress(), rec.state());
        QTRY_COMPARE(rec.lastState(), 2);
        QCOMPARE(rec.states(), (QList<int>{0, 2}));
        // Both rows ask for the rest from byte 400; the rows differ only in what the server does
        // with that.
        QCOMPARE(requestsTo("/books/42.dd").value(0).headers.value("range"), QByteArray("bytes=400-"));
        // 206: Content-Length (size - 400) + 400 on disk; 200: the whole size from 0.
        QCOMPARE(manager->fileTotalLength(url()), qint64(good.size()));
        QCOMPARE(readFile(manager->packagePath(url())), good);
        QVERIFY(manager->isCompletion(url()));
    }

    void pauseAndResumeByAskingAgain()
    {
        // The first answer stops after 1500 bytes; with a package of, say, 5000 bytes the paused
        // progress is 1500 / 5000 = 0.3.
        const qint64 stallAt = 1500;
        int served = 0;
        const QByteArray content = good;
        server->onPath("/books/42.dd", [&served, content, stallAt](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = FixtureServer::file(r, content);
            // Only the first request stalls; the resumed request is served whole.
            if (served++ == 0)
                reply.stallAfterBytes = stallAt;  // the first answer stops midway
            return reply;
        });
        Recorder rec;
        manager->download(url(), rec.progress(), rec.state());
        // Pausing only after the stall is reached makes the pause land while the reply is still
        // open.
        QTRY_COMPARE(rec.lastWritten(), stallAt);
        QCOMPARE(manager->downloadStateWithUrl(url()), 0);

        // Asking again for a running download pauses it and reports 1 at once.
        manager->download(url(), rec.progress(), rec.state());  // pause
        QCOMPARE(rec.states(), (QList<int>{0, 1}));
        QCOMPARE(manager->downloadStateWithUrl(url()), 1);
        QCOMPARE(manager->progress(url()), double(stallAt) / good.size());
        // The stalled reply is let go; having been aborted, none of its remaining bytes may reach
        // the file.
        server->release();  // the rest of the aborted answer goes nowhere

        // Asking a third time resumes: state 0 again, and a new request from byte 1500.
        manager->download(url(), rec.progress(), rec.state());  // resume
        QCOMPARE(manager->downloadStateWithUrl(url()), 0);
        QTRY_COMPARE(rec.lastState(), 2);
        // The queue ran the abort before the new request: a failure from the pause
        // would stand between 1 and 0.
        QCOMPARE(rec.states(), (QList<int>{0, 1, 0, 2}));
        const auto requests = requestsTo("/books/42.dd");
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[1].headers.value("range"), QByteArray("bytes=") + QByteArray::number(stallAt) + "-");
        QCOMPARE(readFile(manager->packagePath(url())), good);
        QCOMPARE(manager->fileTotalLength(url()), qint64(good.size()));
        QVERIFY(manager->isCompletion(url()));
    }

    void followHandsADownloadToNewCallbacksWithoutToggling_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void followHandsADownloadToNewCallbacksWithoutToggling()
    {
        // A screen opened while a part downloads follows it from then on: the
        // download goes on as it was, and its progress and end come to the new
        // callbacks, not to the first ones.
        QFETCH(bool, paused);
        const qint64 stallAt = 1500;
        int served = 0;
        const QByteArray content = good;
        server->onPath("/books/42.dd", [&served, content, stallAt](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = FixtureServer::file(r, content);
            if (served++ == 0)
                reply.stallAfterBytes = stallAt;
            return reply;
        });
        // follow only works on a download under way; with no task it returns false.
        QVERIFY(!manager->follow(url(), {}, {}));  // nothing under way
        Recorder first;
        manager->download(url(), first.progress(), first.state());
        QTRY_COMPARE(first.lastWritten(), stallAt);
        if (paused)
            manager->download(url(), first.progress(), first.state());
        const int state = manager->downloadStateWithUrl(url());
        // In the paused row the second download call paused the task, so it reads 1; otherwise it
        // is still running at 0.
        QCOMPARE(state, paused ? 1 : 0);

        Recorder later;
        // follow moves the callbacks to the later Recorder without pausing or resuming, and
        // reports no state of its own.
        QVERIFY(manager->follow(url(), later.progress(), later.state()));
        QCOMPARE(manager->downloadStateWithUrl(url()), state);  // not toggled
        QVERIFY(later.states().isEmpty());
        const QList<int> firstStates = first.states();
        if (paused)
            manager->handle(url());  // resumed by the later screen's tap
        server->release();
        QTRY_COMPARE(later.lastState(), 2);
        QCOMPARE(later.states(), paused ? (QList<int>{0, 2}) : (QList<int>{2}));
        QCOMPARE(later.lastWritten(), qint64(good.size()));
        // After the handover the first Recorder gets nothing more: its states stay as they were
        // and its progress stays at most at the stall.
        QCOMPARE(first.states(), firstStates);
        QVERIFY(first.lastWritten() <= stallAt);
        // A finished download has nobody to follow.
        QVERIFY(!manager->follow(url(), {}, {}));
    }

    // Every answer stalls after 1000 bytes, so the download is still open when the manager is
    // destroyed.
    void managerGoingAwayEndsDownloadsQuietly()
    {
        const QByteArray content = good;
        server->onPath("/books/42.dd", [content](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = FixtureServer::file(r, content);
            reply.stallAfterBytes = 1000;
            return reply;
        });
        Recorder rec;
        manager->download(url(), rec.progress(), rec.state());
        QTRY_COMPARE(rec.lastWritten(), qint64(1000));
        // Destroying the manager waits for its queues; the later release of the server reports
        // nothing, since only the first 0 is ever seen.
        manager.reset();  // waits for its queues; nothing is reported any more
        server->release();
        QCOMPARE(rec.states(), QList<int>{0});
        // The manager is gone, so the path is taken from BookStorage directly; the 1000 bytes
        // written stay on disk.
        QCOMPARE(QFileInfo(BookStorage::packagePath(books, url())).size(), qint64(1000));
    }

    void twoDownloadsAtOnceThenDeleteOne()
    {
        // The second package, for part 43, gets an extra 3000-byte entry so its size differs from
        // the first and the two totals in the table can be told apart.
        BookPackageBuilder other = BookPackageBuilder::standard(QStringLiteral("43"), salt(), password());
        other.addEntry(QStringLiteral("extra.txt"), QByteArray(3000, 'e'));
        const QByteArray second = build(other);
        for (const auto &[path, content] : {std::pair{QStringLiteral("/a.dd"), good}, std::pair{QStringLiteral("/b.dd"), second}}) {
            // The content is copied into c so that each handler keeps its own package.
            const QByteArray c = content;
            server->onPath(path, [c](const FixtureServer::Request &r) {
                FixtureServer::Reply reply = FixtureServer::file(r, c);
                // Both replies are held until release, so the two downloads are under way at the
                // same time; waitForRequests(2) confirms both have asked.
                reply.hold = true;  // both wait until both have asked
                return reply;
            });
        }
        Recorder a, b;
        manager->download(url("/a.dd"), a.progress(), a.state());
        manager->download(url("/b.dd"), b.progress(), b.state());
        QVERIFY(server->waitForRequests(2));
        server->release();
        QTRY_COMPARE(a.lastState(), 2);
        QTRY_COMPARE(b.lastState(), 2);
        // Separate queues.
        QVERIFY(a.threads().first() != b.threads().first());
        // Both totals kept in the one table.
        const QMap<QString, qint64> table = BookStorage::readTotalLengthTable(books + "/totalLength.plist");
        QCOMPARE(table.size(), 2);
        QCOMPARE(table.value(BookStorage::packageKey(url("/a.dd"))), qint64(good.size()));
        QCOMPARE(table.value(BookStorage::packageKey(url("/b.dd"))), qint64(second.size()));

        // Deleting removes the package, the book folder, its entry in the total table and its
        // task, so every query answers as for a part never downloaded.
        manager->deleteFile(url("/a.dd"));
        QVERIFY(!QFile::exists(manager->packagePath(url("/a.dd"))));
        QVERIFY(!QFile::exists(manager->bookFolder(url("/a.dd"))));
        QCOMPARE(manager->downloadStateWithUrl(url("/a.dd")), 3);
        QCOMPARE(manager->progress(url("/a.dd")), 0.0);
        QCOMPARE(manager->fileTotalLength(url("/a.dd")), 0);
        QVERIFY(!manager->isCompletion(url("/a.dd")));
        QVERIFY(!manager->getTask(url("/a.dd")));
        // The other part is untouched.
        QVERIFY(manager->isCompletion(url("/b.dd")));
        QCOMPARE(BookStorage::readTotalLengthTable(books + "/totalLength.plist").keys(),
                 QStringList{BookStorage::packageKey(url("/b.dd"))});

        // Asking again downloads it anew from the first byte.
        serve("/a.dd", good);
        Recorder again;
        manager->download(url("/a.dd"), again.progress(), again.state());
        QTRY_COMPARE(again.lastState(), 2);
        QCOMPARE(requestsTo("/a.dd").last().headers.value("range"), QByteArray("bytes=0-"));
    }

    void deletedWhileWaitingForTheAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("206 with Content-Range") << "206";
        QTest::newRow("206 without Content-Range") << "206 bare";
        QTest::newRow("200 to the resumed request") << "200";
    }
    void deletedWhileWaitingForTheAnswer()
    {
        // A download resumed from bytes on disk is deleted while its request waits
        // for the answer. The answer that comes afterwards writes nothing: the
        // package stays deleted, and the part asked for again starts from the
        // first byte.
        QFETCH(QString, answer);
        // A partial package on disk makes the request a resumed one, from byte 400.
        QVERIFY(writeFile(manager->packagePath(url()), good.left(400)));
        int served = 0;
        const QByteArray content = good;
        server->onPath("/books/42.dd", [&served, content, answer](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = FixtureServer::file(r, content, answer != "200");
            // The reply's extra headers are emptied, which for this row takes away the
            // Content-Range.
            if (answer == "206 bare")
                reply.headers.clear();
            // Only the first reply is held, so the deletion can come while it waits; the later
            // request is answered at once.
            reply.hold = served++ == 0;
            return reply;
        });
        Recorder rec;
        Lines log;
        manager->download(url(), rec.progress(), rec.state());
        QVERIFY(server->waitForRequests(1));
        manager->deleteFile(url());
        QVERIFY(!QFile::exists(manager->packagePath(url())));
        server->release();
        // Waits until either the downloader has logged an error or the file has come back, so each
        // outcome ends the wait, and then requires that the file did not come back.
        QTRY_VERIFY(log.contains(QStringLiteral("download==>error:")) || QFile::exists(manager->packagePath(url())));
        QVERIFY(!QFile::exists(manager->packagePath(url())));
        QCOMPARE(manager->fileTotalLength(url()), 0);
        QCOMPARE(rec.states(), QList<int>{0});  // the deleted download reports nothing

        Recorder again;
        manager->download(url(), again.progress(), again.state());
        QTRY_COMPARE(again.lastState(), 2);
        QCOMPARE(requestsTo("/books/42.dd").last().headers.value("range"), QByteArray("bytes=0-"));
        QCOMPARE(readFile(manager->packagePath(url())), good);
    }

    void badAnswersEndInStateThree_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("seeded");
        QTest::addColumn<qint64>("keptOnDisk");
        // keptOnDisk is what stays after the bad answer: a 404 leaves the seeded bytes, a cut
        // leaves 700 bytes from wherever it started, a wrong range or a chunked reply leaves only
        // what was seeded.
        QTest::newRow("404") << "404" << qint64(0) << qint64(0);
        QTest::newRow("404 to a resumed request") << "404" << qint64(400) << qint64(400);
        QTest::newRow("no length") << "nolength" << qint64(0) << qint64(0);
        QTest::newRow("cut after 700 bytes") << "cut" << qint64(0) << qint64(700);
        QTest::newRow("cut resumed") << "cut" << qint64(400) << qint64(700);
        QTest::newRow("206 from the wrong offset") << "wrongrange" << qint64(400) << qint64(400);
        // Chunked with a Content-Length as well, its body one chunk-size line that the
        // server's close cuts off: the network layer never ends such a reply by itself.
        QTest::newRow("chunked with a length") << "chunked" << qint64(0) << qint64(0);
        QTest::newRow("chunked with a length, resumed") << "chunked" << qint64(400) << qint64(400);
    }
    void badAnswersEndInStateThree()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, seeded);
        QFETCH(qint64, keptOnDisk);
        if (seeded > 0)
            QVERIFY(writeFile(manager->packagePath(url()), good.left(seeded)));
        const QByteArray content = good;
        // The flag is captured by reference, so setting it later turns the same handler into a
        // normal answer for the retry.
        bool healthy = false;
        server->onPath("/books/42.dd", [&healthy, kind, content](const FixtureServer::Request &r) {
            if (healthy)
                return FixtureServer::file(r, content);
            if (kind == "404")
                return FixtureServer::text("<html>not here</html>", "text/html", 404);
            FixtureServer::Reply reply = FixtureServer::file(r, content);
            if (kind == "nolength")
                reply.omitLength = true;
            // The cut is counted from where the answer starts: resumed from 400, it comes after
            // 300 body bytes, so the file ends at 400 + 300 = 700 bytes either way.
            if (kind == "cut")
                reply.cutAfterBytes = 700 - FixtureServer::rangeStart(r);
            if (kind == "wrongrange") {  // claims the rest but sends from byte 0
                // An empty request carries no range, so the body starts at byte 0, and the
                // Content-Range also says 0, while the downloader asked from 400.
                reply = FixtureServer::file(FixtureServer::Request{}, content);
                reply.status = 206;
                reply.headers.append({"Content-Range", "bytes 0-" + QByteArray::number(content.size() - 1) + "/"
                                                           + QByteArray::number(content.size())});
            }
            if (kind == "chunked") {
                // The body is replaced by 'f' bytes of the same size, no valid chunk framing, and
                // the server closes after sending them.
                reply.body = QByteArray(reply.body.size(), 'f');
                reply.headers.append({QByteArray("Transfer-Encoding"), QByteArray("chunked")});
                reply.cutAfterBytes = reply.body.size();
            }
            return reply;
        });
        Recorder rec;
        manager->download(url(), rec.progress(), rec.state());
        QTRY_COMPARE(rec.lastState(), 3);
        QCOMPARE(rec.states(), (QList<int>{0, 3}));
        QCOMPARE(QFileInfo(manager->packagePath(url())).size(), keptOnDisk);
        QVERIFY(!QFile::exists(manager->bookFolder(url())));
        QVERIFY(!manager->isCompletion(url()));
        QCOMPARE(manager->downloadStateWithUrl(url()), 3);
        // Ending in state 3 leaves no stray files outside the books folder.
        QVERIFY(filesOutsideBooks().isEmpty());

        // It can be asked for again, and then resumes from what was kept.
        healthy = true;
        Recorder again;
        manager->download(url(), again.progress(), again.state());
        QTRY_COMPARE(again.lastState(), 2);
        QCOMPARE(again.states(), (QList<int>{0, 2}));
        // The retry asks from what was kept: bytes=0- after a 404 or no length, bytes=700- after a
        // cut.
        QCOMPARE(requestsTo("/books/42.dd").last().headers.value("range"),
                 QByteArray("bytes=") + QByteArray::number(keptOnDisk) + "-");
        QCOMPARE(readFile(manager->packagePath(url())), good);
        QVERIFY(manager->isCompletion(url()));
    }

    void badPackagesEndInStateThree_data()
    {
        // reason: a pattern for the rest of the unpacker's log line ("ROOTFOLDER" is
        // the test's folder). A wrong password shows once the data is read: as
        // data that does not inflate or, rarely (when the wrongly decrypted bytes
        // happen to inflate), as a failed check or as data that ends short of or
        // runs past the entry's size: each of them refuses the package.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Escapes the text and anchors it at the end of the line, so the log line must end with
        // exactly that refusal.
        auto exactly = [](const QString &text) { return QRegularExpression::escape(text) + "$"; };
        QTest::newRow("wrong password") << "password"
                                        << "(cannot read entry 42\\.dd \\(wrong password\\?\\)|entry 42\\.dd (does not check"
                                           "|is short$|inflates past its size))";
        QTest::newRow("truncated file") << "truncated" << "not a zip file";
        QTest::newRow("../evil.txt") << "parent" << exactly("refused entry ../evil.txt");
        QTest::newRow("absolute entry") << "absolute" << exactly("refused entry ROOTFOLDER/outside/evil.txt");
        QTest::newRow("backslash entry") << "backslash" << exactly("refused entry ..\\..\\evil.txt");
        // The link is the package's only odd entry: nothing else would refuse it.
        QTest::newRow("symbolic link") << "symlink" << exactly("refused entry link");
        QTest::newRow("not a zip file") << "garbage" << "not a zip file";
        // A small package of many zeros, past the setting's ceiling (1 MB here).
        QTest::newRow("unpacks past the ceiling") << "ceiling"
                                                  << "would unpack to [0-9]+ bytes, more than the limit of 1048576$";
        // An entry that says it holds a petabyte, past any disk's free space.
        QTest::newRow("unpacks past the free space") << "free"
                                                     << "would unpack to 1125899906842626 bytes, more than the [0-9]+ bytes free$";
        // An entry that holds more than it states: the reading stops at the stated size.
        QTest::newRow("entry holds more than it states") << "understated"
                                                         << "entry 42\\.dd (does not check|inflates past its size of 100 bytes)";
    }
    void badPackagesEndInStateThree()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // Every refusal line starts with the unpacker's prefix; the test folder's path is escaped
        // before it takes the place of ROOTFOLDER.
        const QRegularExpression refusal("^zipArchiveFile==>error:" + reason.replace("ROOTFOLDER", QRegularExpression::escape(root)));
        // The outside folder exists beforehand, as the target of the symbolic link and the place
        // of the absolute entry, and is part of the files counted before the download.
        QVERIFY(QDir().mkpath(root + "/outside"));
        BookPackageBuilder b = BookPackageBuilder::standard(kPartid, salt(), password());
        QByteArray bad;
        if (kind == "ceiling") {
            // With a ceiling of 1 MB, 2 MB of zeros packs small but would unpack past 1048576
            // bytes.
            Settings::instance().set("bookUnpackLimitMB", 1);
            b.addEntry(QStringLiteral("zeros"), QByteArray(2 * 1024 * 1024, '\0'));
        } else if (kind == "free") {
            // The ceiling is set far up, so only the free space check can refuse the entry stated
            // at 2^50 bytes.
            Settings::instance().set("bookUnpackLimitMB", 2e9);
            b.addEntry(QStringLiteral("huge"), QByteArray(1000, 'h'));
        } else if (kind == "password") {
            b.password = QStringLiteral("not-the-password");
        } else if (kind == "parent") {
            b.addEntry(QStringLiteral("../evil.txt"), "evil");
            b.addEntry(QStringLiteral("../../evil.txt"), "evil");
        } else if (kind == "absolute") {
            b.addEntry(root + QStringLiteral("/outside/evil.txt"), "evil");
        } else if (kind == "backslash") {
            b.addEntry(QStringLiteral("..\\..\\evil.txt"), "evil");
        } else if (kind == "symlink") {
            b.addSymlink(QStringLiteral("link"), root + QStringLiteral("/outside"));
        }
        bad = build(b);
        // Cutting off a third of the package takes away its end, so it no longer reads as a zip
        // file.
        if (kind == "truncated")
            bad.chop(bad.size() / 3);
        if (kind == "garbage")
            bad = QByteArray(5000, 'g');
        // A stored zip whose second entry states 2^50 bytes: with the 2-byte database,
        // 1125899906842624 + 2 = 1125899906842626, the number the log must show.
        if (kind == "free")
            bad = BookPackageBuilder::storedZip({{kPartid + ".dd", "db"}, {"huge", QByteArray(1000, 'h'), qint64(1) << 50}});
        // The entry holds 5000 bytes but states 100, so the reading stops at 100 and the entry is
        // refused.
        if (kind == "understated")
            bad = BookPackageBuilder::storedZip({{kPartid + ".dd", QByteArray(5000, 'd'), 100}});
        QVERIFY(!bad.isEmpty());
        const QStringList outsideBefore = filesOutsideBooks();

        serve("/books/42.dd", bad);
        Recorder rec;
        Lines log;
        manager->download(url(), rec.progress(), rec.state());
        QTRY_COMPARE(rec.lastState(), 3);
        QCOMPARE(rec.states(), (QList<int>{0, 3}));
        QVERIFY2(!log.all().filter(refusal).isEmpty(), qPrintable(log.all().join('\n')));
        // The package is refused only after it arrived complete, so the refusal comes from the
        // unpacker, not from the download.
        QCOMPARE(rec.written().last(), qint64(bad.size()));  // it did arrive whole
        // Nothing unpacked anywhere, nothing written outside the book folder.
        QVERIFY(!QFile::exists(manager->bookFolder(url())));
        QCOMPARE(filesOutsideBooks(), outsideBefore);
        QVERIFY(!QFile::exists(root + "/outside/evil.txt"));
        QVERIFY(!QFile::exists(root + "/evil.txt"));
        QVERIFY(!QFile::exists(books + "/evil.txt"));
        // The useless package is dropped, so asking again starts afresh.
        QCOMPARE(allFiles(books), QStringList{"totalLength.plist"});
        QCOMPARE(manager->fileTotalLength(url()), 0);
        QVERIFY(!manager->isCompletion(url()));
        QCOMPARE(manager->downloadStateWithUrl(url()), 3);

        serve("/books/42.dd", good);
        Recorder again;
        manager->download(url(), again.progress(), again.state());
        QTRY_COMPARE(again.lastState(), 2);
        QCOMPARE(requestsTo("/books/42.dd").last().headers.value("range"), QByteArray("bytes=0-"));
        QVERIFY(manager->isCompletion(url()));
    }

    void interruptedUnpackIsNotComplete()
    {
        // A run ended while unpacking: the whole package and its total, a half-made
        // temporary folder, no book folder.
        const QString key = BookStorage::packageKey(url());
        QVERIFY(writeFile(manager->packagePath(url()), good));
        // The package and its total are written as after a finished download, with a half-written
        // temporary folder beside them.
        QVERIFY(BookStorage::writeTotalLengthTable(books + "/totalLength.plist", {{key, good.size()}}));
        QVERIFY(writeFile(books + "/" + key + ".unzip-AbC123/42.dd", "half"));
        QVERIFY(!manager->isCompletion(url()));
        // Progress is 1.0 because the file matches its total, yet with no book folder the state is
        // 3 and the part is not complete.
        QCOMPARE(manager->progress(url()), 1.0);
        QCOMPARE(manager->downloadStateWithUrl(url()), 3);

        // Asking unpacks what is on disk; no request is needed.
        Recorder rec;
        manager->download(url(), rec.progress(), rec.state());
        // Asking unpacks the package on disk without a request, and the temporary folder is gone
        // afterwards.
        QTRY_COMPARE(rec.lastState(), 2);
        QCOMPARE(server->requests().size(), 0);
        QVERIFY(manager->isCompletion(url()));
        QCOMPARE(allFiles(books).filter(".unzip-").size(), 0);

        // A package whose total is not recorded is never complete, whatever its size.
        QVERIFY(BookStorage::writeTotalLengthTable(books + "/totalLength.plist", {}));
        QVERIFY(QFile::exists(manager->bookFolder(url())));
        QVERIFY(!manager->isCompletion(url()));
        QCOMPARE(manager->progress(url()), 0.0);
    }

    void wrongSizeBesideItsBookFolderIsNotComplete_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<QByteArray>("range");
        // "last" is replaced in the test by bytes=(size - 1)-, the one missing byte; a file longer
        // than its total is fetched again from byte 0.
        QTest::newRow("one byte short: the rest is asked for") << -1 << QByteArray("last");
        QTest::newRow("one byte long: the package is fetched anew") << 1 << QByteArray("bytes=0-");
    }
    void wrongSizeBesideItsBookFolderIsNotComplete()
    {
        // A finished book (package, total and book folder on disk), then, as after
        // a relaunch, the package file is one byte off its recorded total.
        QFETCH(int, extra);
        QFETCH(QByteArray, range);
        serve("/books/42.dd", good);
        Recorder first;
        manager->download(url(), first.progress(), first.state());
        QTRY_COMPARE(first.lastState(), 2);
        // A new manager sees only what is on disk, as after a relaunch.
        manager = std::make_unique<RVDownloadManager>(books);
        // chopped(1) drops the last byte; otherwise one 'x' is appended after the package.
        const QByteArray onDisk = extra < 0 ? good.chopped(1) : good + QByteArray(extra, 'x');
        QVERIFY(writeFile(manager->packagePath(url()), onDisk));
        QVERIFY(QFileInfo(manager->bookFolder(url())).isDir());
        QCOMPARE(manager->fileTotalLength(url()), qint64(good.size()));

        QVERIFY(!manager->isCompletion(url()));
        QVERIFY(manager->progress(url()) != 1.0);
        // Progress is the file size over the recorded total, for example (size - 1) / size in the
        // short row.
        QCOMPARE(manager->progress(url()), double(onDisk.size()) / double(good.size()));
        QCOMPARE(manager->downloadStateWithUrl(url()), 3);

        // Asking is a download again, not the answer that it is complete.
        Lines log;
        Recorder again;
        manager->download(url(), again.progress(), again.state());
        // Only 0 comes back at once, not 2, and no completion message is logged.
        QCOMPARE(again.states(), QList<int>{0});
        QVERIFY(!log.contains(QStringLiteral("----该资源已下载完成")));
        QTRY_COMPARE(again.lastState(), 2);
        QCOMPARE(again.states(), (QList<int>{0, 2}));
        const auto requests = requestsTo("/books/42.dd");
        QCOMPARE(requests.size(), 2);
        if (range == "last")
            range = "bytes=" + QByteArray::number(good.size() - 1) + "-";
        // After the row's range the file is the package again and the part is complete.
        QCOMPARE(requests.last().headers.value("range"), range);
        QCOMPARE(readFile(manager->packagePath(url())), good);
        QVERIFY(manager->isCompletion(url()));
        QCOMPARE(manager->progress(url()), 1.0);
    }

    void samplePackageDownloadsAndReads()
    {
        // The sample book of the sample server, with the sample settings.
        QFile config(QStringLiteral(KW_SOURCE_DIR "/config/kwendalor.sample.json"));
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QJsonObject sample = QJsonDocument::fromJson(config.readAll()).object();
        Settings::instance().set("packagePassword", sample.value("packagePassword"));
        Settings::instance().set("fileNameSalt", sample.value("fileNameSalt"));
        const QByteArray package = readFile(QStringLiteral(KW_SOURCE_DIR "/sample/static/books/chunxiao-101.dd"));
        QVERIFY(!package.isEmpty());
        serve("/static/books/chunxiao-101.dd", package);
        const QString sampleUrl = url("/static/books/chunxiao-101.dd");
        Recorder rec;
        manager->download(sampleUrl, rec.progress(), rec.state());
        QTRY_COMPARE(rec.lastState(), 2);

        LKSqlParserPages reader(books);
        reader.setPart(sampleUrl, QStringLiteral("101"));
        QCOMPARE(reader.totalPage().size(), 3);
        // Page 1 of the sample has 4 views; the fourth has one sub-view and a command of three
        // lines separated by CRLF.
        const LKViewList page1 = reader.sqlParserViewsInPage(1, 0);
        QCOMPARE(page1.size(), 4);
        QCOMPARE(page1[3]->subLKViews.size(), 1);
        QCOMPARE(page1[3]->vcmd.split(QStringLiteral("\r\n")).size(), 3);
        QVERIFY(!reader.sqlParserPageBackgroundImageWithPage(1).isNull());
        QVERIFY(!reader.imageWithVpic(11).isNull());
        QVERIFY(!reader.imageWithVpic(12).isNull());
        // The sample's media 1 and 2 exist on disk at the paths the reader gives for them.
        QVERIFY(QFile::exists(reader.mediaFilePath(QStringLiteral("1"))));
        QVERIFY(QFile::exists(reader.mediaFilePath(QStringLiteral("2"))));
    }

    void sharedInstanceIsOne()
    {
        // The shared instance is one object; its package path follows the folder set on
        // BookStorage.
        QCOMPARE(&RVDownloadManager::sharedInstance(), &RVDownloadManager::sharedInstance());
        BookStorage::setBooksFolder(books);
        QCOMPARE(RVDownloadManager::sharedInstance().packagePath(url()),
                 books + "/" + BookStorage::packageKey(url()) + ".dd");
        // An empty folder returns to the default books folder.
        BookStorage::setBooksFolder(QString());
        QVERIFY(RVDownloadManager::sharedInstance().packagePath(url()).startsWith(BookStorage::defaultBooksFolder()));
    }
};

// Runs with a core application and no GUI; QTRY still spins its event loop.
QTEST_GUILESS_MAIN(TestBookDownload)
#include "tst_bookdownload.moc"
