#pragma once
#include "LKView.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

struct sqlite3;
struct sqlite3_stmt;

// The page database reader: the instance side of LKSqlParser (the class side holds
// the server's model factories). One shared reader, used on the main thread; every
// reading operation opens the page database of the selected part read-only and closes
// it before it returns, so paths always follow the part selected at the time.
// LKSqlParser::sharedSqlParser() hands out this shared reader.
class LKSqlParserPages
{
public:
    // The shared reader, made once (thread-safe) and kept for the whole run.
    static LKSqlParserPages &sharedSqlParser();

    // booksFolder empty: BookStorage::booksFolder() at each call.
    explicit LKSqlParserPages(const QString &booksFolder = {});
    ~LKSqlParserPages();
    LKSqlParserPages(const LKSqlParserPages &) = delete;
    LKSqlParserPages &operator=(const LKSqlParserPages &) = delete;

    // The book part being read: its package URL (names the book folder) and its partid
    // (names the page database and enters the media file names).
    void setPart(const QString &url, const QString &partid);
    QString partUrl() const { return m_url; }
    QString partid() const { return m_partid; }

    // Reads "vdata" into vhvalue/vtype/title, then lists "vpage" in table order:
    // one entry {"id": page id} per row.
    QList<QVariantMap> totalPage();
    // The elements of one page under one parent in ascending id order, each with its
    // direct children in subLKViews (two levels, no deeper).
    LKViewList sqlParserViewsInPage(int pageId, int parentId);
    // The same query inside an operation whose database is open; no subLKViews.
    // With no database open it answers an empty list.
    LKViewList sqlSubViewsWithPage(int pageId, int parentId);
    // The page's background picture ("vpage"."pic"); null when missing or no picture.
    QImage sqlParserPageBackgroundImageWithPage(int pageId);
    // The picture of a picture element, from its media file; null when missing.
    QImage imageWithVpic(int vpic);
    // The picture in a media file (as imageWithVpic decodes it); safe on any thread.
    static QImage imageAtPath(const QString &path);
    // Path of the media file of a media id (the id text exactly as written);
    // empty when the id or the part id could name a file outside the book folder.
    QString mediaFilePath(const QString &mediaId) const;
    // Path of the page database of the part; empty when the partid is unsafe.
    QString databasePath() const;
    QString bookFolder() const;

    // Design units to points: horizontal v * W / 1000; vertical v * (H - 64) * vhvalue / 1000.
    double floatValueWithAnotherInt(int value, bool vertural) const;
    // W, H: the main screen in points, unless set (tests, fixed layouts).
    void setScreenSize(const QSizeF &size) { m_screen = size; }
    QSizeF screenSize() const;

    // Upper-case hexadecimal MD5 of the text's UTF-8 bytes. Keeps no state.
    static QString md5(const QString &text);

    double vhvalue() const { return m_vhvalue; }
    int vtype() const { return m_vtype; }
    QString title() const { return m_title; }

    // Internal steps, public as the reader has always offered them.
    bool openDB();
    void closeDB();
    static bool judgeResult(int result, const QString &text);

private:
    QString booksFolder() const;
    bool prepare(const char *sql);
    LKViewList readViews(int pageId, int parentId);

    QString m_booksFolder;
    QString m_url;
    QString m_partid;
    double m_vhvalue = 0;
    int m_vtype = 0;
    QString m_title;
    QSizeF m_screen;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    const char *m_stmtSql = nullptr;  // the statement m_stmt was prepared from
};
