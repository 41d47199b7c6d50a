#pragma once
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

// Builds textbook packages as the server's are built: a page database named
// "<partid>.dd" (tables vdata, vpage, vview), hidden media files named by the
// digest of media id + salt + partid, zipped with a password (traditional PKWARE
// encryption, readable by `unzip -P`). Also builds the bad packages the
// downloader must refuse.
class BookPackageBuilder
{
public:
    struct BookRow {
        QVariant vhvalue;
        int vtype = 0;
        QVariant title;
    };
    struct Page {
        int id = 0;
        QVariant pic;  // QByteArray, or null
        QString title;
    };
    // One vview row, in column order. QVariant texts may be null (SQL NULL).
    struct Element {
        int id = 0;
        QVariant title;
        int vpageid = 0;
        int vparent = 0;
        int vtop = 0, vleft = 0, vwidth = 100, vheight = 100;
        int vtype = 1;
        double vopacity = 1.0;
        int vrogate = 0, vradius = 0, vvisible = 1, venable = 1;
        QVariant vfcolor = QStringLiteral("FF336699");
        QVariant vftext;
        int vpic = 0, vstype = 0;
        QVariant vscolor = QStringLiteral("FF000000");
        int vswidth = 0, vetype = 0;
        QVariant vcmd;
    };
    struct Entry {
        QString name;
        QByteArray data;
        bool symlink = false;  // data is the link target
    };

    BookPackageBuilder(const QString &partid, const QString &salt, const QString &password);

    QString partid;
    QString salt;
    QString password;       // empty: entries are not encrypted
    bool indexed = true;    // an index on vview(vpageid, vparent)
    bool includeDatabase = true;
    QList<BookRow> bookRows;
    QList<Page> pages;
    QList<Element> elements;
    QList<Entry> entries;   // media files and any other entries, after the database

    void addMedia(const QString &mediaId, const QByteArray &bytes);
    void addEntry(const QString &name, const QByteArray &bytes) { entries.append({name, bytes, false}); }
    void addSymlink(const QString &name, const QString &target) { entries.append({name, target.toUtf8(), true}); }

    bool writeDatabase(const QString &path, QString *error = nullptr) const;
    // The package at path; the database is made in a temporary file first.
    bool writePackage(const QString &path, QString *error = nullptr) const;
    // The book as it is once unpacked: the database and every (non-link) entry as files.
    bool writeFolder(const QString &folder, QString *error = nullptr) const;
    // The package's bytes (made in workFolder).
    QByteArray package(const QString &workFolder) const;

    // A zip file written byte by byte, for packages no zip tool writes: its entries are
    // stored (neither compressed nor encrypted), and its directory states for each the
    // size given (-1: the size it holds; 4 GiB or more: in a zip64 field).
    struct StoredEntry {
        QString name;
        QByteArray data;
        qint64 statedSize = -1;
    };
    static QByteArray storedZip(const QList<StoredEntry> &entries);

    static QString mediaFileName(const QString &mediaId, const QString &salt, const QString &partid);
    static QByteArray picture(int width, int height, const QColor &color);  // PNG
    static QByteArray noisyPicture(int width, int height, quint32 seed);     // PNG that hardly compresses
    static QByteArray tone(int milliseconds);                                // WAV, 8 kHz mono

    // The book the reader's tests read: two book rows (the last with vhvalue 0), pages
    // 3, 1, 2 in table order, every element type, two levels and a grandchild,
    // hidden elements, NULL texts, a CR LF script, a background picture on page 3,
    // picture media "7" and a sound "snd1".
    static BookPackageBuilder standard(const QString &partid, const QString &salt, const QString &password);
};
