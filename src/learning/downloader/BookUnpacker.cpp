/*
 * Unpacks a zip package into a book folder in four steps, and unpack runs them in this order,
 * stopping at the first failure. removeLeftovers clears older ".unzip-" and ".old-" folders beside
 * the destination. checkSizes sums the declared sizes against the limit and the free space.
 * extractEntries writes and checks each entry in a fresh temporary folder, and swapIntoPlace
 * renames that folder onto the destination. On any early return the QTemporaryDir deletes the
 * partly written folder.
 */
#include "BookUnpacker.h"

#include "FaultPoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <limits>

namespace {
// Stores why in *error only when the caller gave a place for it, and returns false so that every
// check can end with return fail(...).
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool isSymbolicLink(const QuaZipFileInfo64 &info)
{
    // For an entry made on Unix, the upper 16 bits of externalAttr hold its st_mode. 0170000 masks
    // the file type and 0120000 is the symbolic-link type, so a link is caught even when QuaZip's
    // own test misses it.
    const quint32 mode = info.externalAttr >> 16;
    return info.isSymbolicLink() || (mode & 0170000u) == 0120000u;
}

// Removes what an earlier, interrupted unpack of the same book left beside it.
void removeLeftovers(const QString &parent, const QString &base)
{
    QDir dir(parent);
    // Only folders match, hidden ones included. For base "K" this catches "K.unzip-a1b2c3" and
    // "K.old-7" but never "K" itself or "K.dd".
    const QStringList names = dir.entryList({base + QStringLiteral(".unzip-*"), base + QStringLiteral(".old-*")},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        QDir(dir.filePath(name)).removeRecursively();
}

// What the entries say they unpack to, before anything is written: refused
// when more than limitBytes or than the file system under parent has free.
bool checkSizes(QuaZip &zip, const QString &parent, qint64 limitBytes, QString *error)
{
    // Each size is capped at the qint64 maximum before adding, and the total is capped after. Two
    // values each at most that maximum cannot wrap a quint64, so the limit comparisons below stay
    // correct.
    quint64 declared = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return fail(error, QStringLiteral("unreadable entry"));
        declared += qMin<quint64>(info.uncompressedSize, std::numeric_limits<qint64>::max());
        if (declared > quint64(std::numeric_limits<qint64>::max()))
            declared = quint64(std::numeric_limits<qint64>::max());
    }
    // goToNextFile returns false both after the last entry and on a damaged directory, and only
    // the error code tells the two apart.
    if (zip.getZipError() != UNZ_OK)
        return fail(error, QStringLiteral("broken zip directory (%1)").arg(zip.getZipError()));
    // A negative limit counts as zero, so only a package whose entries all declare 0 bytes passes.
    if (declared > quint64(qMax<qint64>(0, limitBytes)))
        return fail(error, QStringLiteral("would unpack to %1 bytes, more than the limit of %2").arg(declared).arg(limitBytes));
    // bytesAvailable is negative when the free space cannot be found. In that case only the limit
    // applies.
    const qint64 available = QStorageInfo(parent).bytesAvailable();
    if (available >= 0 && declared > quint64(available))
        return fail(error, QStringLiteral("would unpack to %1 bytes, more than the %2 bytes free").arg(declared).arg(available));
    return true;
}

// Writes every entry under root (an empty folder), each checked: its name stays
// inside root, it decrypts with password, it inflates to exactly the size it
// says and its CRC checks.
bool extractEntries(QuaZip &zip, const QString &root, const QByteArray &password, QString *error)
{
    // An empty password is passed to QuaZipFile::open as a null pointer.
    const char *pw = password.isEmpty() ? nullptr : password.constData();
    // A single 256 KiB buffer is reused for every entry.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return fail(error, QStringLiteral("unreadable entry"));
        const QString &name = info.name;
        // Symbolic links are refused because a link written inside root could point anywhere
        // outside it.
        if (!BookUnpacker::isSafeEntryName(name) || isSymbolicLink(info))
            return fail(error, QStringLiteral("refused entry %1").arg(name));
        // This is a second check on the cleaned path. A name such as "./" cleans to root itself,
        // which does not start with root plus "/", and is refused.
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + name);
        if (!target.startsWith(root + QLatin1Char('/')))
            return fail(error, QStringLiteral("refused entry %1").arg(name));
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                return fail(error, QStringLiteral("cannot make %1").arg(name));
            continue;
        }
        // Parent folders are made even when the package has no folder entries for them.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(error, QStringLiteral("cannot make folder for %1").arg(name));

        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly, pw))
            return fail(error, QStringLiteral("cannot open entry %1 (%2)").arg(name).arg(in.getZipError()));
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(error, QStringLiteral("cannot write %1").arg(name));
        qint64 written = 0;
        // The declared size is clamped into qint64 so that size - written below cannot overflow.
        const qint64 size = qint64(qMin<quint64>(info.uncompressedSize, std::numeric_limits<qint64>::max()));
        for (;;) {
            const qint64 n = in.read(buffer.data(), buffer.size());
            if (n < 0)
                return fail(error, QStringLiteral("cannot read entry %1 (wrong password?)").arg(name));
            if (n == 0)
                break;
            // The check runs before the write, so an entry that inflates without end never fills
            // the disk. For example, with size 100, written 90 and n 20, the unpack stops here
            // with nothing more written.
            if (n > size - written)
                return fail(error, QStringLiteral("entry %1 inflates past its size of %2 bytes").arg(name).arg(size));
            if (out.write(buffer.constData(), n) != n)
                return fail(error, QStringLiteral("cannot write %1").arg(name));
            written += n;
        }
        in.close();
        if (in.getZipError() != UNZ_OK)  // the CRC check of the entry
            return fail(error, QStringLiteral("entry %1 does not check (%2)").arg(name).arg(in.getZipError()));
        // An entry that ends before its declared size is refused too, so every written file has
        // exactly the size its entry declares.
        if (written != qint64(info.uncompressedSize))
            return fail(error, QStringLiteral("entry %1 is short").arg(name));
        if (!out.flush())
            return fail(error, QStringLiteral("cannot write %1").arg(name));
        out.close();
        // A process stopped here leaves only files inside the ".unzip-" folder, never a book
        // folder.
        FaultPoint::reach(FaultPoint::kUnpackEntryWritten);
    }
    if (zip.getZipError() != UNZ_OK)
        return fail(error, QStringLiteral("broken zip directory (%1)").arg(zip.getZipError()));
    return true;
}

// Renames root (beside destination, in parent) to destination. An older book
// folder is moved aside first and removed afterwards; when root cannot take
// its place, the older one is moved back.
bool swapIntoPlace(const QString &root, const QString &destination, const QString &parent, const QString &base,
                   QString *error)
{
    // Stays empty when no earlier book folder exists. That tells the later steps whether anything
    // must be moved back or removed.
    QString old;
    if (QFileInfo::exists(destination)) {
        // QTemporaryDir is used only to pick a unique ".old-" name beside the destination.
        QTemporaryDir aside(parent + QLatin1Char('/') + base + QStringLiteral(".old-XXXXXX"));
        if (!aside.isValid())
            return fail(error, QStringLiteral("no temporary folder"));
        // Auto-removal is off so the folder's path is not deleted when aside goes out of scope.
        aside.setAutoRemove(false);
        old = aside.path();
        // The empty folder just made is removed again so that destination can be renamed onto its
        // name.
        QDir().rmdir(old);
        if (!QDir().rename(destination, old))
            return fail(error, QStringLiteral("cannot replace the book folder"));
    }
    // If the new folder cannot take the name, the older book is renamed back so the destination is
    // not left empty.
    if (!QDir().rename(root, destination)) {
        if (!old.isEmpty())
            QDir().rename(old, destination);
        return fail(error, QStringLiteral("cannot move the book folder into place"));
    }
    // The older book is removed only after the new one is in place. A run stopped in between
    // leaves a ".old-" folder for removeLeftovers to clear.
    if (!old.isEmpty())
        QDir(old).removeRecursively();
    return true;
}
}

bool BookUnpacker::isSafeEntryName(const QString &name)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)) || driveLetter.match(name).hasMatch())
        return false;
    // Only whole components count: "a/../b" is refused, while "a/..b" and "..x" pass.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool BookUnpacker::unpack(const QString &packagePath, const QString &destination, const QByteArray &password,
                          QString *error, qint64 limitBytes)
{
    const QFileInfo destInfo(destination);
    // For destination "/c/books/K", parent is "/c/books" and base is "K", the prefix of the
    // temporary names.
    const QString parent = destInfo.absolutePath();
    const QString base = destInfo.fileName();
    // A destination ending in "/" has an empty base and is refused, since no temporary names can
    // be derived from it.
    if (base.isEmpty() || !QDir().mkpath(parent))
        return fail(error, QStringLiteral("no destination folder"));
    removeLeftovers(parent, base);

    // The same open QuaZip is walked twice, first by checkSizes and then by extractEntries, and
    // each walk starts again from the first entry.
    QuaZip zip(packagePath);
    if (!zip.open(QuaZip::mdUnzip))
        return fail(error, QStringLiteral("not a zip file (%1)").arg(zip.getZipError()));
    if (!checkSizes(zip, parent, limitBytes, error))
        return false;

    // Written into a temporary folder beside the destination (gone again
    // unless it took the destination's place).
    QTemporaryDir temp(parent + QLatin1Char('/') + base + QStringLiteral(".unzip-XXXXXX"));
    if (!temp.isValid())
        return fail(error, QStringLiteral("no temporary folder"));
    // The path is cleaned so that extractEntries compares its cleaned targets against the same
    // form of root.
    const QString root = QDir::cleanPath(temp.path());
    if (!extractEntries(zip, root, password, error))
        return false;
    zip.close();

    if (!swapIntoPlace(root, destination, parent, base, error))
        return false;
    // root now names the book folder, so the destructor must leave that path alone.
    temp.setAutoRemove(false);
    return true;
}
