// The credential store against the platform's secret service.
// Run by ctest twice: inside run-with-keyring (KW_SECRET_SERVICE=running), and
// with no reachable session bus (KW_SECRET_SERVICE=absent).
#include "CredentialStore.h"
#include "LKUtileClass.h"
#include "Platform.h"
#include "UserDefaults.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>
#include <QtTest>

namespace {
// Every file under dir whose bytes contain needle.
QStringList filesContaining(const QString &dir, const QByteArray &needle)
{
    QStringList hits;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            hits << f.fileName();
    }
    return hits;
}
}

class TestKeychain : public QObject
{
    Q_OBJECT
    QString mode;
    QString service;
    std::unique_ptr<QTemporaryDir> home;

private slots:
    void initTestCase()
    {
        mode = qEnvironmentVariable("KW_SECRET_SERVICE");
        QVERIFY2(mode == "running" || mode == "absent", "KW_SECRET_SERVICE must be running or absent");
        if (mode == "absent") {
            // Nothing may be written in the clear anywhere under a home of our own.
            home = std::make_unique<QTemporaryDir>();
            qputenv("HOME", home->path().toUtf8());
            qputenv("XDG_CONFIG_HOME", (home->path() + "/.config").toUtf8());
            qputenv("XDG_DATA_HOME", (home->path() + "/.local/share").toUtf8());
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kwendalor-no-bus");
        }
        // A service name of this run, so that runs never see one another's entries.
        service = "KwendalorTest-" + QUuid::createUuid().toString(QUuid::Id128);
    }

    void secretsReachTheService()
    {
        if (mode != "running")
            QSKIP("needs the secret service");
        const QString secret = "pw-" + QUuid::createUuid().toString(QUuid::Id128);
        {
            KeychainCredentialStore store(service);
            QVERIFY(!store.read("user").has_value());
            store.write("user", secret);
            QVERIFY(store.serviceAvailable());
            QCOMPARE(store.read("user"), std::optional<QString>(secret));
        }
        // A new store (a new run) finds it in the service, also from a pool thread.
        {
            KeychainCredentialStore store(service);
            QCOMPARE(store.read("user"), std::optional<QString>(secret));
        }
        std::optional<QString> fromPool;
        QThreadPool::globalInstance()->start([&] { fromPool = KeychainCredentialStore(service).read("user"); });
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QCOMPARE(fromPool, std::optional<QString>(secret));
        // The keyring keeps it encrypted: no file under HOME holds the secret.
        QVERIFY(KeychainCredentialStore::settle(30000));
        QVERIFY2(filesContaining(qEnvironmentVariable("HOME"), secret.toUtf8()).isEmpty(), "secret found in a file");
        {
            KeychainCredentialStore store(service);
            store.remove("user");
            QVERIFY(!store.read("user").has_value());
        }
        KeychainCredentialStore store(service);
        QVERIFY(!store.read("user").has_value());
        QVERIFY(store.serviceAvailable());
    }

    void signedInUserSurvivesARun()
    {
        if (mode != "running")
            QSKIP("needs the secret service");
        QTemporaryDir dir;
        auto defaults = std::make_shared<UserDefaults>(dir.filePath("defaults.ini"));
        Platform::setUserDefaults(defaults);
        Platform::setCredentials(std::make_shared<KeychainCredentialStore>(service));
        const QJsonObject record{{"id", 77}, {"username", "小明"}, {"password", "E99A18C428CB38D5F260853678922E03"}};
        LKUtileClass::saveUserInformationWithUserDic(record);
        // The next run: a fresh credential store over the same defaults.
        Platform::setCredentials(std::make_shared<KeychainCredentialStore>(service));
        QCOMPARE(*LKUtileClass::UserInformation(), record);
        QVERIFY(KeychainCredentialStore::settle(30000));
        QVERIFY(filesContaining(dir.path(), "E99A18C428CB38D5F260853678922E03").isEmpty());
        LKUtileClass::clearLogin();
        Platform::setCredentials(std::make_shared<KeychainCredentialStore>(service));
        LKUtileClass::saveUserInformationWithUserDic({{"id", 77}});
        QVERIFY(!LKUtileClass::UserInformation()->contains("password"));
        Platform::reset();
    }

    void withoutServiceSecretsStayInMemory()
    {
        if (mode != "absent")
            QSKIP("needs a run without secret service");
        const QString secret = "pw-" + QUuid::createUuid().toString(QUuid::Id128);
        KeychainCredentialStore store(service);
        store.write("user", secret);
        // The write goes on in the background, where the service is found missing.
        QVERIFY(KeychainCredentialStore::settle(30000));
        QVERIFY(!store.serviceAvailable());
        // Kept for this run...
        QCOMPARE(store.read("user"), std::optional<QString>(secret));
        store.write("user", secret + "2");
        QCOMPARE(store.read("user"), std::optional<QString>(secret + "2"));
        // ...and nowhere else: a new store has nothing, no file holds it.
        KeychainCredentialStore other(service);
        QVERIFY(!other.read("user").has_value());
        QVERIFY(!other.serviceAvailable());
        QVERIFY2(filesContaining(home->path(), secret.toUtf8()).isEmpty(), "secret found in a file");
        store.remove("user");
        QVERIFY(!store.read("user").has_value());
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
