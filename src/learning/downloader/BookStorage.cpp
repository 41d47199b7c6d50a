/*
 * Decides where downloaded books live on disk and keeps the table of package lengths. Paths derive
 * from the books folder and a hash of each package url: "<books>/<key>.dd" for the package and
 * "<books>/<key>" for its folder. The length table is a property-list dict of key to integer, read
 * leniently and written whole through QSaveFile. clearInterruptedWork removes work folders and
 * table leftovers, and the unpack limit, password and salt come from Settings.
 */
#include "BookStorage.h"

#include "BookUnpacker.h"
#include "FaultPoint.h"
#include "Hash.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

namespace {
// Guards the folder override, so setBooksFolder and booksFolder never see it half-written.
QMutex &folderMutex()
{
    static QMutex m;
    return m;
}
QString &folderOverride()
{
    static QString folder;
    return folder;
}
}

QString BookStorage::defaultBooksFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/books");
}

QString BookStorage::booksFolder()
{
    QMutexLocker lock(&folderMutex());
    return folderOverride().isEmpty() ? defaultBooksFolder() : folderOverride();
}

void BookStorage::setBooksFolder(const QString &folder)
{
    QMutexLocker lock(&folderMutex());
    folderOverride() = folder;
}

QString BookStorage::packageKey(const QString &url)
{
    return Hash::md5Lower(url);
}

QString BookStorage::packagePath(const QString &books, const QString &url)
{
    return QStringLiteral("%1/%2.dd").arg(books, packageKey(url));
}

QString BookStorage::bookFolder(const QString &books, const QString &url)
{
    QString path = packagePath(books, url);
    // packagePath always ends in ".dd", so dropping three characters gives "<books>/<key>".
    path.chop(3);  // without ".dd"
    return path;
}

QString BookStorage::totalLengthPath(const QString &books)
{
    return books + QStringLiteral("/totalLength.plist");
}

bool BookStorage::isSafeName(const QString &name)
{
    // Rejects an empty name, any slash or backslash, and ".." anywhere, so "a..b" is rejected too.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
}

QString BookStorage::mediaFileName(const QString &mediaId, const QString &salt, const QString &partid)
{
    // The leading dot hides the file on Unix-like systems; the same id, salt and part always give
    // the same name.
    return QLatin1Char('.') + Hash::md5Upper(mediaId + salt + partid);
}

qint64 BookStorage::unpackLimitBytes()
{
    const QJsonValue v = Settings::instance().value(QStringLiteral("bookUnpackLimitMB"));
    const double megabytes = v.isDouble() ? v.toDouble() : 0;
    // A missing, non-numeric, zero, negative or NaN setting falls back to BookUnpacker's default;
    // the negated test is what catches NaN.
    if (!(megabytes > 0))
        return BookUnpacker::kDefaultLimitBytes;
    const double bytes = megabytes * 1024 * 1024;
    // 200 gives 209715200 bytes; values near 2^63 clamp to qint64's maximum instead of overflowing
    // the conversion.
    return bytes >= 9.2e18 ? std::numeric_limits<qint64>::max() : qint64(bytes);
}

QString BookStorage::packagePassword()
{
    return Settings::instance().text(QStringLiteral("packagePassword"));
}

QString BookStorage::fileNameSalt()
{
    return Settings::instance().text(QStringLiteral("fileNameSalt"));
}

QMap<QString, qint64> BookStorage::readTotalLengthTable(const QString &path)
{
    QMap<QString, qint64> table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QXmlStreamReader xml(&file);
    // <plist><dict> (<key>K</key> <integer>N</integer>)* </dict></plist>
    int depth = 0;
    // depth counts open elements (plist 1, dict 2, key and value 3); inDict holds only while the
    // dict at depth 2 is open.
    bool inDict = false;
    QString key;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const auto name = xml.name();
            if (depth == 2 && name == QLatin1String("dict")) {
                inDict = true;
            } else if (inDict && depth == 3 && name == QLatin1String("key")) {
                key = xml.readElementText();
                // readElementText consumes the closing tag, so no EndElement token arrives for it
                // and depth is lowered here.
                --depth;
            } else if (inDict && depth == 3) {
                const bool isInteger = name == QLatin1String("integer");
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
                --depth;
                bool ok = false;
                const qint64 value = text.trimmed().toLongLong(&ok);
                // Only an integer element with a parsable value right after a key is kept;
                // clearing the key afterwards stops a second value from reusing it.
                if (isInteger && ok && !key.isNull())
                    table.insert(key, value);
                key.clear();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 2)
                inDict = false;
            --depth;
        }
    }
    if (xml.hasError())
        return {};
    return table;
}

bool BookStorage::writeTotalLengthTable(const QString &path, const QMap<QString, qint64> &table)
{
    // QSaveFile replaces the file only on commit, so a failed write leaves the old table in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);  // one tab, as property lists are written
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("dict"));
    for (auto it = table.begin(); it != table.end(); ++it) {
        xml.writeTextElement(QStringLiteral("key"), it.key());
        xml.writeTextElement(QStringLiteral("integer"), QString::number(it.value()));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        return false;
    // A named fault point just before the commit; stopping here leaves the old table untouched.
    FaultPoint::reach(FaultPoint::kTableBeforeCommit);
    return file.commit();
}

void BookStorage::clearInterruptedWork(const QString &books)
{
    QDir dir(books);
    if (!dir.exists())
        return;
    // Matching folders, hidden ones included, are removed with all their contents.
    const QStringList folders = dir.entryList({QStringLiteral("*.unzip-*"), QStringLiteral("*.old-*")},
                                              QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : folders)
        QDir(dir.filePath(name)).removeRecursively();
    const QString table = QFileInfo(totalLengthPath(books)).fileName();
    // Files named after the table plus a dot and a suffix; the table itself does not match and
    // stays.
    const QStringList files = dir.entryList({table + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : files)
        QFile::remove(dir.filePath(name));
}
