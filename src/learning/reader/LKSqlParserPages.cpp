/*
 * Reads a book part's page database with SQLite. totalPage, sqlParserViewsInPage and the
 * background picture each open the file read-only through openDB, run their queries through
 * prepare, and close it with closeDB before returning. prepare keeps one statement and reuses it
 * for the same SQL constant, telling statements apart by the constant's address in m_stmtSql.
 * Paths come from the selected part through BookStorage, and design units become points from the
 * screen size and the vhvalue that totalPage reads.
 */
#include "LKSqlParserPages.h"
#include "LKSqlParser.h"

#include "BookStorage.h"
#include "Hash.h"
#include "Log.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <sqlite3.h>

namespace {
const char kViewsSql[] = "select * from vview where vpageid=? and vparent = ? order by id ASC;";
const char kBookSql[] = "select * from vdata";
const char kPagesSql[] = "select * from vpage;";
const char kPictureSql[] = "select pic from vpage where id = ?;";

// Column readers that tolerate short rows: a column the row does not have reads as
// 0 or empty text.
int columnInt(sqlite3_stmt *s, int i)
{
    // An index at or past the column count reads as 0, so SQLite is never asked for an
    // out-of-range column.
    return i < sqlite3_column_count(s) ? sqlite3_column_int(s, i) : 0;
}
double columnDouble(sqlite3_stmt *s, int i)
{
    return i < sqlite3_column_count(s) ? sqlite3_column_double(s, i) : 0.0;
}
QString columnText(sqlite3_stmt *s, int i)
{
    if (i >= sqlite3_column_count(s))
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    // A NULL column gives a null pointer and reads as empty text. The byte count is taken after
    // the text call, so the length matches the UTF-8 buffer.
    if (!text)
        return {};
    return QString::fromUtf8(text, sqlite3_column_bytes(s, i));
}
}

LKSqlParserPages &LKSqlParserPages::sharedSqlParser()
{
    // Allocated once and never deleted, so its destructor does not run at exit. Function-local
    // static initialisation is thread-safe.
    static LKSqlParserPages *shared = new LKSqlParserPages();  // lives for the whole run
    return *shared;
}

LKSqlParserPages::LKSqlParserPages(const QString &booksFolder)
    : m_booksFolder(booksFolder)
{
}

LKSqlParserPages::~LKSqlParserPages()
{
    closeDB();
}

void LKSqlParserPages::setPart(const QString &url, const QString &partid)
{
    m_url = url;
    m_partid = partid;
}

QString LKSqlParserPages::booksFolder() const
{
    return m_booksFolder.isEmpty() ? BookStorage::booksFolder() : m_booksFolder;
}

QString LKSqlParserPages::bookFolder() const
{
    return BookStorage::bookFolder(booksFolder(), m_url);
}

QString LKSqlParserPages::databasePath() const
{
    if (!BookStorage::isSafeName(m_partid))
        return {};
    return QStringLiteral("%1/%2.dd").arg(bookFolder(), m_partid);
}

QString LKSqlParserPages::mediaFilePath(const QString &mediaId) const
{
    if (!BookStorage::isSafeName(mediaId) || !BookStorage::isSafeName(m_partid))
        return {};
    return bookFolder() + QLatin1Char('/')
        + BookStorage::mediaFileName(mediaId, BookStorage::fileNameSalt(), m_partid);
}

QString LKSqlParserPages::md5(const QString &text)
{
    return LKSqlParser::md5(text);
}

LKSqlParserPages &LKSqlParser::sharedSqlParser()
{
    return LKSqlParserPages::sharedSqlParser();
}

bool LKSqlParserPages::judgeResult(int result, const QString &text)
{
    if (result == SQLITE_OK)
        return true;
    Log::write(QStringLiteral("%1 %2").arg(text, QString::fromUtf8(sqlite3_errstr(result))));
    return false;
}

bool LKSqlParserPages::openDB()
{
    closeDB();
    const QString path = databasePath();
    // An empty path (unsafe partid) and a missing or non-regular file both stop here, before
    // SQLite is asked.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Log::write(QStringLiteral("数据库不存在或没找到数据库"));
        return false;
    }
    // Read-only: nothing is ever written to a page database.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        Log::write(QStringLiteral("打开数据库失败！"));
        // sqlite3_open_v2 can return a handle even when it fails, and that handle must still be
        // closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    Log::write(QStringLiteral("打开数据库成功"));
    return true;
}

void LKSqlParserPages::closeDB()
{
    // The statement is finalized before the connection is closed, because sqlite3_close refuses to
    // close while statements remain.
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_stmtSql = nullptr;
    }
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

bool LKSqlParserPages::prepare(const char *sql)
{
    if (!m_db)
        return false;
    // Compares pointers, not text: only the same constant reuses the statement, and an equal
    // string at another address is prepared afresh.
    if (m_stmt && m_stmtSql == sql) {
        // The same statement again: run it anew with fresh parameters.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return true;
    }
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_stmtSql = nullptr;
    }
    const int rc = sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr);
    if (!judgeResult(rc, QStringLiteral("数据库语句失败：%1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))))) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return false;
    }
    m_stmtSql = sql;
    return true;
}

QList<QVariantMap> LKSqlParserPages::totalPage()
{
    QList<QVariantMap> pages;
    if (!openDB())
        return pages;
    bool sawBookRow = false;
    if (prepare(kBookSql)) {
        while (sqlite3_step(m_stmt) == SQLITE_ROW) {
            sawBookRow = true;
            const double vh = columnDouble(m_stmt, 1);
            // A stored 0 (or a missing column) falls back to 0.7, the same scale used when the
            // table has no row. If there are several rows, the last one wins.
            m_vhvalue = vh == 0 ? 0.7 : vh;
            m_vtype = columnInt(m_stmt, 2);
            m_title = columnText(m_stmt, 3);
        }
    }
    // A book without its row reads at the usual scale, not at that of the book before.
    if (!sawBookRow)
        m_vhvalue = 0.7;
    // Closed and reopened between the two queries. If the second open fails, the list comes back
    // empty while the book values stay set.
    closeDB();

    if (!openDB())
        return pages;
    if (prepare(kPagesSql)) {
        while (sqlite3_step(m_stmt) == SQLITE_ROW)
            pages.append(QVariantMap{{QStringLiteral("id"), columnInt(m_stmt, 0)}});
    }
    closeDB();
    return pages;
}

LKViewList LKSqlParserPages::readViews(int pageId, int parentId)
{
    LKViewList views;
    if (!prepare(kViewsSql))
        return views;
    sqlite3_bind_int(m_stmt, 1, pageId);
    sqlite3_bind_int(m_stmt, 2, parentId);
    while (sqlite3_step(m_stmt) == SQLITE_ROW) {
        auto v = std::make_shared<LKView>();
        sqlite3_stmt *s = m_stmt;
        v->viewId = columnInt(s, 0);
        v->title = columnText(s, 1);
        v->vpageid = columnInt(s, 2);
        v->vparent = columnInt(s, 3);
        v->vtop = columnInt(s, 4);
        v->vleft = columnInt(s, 5);
        v->vwidth = columnInt(s, 6);
        v->vheight = columnInt(s, 7);
        v->vtype = columnInt(s, 8);
        v->vopacity = columnDouble(s, 9);
        v->vrogate = columnInt(s, 10);
        v->vradius = columnInt(s, 11);
        v->vvisible = columnInt(s, 12);
        v->venable = columnInt(s, 13);
        v->vfcolor = columnText(s, 14);
        v->vftext = columnText(s, 15);
        v->vpic = columnInt(s, 16);
        v->vstype = columnInt(s, 17);
        v->vscolor = columnText(s, 18);
        v->vswidth = columnInt(s, 19);
        v->vetype = columnInt(s, 20);
        v->vcmd = columnText(s, 21);
        views.append(std::move(v));
    }
    // Leaves the shared statement ready. The child queries that sqlParserViewsInPage runs next
    // reuse this same prepared statement with new bindings.
    sqlite3_reset(m_stmt);
    return views;
}

LKViewList LKSqlParserPages::sqlParserViewsInPage(int pageId, int parentId)
{
    if (!openDB())
        return {};
    LKViewList views = readViews(pageId, parentId);
    // Children are read only after the parent list is complete. They share the single prepared
    // statement, so reading them inside readViews' loop would rebind it mid-step.
    for (const LKViewPtr &view : std::as_const(views))
        view->subLKViews = sqlSubViewsWithPage(pageId, view->viewId);
    closeDB();
    return views;
}

LKViewList LKSqlParserPages::sqlSubViewsWithPage(int pageId, int parentId)
{
    if (!m_db)
        return {};
    return readViews(pageId, parentId);
}

QImage LKSqlParserPages::sqlParserPageBackgroundImageWithPage(int pageId)
{
    QImage image;
    if (!openDB())
        return image;
    if (prepare(kPictureSql)) {
        sqlite3_bind_int(m_stmt, 1, pageId);
        if (sqlite3_step(m_stmt) == SQLITE_ROW) {
            const void *blob = sqlite3_column_blob(m_stmt, 0);
            const int size = sqlite3_column_bytes(m_stmt, 0);
            // fromRawData does not copy, so the picture is decoded here, before closeDB finalizes
            // the statement that owns the blob bytes.
            if (blob && size > 0)
                image = QImage::fromData(QByteArray::fromRawData(static_cast<const char *>(blob), size));
        }
    }
    closeDB();
    return image;
}

QImage LKSqlParserPages::imageWithVpic(int vpic)
{
    return imageAtPath(mediaFilePath(QString::number(vpic)));
}

QImage LKSqlParserPages::imageAtPath(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return QImage(path);
}

QSizeF LKSqlParserPages::screenSize() const
{
    if (m_screen.isValid())
        return m_screen;
    // In a QCoreApplication without a GUI there is no primary screen to ask. The size is then
    // empty, and every conversion gives 0.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *screen = QGuiApplication::primaryScreen())
            return screen->size();
    return {};
}

double LKSqlParserPages::floatValueWithAnotherInt(int value, bool vertural) const
{
    const QSizeF screen = screenSize();
    // Example with a 375×667 screen and vhvalue 0.7: horizontal 500 gives 500*375/1000 = 187.5,
    // and vertical 500 gives 500*(667-64)*0.7/1000 = 211.05.
    if (!vertural)
        return value * screen.width() / 1000.0;
    return value * (screen.height() - 64.0) * m_vhvalue / 1000.0;
}
