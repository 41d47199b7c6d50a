/*
 * Exercises the static helpers of `LKUtileClass` against a `TestEnvironment` that installs
 * recording user defaults, credential store, push link, clock, alerts, screens, share and
 * analytics through `Platform`. `init` builds a new environment for each test and `cleanup` drops
 * it, so no stored record, list or timer carries over between tests. The tests cover several
 * areas: the signed-in user record, with its password split off into the credential store, and the
 * push-link settings. They also cover start-up lookup lists, read message ids, the banner gate,
 * time, size and percent texts, shared alerts and sheets, and sharing. `fileBytes` and
 * `startupAnswer` are helpers: one reads what actually reached disk, the other builds a complete
 * start-up answer.
 */
#include "TestEnvironment.h"

#include "LKUtileClass.h"
#include "Log.h"
#include "Platform.h"
#include "Settings.h"
#include "Ui.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QThreadPool>
#include <QtTest>

#include <cmath>
#include <ctime>
#include <limits>

namespace {
// Reads the defaults file as raw bytes, or empty bytes if it can't be opened. Tests use this to
// check that a write was flushed at once and that secrets never reach the file.
QByteArray fileBytes(const UserDefaults &d)
{
    QFile f(d.filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QJsonObject startupAnswer()
{
    // Each entry becomes `{id, name, sort: 1}`. Ids are `QJsonValue`s, so a list can mix text and
    // numbers; subject 4 is stored as the number 4 to test numeric ids.
    auto list = [](std::initializer_list<std::pair<QJsonValue, const char *>> entries) {
        QJsonArray a;
        for (const auto &[id, name] : entries)
            a.append(QJsonObject{{"id", id}, {"name", QString::fromUtf8(name)}, {"sort", 1}});
        return a;
    };
    QJsonObject answer{{"state", 1}};
    // Every lookup key first gets a one-entry list with id "0", so all of them are stored. The
    // inserts below then replace the keys that the lookup tests read.
    for (const QString &key : LKUtileClass::lookupListKeys())
        answer.insert(key, list({{"0", "未分类"}}));
    answer.insert("grade_class", list({{"1", "一年级"}, {"2", "二年级"}}));
    answer.insert("subject_class", list({{"3", "语文"}, {4, "数学"}}));
    answer.insert("pic_class", list({{"5", "美食"}}));
    answer.insert("book_press", list({{"6", "人教版"}}));
    answer.insert("article_grade_class", list({{"7", "三年级"}}));
    answer.insert("article_version_class", list({{"8", "苏教版"}}));
    answer.insert("article_volume_class", list({{"9", "上册"}}));
    return answer;
}
}

class TestUtileClass : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    void initTestCase()
    {
        // The dates below are those of the device's zone Asia/Shanghai (ctest sets it too).
        qputenv("TZ", "Asia/Shanghai");
        // `tzset` makes the C library take up the new `TZ` value now and not at some later call;
        // every expected date text below depends on it.
        tzset();
    }
    // The two scroll image URLs are what `screensAndShare` expects back from `csScrollImages`.
    void init() { env = std::make_unique<TestEnvironment>(QJsonObject{{"csScrollImages", QJsonArray{"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/b.png"}}}); }
    void cleanup()
    {
        // The presenter is reset before the environment goes, because `bannerGate` installs a
        // lambda that holds a reference to one of its locals.
        LKUtileClass::setTopNotiPresenter({});
        env.reset();
    }

    // ---- user record --------------------------------------------------------------
    void passwordLivesInTheCredentialStore()
    {
        // Any text works as the password; the checks below only look for it by value.
        const QString password = "C4AC9C87CEC5382F0865DF61AD2EB6C5";
        // Before anything is saved, all three readers answer as signed out: false, nothing, and an
        // empty id.
        QVERIFY(!LKUtileClass::userInformationExits());
        QVERIFY(!LKUtileClass::UserInformation());
        QCOMPARE(LKUtileClass::signedInUserId(), QString());
        const QJsonObject record{{"id", 42}, {"username", "小明"}, {"password", password}, {"level", "3"},
                                 {"face", "http://127.0.0.1:9/f.png"}};
        LKUtileClass::saveUserInformationWithUserDic(record);
        QVERIFY(LKUtileClass::userInformationExits());
        // The id was saved as the number 42 and comes back as the text "42".
        QCOMPARE(LKUtileClass::signedInUserId(), QString("42"));  // a number's text
        // Flushed at once, and the settings file never holds the password.
        const QByteArray file = fileBytes(*env->defaults);
        QVERIFY(file.contains("userInfomation"));
        QVERIFY(!file.contains(password.toUtf8()));
        QVERIFY(!file.contains("password"));
        // Checks both the raw bytes and the parsed value, so the password is neither in the file
        // nor in the stored record object.
        QVERIFY(!env->defaults->value("userInfomation").toObject().contains("password"));
        QVERIFY(env->credentials->read("userInfomation.password").has_value());
        // Read back whole, with every member's JSON type, from the main thread or another.
        QCOMPARE(*LKUtileClass::UserInformation(), record);
        // `UserInformation` is called from a pool thread. `waitForDone` must finish before
        // `fromPool` is read, since the lambda writes it through a reference.
        std::optional<QJsonObject> fromPool;
        QThreadPool::globalInstance()->start([&fromPool] { fromPool = LKUtileClass::UserInformation(); });
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(*fromPool, record);

        // `LogCapture` only collects lines logged after it is built, so it must exist before
        // `clearLogin` runs.
        LogCapture log;
        LKUtileClass::clearLogin();
        QVERIFY(log.contains("cleared"));
        QVERIFY(!LKUtileClass::userInformationExits());
        QVERIFY(!LKUtileClass::UserInformation());
        QCOMPARE(LKUtileClass::signedInUserId(), QString());
        QVERIFY(!env->credentials->read("userInfomation.password").has_value());
        // Signing out removes the whole record key from the file, not just the password.
        QVERIFY(!fileBytes(*env->defaults).contains("userInfomation"));
    }

    // A restart without a secret service: the same user defaults, a fresh
    // (empty) credential store. The record is still there, its password is not.
    void aRecordWhosePasswordIsGoneIsSignedOut()
    {
        const QJsonObject record{{"id", 42}, {"username", "小明"}, {"password", "C4AC9C87CEC5382F0865DF61AD2EB6C5"}};
        LKUtileClass::saveUserInformationWithUserDic(record);
        QVERIFY(LKUtileClass::userInformationExits());

        // A second `UserDefaults` opens the same file again, as a restart would. It is installed
        // together with an empty credential store.
        auto reopened = std::make_shared<UserDefaults>(env->dir.filePath("defaults.ini"));
        Platform::setUserDefaults(reopened);
        Platform::setCredentials(std::make_shared<MemoryCredentialStore>());
        // The record is still on disk, but with no password in the store it no longer counts as a
        // signed-in user.
        QVERIFY(!LKUtileClass::userInformationExits());
        // Nothing is the pupil's own any more: no id counts as signed in.
        QCOMPARE(LKUtileClass::signedInUserId(), QString());
        // The user name can still be offered; no password is made up.
        const auto kept = LKUtileClass::UserInformation();
        QVERIFY(kept);
        QCOMPARE(kept->value("username").toString(), QString("小明"));
        QVERIFY(!kept->contains("password"));

        // Signing in again brings the pupil back.
        LKUtileClass::saveUserInformationWithUserDic(record);
        QVERIFY(LKUtileClass::userInformationExits());
        QCOMPARE(LKUtileClass::signedInUserId(), QString("42"));
    }

    void emptyRecordSignsOut()
    {
        // Saving an empty object signs out, and the stored password is removed with it.
        LKUtileClass::saveUserInformationWithUserDic({{"id", "1"}, {"password", "AAAA"}});
        LKUtileClass::saveUserInformationWithUserDic({});
        QVERIFY(!LKUtileClass::userInformationExits());
        QVERIFY(!env->credentials->read("userInfomation.password").has_value());
        // A newer record without a password leaves no stale password behind.
        LKUtileClass::saveUserInformationWithUserDic({{"id", "1"}, {"password", "AAAA"}});
        // The second save replaces the record whole; the first record's password is not carried
        // over into it.
        LKUtileClass::saveUserInformationWithUserDic({{"id", "2"}, {"username", "b"}});
        QCOMPARE(*LKUtileClass::UserInformation(), (QJsonObject{{"id", "2"}, {"username", "b"}}));
    }

    // ---- push-link settings --------------------------------------------------------
    void socketSettingsRestartThePushLink_data()
    {
        // The port column is a `QJsonValue`, so numbers, text and an absent port can all go
        // through the same test.
        QTest::addColumn<QJsonValue>("port");
        QTest::addColumn<QString>("expectedPort");
        QTest::newRow("number") << QJsonValue(9123) << "9123";
        QTest::newRow("text") << QJsonValue("8080") << "8080";
        // 65536 + 80 = 65616; only the low 16 bits are kept, which gives 80.
        QTest::newRow("higher bits dropped") << QJsonValue(65536 + 80) << "80";
        // When there is no port, the push link is handed 0.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "0";
    }
    void socketSettingsRestartThePushLink()
    {
        QFETCH(QJsonValue, port);
        QFETCH(QString, expectedPort);
        QJsonObject settings{{"host", "127.0.0.1"}, {"key", "k-3f9a0c"}};
        if (!port.isUndefined())
            settings.insert("port", port);
        LKUtileClass::saveSocketWithDic(settings);
        // The push link gets host, port and key, then is cut and connected again, in exactly this
        // order.
        QCOMPARE(env->push->calls,
                 (QStringList{"host:127.0.0.1", "port:" + expectedPort, "key:k-3f9a0c", "cut", "connect"}));
        const QJsonObject stored = env->defaults->value("socket").toObject();
        QCOMPARE(stored.value("host").toString(), QString("127.0.0.1"));
        // The key is kept out of the stored object and out of the file; only the credential store
        // holds it.
        QVERIFY(!stored.contains("key"));
        QVERIFY(!fileBytes(*env->defaults).contains("k-3f9a0c"));
        QVERIFY(env->credentials->read("socket.key").has_value());
    }

    // Without a push link installed (the application installs its own) connecting is only logged.
    void withoutAPushLinkConnectingIsLogged()
    {
        // With no push link installed, `saveSocketWithDic` only writes a log line.
        Platform::setPushLink(nullptr);
        LogCapture log;
        LKUtileClass::saveSocketWithDic({{"host", "127.0.0.1"}, {"port", 9000}, {"key", "k-77e0b1"}});
        // Exactly one push-link line is logged, and the key never appears in the log.
        QCOMPARE(log.lines.filter("push link: "), QStringList{"push link: none installed"});
        QVERIFY(!log.contains("k-77e0b1"));
    }

    // Signing out cuts the link (it greeted that pupil) until the next sign-in;
    // the stored key goes with the user's credentials, host and port stay.
    void signingOutCutsThePushLink()
    {
        LKUtileClass::saveSocketWithDic({{"host", "127.0.0.1"}, {"port", 9000}, {"key", "kkkk"}});
        LKUtileClass::saveUserInformationWithUserDic({{"id", "1"}, {"password", "AAAA"}});
        // The calls made by the two saves are cleared first, so only those made by `clearLogin`
        // remain.
        env->push->calls.clear();
        LKUtileClass::clearLogin();
        // Signing out cuts the link and does not connect it again.
        QCOMPARE(env->push->calls, QStringList{"cut"});
        QVERIFY(env->defaults->value("socket").isObject());
        QVERIFY(!env->credentials->read("socket.key").has_value());
    }

    // ---- start-up answer and lookups -------------------------------------------------
    void startupAnswerIsStoredInOrder()
    {
        // The push link is restarted first: when it connects, neither the user
        // nor the lists of this answer are stored yet.
        struct OrderedPushLink : RecordingPushLink {
            // At connect time, this link also records whether the user and the lists are stored
            // yet.
            void socketConnectHost() override
            {
                RecordingPushLink::socketConnectHost();
                // `arg(bool)` prints 0 or 1, so the text "user:0 lists:0" means neither was stored
                // when the link connected.
                calls << QStringLiteral("user:%1 lists:%2")
                             .arg(LKUtileClass::userInformationExits())
                             .arg(LKUtileClass::gradeDic().has_value());
            }
        };
        auto push = std::make_shared<OrderedPushLink>();
        Platform::setPushLink(push);
        // `env->push` is pointed at this link so that the checks below read its calls.
        env->push = push;
        QJsonObject answer = startupAnswer();
        answer.insert("socket", QJsonObject{{"host", "127.0.0.1"}, {"port", 9000}, {"key", "kkkk"}});
        answer.insert("user", QJsonObject{{"id", "9"}, {"password", "PPPP"}});
        LKUtileClass::saveAppInitWithInitDic(answer);
        // Six calls in all: host, port, key, cut, connect, and the state line added on connect.
        QCOMPARE(env->push->calls.size(), 6);
        QCOMPARE(env->push->calls.last(), QString("user:0 lists:0"));
        // The user from the answer is stored after the link restarts, including its password.
        QCOMPARE(LKUtileClass::UserInformation()->value("password").toString(), QString("PPPP"));
        for (const QString &key : LKUtileClass::lookupListKeys())
            QVERIFY2(env->defaults->value(key).isArray(), qPrintable(key));
        // All 13 lookup keys reach the stored defaults, and `book_class` also reaches the file
        // itself.
        QCOMPARE(LKUtileClass::lookupListKeys().size(), 13);
        QVERIFY(fileBytes(*env->defaults).contains("book_class"));
        // The news list holds just the one placeholder entry that `startupAnswer` put under every
        // key.
        QCOMPARE(LKUtileClass::newsDic()->size(), 1);

        // A later answer without "news_class" (or with a list in the wrong form), and
        // with "socket" and "user" that are no objects: the list goes, the push link
        // and the user stay.
        env->push->calls.clear();
        // Nothing in a later answer is merged with the earlier one; each list is taken from the
        // new answer alone.
        answer = startupAnswer();
        answer.remove("news_class");
        answer.insert("video_class", "not a list");
        answer.insert("user", QJsonValue());
        answer.insert("socket", "none");
        LKUtileClass::saveAppInitWithInitDic(answer);
        // A missing list and a list in the wrong form are both removed, not kept from the earlier
        // answer.
        QVERIFY(!LKUtileClass::newsDic());
        QVERIFY(!LKUtileClass::videoDic());
        QVERIFY(!env->defaults->contains("news_class"));
        // No push calls are made, because "socket" is not an object.
        QVERIFY(env->push->calls.isEmpty());
        // The user stays signed in, because a null "user" is not a record.
        QVERIFY(LKUtileClass::userInformationExits());
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Each row gives the text before any answer is stored (always empty) and the text after
        // `startupAnswer` is stored.
        QTest::newRow("grade") << "grade" << "2" << "" << "二年级";
        QTest::newRow("grade absent") << "grade" << "99" << "" << "";
        QTest::newRow("subject") << "subject" << "3" << "" << "语文";
        // The stored id is the number 4, yet looking it up by the text "4" still finds it.
        QTest::newRow("subject stored as number") << "subject" << "4" << "" << "数学";
        QTest::newRow("pic") << "pic" << "5" << "" << "美食";
        QTest::newRow("press") << "press" << "6" << "" << "人教版";
        QTest::newRow("article grade") << "article_grade" << "7" << "" << "三年级";
        QTest::newRow("article version") << "article_version" << "8" << "" << "苏教版";
        QTest::newRow("article volume") << "article_volume" << "9" << "" << "上册";
        // An empty id finds nothing, even once the lists are stored.
        QTest::newRow("article volume absent") << "article_volume" << "" << "" << "";
    }
    void lookups()
    {
        QFETCH(QString, which);
        QFETCH(QString, id);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Maps each row's name to its lookup function; all of them take an id as text and return
        // text.
        const QHash<QString, QString (*)(const QString &)> ops{
            {"grade", &LKUtileClass::gradeWithId},
            {"subject", &LKUtileClass::subjectWithId},
            {"pic", &LKUtileClass::picWithId},
            {"press", &LKUtileClass::pressWithId},
            {"article_grade", &LKUtileClass::article_gradeWithId},
            {"article_version", &LKUtileClass::article_versionWithId},
            {"article_volume", &LKUtileClass::article_volumeWithId},
        };
        // Before any start-up answer, each lookup answers with empty text.
        QCOMPARE(ops.value(which)(id), before);
        LKUtileClass::saveAppInitWithInitDic(startupAnswer());
        QCOMPARE(ops.value(which)(id), after);
    }

    void topicAndGenreLookups()
    {
        LKUtileClass::saveAppInitWithInitDic(startupAnswer());
        // Topics and genres are not part of the start-up answer, so they stay absent until they
        // are written directly.
        QVERIFY(!LKUtileClass::topicWithTopicId("3"));
        QVERIFY(!LKUtileClass::typeWithTypeId("1"));
        QVERIFY(!LKUtileClass::articleTopics());
        // Ids are mixed: 3 is a number and "12" is text, and both are found by their text form.
        env->defaults->setValue("article_topics",
                                QJsonArray{QJsonObject{{"id", 3}, {"name", "写人"}}, QJsonObject{{"id", "12"}, {"name", "写景"}}});
        env->defaults->setValue("article_types", QJsonArray{QJsonObject{{"id", 1}, {"name", "记叙文"}}});
        QCOMPARE(LKUtileClass::topicWithTopicId("3"), std::optional<QString>("写人"));
        QCOMPARE(LKUtileClass::topicWithTopicId("12"), std::optional<QString>("写景"));
        QVERIFY(!LKUtileClass::topicWithTopicId("4"));
        QCOMPARE(LKUtileClass::typeWithTypeId("1"), std::optional<QString>("记叙文"));
        QVERIFY(!LKUtileClass::typeWithTypeId("2"));
        QCOMPARE(LKUtileClass::articleTopics()->size(), 2);
    }

    // ---- read message ids ------------------------------------------------------------
    void messageIds()
    {
        // Nothing has been read yet, so there is no list at all, not an empty list.
        QVERIFY(!LKUtileClass::messageids());
        LKUtileClass::readMessageWithMessageid("15");
        // A repeated id is added again; ids are not made unique.
        LKUtileClass::readMessageWithMessageid("15");
        // The number 16 stays a number in the list.
        LKUtileClass::readMessageWithMessageid(16);
        LKUtileClass::readMessageWithMessageid(QJsonValue());  // an entry without id adds nothing
        LogCapture log;
        // `messageids` writes the list to the log in compact JSON form.
        QCOMPARE(*LKUtileClass::messageids(), (QJsonArray{"15", "15", 16}));
        QVERIFY(log.contains(R"(["15","15",16])"));
    }

    // ---- banner gate -------------------------------------------------------------------
    void bannerGate_data()
    {
        QTest::addColumn<bool>("reply");
        QTest::addColumn<bool>("chat");
        QTest::addColumn<bool>("sys");
        QTest::addColumn<QString>("shown");  // the kinds 1..9 that pass
        // `bits` runs through all 8 switch combinations: bit 0 is reply, bit 1 is chat and bit 2
        // is sys.
        for (int bits = 0; bits < 8; ++bits) {
            const bool reply = bits & 1, chat = bits & 2, sys = bits & 4;
            QString shown;
            for (int kind = 1; kind <= 9; ++kind) {
                // Kind 5 follows chat, kinds 7 to 9 follow sys, and every other kind follows
                // reply. For example, bits = 4 (sys only) gives "789", and bits = 1 gives "12346".
                const bool pass = (kind == 5) ? chat : (kind >= 7 ? sys : reply);
                if (pass)
                    shown += QString::number(kind);
            }
            QTest::addRow("reply=%d chat=%d sys=%d", reply, chat, sys) << reply << chat << sys << shown;
        }
    }
    void bannerGate()
    {
        QFETCH(bool, reply);
        QFETCH(bool, chat);
        QFETCH(bool, sys);
        QFETCH(QString, shown);
        // Unset switches read as off; set ones are stored booleans.
        if (reply)
            env->defaults->setValue("replyswitch", true);
        if (chat)
            env->defaults->setValue("chatswitch", true);
        // Sys is always written, so the false rows check a stored `false` rather than a missing
        // key.
        env->defaults->setValue("sysswitch", sys);
        QList<QJsonObject> banners;
        // The presenter collects each banner that is actually shown.
        LKUtileClass::setTopNotiPresenter([&](const QJsonObject &e) { banners << e; });
        QString passed, presented;
        for (int kind = 1; kind <= 9; ++kind) {
            if (LKUtileClass::topNotiGateAllows(kind))
                passed += QString::number(kind);
            // The event's action may come as text as well.
            const QJsonValue action = kind % 2 ? QJsonValue(kind) : QJsonValue(QString::number(kind));
            LKUtileClass::showTopNotiViewWithMessage({{"id", kind}, {"action", action}, {"parent", "1"}});
        }
        for (const QJsonObject &e : banners)
            presented += QString::number(e.value("id").toInt());
        // The gate and the actual presentation must agree for every kind.
        QCOMPARE(passed, shown);
        QCOMPARE(presented, shown);
    }

    // ---- texts -------------------------------------------------------------------------
    void relativeTime_data()
    {
        // For relative rows, the test turns "seconds before now" into an absolute time before
        // formatting.
        QTest::addColumn<QJsonValue>("ago");  // seconds before now, or the value itself when absent/text
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 s") << QJsonValue(30) << true << "刚刚";
        QTest::newRow("59 s") << QJsonValue(59) << true << "刚刚";
        // Exactly 60 s moves from "just now" to minutes.
        QTest::newRow("60 s") << QJsonValue(60) << true << "1分钟前";
        QTest::newRow("61 s") << QJsonValue(61) << true << "1分钟前";
        QTest::newRow("3599 s") << QJsonValue(3599) << true << "59分钟前";
        QTest::newRow("1 h") << QJsonValue(3600) << true << "1小时前";
        QTest::newRow("2 h") << QJsonValue(7200) << true << "2小时前";
        QTest::newRow("86399 s") << QJsonValue(86399) << true << "23小时前";
        QTest::newRow("1 day") << QJsonValue(86400) << true << "1天前";
        // 29.9 days is rounded down to 29 days.
        QTest::newRow("29.9 days") << QJsonValue(29.9 * 86400) << true << "29天前";
        // 2592000 s is exactly 30 days; from there on, a date is shown in place of a relative
        // text.
        QTest::newRow("30 days: the date in the device's zone") << QJsonValue(2592000) << true << "2023年10月16日";
        // Times in the future read as "just now".
        QTest::newRow("10 min in the future") << QJsonValue(-600) << true << "刚刚";
        // An absent or null time reads as 0, which is 1 January 1970 in the device's zone, UTC+8.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << "1970年01月01日";
        QTest::newRow("null") << QJsonValue() << false << "1970年01月01日";
        // 1,700,000,000 − 1,699,996,400 = 3600 s, which is 1 hour.
        QTest::newRow("text seconds") << QJsonValue("1699996400") << false << "1小时前";
        // 1,700,000,000 − 1,699,999,000.5 = 999.5 s, and 999.5 / 60 = 16.6, rounded down to 16
        // minutes.
        QTest::newRow("text with fraction") << QJsonValue("1699999000.5") << false << "16分钟前";
    }
    void relativeTime()
    {
        QFETCH(QJsonValue, ago);
        QFETCH(bool, relative);
        QFETCH(QString, text);
        const double now = 1'700'000'000;
        // The clock takes milliseconds, so the fixed "now" of 1,700,000,000 s is multiplied by
        // 1000.
        env->clock->setNowMs(qint64(now * 1000));
        const QJsonValue value = relative ? QJsonValue(now - ago.toDouble()) : ago;
        QCOMPARE(LKUtileClass::formateString(value), text);
    }

    // Times no date can show read as the nearest date the label can show; unreadable
    // ones as 0. (Below about -9.2e15 s the milliseconds do not fit 64 bits at all.)
    void relativeTimeOfExtremeTimes_data()
    {
        QTest::addColumn<QJsonValue>("time");
        QTest::addColumn<QString>("text");
        // All times before the earliest date that can be shown are pinned to that date.
        const QString first = "0001年01月01日";
        QTest::newRow("-1e16 s") << QJsonValue(-1e16) << first;
        QTest::newRow("-9.3e15 s, just past 64-bit milliseconds") << QJsonValue(-9.3e15) << first;
        QTest::newRow("-9.2e15 s, year -291 million") << QJsonValue(-9.2e15) << first;
        QTest::newRow("-1e12 s, year -29720") << QJsonValue(-1e12) << first;
        QTest::newRow("-1e300 s") << QJsonValue(-1e300) << first;
        QTest::newRow("lowest double") << QJsonValue(std::numeric_limits<double>::lowest()) << first;
        QTest::newRow("text -1e16") << QJsonValue("-1e16") << first;
        // Noon of the first day, as the row name gives it, is still within that first day.
        QTest::newRow("noon of 0001-01-01 UTC") << QJsonValue(-62135596800.0 + 43200) << first;
        // Noon of the last day of year 1 is shown as that day, not pinned to the first.
        QTest::newRow("noon of 0001-12-31 UTC") << QJsonValue(-62104060800.0 - 43200) << "0001年12月31日";
        // A time far in the future reads as "just now", like any other future time.
        QTest::newRow("1e16 s: far in the future") << QJsonValue(1e16) << "刚刚";
        QTest::newRow("highest double") << QJsonValue(std::numeric_limits<double>::max()) << "刚刚";
        // NaN, both infinities, and text that overflows a double all read as 0.
        QTest::newRow("NaN") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << "1970年01月01日";
        QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity()) << "1970年01月01日";
        QTest::newRow("-infinity") << QJsonValue(-std::numeric_limits<double>::infinity()) << "1970年01月01日";
        QTest::newRow("text 1e400") << QJsonValue("-1e400") << "1970年01月01日";
    }
    void relativeTimeOfExtremeTimes()
    {
        QFETCH(QJsonValue, time);
        QFETCH(QString, text);
        env->clock->setNowMs(qint64(1'700'000'000) * 1000);
        // The same time is formatted twice, so a result kept from the first call must match a
        // fresh one.
        QCOMPARE(LKUtileClass::formateString(time), text);
        // Once more, when the last day's text is kept.
        QCOMPARE(LKUtileClass::formateString(time), text);
    }

    void sizeText_data()
    {
        // The "-" text stands for a call that returns nothing.
        QTest::addColumn<QJsonValue>("bytes");
        QTest::addColumn<QString>("text");  // "-" for nothing
        QTest::newRow("0") << QJsonValue(0) << "0.00KB";
        QTest::newRow("1536") << QJsonValue(1536) << "1.50KB";
        // 1048575 / 1024 = 1023.999…, which prints as 1024.00KB and stays in KB.
        QTest::newRow("1048575") << QJsonValue(1048575) << "1024.00KB";
        // From 1048576 (1024 × 1024) bytes on, sizes are shown in MB.
        QTest::newRow("1048576") << QJsonValue(1048576) << "1.00MB";
        QTest::newRow("text 5242880") << QJsonValue("5242880") << "5.00MB";
        // From 1073741824 bytes, and for values that round up to it, no text is returned.
        QTest::newRow("1073741823 rounds up in 32 bits") << QJsonValue(1073741823) << "-";
        QTest::newRow("1073741824") << QJsonValue(1073741824.0) << "-";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "0.00KB";
        // Negative sizes, absent ones and unreadable text all read as 0 bytes.
        QTest::newRow("negative reads as 0") << QJsonValue(-4096) << "0.00KB";
        QTest::newRow("unreadable text") << QJsonValue("n/a") << "0.00KB";
    }
    void sizeText()
    {
        QFETCH(QJsonValue, bytes);
        QFETCH(QString, text);
        const std::optional<QString> got = LKUtileClass::formateKMGwithByte(bytes);
        QCOMPARE(got.value_or("-"), text);
    }

    void percentDecoding()
    {
        // `+` decodes to a space, while `%2B` decodes to a literal plus sign.
        QCOMPARE(LKUtileClass::decodeFromPercentEscapeString("%E4%BD%9C%E6%96%87+%E6%8C%87%E5%AF%BC%2B1"), QString("作文 指导+1"));
        QCOMPARE(LKUtileClass::decodeFromPercentEscapeString("plain"), QString("plain"));
    }

    // ---- alerts and sheets ---------------------------------------------------------------
    void sharedAlert()
    {
        AlertView *first = nullptr;
        // The callback is handed the alert and shows it itself; the function does not show it.
        LKUtileClass::defaultAlertViewWithMessage("网络不通，请检查网络", [&](AlertView *a) {
            first = a;
            a->show();
        });
        QVERIFY(first);
        QCOMPARE(env->alerts->shown.size(), 1);
        QCOMPARE(env->alerts->shown.at(0).message, QString("网络不通，请检查网络"));
        QCOMPARE(env->alerts->shown.at(0).title, QString());
        QCOMPARE(env->alerts->shown.at(0).buttons, QStringList{"确定"});
        first->clickButton(0);
        // A click on the single button hides the alert.
        QVERIFY(!first->isVisible());
        AlertView *second = nullptr;
        LKUtileClass::defaultAlertViewWithMessage("登录成功", [&](AlertView *a) { second = a; });
        // The second call reuses the same alert object, now with the new message.
        QCOMPARE(second, first);
        QCOMPARE(second->message(), QString("登录成功"));
        QCOMPARE(env->alerts->shown.size(), 1);  // the callback shows it, not the store
    }

    void fadingAlert()
    {
        LKUtileClass::defaultNobuttonAlertWithMessage("已发送好友请求");
        QCOMPARE(env->alerts->shown.size(), 1);
        const auto shown = env->alerts->shown.at(0);
        QCOMPARE(shown.title, QString("已发送好友请求"));
        QVERIFY(shown.buttons.isEmpty());
        // The alert object lives on after it is shown, so its opacity can be read as the clock
        // moves.
        AlertView *alert = shown.alert;
        env->clock->advance(2000);
        // For the first 2000 ms the alert stays at full opacity.
        QCOMPARE(alert->opacity(), 1.0);
        QVERIFY(alert->isVisible());
        env->clock->advance(1000);
        // At 3000 ms the opacity is 0.5.
        QCOMPARE(alert->opacity(), 0.5);
        // A new message during the fade starts over.
        LKUtileClass::defaultNobuttonAlertWithMessage("添加成功");
        // A new message resets the opacity to 1 and starts the timing again from zero.
        QCOMPARE(alert->opacity(), 1.0);
        env->clock->advance(1500);
        QVERIFY(alert->isVisible());
        QCOMPARE(alert->opacity(), 1.0);
        // 1500 + 2499 = 3999 ms after the restart, and the alert is still visible.
        env->clock->advance(2499);
        QVERIFY(alert->isVisible());
        env->clock->advance(1);
        QCOMPARE(alert->opacity(), 0.0);
        // At 4000 ms the opacity is 0 and the alert is hidden; it counts as dismissed once, and no
        // timers are left pending.
        QVERIFY(!alert->isVisible());
        QCOMPARE(env->alerts->dismissed.size(), 1);
        QCOMPARE(env->clock->pendingCount(), 0);
    }

    void pictureSourceSheet()
    {
        int tapped = -1;
        AlertView *sheet = nullptr;
        // The callback sets a title and a handler on the shared sheet and shows it.
        LKUtileClass::chooseImageActionSheetWithCallback([&](AlertView *s) {
            sheet = s;
            s->setTitle("更换头像");
            s->setHandler([&](int i) { tapped = i; });
            s->show();
        });
        QVERIFY(sheet && sheet->isActionSheet());
        // The camera entry is the destructive button, the photo album is the only other button,
        // and there is a cancel button.
        QCOMPARE(sheet->destructiveButtonTitle(), QString("打开照相机"));
        QCOMPARE(sheet->buttonTitles(), QStringList{"从手机相册选择"});
        QCOMPARE(sheet->cancelButtonTitle(), QString("取消"));
        sheet->clickButton(1);
        QCOMPARE(tapped, 1);
        // The next user gets the same sheet without the previous title or handler.
        AlertView *again = nullptr;
        LKUtileClass::chooseImageActionSheetWithCallback([&](AlertView *s) { again = s; });
        // The same sheet object is handed out again, with its title cleared.
        QCOMPARE(again, sheet);
        QCOMPARE(again->title(), QString());
        tapped = -1;
        // The earlier handler is gone, so this click leaves `tapped` at -1.
        again->clickButton(0);
        QCOMPARE(tapped, -1);
    }

    // ---- sign-in gate, screens, share ---------------------------------------------------------
    void screensAndShare()
    {
        QObject front, visible;
        env->screens->current = &front;
        env->screens->visible = &visible;
        LogCapture log;
        QCOMPARE(LKUtileClass::getCurrentVC(), &front);
        // `getCurrentVC` logs the window-level check it makes while finding the current screen.
        QVERIFY(log.contains("windowLevel==0"));
        // `parentController` returns the visible screen, which can differ from the current one.
        QCOMPARE(LKUtileClass::parentController(), &visible);
        LKUtileClass::showLoginView();
        QCOMPARE(env->screens->loginShown, 1);

        LKUtileClass::shareApp();
        // The share title is a single entry, the app's name.
        QCOMPARE(env->share->titles, QStringList{"Kwendalor"});
        QCOMPARE(env->share->sheets.size(), 1);
        const ShareRequest &r = env->share->sheets.at(0);
        // The share sheet is presented on the current screen.
        QCOMPARE(env->share->screens.at(0).data(), &front);
        QCOMPARE(r.text, QString("它是你学习上的助手，是陪伴你成长的伙伴，它叫Kwendalor!"));
        QCOMPARE(r.imageName, QString("图标定稿-01"));
        QCOMPARE(r.targets, (QStringList{"qq", "qzone", "wxsession", "wxtimeline", "sina"}));
        const QString link = Settings::instance().text("downloadPageUrl");
        // Only three of the five targets get the download page link from `Settings`; qq and sina
        // get none.
        QCOMPARE(r.links, (QMap<QString, QString>{{"wxsession", link}, {"qzone", link}, {"wxtimeline", link}}));
        // Each share also records one analytics event.
        QCOMPARE(env->analytics->events, QStringList{"event_fenxiang"});
        // `csScrollImages` returns the URLs that `init` set in the environment.
        QCOMPARE(LKUtileClass::csScrollImages(), (QStringList{"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/b.png"}));
    }
};

QTEST_GUILESS_MAIN(TestUtileClass)
#include "tst_utileclass.moc"
