// The page database reader over unpacked books in a temporary books folder.
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "LKSqlParserPages.h"
#include "Log.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QtTest>
#include <sqlite3.h>

namespace {
// The URL only names a book folder through BookStorage::bookFolder. Nothing is fetched from it. A
// suffix such as "?2" gives another folder.
const QString kUrl = QStringLiteral("http://127.0.0.1:9/static/books/part42.dd");
const QString kPartid = QStringLiteral("42");

QList<int> ids(const LKViewList &views)
{
    QList<int> out;
    for (const LKViewPtr &v : views)
        out << v->viewId;
    return out;
}

QList<int> pageIds(const QList<QVariantMap> &pages)
{
    QList<int> out;
    for (const QVariantMap &p : pages)
        out << p.value(QStringLiteral("id")).toInt();
    return out;
}

// Hashes each plain file's name and then its contents, in name order. Subfolders are not hashed. A
// file that fails to open adds only its name.
QByteArray digestOfFolder(const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        QFile f(folder + QLatin1Char('/') + name);
        f.open(QIODevice::ReadOnly);
        hash.addData(name.toUtf8());
        hash.addData(f.readAll());
    }
    return hash.result();
}

// Log lines from any thread.
class Lines
{
public:
    // The sink is registered for as long as the object lives. Only lines logged after construction
    // are counted. count() needs an exact whole-line match.
    Lines() : m_id(Log::addSink([this](const QString &l) { QMutexLocker lock(&m_mutex); m_lines << l; })) {}
    ~Lines() { Log::removeSink(m_id); }
    int count(const QString &line)
    {
        QMutexLocker lock(&m_mutex);
        return int(m_lines.count(line));
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }

private:
    QMutex m_mutex;
    QStringList m_lines;
    int m_id;
};
}

// init and cleanup give each test a fresh temporary environment, so books written by one test
// never reach another.
class TestPageDatabase : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    QString books;

    QString salt() const { return TestEnvironment::testSettings().value("fileNameSalt").toString(); }
    // Writes the standard book unencrypted (empty password) into the URL's book folder. A write
    // failure is only warned about, and the folder is returned anyway.
    QString installStandard(const QString &url = kUrl, const QString &partid = kPartid)
    {
        const QString folder = BookStorage::bookFolder(books, url);
        const auto book = BookPackageBuilder::standard(partid, salt(), QString());
        QString error;
        if (!book.writeFolder(folder, &error))
            qWarning() << error;
        return folder;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        books = env->dir.filePath(QStringLiteral("books"));
    }
    void cleanup() { env.reset(); }

    void bookRowAndPageList()
    {
        installStandard();
        LKSqlParserPages reader(books);
        reader.setPart(kUrl, kPartid);
        // The sink starts after setPart, so it counts only the open-success lines logged by the
        // calls that follow. Exactly two are expected.
        Lines log;
        // Two book rows: the last one counts, and its vhvalue 0 reads as 0.7.
        QCOMPARE(pageIds(reader.totalPage()), (QList<int>{3, 1, 2}));  // table order, not id order
        QCOMPARE(reader.vhvalue(), 0.7);
        QCOMPARE(reader.vtype(), 7);
        QCOMPARE(reader.title(), QStringLiteral("语文 第二册"));
        QCOMPARE(log.count(QStringLiteral("打开数据库成功")), 2);

        // A book without pages lists none.
        BookPackageBuilder empty(QStringLiteral("43"), salt(), QString());
        empty.bookRows = {{1.25, 1, QStringLiteral("空")}};
        const QString url2 = kUrl + QStringLiteral("?2");
        QVERIFY(empty.writeFolder(BookStorage::bookFolder(books, url2)));
        reader.setPart(url2, QStringLiteral("43"));
        QVERIFY(reader.totalPage().isEmpty());
        QCOMPARE(reader.vhvalue(), 1.25);
    }

    void elementTreeHasTwoLevelsInIdOrder()
    {
        installStandard();
        LKSqlParserPages reader(books);
        reader.setPart(kUrl, kPartid);
        // Top-level elements are those with vparent 0. Each top-level element's children are
        // attached one level deep, and both levels are in id order.
        const LKViewList top = reader.sqlParserViewsInPage(3, 0);
        QCOMPARE(ids(top), (QList<int>{10, 20, 30, 40, 50}));
        QCOMPARE(ids(top[0]->subLKViews), (QList<int>{11, 12}));
        QCOMPARE(ids(top[1]->subLKViews), (QList<int>{21}));
        for (int i = 2; i < top.size(); ++i)
            QVERIFY(top[i]->subLKViews.isEmpty());
        // The grandchild 111 (child of the child 11) is not read.
        QVERIFY(top[0]->subLKViews[0]->subLKViews.isEmpty());

        // Every column by position.
        const LKView &shape = *top[2];
        QCOMPARE(shape.viewId, 30);
        QCOMPARE(shape.title, QStringLiteral("shape"));
        QCOMPARE(shape.vpageid, 3);
        QCOMPARE(shape.vparent, 0);
        QCOMPARE(shape.vtop, 11);
        QCOMPARE(shape.vleft, 12);
        QCOMPARE(shape.vwidth, 13);
        QCOMPARE(shape.vheight, 14);
        QCOMPARE(shape.vtype, 1);
        QCOMPARE(shape.vopacity, 0.25);
        QCOMPARE(shape.vrogate, -45);
        QCOMPARE(shape.vradius, 6);
        QCOMPARE(shape.vvisible, 1);
        QCOMPARE(shape.venable, 0);
        QCOMPARE(shape.vfcolor, QStringLiteral("80FF0000"));
        QCOMPARE(shape.vftext, QString());
        QCOMPARE(shape.vpic, 0);
        QCOMPARE(shape.vstype, 2);
        QCOMPARE(shape.vscolor, QStringLiteral("FF00FF00"));
        QCOMPARE(shape.vswidth, 3);
        QCOMPARE(shape.vetype, 1);
        QCOMPARE(shape.vcmd, QStringLiteral("显示开(10)\r\n音频(snd1,等待)\r\n显示关(10)"));  // CR LF kept

        QCOMPARE(top[0]->vftext, QStringLiteral("春眠不觉晓"));
        QVERIFY(top[0]->vcmd.isEmpty());   // NULL text reads as empty
        QVERIFY(top[4]->title.isEmpty());
        QCOMPARE(top[3]->vvisible, 0);     // hidden elements are read like the others
        QCOMPARE(top[0]->subLKViews[1]->vvisible, 0);
        QCOMPARE(top[4]->vtype, 9);

        // Children belong to the page asked for.
        const LKViewList page1 = reader.sqlParserViewsInPage(1, 0);
        QCOMPARE(ids(page1), QList<int>{60});
        QVERIFY(page1[0]->subLKViews.isEmpty());
        QVERIFY(reader.sqlParserViewsInPage(2, 0).isEmpty());

        // The sub-query needs an open database and never fills children.
        QVERIFY(reader.sqlSubViewsWithPage(3, 10).isEmpty());
        QVERIFY(reader.openDB());
        const LKViewList sub = reader.sqlSubViewsWithPage(3, 10);
        QCOMPARE(ids(sub), (QList<int>{11, 12}));
        QVERIFY(sub[0]->subLKViews.isEmpty());
        reader.closeDB();
    }

    void columnsByPosition()
    {
        // A database whose columns bear other names (only id, vpageid, vparent and
        // pic are used by name) and whose element row holds its own position in
        // every column: each field comes from its own position.
        const QString folder = BookStorage::bookFolder(books, kUrl);
        QVERIFY(QDir().mkpath(folder));
        sqlite3 *db = nullptr;
        // The database file is named after the partid, 42.dd, inside the book folder.
        QCOMPARE(sqlite3_open((folder + QStringLiteral("/42.dd")).toUtf8().constData(), &db), SQLITE_OK);
        const char *sql =
            "CREATE TABLE vdata (k integer, scale real, kind integer, name text);"
            "INSERT INTO vdata VALUES (9, 0.5, 2, '三');"
            "CREATE TABLE vpage (id integer, pic blob, label text);"
            "INSERT INTO vpage VALUES (6, NULL, 'x');"
            "CREATE TABLE vview (id integer, c1 text, vpageid integer, vparent integer, c4, c5, c6, c7, c8, c9,"
            " c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21);"
            "INSERT INTO vview VALUES (70, 't1', 6, 0, 4, 5, 6, 7, 8, 9.5, 10, 11, 12, 13, 'c14', 'c15', 16, 17,"
            " 'c18', 19, 20, 'c21');";
        QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // The connection is closed before the reader opens the same file.
        sqlite3_close(db);

        LKSqlParserPages reader(books);
        reader.setPart(kUrl, kPartid);
        QCOMPARE(pageIds(reader.totalPage()), QList<int>{6});
        QCOMPARE(reader.vhvalue(), 0.5);
        QCOMPARE(reader.vtype(), 2);
        QCOMPARE(reader.title(), QStringLiteral("三"));
        const LKViewList views = reader.sqlParserViewsInPage(6, 0);
        QCOMPARE(views.size(), 1);
        const LKView &v = *views.first();
        // Converting everything to double lets one list cover the integer fields together with
        // vopacity's 9.5.
        const QList<double> numbers{double(v.viewId), double(v.vpageid), double(v.vparent), double(v.vtop),
                                    double(v.vleft), double(v.vwidth), double(v.vheight), double(v.vtype),
                                    v.vopacity, double(v.vrogate), double(v.vradius), double(v.vvisible),
                                    double(v.venable), double(v.vpic), double(v.vstype), double(v.vswidth),
                                    double(v.vetype)};
        QCOMPARE(numbers, (QList<double>{70, 6, 0, 4, 5, 6, 7, 8, 9.5, 10, 11, 12, 13, 16, 17, 19, 20}));
        const QStringList texts{v.title, v.vfcolor, v.vftext, v.vscolor, v.vcmd};
        QCOMPARE(texts, (QStringList{"t1", "c14", "c15", "c18", "c21"}));
    }

    void picturesAndMediaFiles()
    {
        const QString folder = installStandard();
        LKSqlParserPages reader(books);
        reader.setPart(kUrl, kPartid);

        // Page 3's background is a real 64×48 picture. The next lines cover bad bytes, NULL and a
        // missing row, which all give a null image.
        QCOMPARE(reader.sqlParserPageBackgroundImageWithPage(3).size(), QSize(64, 48));
        QVERIFY(reader.sqlParserPageBackgroundImageWithPage(1).isNull());   // bytes that are no picture
        QVERIFY(reader.sqlParserPageBackgroundImageWithPage(2).isNull());   // NULL
        QVERIFY(reader.sqlParserPageBackgroundImageWithPage(99).isNull());  // no row

        // ".": upper-case digest of id + salt + partid, in the book folder.
        const QString expected = folder + QStringLiteral("/.")
            + QString::fromLatin1(QCryptographicHash::hash(("7" + salt() + kPartid).toUtf8(), QCryptographicHash::Md5)
                                      .toHex()
                                      .toUpper());
        QCOMPARE(reader.mediaFilePath(QStringLiteral("7")), expected);
        QVERIFY(QFile::exists(expected));
        QVERIFY(QFile::exists(reader.mediaFilePath(QStringLiteral("snd1"))));
        // Elements 20 and 21 both show media 7: one file, one picture.
        const LKViewList top = reader.sqlParserViewsInPage(3, 0);
        QCOMPARE(top[1]->vpic, top[1]->subLKViews[0]->vpic);
        QCOMPARE(reader.imageWithVpic(top[1]->vpic).size(), QSize(20, 10));
        QVERIFY(reader.imageWithVpic(8).isNull());  // no such media file
        // md5 returns upper-case hex. The expected value is the well-known MD5 of "abc".
        QCOMPARE(LKSqlParserPages::md5(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    }

    void designUnits_data()
    {
        QTest::addColumn<double>("vhvalue");
        QTest::addColumn<int>("units");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("points");
        // Design units are thousandths of the screen width: 500 × 320 / 1000 = 160.
        QTest::newRow("horizontal") << 0.0 << 500 << false << 160.0;
        QTest::newRow("vertical, vhvalue 0 as 0.7") << 0.0 << 500 << true << 176.4;  // 500 * 504 * 0.7 / 1000
        // 1000 × 320 / 1000 = 320, the full screen width.
        QTest::newRow("full width") << 0.0 << 1000 << false << 320.0;
        // Vertical with vhvalue 1: 500 × 504 × 1 / 1000 = 252.
        QTest::newRow("vertical, vhvalue 1") << 1.0 << 500 << true << 252.0;
        // The sign is kept: −100 × 320 / 1000 = −32.
        QTest::newRow("negative") << 1.0 << -100 << false << -32.0;
    }
    void designUnits()
    {
        QFETCH(double, vhvalue);
        QFETCH(int, units);
        QFETCH(bool, vertical);
        QFETCH(double, points);
        BookPackageBuilder book(kPartid, salt(), QString());
        book.bookRows = {{vhvalue, 0, QString()}};
        QVERIFY(book.writeFolder(BookStorage::bookFolder(books, kUrl)));
        LKSqlParserPages reader(books);
        reader.setScreenSize(QSizeF(320, 568));
        reader.setPart(kUrl, kPartid);
        // The result is not used. The call runs before the conversion, because the vertical rows
        // depend on the book row's vhvalue.
        reader.totalPage();
        // The tolerance absorbs floating-point rounding in results such as 176.4.
        QVERIFY(qAbs(reader.floatValueWithAnotherInt(units, vertical) - points) < 1e-9);
    }

    void missingBrokenAndUnsafeDatabases()
    {
        // The reader is created before the book is installed. The vtype check shows what the
        // failing parts below must leave unchanged.
        LKSqlParserPages reader(books);
        installStandard();
        reader.setPart(kUrl, kPartid);
        reader.totalPage();
        QCOMPARE(reader.vtype(), 7);

        Lines log;
        // No database: the log line, nothing read, the book values stay.
        reader.setPart(kUrl + QStringLiteral("?none"), kPartid);
        QVERIFY(reader.totalPage().isEmpty());
        QVERIFY(reader.sqlParserViewsInPage(3, 0).isEmpty());
        QVERIFY(reader.sqlParserPageBackgroundImageWithPage(3).isNull());
        // One "not found" line is expected for each of the three failed calls above.
        QCOMPARE(log.count(QStringLiteral("数据库不存在或没找到数据库")), 3);
        QCOMPARE(reader.vtype(), 7);

        // A file that is no database, and a database without the tables: no rows.
        const QString garbageUrl = kUrl + QStringLiteral("?garbage");
        QDir().mkpath(BookStorage::bookFolder(books, garbageUrl));
        QFile garbage(BookStorage::bookFolder(books, garbageUrl) + QStringLiteral("/42.dd"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The file holds 4096 'x' bytes, which is not an SQLite file, so opening or querying it
        // yields no rows.
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        reader.setPart(garbageUrl, kPartid);
        QVERIFY(reader.totalPage().isEmpty());
        QVERIFY(reader.sqlParserViewsInPage(3, 0).isEmpty());

        // A partid or media id that would reach outside the book folder names no file,
        // even where a database lies at the place it points to.
        BookPackageBuilder outside(QStringLiteral("evil"), salt(), QString());
        outside.pages = {{5, QVariant(), QString()}};
        QVERIFY(outside.writeFolder(books));  // <books>/evil.dd
        log.clear();
        reader.setPart(kUrl, QStringLiteral("../evil"));
        QVERIFY(reader.totalPage().isEmpty());
        QCOMPARE(log.count(QStringLiteral("数据库不存在或没找到数据库")), 1);
        // The backslash form must be refused as well: no database path is built for it at all.
        reader.setPart(kUrl, QStringLiteral("..\\evil"));
        QVERIFY(reader.databasePath().isEmpty());
        reader.setPart(kUrl, kPartid);
        QVERIFY(reader.mediaFilePath(QStringLiteral("../7")).isEmpty());
        QVERIFY(reader.mediaFilePath(QStringLiteral("a/b")).isEmpty());
    }

    // A read-only pass over every page and a background. Comparing contents and the full name list
    // catches any changed file and any file left beside the database, such as an SQLite journal.
    void readsWithoutWriting()
    {
        const QString folder = installStandard();
        const QByteArray before = digestOfFolder(folder);
        // This list includes hidden entries and subfolders, which digestOfFolder does not cover.
        const QStringList namesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        LKSqlParserPages reader(books);
        reader.setPart(kUrl, kPartid);
        for (const QVariantMap &page : reader.totalPage())
            reader.sqlParserViewsInPage(page.value("id").toInt(), 0);
        reader.sqlParserPageBackgroundImageWithPage(3);
        QCOMPARE(digestOfFolder(folder), before);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), namesBefore);
    }

    // Both parts use media id 7, with different pictures (20×10 and 3×3). Each result must
    // therefore come from the part set at the time of the call.
    void pathsFollowThePartAtEachCall()
    {
        installStandard();
        const QString url2 = kUrl + QStringLiteral("?second");
        BookPackageBuilder second(QStringLiteral("77"), salt(), QString());
        second.bookRows = {{0.5, 2, QStringLiteral("second")}};
        second.pages = {{8, BookPackageBuilder::picture(5, 5, Qt::green), QString()}};
        BookPackageBuilder::Element e;
        e.id = 1;
        e.vpageid = 8;
        e.vtype = 2;
        e.vpic = 7;
        second.elements = {e};
        second.addMedia(QStringLiteral("7"), BookPackageBuilder::picture(3, 3, Qt::red));
        QVERIFY(second.writeFolder(BookStorage::bookFolder(books, url2)));

        // The shared reader is built without a folder, so the books folder is set through
        // BookStorage before use.
        LKSqlParserPages &reader = LKSqlParserPages::sharedSqlParser();
        QCOMPARE(&reader, &LKSqlParserPages::sharedSqlParser());
        BookStorage::setBooksFolder(books);
        reader.setPart(kUrl, kPartid);
        QCOMPARE(pageIds(reader.totalPage()), (QList<int>{3, 1, 2}));
        QCOMPARE(reader.imageWithVpic(7).size(), QSize(20, 10));
        reader.setPart(url2, QStringLiteral("77"));
        QCOMPARE(pageIds(reader.totalPage()), QList<int>{8});
        QCOMPARE(reader.vhvalue(), 0.5);
        QCOMPARE(ids(reader.sqlParserViewsInPage(8, 0)), QList<int>{1});
        QCOMPARE(reader.imageWithVpic(7).size(), QSize(3, 3));
        QCOMPARE(reader.sqlParserPageBackgroundImageWithPage(8).size(), QSize(5, 5));
        // The global folder is cleared so that later tests do not inherit this test's temporary
        // path.
        BookStorage::setBooksFolder(QString());
    }
};

QTEST_GUILESS_MAIN(TestPageDatabase)
#include "tst_pagedatabase.moc"
