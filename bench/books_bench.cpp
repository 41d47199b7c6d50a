// Book packages, measured against the standard tools on the same files, in one run:
//  - unpacking a 64 MB password-protected package: RVDownloadManager::zipArchiveFile
//    against `unzip -q -o -P` (aim: not slower, ratio <= 1.0);
//  - reading every page's element tree of a 200-page book with 100 elements a page:
//    LKSqlParserPages (totalPage, then sqlParserViewsInPage per page) against a
//    plain SQLite loop in the same process running the same statements and reading
//    the same columns, measured side by side in each iteration (aim: ratio <= 1.2).
//    The loop runs twice: with each statement prepared once and reused, and opening
//    the database for each reading operation as the reader does (it must: every
//    reading operation opens the database itself and closes it before it returns),
//    which shows what the reader adds to SQLite's own work.
// The ratios are printed after the runs. Real time throughout (the unzip tool is a
// child process). The page database has an index on vview(vpageid, vparent), so
// the reader's own work shows; BENCH_NO_INDEX=1 builds it without one (both sides
// then spend their time scanning the table).
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "LKSqlParserPages.h"
#include "RVDownloadManager.h"
#include "Settings.h"
#include "Verdict.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {
const QString kPassword = QStringLiteral("BENCH0123456789ABCDEF0123456789AB");
const QString kSalt = QStringLiteral("bench");
const QString kUrl = QStringLiteral("http://127.0.0.1:9/static/books/bench.dd");
const QString kPartid = QStringLiteral("900");
const int kPages = 200;
const int kTopLevel = 20;     // per page
const int kChildren = 4;      // per top-level element: 20 + 20 * 4 = 100 elements a page

struct Fixture {
    QTemporaryDir dir;
    QString books;
    QString package;     // <books>/K.dd, 64 MB
    QString database;    // the 200-page database, inside its book folder
    qint64 packageSize = 0;
};
Fixture *fixture = nullptr;

bool buildPackage(Fixture &f)
{
    BookPackageBuilder b(QStringLiteral("64"), kSalt, kPassword);
    b.bookRows = {{0.7, 1, QStringLiteral("bench")}};
    for (int p = 1; p <= 40; ++p)
        b.pages.append({p, BookPackageBuilder::noisyPicture(200, 150, p), QString()});
    QRandomGenerator random(64);
    // Pictures and sounds hardly compress; a few plain sounds do.
    for (int i = 0; i < 121; ++i) {
        QByteArray media(512 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(media.data()), media.size() / 4);
        b.addMedia(QString::number(1000 + i), media);
    }
    for (int i = 0; i < 16; ++i)
        b.addMedia(QStringLiteral("snd%1").arg(i), BookPackageBuilder::tone(20000));
    QString error;
    if (!b.writePackage(f.package, &error)) {
        std::fprintf(stderr, "package: %s\n", qPrintable(error));
        return false;
    }
    f.packageSize = QFileInfo(f.package).size();
    return true;
}

bool buildBook(Fixture &f)
{
    BookPackageBuilder b(kPartid, kSalt, QString());
    b.indexed = qEnvironmentVariableIsEmpty("BENCH_NO_INDEX");
    b.bookRows = {{0.0, 1, QStringLiteral("bench")}};
    int id = 1;
    for (int page = 1; page <= kPages; ++page) {
        b.pages.append({page, QVariant(), QStringLiteral("page %1").arg(page)});
        for (int t = 0; t < kTopLevel; ++t) {
            BookPackageBuilder::Element top;
            top.id = id++;
            top.vpageid = page;
            top.vtype = 1 + t % 3;
            top.vtop = t * 40;
            top.vleft = t * 30;
            top.vftext = QStringLiteral("第%1页 第%2个").arg(page).arg(t);
            top.vcmd = QStringLiteral("显示开(%1)\r\n音频(%2,等待)\r\n显示关(%1)").arg(top.id).arg(t);
            b.elements.append(top);
            for (int c = 0; c < kChildren; ++c) {
                BookPackageBuilder::Element child = top;
                child.id = id++;
                child.vparent = top.id;
                child.vcmd = QVariant();
                b.elements.append(child);
            }
        }
    }
    const QString folder = BookStorage::bookFolder(f.books, kUrl);
    QString error;
    if (!b.writeFolder(folder, &error)) {
        std::fprintf(stderr, "book: %s\n", qPrintable(error));
        return false;
    }
    f.database = folder + QLatin1Char('/') + kPartid + QStringLiteral(".dd");
    return true;
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void BM_Unpack_zipArchiveFile(benchmark::State &state)
{
    RVDownloadManager manager(fixture->books);
    const QString destination = fixture->package.chopped(3);
    for (auto _ : state) {
        if (!manager.zipArchiveFile(fixture->package)) {
            state.SkipWithError("unpack failed");
            break;
        }
        state.PauseTiming();
        QDir(destination).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fixture->packageSize);
}

void BM_Unpack_unzipTool(benchmark::State &state)
{
    const QString destination = fixture->dir.filePath(QStringLiteral("unzipped"));
    for (auto _ : state) {
        if (!run(QStringLiteral("unzip"), {"-q", "-o", "-P", kPassword, fixture->package, "-d", destination})) {
            state.SkipWithError("unzip failed");
            break;
        }
        state.PauseTiming();
        QDir(destination).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fixture->packageSize);
}

// Every page's element tree through the reader; the number of elements read.
qint64 readTreesWithReader(LKSqlParserPages &reader)
{
    qint64 elements = 0;
    for (const QVariantMap &page : reader.totalPage()) {
        const LKViewList views = reader.sqlParserViewsInPage(page.value(QStringLiteral("id")).toInt(), 0);
        for (const LKViewPtr &v : views)
            elements += 1 + v->subLKViews.size();
        benchmark::DoNotOptimize(views);
    }
    return elements;
}

// The yardstick: the reader's statements in a plain loop, every column the reader
// reads read with the same calls (texts as UTF-8 bytes, not made into strings),
// the rows counted and nothing kept. Either on one connection with each statement
// prepared once and reused, or opening the database, preparing the statement and
// closing it again for each reading operation, as the reader must (its totalPage
// twice, each page's tree once).
class SqliteLoop
{
public:
    SqliteLoop(const QString &database, bool openPerOperation)
        : m_path(QFile::encodeName(database)), m_perOperation(openPerOperation)
    {
        if (!open())
            return;
        m_ready = statement(m_book, kBookSql) && statement(m_pages, kPagesSql) && statement(m_views, kViewsSql);
        if (m_perOperation)
            close();
    }
    ~SqliteLoop() { close(); }
    bool ready() const { return m_ready; }

    qint64 readTrees()
    {
        qint64 elements = 0;
        begin();
        sqlite3_stmt *book = statement(m_book, kBookSql);
        while (sqlite3_step(book) == SQLITE_ROW) {
            m_sink += qint64(sqlite3_column_double(book, 1)) + sqlite3_column_int(book, 2);
            benchmark::DoNotOptimize(sqlite3_column_text(book, 3));
            m_sink += sqlite3_column_bytes(book, 3);
        }
        sqlite3_reset(book);
        end();
        begin();
        sqlite3_stmt *pages = statement(m_pages, kPagesSql);
        QList<int> pageIds;
        while (sqlite3_step(pages) == SQLITE_ROW)
            pageIds.append(sqlite3_column_int(pages, 0));
        sqlite3_reset(pages);
        end();
        for (int page : std::as_const(pageIds)) {
            begin();
            sqlite3_stmt *views = statement(m_views, kViewsSql);
            QList<int> tops;
            sqlite3_bind_int(views, 1, page);
            sqlite3_bind_int(views, 2, 0);
            while (sqlite3_step(views) == SQLITE_ROW)
                tops.append(readRow(views));
            sqlite3_reset(views);
            elements += tops.size();
            for (int top : std::as_const(tops)) {
                sqlite3_bind_int(views, 1, page);
                sqlite3_bind_int(views, 2, top);
                while (sqlite3_step(views) == SQLITE_ROW) {
                    readRow(views);
                    ++elements;
                }
                sqlite3_reset(views);
            }
            end();
        }
        benchmark::DoNotOptimize(m_sink);
        return elements;
    }

private:
    static constexpr const char *kBookSql = "select * from vdata";
    static constexpr const char *kPagesSql = "select * from vpage;";
    static constexpr const char *kViewsSql = "select * from vview where vpageid=? and vparent = ? order by id ASC;";

    bool open() { return sqlite3_open_v2(m_path.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK; }
    void close()
    {
        for (sqlite3_stmt **s : {&m_book, &m_pages, &m_views}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    void begin()
    {
        if (m_perOperation)
            open();
    }
    void end()
    {
        if (m_perOperation)
            close();
    }
    sqlite3_stmt *statement(sqlite3_stmt *&slot, const char *sql)
    {
        if (!slot)
            sqlite3_prepare_v2(m_db, sql, -1, &slot, nullptr);
        return slot;
    }
    // One element row, read column by column as the reader reads it; its id.
    int readRow(sqlite3_stmt *s)
    {
        const int id = sqlite3_column_int(s, 0);
        for (int i : {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 16, 17, 19, 20})
            m_sink += sqlite3_column_int(s, i);
        m_sink += qint64(sqlite3_column_double(s, 9));
        for (int i : {1, 14, 15, 18, 21}) {
            benchmark::DoNotOptimize(sqlite3_column_text(s, i));
            m_sink += sqlite3_column_bytes(s, i);
        }
        return id;
    }
    QByteArray m_path;
    bool m_perOperation;
    bool m_ready = false;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_book = nullptr, *m_pages = nullptr, *m_views = nullptr;
    qint64 m_sink = 0;
};

constexpr qint64 kElements = kPages * (kTopLevel + kTopLevel * kChildren);

void BM_PageTrees_LKSqlParserPages(benchmark::State &state)
{
    LKSqlParserPages reader(fixture->books);
    reader.setPart(kUrl, kPartid);
    qint64 elements = 0;
    for (auto _ : state)
        elements = readTreesWithReader(reader);
    if (elements != kElements)
        state.SkipWithError("wrong element count");
}

void BM_PageTrees_sqliteLoop(benchmark::State &state)
{
    SqliteLoop loop(fixture->database, state.range(0) != 0);
    if (!loop.ready()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    qint64 elements = 0;
    for (auto _ : state)
        elements = loop.readTrees();
    if (elements != kElements)
        state.SkipWithError("wrong element count");
}

// Both, one right after the other in each iteration, so that both see the same
// machine; "ratio" is the reader's time over the loop's.
void BM_PageTrees_ReaderVsLoop(benchmark::State &state)
{
    LKSqlParserPages reader(fixture->books);
    reader.setPart(kUrl, kPartid);
    SqliteLoop loop(fixture->database, state.range(0) != 0);
    if (!loop.ready()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> readerTime{0}, loopTime{0};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const qint64 a = readTreesWithReader(reader);
        const auto t1 = Clock::now();
        const qint64 b = loop.readTrees();
        const auto t2 = Clock::now();
        readerTime += t1 - t0;
        loopTime += t2 - t1;
        if (a != kElements || b != kElements) {
            state.SkipWithError("wrong element count");
            return;
        }
    }
    state.counters["reader_ms"] = readerTime.count() * 1000 / double(state.iterations());
    state.counters["loop_ms"] = loopTime.count() * 1000 / double(state.iterations());
    state.counters["ratio"] = readerTime.count() / loopTime.count();
}

BENCHMARK(BM_Unpack_zipArchiveFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Unpack_unzipTool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PageTrees_LKSqlParserPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PageTrees_sqliteLoop)->ArgName("openPerOperation")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PageTrees_ReaderVsLoop)->ArgName("openPerOperation")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The reader logs each opening; the log's destination is not what is measured.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);

    Fixture f;
    f.books = f.dir.filePath(QStringLiteral("books"));
    QDir().mkpath(f.books);
    f.package = BookStorage::packagePath(f.books, QStringLiteral("http://127.0.0.1:9/static/books/64mb.dd"));
    Settings::instance().set(QStringLiteral("packagePassword"), kPassword);
    Settings::instance().set(QStringLiteral("fileNameSalt"), kSalt);
    if (!buildPackage(f) || !buildBook(f))
        return 1;
    fixture = &f;
    std::printf("package: %.1f MB; book: %d pages x %d elements\n", f.packageSize / 1048576.0, kPages,
                kTopLevel + kTopLevel * kChildren);

    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.timeRatio("BM_Unpack_zipArchiveFile", "BM_Unpack_unzipTool", "unpack / unzip -P", 1.0);
    reporter.ratio("BM_PageTrees_ReaderVsLoop/openPerOperation:0", "page trees / SQLite loop, statements prepared once", 1.2);
    reporter.ratio("BM_PageTrees_ReaderVsLoop/openPerOperation:1", "page trees / SQLite loop, opening per operation", 1.2);
    benchmark::Shutdown();
    return 0;
}
