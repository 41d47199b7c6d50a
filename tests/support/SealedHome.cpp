// Every test program keeps what it writes in a folder of its own: before main
// runs, HOME and the XDG configuration, cache, data and state folders point
// into a temporary folder that is removed when the program ends. So the picture
// cache, the books, the settings and the user defaults of one run are never
// seen by the next run or by a test running beside it, and nothing is left in
// the real home. (The runtime folder stays: the credential store's test talks
// to a session bus there.)
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {
struct SealedHome
{
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/kw-test-home-XXXXXX")};

    SealedHome()
    {
        if (!dir.isValid()) {
            std::fprintf(stderr, "SealedHome: no temporary folder: %s\n", qPrintable(dir.errorString()));
            std::abort();
        }
        const QDir home(dir.path());
        const auto point = [&home](const char *variable, const QString &sub) {
            home.mkpath(sub);
            qputenv(variable, QFile::encodeName(home.filePath(sub)));
        };
        qputenv("HOME", QFile::encodeName(dir.path()));
        point("XDG_CONFIG_HOME", QStringLiteral(".config"));
        point("XDG_CACHE_HOME", QStringLiteral(".cache"));
        point("XDG_DATA_HOME", QStringLiteral(".local/share"));
        point("XDG_STATE_HOME", QStringLiteral(".local/state"));
    }
};

const SealedHome sealedHome;
}
