/*
 * Exercises the LKKDLAPI request layer end to end against a local FixtureServer. It covers how an
 * answer's state member is judged a success and which members the POST envelope carries for each
 * binding. It checks how the JSON and text managers treat status, content type, charset and
 * control characters, and what log lines keep and mask. It also covers the request time-out on the
 * test clock, the failure hook, and the device id and digest. init gives every test row a new
 * server and a TestEnvironment pointed at it, and cleanup drops both, so request counts start at
 * zero each time. Many tests post through postAndWait, which spins the event loop until a handler
 * runs and reports what arrived and on which thread.
 */
#include "FixtureServer.h"
#include "TestEnvironment.h"

#include "Hash.h"
#include "HttpTransport.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "Platform.h"
#include "Settings.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <thread>

namespace {
// Records what one post delivered: which handler ran, the answer with its hasAnswer flag or the
// error text, and whether the handler ran on the posting thread. onMainThread starts true, so a
// result no handler touched does not fail a thread check by itself.
struct Result {
    bool answered = false;
    bool failed = false;
    QJsonObject answer;
    bool hasAnswer = false;
    QString error;
    bool onMainThread = true;
};

// The JSON manager and no binding are the defaults. Both log lines share the testAction==> prefix
// that tests filter captured logs by, and the logged answer or error text appears where %@ stands.
LKKDLAPI::Call makeCall(const QString &action, LKKDLAPI::Manager manager = LKKDLAPI::Manager::Json,
                        LKKDLAPI::Binding binding = LKKDLAPI::Binding::None, const QJsonObject &params = {})
{
    LKKDLAPI::Call c;
    c.action = action;
    c.manager = manager;
    c.binding = binding;
    c.params = params;
    c.successLine = QStringLiteral("testAction==>success:%@");
    c.errorLine = QStringLiteral("testAction==>error:%@");
    return c;
}

// Posts and waits (processing events) until one of the handlers has run.
Result postAndWait(const LKKDLAPI::Call &call)
{
    // Shared ownership keeps the result alive for a handler that fires after this function has
    // already returned, for instance past the wait below.
    auto r = std::make_shared<Result>();
    // The posting thread is captured so each handler can report whether it was delivered back onto
    // it.
    QThread *main = QThread::currentThread();
    LKKDLAPI::post(
        call,
        [r, main](const QJsonObject &answer, bool hasAnswer) {
            r->answered = true;
            r->answer = answer;
            r->hasAnswer = hasAnswer;
            r->onMainThread = QThread::currentThread() == main;
        },
        [r, main](const QString &error) {
            r->failed = true;
            r->error = error;
            r->onMainThread = QThread::currentThread() == main;
        });
    // qWaitFor processes events while it waits, which lets queued handler calls run. On time-out
    // the untouched Result is returned, and the caller's QVERIFY on answered or failed then fails.
    if (!QTest::qWaitFor([r] { return r->answered || r->failed; }, TestWaits::kWaitMs))
        qWarning("no answer within 10 s");
    return *r;
}

// The reference deletion: find the first control character, delete it, search again from the start.
QString referenceRemoval(QString text)
{
    // Unicode categories Cc and Cf count as removable. Line and paragraph separators (Zl, Zp) are
    // kept, as the mixed row with U+2028 expects.
    auto isCtl = [](char32_t cp) {
        const auto c = QChar::category(cp);
        return c == QChar::Other_Control || c == QChar::Other_Format;
    };
    for (;;) {
        // len becomes 2 only when the match is a valid surrogate pair, so both code units are
        // removed together.
        qsizetype found = -1, len = 1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t cp = text.at(i).unicode();
            qsizetype l = 1;
            // Only a high surrogate followed by a low one forms a pair. A lone surrogate is read
            // as its own unit, whose category is a surrogate category rather than Cc or Cf, so it
            // is kept.
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                l = 2;
            }
            if (isCtl(cp)) {
                found = i;
                len = l;
                break;
            }
            // Steps over the low half of a pair so it is never examined on its own.
            i += l - 1;
        }
        if (found < 0)
            return text;
        text.remove(found, len);
    }
}

// Above U+FFFF this yields a surrogate pair, so ucs4(0xE0001) is two UTF-16 code units.
QString ucs4(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Copies the string's UTF-16 code units as raw bytes, two per unit, in the host's byte order.
QByteArray utf16le(const QString &s)
{
    return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
}

// QJsonObject keeps its keys sorted, so this writes them sorted with no whitespace. Tests use it
// to check a request body byte for byte against its own parsed JSON.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
}

// Each private slot is a test function, and a slot ending in _data feeds rows to its partner
// through QFETCH. QtTest calls init before and cleanup after every row.
class TestLKKDLAPI : public QObject
{
    Q_OBJECT
    FixtureServer *server = nullptr;
    // Holds the environment the library runs in for one test row. Its clock drives the time-out
    // tests and its defaults hold the device identifier.
    std::unique_ptr<TestEnvironment> env;

private slots:
    void init()
    {
        server = new FixtureServer(this);
        QVERIFY(server->start());
        // The environment is built only after the server has started, so serverUrl carries the
        // server's real port.
        env = std::make_unique<TestEnvironment>(QJsonObject{{"serverUrl", server->url().toString()}});
    }
    void cleanup()
    {
        env.reset();
        delete server;
        server = nullptr;
    }

    // ---- the success rule --------------------------------------------------------
    void stateRule_data()
    {
        // The rows pin the rule down. A number is cut toward zero and must equal 1, so 1.9 passes
        // and 0.9 fails, and true counts as 1. Text is read as a leading integer: whitespace
        // first, then at most one plus sign directly before the digits, then digits equal to 1,
        // with anything after them ignored. So "1ok" passes while "+ 1" and "++1" fail.
        QTest::addColumn<QJsonValue>("state");
        QTest::addColumn<bool>("success");
        QTest::newRow("number 1") << QJsonValue(1) << true;
        QTest::newRow("text 1") << QJsonValue("1") << true;
        QTest::newRow("text 01") << QJsonValue("01") << true;
        QTest::newRow("text with leading blank") << QJsonValue(" 1") << true;
        QTest::newRow("text with leading tab and line breaks") << QJsonValue("\t\r\n1") << true;
        QTest::newRow("text +1") << QJsonValue("+1") << true;
        QTest::newRow("text +1 after a blank") << QJsonValue(" +1") << true;
        QTest::newRow("text 1 then letters") << QJsonValue("1ok") << true;
        QTest::newRow("fraction cut toward zero") << QJsonValue(1.9) << true;
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("number 0") << QJsonValue(0) << false;
        QTest::newRow("number 2") << QJsonValue(2) << false;
        QTest::newRow("number -1") << QJsonValue(-1) << false;
        QTest::newRow("fraction 0.9") << QJsonValue(0.9) << false;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("text 2") << QJsonValue("2") << false;
        QTest::newRow("text -1") << QJsonValue("-1") << false;
        QTest::newRow("text + 1 (blank after the sign)") << QJsonValue("+ 1") << false;
        QTest::newRow("text ++1") << QJsonValue("++1") << false;
        QTest::newRow("text x1") << QJsonValue("x1") << false;
        // Empty text, null, an absent member, arrays and objects never count, even an object that
        // holds state 1 itself.
        QTest::newRow("empty text") << QJsonValue("") << false;
        QTest::newRow("null") << QJsonValue() << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("array") << QJsonValue(QJsonArray{1}) << false;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"state", 1}}) << false;
    }
    void stateRule()
    {
        QFETCH(QJsonValue, state);
        QFETCH(bool, success);
        QJsonObject answer{{"result", "x"}};
        // The absent row leaves the member out rather than inserting an undefined value.
        if (!state.isUndefined())
            answer.insert("state", state);
        // The answer also carries a result member, so state alone decides.
        QCOMPARE(LKKDLAPI::isSuccess(answer), success);
    }

    // ---- the envelope ------------------------------------------------------------
    void envelopeMembers_data()
    {
        QTest::addColumn<int>("binding");
        QTest::addColumn<QString>("record");  // "signed in", "none", or "password gone" (a restart without a secret service)
        QTest::addColumn<bool>("author");
        QTest::addColumn<bool>("password");
        using B = LKKDLAPI::Binding;
        // Expected members: binding None adds nothing. With a readable record, UserBound and
        // SignedInAuthorAndPassword add author and password, and SignedInAuthor adds author only.
        // When signed out, or when the password can no longer be read, every binding adds neither.
        QTest::newRow("none, signed in") << int(B::None) << "signed in" << false << false;
        QTest::newRow("user-bound, signed in") << int(B::UserBound) << "signed in" << true << true;
        QTest::newRow("user-bound, signed out") << int(B::UserBound) << "none" << false << false;
        QTest::newRow("user-bound, password gone") << int(B::UserBound) << "password gone" << false << false;
        QTest::newRow("author, signed in") << int(B::SignedInAuthor) << "signed in" << true << false;
        QTest::newRow("author, signed out") << int(B::SignedInAuthor) << "none" << false << false;
        QTest::newRow("author, password gone") << int(B::SignedInAuthor) << "password gone" << false << false;
        QTest::newRow("author+password, signed in") << int(B::SignedInAuthorAndPassword) << "signed in" << true << true;
        QTest::newRow("author+password, signed out") << int(B::SignedInAuthorAndPassword) << "none" << false << false;
        QTest::newRow("author+password, password gone")
            << int(B::SignedInAuthorAndPassword) << "password gone" << false << false;
    }
    void envelopeMembers()
    {
        QFETCH(int, binding);
        QFETCH(QString, record);
        QFETCH(bool, author);
        QFETCH(bool, password);
        // Both "signed in" and "password gone" save the full record first.
        if (record != "none")
            LKUtileClass::saveUserInformationWithUserDic(
                {{"id", 4711}, {"username", "小明"}, {"password", "E1DB6F0379E148A24BE84916D1457BD0"}});
        // Swapping in an empty memory credential store after saving leaves the record in place,
        // but the password it holds can no longer be read back.
        if (record == "password gone")
            Platform::setCredentials(std::make_shared<MemoryCredentialStore>());
        server->onAction("news_detail", FixtureServer::json({{"state", 1}}));
        // The parameters mix a negative number, a bool, a numeric-looking string and a null. The
        // null member must vanish from the body entirely.
        const QJsonObject params{{"start", -1}, {"length", 10}, {"newsid", "12"}, {"discuss", true},
                                 {"gone", QJsonValue()}};
        const Result r = postAndWait(makeCall("news_detail", LKKDLAPI::Manager::Json, LKKDLAPI::Binding(binding), params));
        QVERIFY(r.answered);
        QCOMPARE(server->requests().size(), 1);
        const FixtureServer::Request &req = server->requests().first();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(req.path, QByteArray("/api"));
        // Compact body, no JSON null anywhere, numbers stay numbers.
        QVERIFY(!req.body.contains('\n'));
        QVERIFY(!req.body.contains("null"));
        // Equality with the compact re-serialisation proves there is no whitespace and that keys
        // appear in sorted order.
        QCOMPARE(req.body, compact(req.json));
        const QJsonObject &body = req.json;
        QCOMPARE(body.value("action").toString(), QString("news_detail"));
        // The appkey comes from the test settings, not from the call.
        QCOMPARE(body.value("appkey").toString(), QString("0123456789ABCDEF0123456789ABCDEF"));
        QVERIFY(body.value("start").isDouble());
        QCOMPARE(body.value("start").toInt(), -1);
        QCOMPARE(body.value("discuss"), QJsonValue(true));
        QCOMPARE(body.value("newsid"), QJsonValue("12"));
        QVERIFY(!body.contains("gone"));
        QCOMPARE(body.contains("author"), author);
        QCOMPARE(body.contains("password"), password);
        if (author) {
            QVERIFY(body.value("author").isDouble());
            QCOMPARE(body.value("author").toInt(), 4711);
        }
        if (password)
            QCOMPARE(body.value("password").toString(), QString("E1DB6F0379E148A24BE84916D1457BD0"));
        // The six base members are action, appkey, start, length, newsid and discuss. For example,
        // "user-bound, signed in" expects 6 + 1 + 1 = 8.
        QCOMPARE(body.keys().size(), 6 + int(author) + int(password));
    }

    // The user record is read at post time, not cached. Changing it between two posts changes the
    // second envelope, even when that post is made from a thread-pool thread. After clearLogin, a
    // SignedInAuthor call carries no author.
    void envelopeReadsTheRecordAfreshAndFromAnyThread()
    {
        server->onAction("ask_list", FixtureServer::json({{"state", 1}}));
        LKUtileClass::saveUserInformationWithUserDic({{"id", "7"}, {"password", "AAA1"}});
        QVERIFY(postAndWait(makeCall("ask_list", LKKDLAPI::Manager::Json, LKKDLAPI::Binding::UserBound)).answered);
        LKUtileClass::saveUserInformationWithUserDic({{"id", "8"}, {"password", "BBB2"}});
        // Second request from a pool thread: the envelope is built there, the handler runs on the main thread.
        auto r = std::make_shared<Result>();
        QThread *main = QThread::currentThread();
        // The ids here are saved as text, and unlike the numeric 4711 above they must stay text in
        // the envelope.
        QThreadPool::globalInstance()->start([r, main] {
            LKKDLAPI::post(makeCall("ask_list", LKKDLAPI::Manager::Json, LKKDLAPI::Binding::UserBound),
                           [r, main](const QJsonObject &, bool) {
                               r->answered = true;
                               r->onMainThread = QThread::currentThread() == main;
                           });
        });
        // QTRY_VERIFY spins the event loop so the handler queued back to this thread can run.
        QTRY_VERIFY(r->answered);
        QVERIFY(r->onMainThread);
        QCOMPARE(server->requests().size(), 2);
        QCOMPARE(server->requests().at(0).json.value("author"), QJsonValue("7"));
        QCOMPARE(server->requests().at(0).json.value("password"), QJsonValue("AAA1"));
        QCOMPARE(server->requests().at(1).json.value("author"), QJsonValue("8"));
        QCOMPARE(server->requests().at(1).json.value("password"), QJsonValue("BBB2"));
        LKUtileClass::clearLogin();
        QVERIFY(postAndWait(makeCall("ask_list", LKKDLAPI::Manager::Json, LKKDLAPI::Binding::SignedInAuthor)).answered);
        // The third request's envelope is checked directly, because clearing the login must remove
        // author rather than send a stale value.
        QVERIFY(!server->requests().at(2).json.contains("author"));
    }

    // ---- the JSON manager --------------------------------------------------------
    void jsonManager_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("hasAnswer");
        // One JSON object body is shared by the rows that differ only in status or content type.
        const QByteArray obj = R"({"state":1,"result":"好"})";
        // Accepted rows show that application/json, text/json, text/javascript and text/html pass,
        // matched case-insensitively and with parameters ignored, and that any 2xx status such as
        // 201 passes.
        QTest::newRow("application/json") << 200 << QByteArray("application/json") << obj << true << true;
        QTest::newRow("with charset") << 200 << QByteArray("application/json; charset=utf-8") << obj << true << true;
        QTest::newRow("text/json") << 200 << QByteArray("text/json") << obj << true << true;
        QTest::newRow("text/javascript") << 200 << QByteArray("text/javascript") << obj << true << true;
        QTest::newRow("text/html") << 200 << QByteArray("text/html;charset=UTF-8") << obj << true << true;
        QTest::newRow("upper-case type") << 200 << QByteArray("Application/JSON") << obj << true << true;
        QTest::newRow("201") << 201 << QByteArray("application/json") << obj << true << true;
        QTest::newRow("text/plain refused") << 200 << QByteArray("text/plain") << obj << false << false;
        // Without a content type only an empty body passes. text/plain is refused even when its
        // body is valid JSON.
        QTest::newRow("no type, JSON body refused") << 200 << QByteArray() << obj << false << false;
        // An empty or blank body counts as success without an answer, so the success line logs
        // "(null)".
        QTest::newRow("empty body") << 200 << QByteArray("application/json") << QByteArray() << true << false;
        QTest::newRow("single blank") << 200 << QByteArray("text/html") << QByteArray(" ") << true << false;
        QTest::newRow("empty body, no type") << 200 << QByteArray() << QByteArray() << true << false;
        // An HTML page under an accepted type still fails because it does not parse as an object,
        // and so does a top-level array.
        QTest::newRow("HTML page as text/html") << 200 << QByteArray("text/html") << QByteArray("<html><body>502</body></html>") << false << false;
        QTest::newRow("JSON array") << 200 << QByteArray("application/json") << QByteArray("[1,2]") << false << false;
        // The JSON manager does not strip raw control characters inside strings, so this fails
        // here, while the text manager accepts the same kind of body.
        QTest::newRow("raw line break in string") << 200 << QByteArray("application/json") << QByteArray("{\"a\":\"x\ny\"}") << false << false;
        QTest::newRow("404") << 404 << QByteArray("application/json") << obj << false << false;
        QTest::newRow("500") << 500 << QByteArray("text/html") << obj << false << false;
        // A 302 without a location ends as a failure, like 404 and 500.
        QTest::newRow("302 no location") << 302 << QByteArray("application/json") << obj << false << false;
    }
    void jsonManager()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(bool, hasAnswer);
        server->onAction("user_login", FixtureServer::text(body, contentType, status));
        // The capture collects log lines written while it lives, which is why some tests scope it
        // in braces.
        LogCapture log;
        const Result r = postAndWait(makeCall("user_login"));
        QVERIFY(r.answered || r.failed);
        QVERIFY(r.onMainThread);
        QCOMPARE(r.answered, ok);
        QCOMPARE(r.failed, !ok);
        QCOMPARE(r.hasAnswer, hasAnswer);
        if (hasAnswer)
            QCOMPARE(r.answer.value("result").toString(), QString("好"));
        if (ok) {
            // Every call writes exactly one testAction line, on either path.
            QCOMPARE(log.lines.filter("testAction==>").size(), 1);
            // A success logs the answer as JSON starting with "{", or "(null)" when there is no
            // answer.
            QVERIFY(log.contains(hasAnswer ? "testAction==>success:{" : "testAction==>success:(null)"));
        } else {
            QCOMPARE(log.lines.filter("testAction==>").size(), 1);
            // The error line carries the same text the error handler received.
            QVERIFY(log.contains("testAction==>error:" + r.error));
            QVERIFY(!r.error.isEmpty());
        }
    }

    void transportFailures_data()
    {
        QTest::addColumn<int>("manager");
        QTest::newRow("json manager") << int(LKKDLAPI::Manager::Json);
        QTest::newRow("text manager") << int(LKKDLAPI::Manager::Text);
    }
    void transportFailures()
    {
        QFETCH(int, manager);
        const auto m = LKKDLAPI::Manager(manager);
        // The connection is cut in the middle of a 200 answer: a failure, never a success.
        FixtureServer::Reply cut = FixtureServer::json({{"state", 1}, {"list", QJsonArray{1, 2, 3}}});
        // The server closes the connection after the first five bytes of an answer whose head says
        // 200, so the truncated reply must end as a failure.
        cut.cutAfterBytes = 5;
        server->onAction("cut", cut);
        LogCapture log;
        Result r = postAndWait(makeCall("cut", m));
        QVERIFY(r.failed);
        QVERIFY(!r.answered);
        QVERIFY(log.contains("testAction==>error:"));
        QVERIFY(!log.contains("testAction==>success:"));
        // Nothing listens on the port.
        QTcpServer closed;
        // Listening on port 0 picks a free port. Closing the listener straight away leaves a port
        // on which connections are refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        // serverUrl is read per post, so changing the setting redirects the next request.
        Settings::instance().set("serverUrl", QString("http://127.0.0.1:%1/api").arg(port));
        r = postAndWait(makeCall("refused", m));
        QVERIFY(r.failed);
        // Status outside 200..299.
        Settings::instance().set("serverUrl", server->url().toString());
        server->onAction("missing", FixtureServer::json({{"state", 1}}, 404));
        r = postAndWait(makeCall("missing", m));
        QVERIFY(r.failed);
        // The error text names the status code.
        QVERIFY(r.error.contains("404"));
    }

    // ---- the text manager --------------------------------------------------------
    void textManager_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasAnswer");
        QTest::addColumn<QString>("name");
        // The text manager accepts any content type, even none or octet-stream. It decodes by
        // charset and deletes the byte-order mark and every Cc or Cf character anywhere in the
        // text before parsing. That is why raw line breaks and tabs inside strings no longer break
        // the JSON.
        QTest::newRow("raw line breaks and tab in strings")
            << QByteArray("text/html") << QByteArray("{\"state\":1,\r\n\"name\":\"第一行\n第二\t行\"}") << true
            << QString("第一行第二行");
        QTest::newRow("zero-width joiner and soft hyphen")
            << QByteArray("application/json") << QString("{\"state\":1,\"name\":\"a\u200Db\u00ADc\u200Bd\"}").toUtf8() << true
            << QString("abcd");
        QTest::newRow("byte-order mark and C1 control")
            << QByteArray("text/plain") << QString("\uFEFF{\"state\":1,\"name\":\"x\u0085y\"}").toUtf8() << true << QString("xy");
        QTest::newRow("supplementary-plane format character")
            << QByteArray() << QString("{\"state\":1,\"name\":\"a" + ucs4(0xE0001) + "b😀\"}").toUtf8()
            << true << QString("ab😀");
        QTest::newRow("DEL and NUL") << QByteArray("application/octet-stream") << QByteArray("{\"state\":1,\"name\":\"p\x7fq\0r\"}", 26)
                                     << true << QString("pqr");
        // With an ISO-8859-1 charset the single byte after "caf" decodes as é, where UTF-8 would
        // not accept it.
        QTest::newRow("ISO-8859-1 charset") << QByteArray("text/html; charset=ISO-8859-1")
                                            << QByteArray("{\"state\":1,\"name\":\"caf\xe9\"}") << true << QString("café");
        // The line break between the two GBK characters is deleted after decoding, giving "中文".
        QTest::newRow("GBK charset") << QByteArray("text/html; charset=GBK")
                                     << QByteArray("{\"state\":1,\"name\":\"\xD6\xD0\r\n\xCE\xC4\"}") << true
                                     << QString("中文");
        // The UTF-16 body decodes to "é" plus a line break, and the break is then deleted.
        QTest::newRow("UTF-16 charset") << QByteArray("application/json; charset=utf-16le")
                                        << utf16le(QString("{\"state\":1,\"name\":\"é\n\"}"))
                                        << true << QString("é");
        // A charset the platform does not know falls back to UTF-8.
        QTest::newRow("unknown charset reads as UTF-8") << QByteArray("text/html; charset=x-no-such-set")
                                                        << QString("{\"state\":1,\"name\":\"中\n文\"}").toUtf8() << true
                                                        << QString("中文");
        // The malformed byte decodes to U+FFFD, which is neither Cc nor Cf, so it stays in the
        // name.
        QTest::newRow("malformed UTF-8 byte") << QByteArray("text/html") << QByteArray("{\"state\":1,\"name\":\"a\xffz\n\"}")
                                              << true << QString("a\uFFFDz");
        // A body that does not parse as an object is answered with no answer rather than failed.
        // The test below checks that no error line appears.
        QTest::newRow("HTML error page with 200") << QByteArray("text/html") << QByteArray("<html>\n<body>Bad gateway</body></html>")
                                                  << false << QString();
        QTest::newRow("empty body") << QByteArray("text/html") << QByteArray() << false << QString();
        QTest::newRow("JSON array") << QByteArray("text/html") << QByteArray("[{\"state\":1}]") << false << QString();
    }
    void textManager()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, hasAnswer);
        QFETCH(QString, name);
        server->onAction("book_album", FixtureServer::text(body, contentType));
        LogCapture log;
        const Result r = postAndWait(makeCall("book_album", LKKDLAPI::Manager::Text));
        // Every row reaches the answer handler, including those where nothing parsed.
        QVERIFY(r.answered);
        QVERIFY(r.onMainThread);
        QCOMPARE(r.hasAnswer, hasAnswer);
        QVERIFY(!log.contains("==>error"));
        if (hasAnswer) {
            QCOMPARE(r.answer.value("name").toString(), name);
            QVERIFY(LKKDLAPI::isSuccess(r.answer));
            QVERIFY(log.contains("testAction==>success:{"));
        } else {
            QVERIFY(r.answer.isEmpty());
            // An empty object never passes isSuccess, because its state member is absent.
            QVERIFY(!LKKDLAPI::isSuccess(r.answer));
            QVERIFY(log.contains("testAction==>success:(null)"));
        }
    }

    void controlCharacterDeletion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QString("普通 text") << QString("普通 text");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("only controls") << QString("\r\n\t\u200B\uFEFF") << QString();
        QTest::newRow("mixed") << QString("\ta\u0001b\u2028c\u2060d\u206Fe\n") << QString("ab\u2028cde");
        QTest::newRow("lone surrogate kept") << QString(QChar(0xD800)) + "x\n" << QString(QChar(0xD800)) + "x";
        // U+0600 is Cf even though it is not a space or joiner, so it is deleted.
        QTest::newRow("Arabic number sign") << QString("1\u06002") << QString("12");
        QTest::newRow("tag characters") << "a" + ucs4(0xE0020) + ucs4(0xE007F) + "b"
                                        << QString("ab");
        // U+1D173 lies outside the BMP and is Cf, so both of its code units go.
        QTest::newRow("musical formatting") << "x" + ucs4(0x1D173) << QString("x");
    }
    void controlCharacterDeletion()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Three forms must agree: the library's QString version, the reference search, and the
        // library's UTF-8 byte version compared as UTF-8.
        QCOMPARE(LKKDLAPI::removeUnescapedCharacter(text), expected);
        QCOMPARE(referenceRemoval(text), expected);
        QCOMPARE(LKKDLAPI::removeUnescapedCharacterUtf8(text.toUtf8()), QString(expected).toUtf8());
    }

    void controlCharacterDeletionMatchesTheRepeatedSearch()
    {
        // Random texts over ASCII, C0/C1 controls, format characters and other planes:
        // the one-pass deletion (both forms) equals the repeated search from the start.
        const char32_t pool[] = {'a', '{', '"', ' ', '\n', '\r', '\t', 0x00, 0x1F, 0x7F, 0x85, 0x9F, 0xA0, 0xAD,
                                 0x600, 0x61C, 0x200B, 0x200D, 0x2028, 0x202E, 0x2064, 0xFEFF, 0xFFF9, 0xFFFD,
                                 0x4E2D, 0x110BD, 0x1BCA0, 0x1F600, 0xE0001, 0xE0041, 0x10FFFF};
        // A fixed seed makes every run draw the same texts, so a failing round repeats. There are
        // 500 rounds, each of 0 to 39 code points, because bounded's upper limit is exclusive.
        QRandomGenerator rng(20261214);
        for (int round = 0; round < 500; ++round) {
            QString s;
            const int n = rng.bounded(0, 40);
            for (int i = 0; i < n; ++i)
                s += ucs4(pool[rng.bounded(int(std::size(pool)))]);
            const QString expected = referenceRemoval(s);
            QCOMPARE(LKKDLAPI::removeUnescapedCharacter(s), expected);
            // The byte version receives well-formed UTF-8 here, so it must match the reference
            // result re-encoded.
            QCOMPARE(LKKDLAPI::removeUnescapedCharacterUtf8(s.toUtf8()), expected.toUtf8());
        }
        // Random bytes, well-formed UTF-8 or not: the deletion over bytes equals the
        // deletion over the text the platform decodes from them (malformed bytes are
        // replaced there, so nothing malformed may pass as well-formed).
        const unsigned char bytes[] = {'a', '\n', 0x1F, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xAD, 0xBF, 0xC0, 0xC1,
                                       0xC2, 0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
        // There are 20000 rounds of 0 to 7 bytes, drawn from a set rich in lead, continuation and
        // never-valid bytes. Matching the reference run over QString::fromUtf8's decoding means
        // each malformed sequence must come out replaced exactly as that decoder replaces it.
        for (int round = 0; round < 20000; ++round) {
            QByteArray b;
            const int n = rng.bounded(0, 8);
            for (int i = 0; i < n; ++i)
                b += char(bytes[rng.bounded(int(std::size(bytes)))]);
            QCOMPARE(LKKDLAPI::removeUnescapedCharacterUtf8(b), referenceRemoval(QString::fromUtf8(b)).toUtf8());
        }
        // A fixed malformed sample is checked the same way on every run, independent of the random
        // draws.
        const QByteArray bad("a\xc0\xaf\n\xed\xa0\x80z\xf4\x90\x80\x80\xe4\xb8");
        QCOMPARE(LKKDLAPI::removeUnescapedCharacterUtf8(bad), referenceRemoval(QString::fromUtf8(bad)).toUtf8());
    }

    // ---- logging -----------------------------------------------------------------
    void logLinesHoldNoSecrets()
    {
        const QString password = "5F9706BFAF87B74CDA08AE7B830DC6D0";
        const QString newPassword = "0D0A045A177FEFFF1D249D250F4865FF";
        const QString socketKey = "sock-key-77f1";
        LKUtileClass::saveUserInformationWithUserDic({{"id", "31"}, {"password", password}});
        const QJsonObject loginAnswer{{"state", 1},
                                      {"id", "31"},
                                      {"result", "登录成功"},
                                      {"user", QJsonObject{{"id", "31"}, {"username", "小红"}, {"password", newPassword}}},
                                      {"socket", QJsonObject{{"host", "127.0.0.1"}, {"port", 9000}, {"key", socketKey}}}};
        server->onAction("user_login", FixtureServer::json(loginAnswer));
        server->onAction("bad", FixtureServer::json(loginAnswer, 500));
        // The typed password is digested before sending, and that digest must stay out of the log
        // as well.
        const QString typed = LKKDLAPI::md5("secret-typed");
        LogCapture log;
        Result r = postAndWait(makeCall("user_login", LKKDLAPI::Manager::Json, LKKDLAPI::Binding::UserBound,
                                        {{"username", "小红"}, {"password", typed}}));
        QVERIFY(r.answered);
        // The whole answer arrives, secrets included; the log line leaves them out.
        QCOMPARE(r.answer, loginAnswer);
        // A 500 answer through the text manager fails, and its error line must not leak the body's
        // secrets either.
        r = postAndWait(makeCall("bad", LKKDLAPI::Manager::Text, LKKDLAPI::Binding::UserBound, {{"password", typed}}));
        QVERIFY(r.failed);
        QVERIFY(log.contains("testAction==>success:"));
        QVERIFY(log.contains("小红"));
        QVERIFY(log.contains("testAction==>error:"));
        for (const QString &line : log.lines) {
            // The appkey value from the settings must not appear in any line either.
            for (const QString &secret : {password, newPassword, socketKey, typed, QString("0123456789ABCDEF0123456789ABCDEF")})
                QVERIFY2(!line.contains(secret), qPrintable(line));
            // No line may contain the member names "password" or "key", so describeAnswer drops
            // those members by name.
            QVERIFY2(!line.contains("\"password\""), qPrintable(line));
            QVERIFY2(!line.contains("\"key\""), qPrintable(line));
        }
        // describeAnswer writes compact JSON with sorted keys. It drops members named password and
        // key inside nested objects too, so key leaves socket and password leaves user.
        QCOMPARE(LKKDLAPI::describeAnswer(loginAnswer),
                 QString(R"({"id":"31","result":"登录成功","socket":{"host":"127.0.0.1","port":9000},"state":1,)"
                         R"("user":{"id":"31","username":"小红"}})"));
        // Without an answer the description is "(null)", matching the success line for an empty
        // body.
        QCOMPARE(LKKDLAPI::describeAnswer({}, false), QString("(null)"));
    }

    void loggedAnswersMaskRegisteredSecrets()
    {
        // Secrets in members the answer's description keeps: the log itself masks
        // the settings' keys, the stored password and the push-link key.
        const QString appKey = "0123456789ABCDEF0123456789ABCDEF";  // the test settings' values
        const QString packagePassword = "test-package-password";
        const QString password = "2507564D3F8328D0A2412B6AE70C3656";
        const QString socketKey = "sock-key-5a9e03";
        LKUtileClass::saveUserInformationWithUserDic({{"id", "31"}, {"password", password}});
        // Saving the socket record gives the log the push-link key to mask.
        LKUtileClass::saveSocketWithDic({{"host", "127.0.0.1"}, {"port", 9000}, {"key", socketKey}});
        // The secrets sit under member names describeAnswer keeps (appkey, note, link.secret), so
        // only masking by value can hide them.
        server->onAction("echo", FixtureServer::json({{"state", 1},
                                                      {"appkey", appKey},
                                                      {"note", password + " " + packagePassword},
                                                      {"link", QJsonObject{{"secret", socketKey}}}}));
        // Each secret value inside a string becomes ***, so a note holding two secrets joined by a
        // blank becomes "*** ***".
        const QStringList masked{
            R"(testAction==>success:{"appkey":"***","link":{"secret":"***"},"note":"*** ***","state":1})"};
        {
            LogCapture log;
            QVERIFY(postAndWait(makeCall("echo")).answered);  // not user-bound: nothing reads the password
            QCOMPARE(log.lines.filter("testAction==>"), masked);
        }

        // A later run: the log knows nothing of the stored password until it is
        // read back from the credential store (here by a user-bound call's envelope).
        Log::removeSecret(password);
        // redact now returns the password unchanged, which shows the log no longer knows it.
        QCOMPARE(Log::redact(password), password);
        LogCapture log;
        // Building the user-bound envelope reads the password back from the credential store,
        // which registers it with the log again, so the masked line matches once more.
        QVERIFY(postAndWait(makeCall("echo", LKKDLAPI::Manager::Json, LKKDLAPI::Binding::UserBound)).answered);
        QCOMPARE(server->requests().last().json.value("password").toString(), password);
        QCOMPARE(log.lines.filter("testAction==>"), masked);
    }

    // ---- the time-out --------------------------------------------------------------
    // A request that the server takes and never answers ends at the time-out of
    // the settings (requestTimeoutSeconds), on the platform clock, as a transport
    // failure: its error line and its failure hook, never its completion, and
    // its connection is closed. An answer that comes later changes nothing.
    void requestEndsAtTheTimeOut_data()
    {
        QTest::addColumn<QString>("server");       // how the server keeps the request waiting
        QTest::addColumn<QJsonValue>("setting");   // requestTimeoutSeconds
        QTest::addColumn<qint64>("timeoutMs");
        const QJsonValue absent(QJsonValue::Undefined);
        // The rows fix how the setting becomes milliseconds. A positive number is seconds times
        // 1000, never below 1 ms (0.0001 s gives 1) and capped at one day (3.2e7 s gives
        // 86400000). Zero, negative, text or absent values give the default of 20000.
        QTest::newRow("never answers, default 20 s") << "silent" << absent << qint64(20000);
        QTest::newRow("never answers, 5 s") << "silent" << QJsonValue(5) << qint64(5000);
        QTest::newRow("never answers, half a second") << "silent" << QJsonValue(0.5) << qint64(500);
        QTest::newRow("a tenth of a millisecond: 1 ms, never 0 (no time-out)") << "silent" << QJsonValue(0.0001) << qint64(1);
        QTest::newRow("0 s: the default") << "silent" << QJsonValue(0) << qint64(20000);
        QTest::newRow("below 0: the default") << "silent" << QJsonValue(-3) << qint64(20000);
        QTest::newRow("text: the default") << "silent" << QJsonValue("30") << qint64(20000);
        QTest::newRow("a year: one day") << "silent" << QJsonValue(3.2e7) << qint64(86400000);
        QTest::newRow("reads the request, answers later") << "holds" << absent << qint64(20000);
        QTest::newRow("sends the head and part of the body") << "stalls" << absent << qint64(20000);
    }
    void requestEndsAtTheTimeOut()
    {
        QFETCH(QString, server);
        QFETCH(QJsonValue, setting);
        QFETCH(qint64, timeoutMs);
        if (!setting.isUndefined())
            Settings::instance().set("requestTimeoutSeconds", setting);
        // requestTimeoutMs is checked directly, before any request relies on it.
        QCOMPARE(Settings::instance().requestTimeoutMs(), timeoutMs);

        // A loopback listener that takes connections and never reads or writes.
        QTcpServer silent;
        QList<QTcpSocket *> connections;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        // Accepted sockets are kept so the test can later see the client close them.
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *s = silent.nextPendingConnection())
                connections << s;
        });
        FixtureServer::Reply late = FixtureServer::json({{"state", 1}});
        late.hold = server == "holds";
        // -1 means no stall. In "stalls" mode the fixture sends three bytes and then waits.
        late.stallAfterBytes = server == "stalls" ? 3 : -1;
        // this-> is needed because the fetched QString named server shadows the member.
        this->server->onAction("slow", late);
        if (server == "silent")
            Settings::instance().set("serverUrl", QString("http://127.0.0.1:%1/api").arg(silent.serverPort()));

        LogCapture log;
        int answered = 0, failed = 0;
        // failureHandler wraps a callback run only when the request fails. The test counts both
        // outcomes in local variables.
        LKKDLAPI::post(makeCall("slow"), [&](const QJsonObject &, bool) { ++answered; },
                       LKKDLAPI::failureHandler([&] { ++failed; }));
        // The server has the request (or the connection) and keeps it waiting.
        if (server == "silent")
            QTRY_COMPARE(connections.size(), 1);
        else
            QTRY_COMPARE(this->server->requests().size(), 1);

        // The environment's clock moves only when told to. One millisecond short of the time-out
        // nothing fires, and the last millisecond ends the request; for the 5 s row that is 4999
        // then 1.
        env->clock->advance(timeoutMs - 1);
        // Processing events lets any failure queued too early reach the hook before the check.
        QCoreApplication::processEvents();
        QCOMPARE(failed, 0);
        env->clock->advance(1);
        QTRY_COMPARE(failed, 1);
        QCOMPARE(answered, 0);
        QCOMPARE(log.lines.filter("testAction==>"),
                 QStringList{"testAction==>error:" + HttpTransport::timedOutError(timeoutMs)});
        if (server == "silent")  // the client closed the connection
            QTRY_COMPARE(connections.first()->state(), QAbstractSocket::UnconnectedState);

        // What the server still sends goes nowhere; a later request is answered.
        this->server->release();
        this->server->onAction("slow", FixtureServer::json({{"state", 1}}));
        Settings::instance().set("serverUrl", this->server->url().toString());
        const Result next = postAndWait(makeCall("slow"));
        QVERIFY(next.answered);
        // Both counts are unchanged, so the late reply reached neither handler.
        QCOMPARE(answered, 0);
        QCOMPARE(failed, 1);
    }

    // A request answered in time is not ended again when its time-out comes,
    // and leaves no timer behind.
    void answerInTimeIsNotTimedOut()
    {
        server->onAction("quick", FixtureServer::json({{"state", 1}}));
        int failed = 0;
        const Result r = postAndWait(makeCall("quick"));
        QVERIFY(r.answered);
        // Deferred deletions are flushed first, so objects the finished request scheduled for
        // deletion are gone before the clock's pending timers are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(env->clock->pendingCount(), 0);
        int answered = 0;
        LKKDLAPI::post(makeCall("quick"), [&](const QJsonObject &, bool) { ++answered; },
                       LKKDLAPI::failureHandler([&] { ++failed; }));
        QTRY_COMPARE(answered, 1);
        // Sixty seconds is well past the default 20 s time-out.
        env->clock->advance(60000);
        QCoreApplication::processEvents();
        QCOMPARE(failed, 0);
    }

    // A transport that cannot end its own requests (a stand-in) still ends
    // them for the client at the time-out, and drops an answer that comes later.
    void transportWithoutATimeOutOfItsOwn()
    {
        // This transport stores each completion and never calls it, so only the client's own
        // time-out can end the request.
        struct Silent : HttpTransport {
            QList<Completion> waiting;
            void post(const QUrl &, const QByteArray &, const QByteArray &, Completion done) override
            {
                waiting << std::move(done);
            }
        };
        auto transport = std::make_shared<Silent>();
        // The transport is installed for this test and removed again at its end.
        Platform::setHttp(transport);
        LogCapture log;
        int answered = 0, failed = 0;
        LKKDLAPI::post(makeCall("slow"), [&](const QJsonObject &, bool) { ++answered; },
                       LKKDLAPI::failureHandler([&] { ++failed; }));
        QCOMPARE(transport->waiting.size(), 1);
        // No time-out is set, so the default 20000 ms applies: 19999 ms, then the last
        // millisecond.
        env->clock->advance(19999);
        QCOMPARE(failed, 0);
        env->clock->advance(1);
        // Here the failure is counted as soon as advance returns, without any event processing.
        QCOMPARE(failed, 1);
        // The fired time-out leaves no timer behind on the clock.
        QCOMPARE(env->clock->pendingCount(), 0);
        HttpResponse ok;
        ok.transportOk = true;
        ok.status = 200;
        ok.body = "{\"state\":1}";
        // A good 200 answer delivered after the time-out is dropped. Neither count moves, and no
        // success line is logged.
        transport->waiting.first()(ok);
        QCOMPARE(answered, 0);
        QCOMPARE(failed, 1);
        QCOMPARE(log.lines.filter("testAction==>"), QStringList{"testAction==>error:Request timed out after 20 s"});
        Platform::setHttp(nullptr);
    }

    // ---- failure hook, device id, digest -------------------------------------------
    void failureHookRunsOnFailureOnly()
    {
        int hooks = 0;
        // state 0 is not a success by isSuccess, yet with status 200 it is still answered, so the
        // hook must not run for it.
        server->onAction("ok", FixtureServer::json({{"state", 0}}));
        server->onAction("down", FixtureServer::json({{"state", 1}}, 503));
        bool answered = false;
        LKKDLAPI::post(makeCall("ok"), [&](const QJsonObject &, bool) { answered = true; },
                       LKKDLAPI::failureHandler([&] { ++hooks; }));
        // The 503 call must reach only its hook. Its answer handler fails the test if it ever
        // runs.
        LKKDLAPI::post(makeCall("down"), [&](const QJsonObject &, bool) { QFAIL("answered a 503"); },
                       LKKDLAPI::failureHandler([&] { ++hooks; }));
        // The capture starts after the posts but before any of them completes, so both error lines
        // are caught.
        LogCapture log;
        // Empty handlers and an empty hook must still end the request and log its error line.
        LKKDLAPI::post(makeCall("down"), {}, LKKDLAPI::failureHandler({}));
        // Both failures have been reported (their error lines) and the success answered.
        QTRY_VERIFY(answered && log.lines.filter("testAction==>error:").size() == 2);
        // Only the hooked 503 call counts. The empty hook adds nothing.
        QCOMPARE(hooks, 1);
        // A marker request sent after all three have ended: by its answer anything
        // the three still had to deliver has been delivered.
        const Result marker = postAndWait(makeCall("ok"));
        QVERIFY(marker.answered);
        // The count is four requests: the three above plus the marker.
        QCOMPARE(server->requests().size(), 4);
        QCOMPARE(hooks, 1);
        QCOMPARE(log.lines.filter("testAction==>error:").size(), 2);
    }

    void deviceIdAndDigest()
    {
        // Asked from several threads at once, the device id is made once.
        QStringList ids(4);
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&ids, i] { ids[i] = LKKDLAPI::uuid(); });
        for (auto &t : threads)
            t.join();
        const QString id = LKKDLAPI::uuid();
        // The id is 32 upper-case hex digits.
        QVERIFY(QRegularExpression("^[0-9A-F]{32}$").match(id).hasMatch());
        for (const QString &other : ids)
            QCOMPARE(other, id);
        // It is the digest of a random platform-style identifier kept in the user defaults.
        const QString vendor = env->defaults->value("LKDeviceVendorIdentifier").toString();
        QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(vendor).hasMatch());
        // The device id is Hash::md5Upper of that stored identifier.
        QCOMPARE(id, Hash::md5Upper(vendor));
        // md5 returns the digest as upper-case hex.
        QCOMPARE(LKKDLAPI::md5("abc"), QString("900150983CD24FB0D6963F7D28E17F72"));
        QCOMPARE(LKKDLAPI::md5(QString()), QString("D41D8CD98F00B204E9800998ECF8427E"));
    }
};

// A GUI-less main provides a QCoreApplication event loop, which is enough for the sockets and
// timers used here.
QTEST_GUILESS_MAIN(TestLKKDLAPI)
#include "tst_lkkdlapi.moc"
