#pragma once
#include "LKModels.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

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
        UserBound,                  // + `author` and `password` of the signed-in user record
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
    //
    // Ids are passed as the models hold them (text, or a number where the server
    // sent one) and sent with that JSON type; a missing id (an undefined value) is
    // left out of the body, except where a default is named. Completions run on
    // the main thread, at most once. Every operation takes a trailing failure
    // hook, called when its completion will not run: transport failure, status
    // outside 200..299, an unusable answer, or (for the on-success actions) a
    // `state` other than 1. The any-state actions call it only for a failed
    // request; "pic_post" never does (its completion takes the failure).

    // Completion values.
    using AnswerCallback = std::function<void(const QJsonObject &answer)>;  // on success: the answer
    // Any state: the answer whatever its `state`; nullopt when there is no answer.
    using AnyStateCallback = std::function<void(const std::optional<QJsonObject> &answer)>;
    template <class M>
    using ListCallback = std::function<void(const LKList<M> &models)>;
    template <class M>
    using ModelCallback = std::function<void(const std::shared_ptr<M> &model)>;

    // "ask_reply_list": the question and its answers, the adopted one marked.
    struct AskReplyList {
        std::shared_ptr<LKAsk> ask;
        LKList<LKAskReply> list;
    };
    // "news_detail": the article (only on the head-item page, start -1) and the replies.
    struct NewsDetailPage {
        std::shared_ptr<LKNewsDetail> detail;  // null when not a head-item page
        LKList<LKPicReply> list;
    };
    // "pic_reply_list": the post (only on the head-item page, start -1) and the replies.
    struct PicReplyPage {
        std::shared_ptr<LKPic> pic;  // null when not a head-item page
        LKList<LKPicReply> list;
    };
    // "app_init_post": one entry per element of class "pic" or "ask".
    struct PostFeedEntry {
        QJsonValue name;            // the element's `name` as sent
        std::shared_ptr<LKPic> pic;  // set for class "pic"
        std::shared_ptr<LKAsk> ask;  // set for class "ask"
    };
    // "app_user_info": posts and questions merged, newest first, and the user.
    struct ProfileEntry {
        QString type;               // "pic" or "ask"
        std::shared_ptr<LKPic> pic;  // set for "pic"
        std::shared_ptr<LKAsk> ask;  // set for "ask"
        QJsonValue timestamp;       // the model's `timestamp`
    };
    struct UserInfo {
        QList<ProfileEntry> list;
        std::optional<QJsonObject> user;  // the answer's `user` as received; nullopt without one
    };
    using ArticleSearchInitCallback = std::function<void(const LKList<article_keyword> &keywords,
                                                         const LKList<article_topic> &topics,
                                                         const LKList<article_type> &types)>;

    // Account (any state).
    static void getZhuceCodeWithMobile(const QString &mobile, AnyStateCallback callback, FailureHook onFailure = {});
    static void getChongzhiCodeWithMobile(const QString &mobile, AnyStateCallback callback, FailureHook onFailure = {});
    // `password` is the typed password; only its digest is sent.
    static void dengluWithUsername(const QString &username, const QString &password, AnyStateCallback callback,
                                   FailureHook onFailure = {});
    static void zhuceWithUsername(const QString &username, const QString &password, const QString &mobile,
                                  const QString &code, AnyStateCallback callback, FailureHook onFailure = {});
    static void chongzhiPasswordWithMobile(const QString &mobile, const QString &code, const QString &password,
                                           AnyStateCallback callback, FailureHook onFailure = {});
    // `password` is the sign-in platform's user id; only its digest is sent.
    static void sanfangDengluWithUsername(const QString &username, const QString &password, const QString &province,
                                          const QString &city, const QString &gender, const QString &face,
                                          AnyStateCallback callback, FailureHook onFailure = {});
    static void setFaceWithFace(const QString &face, AnyStateCallback callback, FailureHook onFailure = {});

    // Start-up and shared lists.
    static void appInitCallback(AnswerCallback callback, FailureHook onFailure = {});
    static void appInitLearnWithCallback(AnswerCallback callback, FailureHook onFailure = {});
    static void appInitPostWithCallback(std::function<void(const QList<PostFeedEntry> &)> callback,
                                        FailureHook onFailure = {});
    static void article_search_initCallback(ArticleSearchInitCallback callback, FailureHook onFailure = {});

    // Learning content.
    static void getWeiKeTangZhuanJiWithCallback(ListCallback<LKAlbum> callback, FailureHook onFailure = {});
    static void getWeiKeTangZhuanJiLBWithParent(const QJsonValue &parent, ListCallback<LKVideo> callback,
                                                FailureHook onFailure = {});
    static void bookalbumWithAlbumid(const QJsonValue &classId, ListCallback<LKBookAlbum> callback,
                                     FailureHook onFailure = {});
    static void bookpartWithParent(const QJsonValue &parent, ListCallback<LKBookPart> callback,
                                   FailureHook onFailure = {});
    static void bookAlbumReadedWithAlbumId(const QJsonValue &partid, FailureHook onFailure = {});
    static void zuowenAlbumWithPrimary(bool primary, ListCallback<Article_album> callback, FailureHook onFailure = {});
    static void zuowenListWithAlbumId(const QJsonValue &albumId, ListCallback<Article_unit> callback,
                                      FailureHook onFailure = {});
    static void article_unit_infoWithUnitid(const QJsonValue &unitid, ModelCallback<Article_unit_info> callback,
                                            FailureHook onFailure = {});
    static void article_partWithUnitid(const QJsonValue &partid, ModelCallback<Article_part> callback,
                                       FailureHook onFailure = {});
    static void article_searchWithKeyword(const QString &keyword, const QJsonValue &topic_id,
                                          const QJsonValue &type_id, ListCallback<article_search> callback,
                                          FailureHook onFailure = {});

    // Questions and answers.
    // `grade` and `subject` are sent as "0" when undefined or null.
    static void askListWithStart(int start, int length, const QJsonValue &grade, const QJsonValue &subject,
                                 ListCallback<LKAsk> callback, FailureHook onFailure = {});
    static void askReplyListWithId(const QJsonValue &askid, int start, int length,
                                   std::function<void(const AskReplyList &)> callback, FailureHook onFailure = {});
    static void askDiscussListWithreplyId(const QJsonValue &replyid, AnswerCallback callback,
                                          FailureHook onFailure = {});
    // `image` a picture dictionary (or undefined: sent as ""), `image_min` its "min" text (undefined: "").
    static void askPostWithText(const QString &text, const QJsonValue &image, const QJsonValue &subject,
                                const QJsonValue &money, const QJsonValue &grade, const QJsonValue &image_min,
                                AnyStateCallback callback, FailureHook onFailure = {});
    // `image` a picture dictionary, or undefined for a text (sent as "").
    static void askdiscussPostWithText(const QString &text, const QJsonValue &image, const QJsonValue &parent,
                                       AnswerCallback callback, FailureHook onFailure = {});
    static void askReplyPostWithText(const QString &text, const QJsonValue &image, const QJsonValue &parent,
                                     AnswerCallback callback, FailureHook onFailure = {});
    static void askReplyAdoptWithId(const QJsonValue &replyid, AnswerCallback callback, FailureHook onFailure = {});

    // News.
    static void newslistWithStart(int start, int length, ListCallback<LKNews> callback, FailureHook onFailure = {});
    static void newsDetailWithNewsid(const QJsonValue &newsid, int start, uint length,
                                     std::function<void(const NewsDetailPage &)> callback,
                                     FailureHook onFailure = {});
    // discuss true (reply to a reply): `reply` is sent and no picture; false: `image` only for a dictionary.
    static void newsReplyPostWithText(const QString &text, const QJsonValue &imageDic, bool discuss,
                                      const QJsonValue &parent, const QJsonValue &reply, AnswerCallback callback,
                                      FailureHook onFailure = {});

    // Picture posts.
    static void picListWithStart(int start, int length, uint parentid, ListCallback<LKPic> callback,
                                 FailureHook onFailure = {});
    static void picreplyListWithStart(int start, uint length, const QJsonValue &parent,
                                      std::function<void(const PicReplyPage &)> callback, FailureHook onFailure = {});
    // Any state; a failed request calls the completion with nullopt.
    static void picPostWithParent(const QJsonValue &parent, const QString &text, const QJsonArray &imageDic,
                                  AnyStateCallback callback, FailureHook onFailure = {});
    static void picReplyPostWithText(const QString &text, const QJsonValue &imageDic, bool discuss,
                                     const QJsonValue &parent, const QJsonValue &reply, AnswerCallback callback,
                                     FailureHook onFailure = {});
    static void zanPicWithParent(const QJsonValue &parent, AnswerCallback callback, FailureHook onFailure = {});
    static void picLikePostWithParent(const QJsonValue &parent, AnswerCallback callback, FailureHook onFailure = {});
    static void mypicDeleteWithPicid(const QJsonValue &picid, AnswerCallback callback, FailureHook onFailure = {});
    static void myPicLikeWithStart(uint start, uint length, ListCallback<LKPic> callback, FailureHook onFailure = {});
    static void myPicListWithStart(uint start, uint length, ListCallback<LKPic> callback, FailureHook onFailure = {});

    // People, chat and messages.
    static void myMessagelistWithStart(uint start, uint length, ListCallback<LKMessage> callback,
                                       FailureHook onFailure = {});
    static void myMessageDeleteWithMessageId(const QJsonValue &messageid, AnswerCallback callback,
                                             FailureHook onFailure = {});
    static void myFriendsWithCallback(ListCallback<LKFriend> callback, FailureHook onFailure = {});
    // No completion: on success the answer's `result` fades in a button-less alert.
    static void myfriendPostWithUserid(const QJsonValue &userid, FailureHook onFailure = {});
    static void myfriendDeleteWithUserId(const QJsonValue &userid, AnswerCallback callback,
                                         FailureHook onFailure = {});
    // The chats of one page, in the reverse order of the answer's `list`.
    static void myChatListWithfriend(const QJsonValue &friendId, const QJsonValue &first,
                                     ListCallback<LKChat> callback, FailureHook onFailure = {});
    static void myChatPostWithText(const QString &text, const QJsonValue &image, const QJsonValue &to_user,
                                   AnswerCallback callback, FailureHook onFailure = {});
    static void appuserinfoWithId(const QJsonValue &userid, std::function<void(const UserInfo &)> callback,
                                  FailureHook onFailure = {});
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
