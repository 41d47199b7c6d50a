// Book packages: the input is a package, unpacked the way a finished download is.
// Nothing may be written outside the book folder: the folders around it (four
// levels up) hold afterwards exactly what they held before, plus the book folder
// when the unpack succeeded — which then holds no link and lies where it should.
// Refused and failed unpacks leave nothing behind.
#include "FuzzSupport.h"

#include "BookUnpacker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// The sample book's password, so that its package unpacks.
const QByteArray kPassword = "sample-package-password";
// Generous for a fuzz input, small enough to stay quick.
constexpr qint64 kLimit = 64 * 1024 * 1024;
QString around, package, destination;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Core);
    around = Fuzz::workFolder() + QStringLiteral("/around");
    const QString books = around + QStringLiteral("/a/b/c/books");
    QDir().mkpath(books);
    // Something to stay as it is on every level.
    for (const QString &level : {around, around + "/a", around + "/a/b", around + "/a/b/c", books}) {
        QFile f(level + QStringLiteral("/keep.txt"));
        f.open(QIODevice::WriteOnly);
        f.write("keep");
    }
    package = books + QStringLiteral("/0123456789abcdef0123456789abcdef.dd");
    destination = books + QStringLiteral("/0123456789abcdef0123456789abcdef");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(package);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            Fuzz::fail("write the package");
    }
    const QStringList before = Fuzz::allFiles(around);
    QString error;
    const bool unpacked = BookUnpacker::unpack(package, destination, kPassword, &error, kLimit);
    const QStringList after = Fuzz::allFiles(around);
    const QString book = QDir(around).relativeFilePath(destination);
    QStringList added;
    for (const QString &f : after)
        if (!before.contains(f))
            added << f;
    QStringList removed;
    for (const QString &f : before)
        if (!after.contains(f))
            removed << f;
    FUZZ_CHECK(removed.isEmpty(), removed.join(QLatin1Char(' ')));
    if (!unpacked) {
        FUZZ_CHECK(added.isEmpty(), error + QStringLiteral(": ") + added.join(QLatin1Char(' ')));
    } else {
        for (const QString &f : std::as_const(added))
            FUZZ_CHECK(f == book || f.startsWith(book + QLatin1Char('/')), f);
        QDirIterator it(destination, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            FUZZ_CHECK(!info.isSymLink(), info.filePath());
            FUZZ_CHECK(info.canonicalFilePath().startsWith(QFileInfo(destination).canonicalFilePath() + QLatin1Char('/')),
                       info.filePath());
        }
    }
    QDir(destination).removeRecursively();
    QFile::remove(package);
    Fuzz::settle();
    return 0;
}
