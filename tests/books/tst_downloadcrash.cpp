// A phone ends an application at any moment. The downloader runs in a child
// process against the loopback server and is killed (SIGKILL) at a table of
// points; a downloader started afterwards on the same books folder must find
// nothing that shows as complete but is not, nothing unreadable, no temporary
// unpack folder, and must resume or start the part over to a readable book.
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "FaultPoint.h"
#include "FixtureServer.h"
#include "LKSqlParserPages.h"
#include "RVDownloadManager.h"
#include "TestEnvironment.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>
#include <atomic>

namespace {
// Collects every entry under root, including hidden and system ones, as paths relative to root.
// Directories are included too, so an unpack folder shows up even when it is empty. The list is
// sorted, so the failure messages built from it come out in a fixed order.
QStringList allFiles(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A missing or unreadable file gives an empty array. That makes a run killed before anything was
// written still pass the prefix check at the call site, because every array starts with an empty
// one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a temporary piece of unfinished work is named.
bool isLeftover(const QString &name)
{
    // The match is made on the relative path, so a leftover is found at any depth. A file inside
    // an unpack folder also matches, because its path contains the folder's name.
    return name.contains(QLatin1String(".unzip-")) || name.contains(QLatin1String(".old-"))
        || name.startsWith(QLatin1String("totalLength.plist."));
}
}

// Each row kills a child download at one fault point. It then checks what a fresh manager finds on
// the same books folder and what a second download does.
class TestDownloadCrash : public QObject
{
    Q_OBJECT

private slots:
    // askedAgain is whether the recovery run must send a request. leftUnpackFolder is whether the
    // killed run must leave an unpack folder behind.
    void killedAtAnyPointTheNextRunRecovers_data()
    {
        QTest::addColumn<QByteArray>("point");
        QTest::addColumn<bool>("askedAgain");  // the next run needs a request (else it unpacks what is on disk)
        QTest::addColumn<bool>("leftUnpackFolder");
        // The server stalls halfway, so the child is killed with about half the package on disk.
        // The next run resumes from there with a Range request.
        QTest::newRow("mid-body") << QByteArray("body") << true << false;
        // The whole package is already on disk, so the next run finishes by unpacking without
        // asking the server.
        QTest::newRow("right after the last byte") << QByteArray(FaultPoint::kPackageComplete) << false << false;
        QTest::newRow("mid-unpack") << QByteArray(FaultPoint::kUnpackEntryWritten) << false << true;
        QTest::newRow("mid-table-write") << QByteArray(FaultPoint::kTableBeforeCommit) << true << false;
    }
    void killedAtAnyPointTheNextRunRecovers()
    {
        QFETCH(QByteArray, point);
        QFETCH(bool, askedAgain);
        QFETCH(bool, leftUnpackFolder);

        TestEnvironment env;
        const QString password = TestEnvironment::testSettings().value("packagePassword").toString();
        const QString salt = TestEnvironment::testSettings().value("fileNameSalt").toString();
        const QString books = env.dir.path() + QStringLiteral("/books");
        BookPackageBuilder builder = BookPackageBuilder::standard(QStringLiteral("42"), salt, password);
        // The 64 KiB entry makes the package large enough that the halfway stall leaves a real
        // partial file. The size check below guards that.
        builder.addEntry(QStringLiteral("extra.bin"), QByteArray(64 * 1024, 'x'));
        const QByteArray good = builder.package(env.dir.path() + QStringLiteral("/work"));
        QVERIFY(good.size() > 10000);

        // Another book's total is in the table already: it must survive.
        const QString tablePath = BookStorage::totalLengthPath(books);
        QVERIFY(QDir().mkpath(books));
        // This seeds the total-length table with another book's key. The check after recovery
        // proves that rewriting the table keeps unrelated rows.
        QVERIFY(BookStorage::writeTotalLengthTable(tablePath, {{QStringLiteral("0123456789abcdef0123456789abcdef"), 1234}}));

        FixtureServer server;
        QVERIFY(server.start());
        int served = 0;
        // served counts requests. Only the first request stalls, and only in the "body" row, so
        // the recovery run's request gets the full package.
        server.onPath("/books/42.dd", [&served, good, point](const FixtureServer::Request &r) {
            FixtureServer::Reply reply = FixtureServer::file(r, good);
            if (served++ == 0 && point == "body")
                reply.stallAfterBytes = good.size() / 2;  // the killed run's answer stops halfway
            return reply;
        });
        const QString url = server.url(QStringLiteral("/books/42.dd")).toString();

        // The run that is killed.
        QProcess child;
        QByteArray output;
        connect(&child, &QProcess::readyReadStandardOutput, this, [&] { output += child.readAllStandardOutput(); });
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child gets the books folder, the URL, the fault point name and the package password.
        // It prints "at <point>" when it reaches the point.
        child.start(QStringLiteral(KW_DOWNLOAD_CHILD), {books, url, QString::fromLatin1(point), password});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        // This waits up to 30 s for the child to reach the point or exit. The next check tells the
        // two apart, so a child that exits early fails with its output as the message.
        QTRY_VERIFY2_WITH_TIMEOUT(output.contains("at " + point) || child.state() == QProcess::NotRunning,
                                  output.constData(), 30000);
        QVERIFY2(output.contains("at " + point), output.constData());
        child.kill();  // SIGKILL
        QVERIFY(child.waitForFinished());
        // CrashExit shows the process really died from the kill and did not finish on its own.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        server.release();

        const QString package = BookStorage::packagePath(books, url);
        const QByteArray onDisk = readFile(package);
        // Whatever the killed run wrote must be a prefix of the served package. In the mid-body
        // row, that prefix is the offset the resumed request must ask for.
        QVERIFY2(good.startsWith(onDisk), "the package on disk is not the beginning of the package");
        QCOMPARE(allFiles(books).filter(QStringLiteral(".unzip-")).isEmpty(), !leftUnpackFolder);

        // The next run.
        RVDownloadManager manager(books);
        QStringList leftovers;
        for (const QString &f : allFiles(books))
            if (isLeftover(f))
                leftovers << f;
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(", ")));
        // A partial or unverified package must not count as complete. For this URL, the table may
        // hold no total (read as 0) or exactly the full size, and nothing in between.
        QVERIFY(!manager.isCompletion(url));
        QCOMPARE(manager.downloadStateWithUrl(url), int(RVDownloadStateNone));
        const QMap<QString, qint64> table = BookStorage::readTotalLengthTable(tablePath);
        QCOMPARE(table.value(QStringLiteral("0123456789abcdef0123456789abcdef")), qint64(1234));
        QVERIFY(table.value(BookStorage::packageKey(url)) == 0 || table.value(BookStorage::packageKey(url)) == good.size());

        server.clearRequests();
        // This is written by the state callback and polled by the QTRY loop. It starts at -1 so
        // that neither end state is seen by accident.
        std::atomic_int last{-1};
        manager.download(url, {}, [&last](int state) { last = state; });
        // The wait stops on either end state, so a failed recovery fails at the next line instead
        // of timing out.
        QTRY_VERIFY_WITH_TIMEOUT(last == RVDownloadStateComplete || last == RVDownloadStateNone, 30000);
        QCOMPARE(last.load(), int(RVDownloadStateComplete));
        QCOMPARE(server.requests().size(), askedAgain ? 1 : 0);
        // The resumed request must start right after the bytes that survived. For example, 5000
        // bytes on disk gives "bytes=5000-".
        if (askedAgain)
            QCOMPARE(server.requests().first().headers.value("range"),
                     QByteArray("bytes=") + QByteArray::number(onDisk.size()) + "-");
        QCOMPARE(readFile(package), good);
        QVERIFY(manager.isCompletion(url));
        for (const QString &f : allFiles(books))
            QVERIFY2(!isLeftover(f), qPrintable(f));
        LKSqlParserPages reader(books);
        reader.setPart(url, QStringLiteral("42"));
        // The standard book has three pages, so a readable unpacked book lists exactly three.
        QCOMPARE(reader.totalPage().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestDownloadCrash)
#include "tst_downloadcrash.moc"
