// The application log: redaction of registered secrets in every sink and in the
// platform's message output, whenever secrets and sinks were registered.
#include "Log.h"

#include <QMutex>
#include <QSemaphore>
#include <QtTest>
#include <thread>

namespace {
struct Handled {
    QtMsgType type;
    QString category;
    QString text;
};
QList<Handled> handled;
void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    handled.append({type, QString::fromLatin1(context.category), text});
}
// Records the platform's output for its lifetime.
struct Handling {
    Handling() : previous(qInstallMessageHandler(handler)) { handled.clear(); }
    ~Handling() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

// Collects what one sink sees, from any thread.
struct Lines {
    Lines() : id(Log::addSink([this](const QString &l) { QMutexLocker lock(&mutex); lines << l; })) {}
    ~Lines() { Log::removeSink(id); }
    QStringList taken()
    {
        QMutexLocker lock(&mutex);
        return std::exchange(lines, {});
    }
    QMutex mutex;
    QStringList lines;
    int id;
};
}

class TestLog : public QObject
{
    Q_OBJECT

    QStringList registered;
    void addSecret(const QString &s)
    {
        Log::addSecret(s);
        registered << s;
    }

private slots:
    void cleanup()
    {
        for (const QString &s : std::as_const(registered))
            Log::removeSecret(s);
        registered.clear();
        QLoggingCategory::setFilterRules(QString());
    }

    void redaction_data()
    {
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("written");
        const QStringList key{"AK-7f3e9c"};
        QTest::newRow("no secret") << key << "askListWithStart==>success:12" << "askListWithStart==>success:12";
        QTest::newRow("whole line") << key << "AK-7f3e9c" << "***";
        QTest::newRow("every place") << key << "k=AK-7f3e9c&k2=AK-7f3e9cAK-7f3e9c" << "k=***&k2=******";
        QTest::newRow("a prefix only") << key << "AK-7f3e9" << "AK-7f3e9";
        QTest::newRow("two secrets") << QStringList{"AK-7f3e9c", "pw-5150"} << "pw-5150 AK-7f3e9c" << "*** ***";
        // A secret holding another is hidden whole, whichever was registered first.
        QTest::newRow("nested, short first") << QStringList{"pass", "password9"} << "[password9]" << "[***]";
        QTest::newRow("nested, long first") << QStringList{"password9", "pass"} << "[password9][pass]" << "[***][***]";
        QTest::newRow("too short to hide") << QStringList{"abc"} << "abc" << "abc";
        QTest::newRow("CJK secret") << QStringList{"春眠不觉晓"} << "诗：春眠不觉晓。" << "诗：***。";
        QTest::newRow("secret with asterisks") << QStringList{"**x**"} << "a**x**b" << "a***b";
        QTest::newRow("empty line") << key << "" << "";
    }
    void redaction()
    {
        QFETCH(QStringList, secrets);
        QFETCH(QString, line);
        QFETCH(QString, written);
        Lines before;  // a sink that was there before the secrets
        for (const QString &s : secrets)
            addSecret(s);
        Lines after;
        {
            Handling handling;
            Log::write(line);
        }
        QCOMPARE(before.taken(), QStringList{written});
        QCOMPARE(after.taken(), QStringList{written});
        QCOMPARE(Log::redact(line), written);
        // The platform's output: the same line, as qInfo() in the default category.
        QCOMPARE(handled.size(), 1);
        QCOMPARE(handled.first().type, QtInfoMsg);
        QCOMPARE(handled.first().category, QString("default"));
        QCOMPARE(handled.first().text, written);
    }

    void secretsAndSinksComeAndGo()
    {
        Lines first;
        Log::write("token tok-42abc");
        addSecret("tok-42abc");
        Log::write("token tok-42abc");
        Log::removeSecret("tok-42abc");
        Log::write("token tok-42abc");
        QCOMPARE(first.taken(), (QStringList{"token tok-42abc", "token ***", "token tok-42abc"}));

        auto second = std::make_unique<Lines>();
        Log::write("one");
        second.reset();
        Log::write("two");
        QCOMPARE(first.taken(), (QStringList{"one", "two"}));
    }

    void sinkChangingSinksWhileWriting()
    {
        // A sink that removes itself and adds another while a line is written: the
        // line goes to the sinks there were when it was written, the next line to
        // the new ones.
        Lines lines;
        QStringList seen;
        int added = 0;
        int self = 0;
        self = Log::addSink([&](const QString &l) {
            seen << l;
            Log::removeSink(self);
            added = Log::addSink([&seen](const QString &l2) { seen << "new:" + l2; });
            Log::write("from sink");
        });
        Log::write("first");
        Log::write("second");
        Log::removeSink(added);
        QCOMPARE(seen, (QStringList{"first", "new:from sink", "new:second"}));
        QCOMPARE(lines.taken(), (QStringList{"first", "from sink", "second"}));
    }

    void secretRegisteredOnAnotherThread()
    {
        // A thread that wrote before a secret was registered elsewhere hides it afterwards.
        Lines lines;
        QSemaphore wrote, registeredIt;
        std::thread worker([&] {
            Log::write("before sk-0099zz");
            wrote.release();
            registeredIt.acquire();
            Log::write("after sk-0099zz");
        });
        wrote.acquire();
        addSecret("sk-0099zz");
        registeredIt.release();
        worker.join();
        QCOMPARE(lines.taken(), (QStringList{"before sk-0099zz", "after ***"}));
    }

    void loggingRulesFilterOutputNotSinks()
    {
        Lines lines;
        {
            Handling handling;
            QLoggingCategory::setFilterRules("default.info=false");
            Log::write("quiet");
            QLoggingCategory::setFilterRules(QString());
            Log::write("loud");
        }
        QCOMPARE(handled.size(), 1);
        QCOMPARE(handled.first().text, QString("loud"));
        QCOMPARE(lines.taken(), (QStringList{"quiet", "loud"}));
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
