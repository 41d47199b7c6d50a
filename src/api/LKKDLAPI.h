#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <functional>

struct HttpResponse;

// The client of the application's own server: one class operation per server
// action, on top of the shared machinery declared first (envelope, the two
// managers, the success rule, logging). Operations may be called from any
// thread; answers, completions and failure hooks run on the main thread.
class LKKDLAPI
{
public:
    // ---- shared machinery ---------------------------------------------------

    enum class Manager {
        Json,  // shareManager: the answer parsed as JSON (object), or no answer for an empty body
        Text,  // shareoperationManager: the body as text, control characters deleted, then parsed
    };
    enum class Binding {
        None,                       // the action's own parameters only
        UserBound,                  // + `author` and `password` of the stored user record
        SignedInAuthor,             // + `author` while somebody is signed in
        SignedInAuthorAndPassword,  // + `author` and `password` while somebody is signed in ("app_init")
    };

    // Called when a request brings the screen nothing: transport failure,
    // status outside 200..299, unusable answer, or (for on-success actions) a
    // refused `state`. Optional for every action; lets a list end its indicator.
    using FailureHook = std::function<void()>;
    // An error handler for post() that calls the hook (when one is given) after
    // the error line; the action's own error line is written by post() itself.
    static std::function<void(const QString &)> failureHandler(FailureHook hook);

    struct Call {
        QString action;
        Manager manager = Manager::Json;
        Binding binding = Binding::None;
        QJsonObject params;   // the action's own members
        QString successLine;  // "askListWithStart==>success:%@"; empty: no success line
        QString errorLine;    // "askListWithStart==>error:%@"
    };
    // hasAnswer is false when the body was empty (JSON manager) or not a JSON
    // object (text manager); answer is then empty.
    using AnswerHandler = std::function<void(const QJsonObject &answer, bool hasAnswer)>;
    using ErrorHandler = std::function<void(const QString &errorDescription)>;

    // Builds the envelope, posts it and, on the main thread, writes the success
    // line and calls onAnswer, or writes the error line and calls onError.
    static void post(const Call &call, AnswerHandler onAnswer, ErrorHandler onError = {});

    // The envelope that post() would send (for the calling thread's user record).
    static QJsonObject envelope(const Call &call);

    // `state` rule: integer value 1 (number cut toward zero, true, or text with a leading "1").
    static bool isSuccess(const QJsonObject &answer);

    // The two shared managers (created once, safely from any thread).
    class HttpManager;
    static HttpManager &shareManager();
    static HttpManager &shareoperationManager();
    static HttpManager &managerFor(Manager kind);

    static QString removeUnescapedCharacter(const QString &text);
    // Same deletion over UTF-8 bytes (the text manager's fast path).
    static QByteArray removeUnescapedCharacterUtf8(const QByteArray &utf8);
    static QString uuid();
    static QString md5(const QString &text);

    // A logged answer without the user record's `password` and the push-link `key`
    // ("user"->"password", "socket"->"key"), as compact JSON; "(null)" for no answer.
    static QString describeAnswer(const QJsonObject &answer, bool hasAnswer = true);
    // A log line template with its "%@" replaced by the text given.
    static QString formatLine(const QString &line, const QString &text);

    // ---- server actions -----------------------------------------------------
    // (one operation per action; see LKKDLAPIActions.cpp)
};

// One shared HTTP manager: posts an envelope through the platform transport and
// turns the response into an outcome by the manager's rules.
class LKKDLAPI::HttpManager
{
public:
    struct Outcome {
        bool ok = false;          // false: the failure path (error holds the description)
        QJsonObject answer;
        bool hasAnswer = false;
        QString error;
    };
    using Completion = std::function<void(const Outcome &)>;

    explicit HttpManager(Manager kind) : m_kind(kind) {}
    Manager kind() const { return m_kind; }

    // POSTs the object as compact JSON ("application/json"); done runs on the main thread.
    void post(const QUrl &url, const QJsonObject &body, Completion done) const;
    // The manager's reading of one response (JSON manager: status, content type, JSON
    // object or empty body; text manager: status, then the text cleaned and parsed).
    Outcome read(const HttpResponse &response) const;

    // The JSON manager's content types.
    static bool acceptableContentType(const QByteArray &contentType);
    // The text manager's reading of a 2xx body under the given content type.
    static Outcome readText(const QByteArray &body, const QByteArray &contentType);

private:
    Manager m_kind;
};
