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
// A line the handler writes to the log itself when it is handed `trigger`.
QString handlerWrites, trigger;
void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    handled.append({type, QString::fromLatin1(context.category), text});
    if (text == trigger && !handlerWrites.isEmpty())
        Log::write(std::exchange(handlerWrites, {}));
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
        // Where the line is written: "" at the top; "sink" or "handler": by a
        // sink or the platform's message handler while another line is written.
        QTest::addColumn<QString>("from");
        const QStringList key{"AK-7f3e9c"};
        QTest::newRow("no secret") << key << "askListWithStart==>success:12" << "askListWithStart==>success:12" << "";
        QTest::newRow("whole line") << key << "AK-7f3e9c" << "***" << "";
        QTest::newRow("every place") << key << "k=AK-7f3e9c&k2=AK-7f3e9cAK-7f3e9c" << "k=***&k2=******" << "";
        QTest::newRow("a prefix only") << key << "AK-7f3e9" << "AK-7f3e9" << "";
        QTest::newRow("two secrets") << QStringList{"AK-7f3e9c", "pw-5150"} << "pw-5150 AK-7f3e9c" << "*** ***" << "";
        // A secret holding another is hidden whole, whichever was registered first.
        QTest::newRow("nested, short first") << QStringList{"pass", "password9"} << "[password9]" << "[***]" << "";
        QTest::newRow("nested, long first") << QStringList{"password9", "pass"} << "[password9][pass]" << "[***][***]" << "";
        QTest::newRow("too short to hide") << QStringList{"abc"} << "abc" << "abc" << "";
        QTest::newRow("CJK secret") << QStringList{"春眠不觉晓"} << "诗：春眠不觉晓。" << "诗：***。" << "";
        QTest::newRow("secret with asterisks") << QStringList{"**x**"} << "a**x**b" << "a***b" << "";
        QTest::newRow("empty line") << key << "" << "" << "";
        QTest::newRow("from a sink while a line is written")
            << QStringList{"AK-7f3e9c", "pw-5150"} << "k=AK-7f3e9c p=pw-5150" << "k=*** p=***" << "sink";
        QTest::newRow("from the message handler while a line is written")
            << QStringList{"AK-7f3e9c", "pw-5150"} << "k=AK-7f3e9c p=pw-5150" << "k=*** p=***" << "handler";
    }
    void redaction()
    {
        QFETCH(QStringList, secrets);
        QFETCH(QString, line);
        QFETCH(QString, written);
        QFETCH(QString, from);
        // A line without a secret, during which a sink or the handler writes `line`.
        const QString outer = QStringLiteral("askListWithStart==>success:(null)");
        // Registered first, the writing sink runs before the others.
        int writes = 0;
        const int writingSink = from != "sink" ? 0 : Log::addSink([&](const QString &l) {
            if (l == outer && writes++ == 0)
                Log::write(line);
        });
        Lines before;  // a sink that was there before the secrets
        for (const QString &s : secrets)
            addSecret(s);
        Lines after;
        {
            Handling handling;
            if (from == "handler")
                std::tie(trigger, handlerWrites) = std::make_pair(outer, line);
            Log::write(from.isEmpty() ? line : outer);
            trigger.clear();
        }
        Log::removeSink(writingSink);
        auto without = [](QStringList lines, const QString &outerLine) {
            lines.removeAll(outerLine);
            return lines;
        };
        QCOMPARE(without(before.taken(), outer), QStringList{written});
        QCOMPARE(without(after.taken(), outer), QStringList{written});
        QCOMPARE(Log::redact(line), written);
        // The platform's output: the same line, as qInfo() in the default category.
        // (A line the handler writes itself goes to the platform's standard error
        // instead: the platform does not hand the handler its own messages.)
        QList<Handled> others;
        for (const Handled &h : std::as_const(handled))
            if (from.isEmpty() || h.text != outer)
                others << h;
        QCOMPARE(others.size(), from == "handler" ? 0 : 1);
        for (const Handled &h : std::as_const(others)) {
            QCOMPARE(h.type, QtInfoMsg);
            QCOMPARE(h.category, QString("default"));
            QCOMPARE(h.text, written);
        }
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
