// Page database files: the input is the page database of a book part, read the way
// the reader reads it — the book row and the page list, every page's element tree
// (two levels) and its background picture, the pictures of picture elements.
#include "FuzzSupport.h"

#include "BookStorage.h"
#include "LKSqlParserPages.h"

#include <QDir>
#include <QFile>

namespace {
const QString kUrl = QStringLiteral("http://127.0.0.1:9/books/fuzz.dd");
const QString kPartid = QStringLiteral("1");
std::unique_ptr<LKSqlParserPages> reader;
QString databasePath;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Gui);
    const QString books = Fuzz::workFolder() + QStringLiteral("/books");
    QDir().mkpath(BookStorage::bookFolder(books, kUrl));
    reader = std::make_unique<LKSqlParserPages>(books);
    reader->setScreenSize(QSizeF(320, 568));
    reader->setPart(kUrl, kPartid);
    databasePath = reader->databasePath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = reader->bookFolder();
    // A fresh folder: nothing (journal, shared memory) left from the input before.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        QFile f(databasePath);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            Fuzz::fail("write the database");
    }
    const QList<QVariantMap> pages = reader->totalPage();
    int read = 0;
    for (const QVariantMap &page : pages) {
        if (++read > 16)
            break;
        const int id = page.value(QStringLiteral("id")).toInt();
        const LKViewList views = reader->sqlParserViewsInPage(id, 0);
        // (Columns are taken by position: a table of another shape gives other values,
        // but never more than two levels.)
        for (const LKViewPtr &v : views) {
            FUZZ_CHECK(v, QStringLiteral("no element"));
            for (const LKViewPtr &child : v->subLKViews) {
                FUZZ_CHECK(child && child->subLKViews.isEmpty(), QStringLiteral("a third level"));
                if (child->vtype == 2)
                    reader->imageWithVpic(child->vpic);
            }
            if (v->vtype == 2)
                reader->imageWithVpic(v->vpic);
            reader->floatValueWithAnotherInt(v->vtop, true);
        }
        reader->sqlParserPageBackgroundImageWithPage(id);
    }
    // With no database open, no elements.
    FUZZ_CHECK(reader->sqlSubViewsWithPage(1, 0).isEmpty(), QStringLiteral("elements without a database"));
    // Read only: the file is as it was. (A database in WAL mode gets its "-wal" and
    // "-shm" files beside it, as SQLite opens any such database.)
    QFile f(databasePath);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == Fuzz::bytes(data, size), QStringLiteral("the database changed"));
    Fuzz::settle();
    return 0;
}
