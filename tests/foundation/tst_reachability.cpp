// The reachability probe: a server on this machine is reachable without the
// Internet, any other host only with it; Qt's network states as answers.
#include "Platform.h"
#include "Reachability.h"

#include <QNetworkInformation>
#include <QtTest>

namespace {
// Overrides only the Internet answer, so `isHostReachable` runs its own code on top of a fixed
// Internet state chosen by each row.
class SetReachability : public Reachability
{
public:
    explicit SetReachability(bool internet) : m_internet(internet) {}
    bool isInternetReachable() override { return m_internet; }

private:
    bool m_internet;
};
}

class TestReachability : public QObject
{
    Q_OBJECT

private slots:
    // The offline rows show which hosts count as this machine: any 127.x.x.x address, `::1`, and
    // `localhost` in any letter case. Names, LAN addresses and an empty host do not. Once the
    // Internet is up, both a name and a loopback address are reachable.
    void hosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("127.0.0.1 offline") << "127.0.0.1" << false << true;
        QTest::newRow("127.8.9.10 offline") << "127.8.9.10" << false << true;
        QTest::newRow("::1 offline") << "::1" << false << true;
        QTest::newRow("localhost offline") << "LocalHost" << false << true;
        QTest::newRow("name offline") << "kwendalor.example.org" << false << false;
        QTest::newRow("LAN address offline") << "192.168.1.20" << false << false;
        QTest::newRow("no host offline") << "" << false << false;
        QTest::newRow("name online") << "kwendalor.example.org" << true << true;
        QTest::newRow("127.0.0.1 online") << "127.0.0.1" << true << true;
    }
    void hosts()
    {
        QFETCH(QString, host);
        QFETCH(bool, internet);
        QFETCH(bool, reachable);
        SetReachability r(internet);
        QCOMPARE(r.isHostReachable(host), reachable);
    }

    // States go in as ints because `internetReachableFor` takes an int. Only `Online` and
    // `Unknown` count as Internet; `Local` and `Site` do not, even though some network is up.
    void networkStates_data()
    {
        using R = QNetworkInformation::Reachability;
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("online") << int(R::Online) << true;
        QTest::newRow("unknown: a backend that cannot tell") << int(R::Unknown) << true;
        QTest::newRow("disconnected") << int(R::Disconnected) << false;
        QTest::newRow("local network only") << int(R::Local) << false;
        QTest::newRow("site only") << int(R::Site) << false;
    }
    void networkStates()
    {
        QFETCH(int, state);
        QFETCH(bool, reachable);
        QCOMPARE(SystemReachability::internetReachableFor(state), reachable);
    }

    // Without a fake the platform answers from Qt's network information (or
    // "reachable" without a backend), and answers the same twice in a row.
    void theDefaultIsTheSystems()
    {
        // Reset before and after, so the check sees the platform's default and not an object left
        // installed by another test.
        Platform::reset();
        auto *system = dynamic_cast<SystemReachability *>(&Platform::reachability());
        QVERIFY(system);
        // The first answer may be either value on a given machine; the check is only that a second
        // call gives the same answer.
        const bool first = system->isInternetReachable();
        QCOMPARE(system->isInternetReachable(), first);
        QVERIFY(system->isHostReachable(QStringLiteral("127.0.0.1")));
        Platform::reset();
    }
};

QTEST_MAIN(TestReachability)
#include "tst_reachability.moc"
