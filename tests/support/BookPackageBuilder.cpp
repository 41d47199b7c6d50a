/*
 * Builds test book packages. writeDatabase fills a SQLite file from the bookRows, pages and
 * elements lists. writePackage zips that file as "<partid>.dd" ahead of the entries list, and
 * encrypts each entry with the password when it is not empty. writeFolder lays the same content
 * out unzipped. The static helpers make the content: media names, PNG and WAV bytes, and
 * storedZip, which writes a zip byte by byte. The public lists and flags are read only when a
 * write call runs, so a test may change them between construction and writing.
 */
#include "BookPackageBuilder.h"

#include "Hash.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <sqlite3.h>
#include <zlib.h>

namespace {
// Stores the reason only when the caller passed an error pointer, and always returns false so a
// failure reads as `return fail(error, ...)`.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A null QVariant becomes SQL NULL; anything else is bound as its string form in UTF-8.
// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
// this function returns.
void bindText(sqlite3_stmt *s, int i, const QVariant &v)
{
    if (v.isNull()) {
        sqlite3_bind_null(s, i);
        return;
    }
    const QByteArray utf8 = v.toString().toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// On failure SQLite's message, or a fixed text when it gives none, becomes the error, and the
// buffer SQLite allocated for it is freed.
bool exec(sqlite3 *db, const char *sql, QString *error)
{
    char *msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString why = QString::fromUtf8(msg ? msg : "sqlite error");
        sqlite3_free(msg);
        return fail(error, why);
    }
    return true;
}
}

BookPackageBuilder::BookPackageBuilder(const QString &partid, const QString &salt, const QString &password)
    : partid(partid), salt(salt), password(password)
{
}

// A dot followed by the Hash::md5Upper digest of mediaId, salt and partid joined in that order:
// mediaId "7", salt "s" and partid "p" hash "7sp". The leading dot hides the file in Unix
// listings.
QString BookPackageBuilder::mediaFileName(const QString &mediaId, const QString &salt, const QString &partid)
{
    return QLatin1Char('.') + Hash::md5Upper(mediaId + salt + partid);
}

void BookPackageBuilder::addMedia(const QString &mediaId, const QByteArray &bytes)
{
    addEntry(mediaFileName(mediaId, salt, partid), bytes);
}

QByteArray BookPackageBuilder::picture(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The same seed gives the same pixels, so the PNG is reproducible, and random colours leave PNG
// compression little to remove.
QByteArray BookPackageBuilder::noisyPicture(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A 440 Hz sine as 16-bit mono PCM at 8000 samples a second behind a 44-byte RIFF/WAVE header. For
// 200 ms: 1600 samples, 3200 data bytes and a RIFF size of 36 + 3200 = 3236.
QByteArray BookPackageBuilder::tone(int milliseconds)
{
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), pcm.data() + 2 * i);
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav += "RIFF";
    // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk, the data
    // chunk header and the samples.
    u32(36 + pcm.size());
    wav += "WAVEfmt ";
    // The fmt chunk has 16 bytes: format 1 (PCM), 1 channel, the rate, bytes per second (rate ×
    // 2), block alignment 2 and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(pcm.size());
    wav += pcm;
    return wav;
}

// Replaces any file at path, then creates the tables and optionally the index. It inserts every
// row in list order inside one transaction and closes the connection on every return.
bool BookPackageBuilder::writeDatabase(const QString &path, QString *error) const
{
    // CREATE TABLE fails on a table that already exists, so the old file goes first.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed too.
        sqlite3_close(db);
        return fail(error, QStringLiteral("cannot create %1").arg(path));
    }
    // Closing with the transaction still open discards it, so an early return commits none of the
    // rows.
    auto done = [db](bool ok) {
        sqlite3_close(db);
        return ok;
    };
    if (!exec(db,
              "BEGIN;"
              "CREATE TABLE vdata (id integer primary key, vhvalue real, vtype integer, title text);"
              "CREATE TABLE vpage (id integer, title text, pic blob);"
              "CREATE TABLE vview (id integer, title text, vpageid integer, vparent integer, vtop integer,"
              " vleft integer, vwidth integer, vheight integer, vtype integer, vopacity real, vrogate integer,"
              " vradius integer, vvisible integer, venable integer, vfcolor text, vftext text, vpic integer,"
              " vstype integer, vscolor text, vswidth integer, vetype integer, vcmd text);",
              error))
        return done(false);
    // The index covers (vpageid, vparent); clearing indexed builds the same data without it.
    if (indexed && !exec(db, "CREATE INDEX vview_page_parent ON vview (vpageid, vparent);", error))
        return done(false);

    sqlite3_stmt *s = nullptr;
    // id is left out, so vdata's integer primary key numbers the rows 1, 2 and on in bookRows
    // order.
    sqlite3_prepare_v2(db, "INSERT INTO vdata (vhvalue, vtype, title) VALUES (?, ?, ?);", -1, &s, nullptr);
    for (const BookRow &row : bookRows) {
        if (row.vhvalue.isNull())
            sqlite3_bind_null(s, 1);
        else
            sqlite3_bind_double(s, 1, row.vhvalue.toDouble());
        sqlite3_bind_int(s, 2, row.vtype);
        bindText(s, 3, row.title);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);

    sqlite3_prepare_v2(db, "INSERT INTO vpage (id, title, pic) VALUES (?, ?, ?);", -1, &s, nullptr);
    for (const Page &page : pages) {
        sqlite3_bind_int(s, 1, page.id);
        bindText(s, 2, page.title);
        if (page.pic.isNull()) {
            sqlite3_bind_null(s, 3);
        } else {
            const QByteArray pic = page.pic.toByteArray();
            sqlite3_bind_blob(s, 3, pic.constData(), pic.size(), SQLITE_TRANSIENT);
        }
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);

    // No column list is given, so the 22 binds must follow vview's column order as created above.
    sqlite3_prepare_v2(db, "INSERT INTO vview VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);", -1, &s, nullptr);
    for (const Element &e : elements) {
        sqlite3_bind_int(s, 1, e.id);
        bindText(s, 2, e.title);
        sqlite3_bind_int(s, 3, e.vpageid);
        sqlite3_bind_int(s, 4, e.vparent);
        sqlite3_bind_int(s, 5, e.vtop);
        sqlite3_bind_int(s, 6, e.vleft);
        sqlite3_bind_int(s, 7, e.vwidth);
        sqlite3_bind_int(s, 8, e.vheight);
        sqlite3_bind_int(s, 9, e.vtype);
        sqlite3_bind_double(s, 10, e.vopacity);
        sqlite3_bind_int(s, 11, e.vrogate);
        sqlite3_bind_int(s, 12, e.vradius);
        sqlite3_bind_int(s, 13, e.vvisible);
        sqlite3_bind_int(s, 14, e.venable);
        bindText(s, 15, e.vfcolor);
        bindText(s, 16, e.vftext);
        sqlite3_bind_int(s, 17, e.vpic);
        sqlite3_bind_int(s, 18, e.vstype);
        bindText(s, 19, e.vscolor);
        sqlite3_bind_int(s, 20, e.vswidth);
        sqlite3_bind_int(s, 21, e.vetype);
        bindText(s, 22, e.vcmd);
        // The error text is read before done closes the connection, because sqlite3_errmsg needs
        // the open handle.
        if (sqlite3_step(s) != SQLITE_DONE) {
            sqlite3_finalize(s);
            return done(fail(error, QString::fromUtf8(sqlite3_errmsg(db))));
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return done(exec(db, "COMMIT;", error));
}

// The database, when included, is written to a temporary directory and read back as the first
// entry. Every entry from entries follows it. The write stops at the first entry QuaZip reports an
// error for.
bool BookPackageBuilder::writePackage(const QString &path, QString *error) const
{
    QList<Entry> all;
    if (includeDatabase) {
        // temp and the file in it are removed at the end of this block, so the database is read
        // into memory here.
        QTemporaryDir temp;
        const QString dbPath = temp.filePath(QStringLiteral("page.db"));
        if (!writeDatabase(dbPath, error))
            return false;
        QFile db(dbPath);
        if (!db.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("cannot read the database"));
        all.append({partid + QStringLiteral(".dd"), db.readAll(), false});
    }
    all += entries;

    QFile::remove(path);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return fail(error, QStringLiteral("cannot create %1").arg(path));
    // Without data descriptors the encryption header checks against the CRC, as
    // Info-ZIP's zip writes it and `unzip -P` expects it.
    zip.setDataDescriptorWritingEnabled(false);
    const QByteArray pw = password.toUtf8();
    for (const Entry &entry : std::as_const(all)) {
        QuaZipNewInfo info(entry.name);
        // A fixed timestamp keeps the build time out of the entries.
        info.dateTime = QDateTime(QDate(2020, 1, 1), QTime(8, 0));
        // The Unix mode sits in the high 16 bits: 0120777 is a symbolic link whose data is its
        // target, and 0100644 is a regular file.
        info.externalAttr = entry.symlink ? (0120777u << 16) : (0100644u << 16);
        // The CRC is computed ahead because, with data descriptors off, traditional encryption
        // needs it when the entry is opened.
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef *>(entry.data.constData()), entry.data.size());
        QuaZipFile out(&zip);
        // An empty password passes nullptr, and the entry is stored unencrypted.
        if (!out.open(QIODevice::WriteOnly, info, pw.isEmpty() ? nullptr : pw.constData(), crc))
            return fail(error, QStringLiteral("cannot add %1").arg(entry.name));
        out.write(entry.data);
        out.close();
        if (out.getZipError() != ZIP_OK)
            return fail(error, QStringLiteral("cannot add %1").arg(entry.name));
    }
    zip.close();
    // Closing writes the central directory, and a failure there reports the archive as unfinished.
    return zip.getZipError() == ZIP_OK || fail(error, QStringLiteral("cannot finish %1").arg(path));
}

bool BookPackageBuilder::writeFolder(const QString &folder, QString *error) const
{
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("cannot make %1").arg(folder));
    if (includeDatabase && !writeDatabase(folder + QLatin1Char('/') + partid + QStringLiteral(".dd"), error))
        return false;
    for (const Entry &entry : entries) {
        // Links have no file in the folder form.
        if (entry.symlink)
            continue;
        QFile f(folder + QLatin1Char('/') + entry.name);
        if (!f.open(QIODevice::WriteOnly) || f.write(entry.data) != entry.data.size())
            return fail(error, QStringLiteral("cannot write %1").arg(entry.name));
    }
    return true;
}

// out gets each local header, name, extra field and raw data, while directory collects the
// matching central entries. directory is appended at the end and closed by the end record. The
// stated size fills the uncompressed-size fields, while the compressed-size fields carry the real
// length.
QByteArray BookPackageBuilder::storedZip(const QList<StoredEntry> &entries)
{
    QByteArray out, directory;
    // put16 keeps only the low 16 bits of v, so counts and lengths above 65535 wrap.
    auto put16 = [](QByteArray &b, quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto put32 = [&](QByteArray &b, quint32 v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    };
    auto put64 = [&](QByteArray &b, quint64 v) {
        put32(b, quint32(v & 0xFFFFFFFFu));
        put32(b, quint32(v >> 32));
    };
    for (const StoredEntry &e : entries) {
        const QByteArray name = e.name.toUtf8();
        // -1 means the data's own length, so 10 bytes give a stated size of 10. Any other value is
        // used as it is: 5 makes a 10-byte entry claim 5.
        const quint64 stated = e.statedSize < 0 ? quint64(e.data.size()) : quint64(e.statedSize);
        // Values of 0xFFFFFFFF or more do not fit the 32-bit fields. In that case both sizes move
        // to a zip64 extra field, and the header fields hold 0xFFFFFFFF.
        const bool zip64 = stated >= 0xFFFFFFFFu;
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()), uInt(e.data.size()));
        QByteArray extra;
        if (zip64) {
            // Extra block 0x0001 holds 16 bytes: the stated size, then the real length, each
            // 64-bit.
            put16(extra, 0x0001);
            put16(extra, 16);
            put64(extra, stated);
            put64(extra, quint64(e.data.size()));
        }
        // The local header's position is kept for the directory entry, truncated to 32 bits.
        const quint32 offset = quint32(out.size());
        // Local header, name, extra field, the bytes.
        put32(out, 0x04034b50);
        // The version needed is 4.5 for zip64 entries and 2.0 otherwise.
        put16(out, zip64 ? 45 : 20);
        put16(out, 0);       // flags
        put16(out, 0);       // stored
        put16(out, 0);       // time
        put16(out, 0x21);    // 1980-01-01
        put32(out, crc);
        put32(out, zip64 ? 0xFFFFFFFFu : quint32(e.data.size()));
        put32(out, zip64 ? 0xFFFFFFFFu : quint32(stated));
        put16(out, quint32(name.size()));
        put16(out, quint32(extra.size()));
        out += name + extra + e.data;
        // Its directory entry.
        put32(directory, 0x02014b50);
        put16(directory, 0x031E);  // made on Unix
        put16(directory, zip64 ? 45 : 20);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, zip64 ? 0xFFFFFFFFu : quint32(e.data.size()));
        put32(directory, zip64 ? 0xFFFFFFFFu : quint32(stated));
        put16(directory, quint32(name.size()));
        put16(directory, quint32(extra.size()));
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0100644u << 16);
        put32(directory, offset);
        directory += name + extra;
    }
    // No zip64 end records are written, so the directory offset and size stay 32-bit.
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    // The end record holds disk numbers 0, the entry count for this disk and in total, the
    // directory size and offset, and an empty comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

// Returns the bytes of "<workFolder>/package-<partid>.zip", or an empty array when writePackage
// fails; the file stays in workFolder.
QByteArray BookPackageBuilder::package(const QString &workFolder) const
{
    QDir().mkpath(workFolder);
    const QString path = workFolder + QStringLiteral("/package-") + partid + QStringLiteral(".zip");
    if (!writePackage(path))
        return {};
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

BookPackageBuilder BookPackageBuilder::standard(const QString &partid, const QString &salt, const QString &password)
{
    BookPackageBuilder b(partid, salt, password);
    // The second row has vhvalue 0.0 and a non-ASCII title.
    b.bookRows = {{0.9, 5, QStringLiteral("first")}, {0.0, 7, QStringLiteral("语文 第二册")}};
    // Page 3 holds a real PNG, page 1 holds bytes that are no image, and page 2 has a NULL pic.
    b.pages = {{3, noisyPicture(64, 48, 3), QStringLiteral("three")},
               {1, QByteArray("this is no picture"), QStringLiteral("one")},
               {2, QVariant(), QStringLiteral("two")}};

    // Page 3, inserted out of id order.
    Element shape;
    // shape sets every column away from its default, including a negative rotation and a
    // three-line CR LF script.
    shape.id = 30;
    shape.title = QStringLiteral("shape");
    shape.vpageid = 3;
    shape.vtop = 11;
    shape.vleft = 12;
    shape.vwidth = 13;
    shape.vheight = 14;
    shape.vtype = 1;
    shape.vopacity = 0.25;
    shape.vrogate = -45;
    shape.vradius = 6;
    shape.vvisible = 1;
    shape.venable = 0;
    shape.vfcolor = QStringLiteral("80FF0000");
    shape.vftext = QStringLiteral("");
    shape.vpic = 0;
    shape.vstype = 2;
    shape.vscolor = QStringLiteral("FF00FF00");
    shape.vswidth = 3;
    shape.vetype = 1;
    shape.vcmd = QStringLiteral("显示开(10)\r\n音频(snd1,等待)\r\n显示关(10)");

    Element text;
    text.id = 10;
    text.vpageid = 3;
    text.vtype = 3;
    text.vftext = QStringLiteral("春眠不觉晓");
    text.vstype = 1;
    text.vswidth = 18;
    text.vcmd = QVariant();  // NULL

    Element picture1;
    picture1.id = 20;
    picture1.vpageid = 3;
    picture1.vtype = 2;
    picture1.vpic = 7;

    Element hidden;
    hidden.id = 40;
    hidden.vpageid = 3;
    hidden.vtype = 1;
    hidden.vvisible = 0;

    Element other;
    other.id = 50;
    other.vpageid = 3;
    other.vtype = 9;
    other.title = QVariant();  // NULL text

    // child11 and child12 (hidden) sit under element 10, child21 sits under 20, and grandchild
    // sits under 11, one level further down.
    Element child11;
    child11.id = 11;
    child11.vpageid = 3;
    child11.vparent = 10;
    child11.vtype = 3;
    child11.vftext = QStringLiteral("child");
    Element child12 = child11;
    child12.id = 12;
    child12.vvisible = 0;
    Element child21;
    child21.id = 21;
    child21.vpageid = 3;
    child21.vparent = 20;
    child21.vtype = 2;
    child21.vpic = 7;  // the same media file as element 20
    Element grandchild;
    grandchild.id = 111;
    grandchild.vpageid = 3;
    grandchild.vparent = 11;
    grandchild.vtype = 3;
    grandchild.vftext = QStringLiteral("never read");

    // Page 1: one element, and one whose parent id matches an element of page 3.
    Element onPage1;
    onPage1.id = 60;
    onPage1.vpageid = 1;
    Element page1Child;
    page1Child.id = 61;
    page1Child.vpageid = 1;
    // Parent id 10 exists only on page 3, so finding this child needs vpageid as well as vparent.
    page1Child.vparent = 10;

    // This list order is the vview table's row order, neither by id nor grouped by page or parent.
    b.elements = {child12, shape, grandchild, text, onPage1, other, child21, hidden, picture1, child11, page1Child};
    // Media "7" is what elements 20 and 21 point at through vpic, and "snd1" is the sound named in
    // shape's script.
    b.addMedia(QStringLiteral("7"), picture(20, 10, QColor(0, 0, 255)));
    b.addMedia(QStringLiteral("snd1"), tone(200));
    return b;
}
