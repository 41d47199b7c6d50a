#pragma once
#include <QMap>
#include <QString>

// Where downloaded textbook packages live, and the names derived from a part.
//
//   <books>/K.dd             the package as downloaded (K: lower-case MD5 of the package URL)
//   <books>/K/               the unpacked book folder
//   <books>/K/<partid>.dd    the page database
//   <books>/K/.M             a media file (M: upper-case MD5 of media id + salt + partid)
//   <books>/totalLength.plist  K -> expected package size in bytes
//
// <books> is the caches folder's "books" unless a folder was set (tests, other runs).
namespace BookStorage {

QString defaultBooksFolder();                 // QStandardPaths::CacheLocation + "/books"
QString booksFolder();                        // the folder set by setBooksFolder, else the default
void setBooksFolder(const QString &folder);   // empty: back to the default

QString packageKey(const QString &url);       // md5String of the URL text
QString packagePath(const QString &books, const QString &url);
QString bookFolder(const QString &books, const QString &url);
QString totalLengthPath(const QString &books);

// A part id or media id that could name something outside its folder ("/", "\", "..")
// or nothing at all (empty) names no file.
bool isSafeName(const QString &name);

// The hidden file name of a media file: "." + upper-case MD5 of id, salt and part id.
QString mediaFileName(const QString &mediaId, const QString &salt, const QString &partid);

// The settings this needs (never logged: Settings registers them as secrets).
QString packagePassword();
QString fileNameSalt();
// The most a package may unpack to, in bytes: the setting "bookUnpackLimitMB" (a
// positive number of megabytes), else 4096 MB.
qint64 unpackLimitBytes();

// The total-size table, an XML property list { K: integer }. A missing or unreadable
// file reads as an empty table; values that are not integers are skipped.
QMap<QString, qint64> readTotalLengthTable(const QString &path);
// Written whole and atomically (a temporary file renamed into place).
bool writeTotalLengthTable(const QString &path, const QMap<QString, qint64> &table);

// Removes what a run that ended in the middle of its work left in the books
// folder: temporary unpack folders ("K.unzip-*"), book folders moved aside to be
// replaced ("K.old-*") and temporary files of the total-size table. Packages,
// book folders and the table itself stay. Called when the downloader starts,
// before any download of this run.
void clearInterruptedWork(const QString &books);

}
