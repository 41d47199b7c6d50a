// Book packages, measured against the standard tools on the same files, in one run:
//  - unpacking a 64 MB password-protected package: RVDownloadManager::zipArchiveFile
//    against `unzip -q -o -P` (aim: not slower, ratio <= 1.0);
//  - reading every page's element tree of a 200-page book with 100 elements a page:
//    LKSqlParserPages (totalPage, then sqlParserViewsInPage per page) against the
//    sqlite3 command-line tool running the same statements (aim: ratio <= 1.5).
// The ratios are printed after the runs. Real time throughout (the tools are child
// processes). The page database has an index on vview(vpageid, vparent), so the
// reader's own work shows; BENCH_NO_INDEX=1 builds it without one (both sides then
// spend their time scanning the table).
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "LKSqlParserPages.h"
#include "RVDownloadManager.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>
#include <map>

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
    QString sqlScript;   // the reader's statements for the sqlite3 tool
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
    QString sql = QStringLiteral("select * from vdata;\nselect * from vpage;\n");
    int id = 1;
    for (int page = 1; page <= kPages; ++page) {
        b.pages.append({page, QVariant(), QStringLiteral("page %1").arg(page)});
        sql += QStringLiteral("select * from vview where vpageid=%1 and vparent = 0 order by id ASC;\n").arg(page);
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
            sql += QStringLiteral("select * from vview where vpageid=%1 and vparent = %2 order by id ASC;\n")
                       .arg(page)
                       .arg(top.id);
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
    f.sqlScript = f.dir.filePath(QStringLiteral("queries.sql"));
    QFile script(f.sqlScript);
    script.open(QIODevice::WriteOnly);
    script.write(sql.toUtf8());
    return true;
}

bool run(const QString &program, const QStringList &arguments, const QString &input = {})
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    if (!input.isEmpty())
        process.setStandardInputFile(input);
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

void BM_PageTrees_LKSqlParserPages(benchmark::State &state)
{
    LKSqlParserPages reader(fixture->books);
    reader.setPart(kUrl, kPartid);
    qint64 elements = 0;
    for (auto _ : state) {
        elements = 0;
        for (const QVariantMap &page : reader.totalPage()) {
            const LKViewList views = reader.sqlParserViewsInPage(page.value(QStringLiteral("id")).toInt(), 0);
            for (const LKViewPtr &v : views)
                elements += 1 + v->subLKViews.size();
            benchmark::DoNotOptimize(views);
        }
    }
    if (elements != kPages * (kTopLevel + kTopLevel * kChildren))
        state.SkipWithError("wrong element count");
    state.counters["elements"] = double(elements);
}

void BM_PageTrees_sqlite3Tool(benchmark::State &state)
{
    for (auto _ : state) {
        if (!run(QStringLiteral("sqlite3"), {"-readonly", fixture->database}, fixture->sqlScript)) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
    }
}

BENCHMARK(BM_Unpack_zipArchiveFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Unpack_unzipTool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PageTrees_LKSqlParserPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PageTrees_sqlite3Tool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each run's real time per iteration, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred && r.iterations > 0)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};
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

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *ours, const char *tool, const char *label, double aim) {
        const auto a = reporter.times.find(ours), b = reporter.times.find(tool);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            return;
        const double r = a->second / b->second;
        std::printf("ratio %s: %.2f (aim <= %.1f) %s\n", label, r, aim, r <= aim ? "ok" : "MISSED");
    };
    ratio("BM_Unpack_zipArchiveFile/min_time:2.000/real_time", "BM_Unpack_unzipTool/min_time:2.000/real_time",
          "unpack / unzip -P", 1.0);
    ratio("BM_PageTrees_LKSqlParserPages/min_time:2.000/real_time", "BM_PageTrees_sqlite3Tool/min_time:2.000/real_time",
          "page trees / sqlite3", 1.5);
    benchmark::Shutdown();
    return 0;
}
