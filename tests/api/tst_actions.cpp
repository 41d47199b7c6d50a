// Every server action against a real loopback server: what it sends, through
// which manager, what it logs and what its completion receives; then each
// action's special steps with the case that would catch them wrong.
#include "FixtureServer.h"
#include "SampleAnswers.h"
#include "TestEnvironment.h"

#include "LKKDLAPI.h"
#include "LKSqlParser.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "Settings.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTimer>
#include <QTcpServer>
#include <QtTest>

namespace {

using Type = QJsonValue::Type;
using Mgr = LKKDLAPI::Manager;
using Bind = LKKDLAPI::Binding;

enum class Kind {
    List,          // on success: a model list
    Answer,        // on success: the answer
    Item,          // on success: one model from `item`
    Composite,     // on success: a composite result
    AnyState,      // the answer whatever its `state`
    NoCompletion,  // nothing is called back
};

struct Probe {
    int completions = 0;
    int failures = 0;
    bool hadAnswer = false;
    int size = -1;  // models handed over
};
using ProbeP = std::shared_ptr<Probe>;

auto hook(ProbeP p)
{
    return [p] { ++p->failures; };
}
auto answer(ProbeP p)
{
    return [p](const QJsonObject &) { ++p->completions; };
}
auto any(ProbeP p)
{
    return [p](const std::optional<QJsonObject> &a) {
        ++p->completions;
        p->hadAnswer = a.has_value();
    };
}
template <class M>
auto list(ProbeP p)
{
    return [p](const LKList<M> &models) {
        ++p->completions;
        p->size = int(models.size());
    };
}
template <class M>
auto model(ProbeP p)
{
    return [p](const std::shared_ptr<M> &m) {
        ++p->completions;
        p->size = m ? 1 : 0;
    };
}

const QJsonObject kPicture{{"max", "TUFY"}, {"min", "TUlO"}, {"width", 320}, {"height", 240}};
const QString kPasswordDigest = QStringLiteral("E10ADC3949BA59ABBE56E057F20F883E");  // "123456"

struct Op {
    QString name;
    QString action;
    Mgr manager;
    Bind binding;
    QMap<QString, Type> members;  // the action's own members and their JSON types
    QJsonObject values;           // exact values of some of them
    Kind kind;
    // Success lines in order: "%@" stands for the logged answer, "%R" for its `result`.
    QStringList successLines;
    QString errorLine;
    int size;  // models handed over for the sample answer (-1: not counted)
    std::function<void(ProbeP)> invoke;
};

QList<Op> operations()
{
    const Type S = Type::String, N = Type::Double, B = Type::Bool, O = Type::Object, A = Type::Array;
    const QJsonValue none(QJsonValue::Undefined);
    using L = LKKDLAPI;
    return {
        // account
        {"getZhuceCodeWithMobile", "send_code", Mgr::Json, Bind::None, {{"device", S}, {"mobile", S}, {"type", S}},
         {{"type", "reg"}, {"mobile", "13800138000"}}, Kind::AnyState,
         {"getCheckCodeWithMobile==success:%R", "getCheckCodeWithMobile==success:%@"},
         "getCheckCodeWithMobile==error:%@", -1,
         [](ProbeP p) { L::getZhuceCodeWithMobile("13800138000", any(p), hook(p)); }},
        {"getChongzhiCodeWithMobile", "send_code", Mgr::Json, Bind::None, {{"device", S}, {"mobile", S}, {"type", S}},
         {{"type", "reset"}}, Kind::AnyState,
         {"getChongzhiCodeWithMobile==success:%R", "getChongzhiCodeWithMobile==success:%@"},
         "getChongzhiCodeWithMobile==error:%@", -1,
         [](ProbeP p) { L::getChongzhiCodeWithMobile("13800138000", any(p), hook(p)); }},
        {"dengluWithUsername", "user_login", Mgr::Json, Bind::None, {{"username", S}, {"password", S}},
         {{"username", "小明同学"}, {"password", kPasswordDigest}}, Kind::AnyState,
         {"dengluWithUsername==success:%@"}, "dengluWithUsername==error:%@", -1,
         [](ProbeP p) { L::dengluWithUsername("小明同学", "123456", any(p), hook(p)); }},
        {"zhuceWithUsername", "user_reg", Mgr::Json, Bind::None,
         {{"username", S}, {"password", S}, {"mobile", S}, {"code", S}},
         {{"password", kPasswordDigest}, {"code", "4821"}}, Kind::AnyState,
         {"zhuceWithUsername==success:%R", "zhuceWithUsername==success:%@"}, "zhuceWithUsername==error:%@", -1,
         [](ProbeP p) { L::zhuceWithUsername("小明同学", "123456", "13800138000", "4821", any(p), hook(p)); }},
        {"chongzhiPasswordWithMobile", "user_reset", Mgr::Json, Bind::None,
         {{"mobile", S}, {"code", S}, {"password", S}}, {{"password", kPasswordDigest}}, Kind::AnyState,
         {"chongzhiPasswordWithMobile==success:%R", "chongzhiPasswordWithMobile==success:%@"},
         "chongzhiPasswordWithMobile==error:%@", -1,
         [](ProbeP p) { L::chongzhiPasswordWithMobile("13800138000", "4821", "123456", any(p), hook(p)); }},
        {"sanfangDengluWithUsername", "user_login_ex", Mgr::Json, Bind::None,
         {{"username", S}, {"password", S}, {"province", S}, {"city", S}, {"gender", S}, {"face", S}},
         {{"password", kPasswordDigest}, {"province", ""}, {"face", "http://q/a.png"}}, Kind::AnyState,
         {"sanfangDengluWithUsername==success:%@"}, "sanfangDengluWithUsername==error:%@", -1,
         [](ProbeP p) { L::sanfangDengluWithUsername("QQ用户", "123456", "", "", "", "http://q/a.png", any(p), hook(p)); }},
        {"setFaceWithFace", "user_set_face", Mgr::Json, Bind::UserBound, {{"face", S}}, {{"face", "iVBORw0KGgo="}},
         Kind::AnyState, {"setFaceWithUid==success:%R", "setFaceWithUid==success:%@"}, "setFaceWithUid==error:%@", -1,
         [](ProbeP p) { L::setFaceWithFace("iVBORw0KGgo=", any(p), hook(p)); }},
        // start-up
        {"appInitCallback", "app_init", Mgr::Json, Bind::SignedInAuthorAndPassword, {}, {}, Kind::Answer,
         {"appInitCallback:%@"}, "appInitCallback===>error:%@", -1,
         [](ProbeP p) { L::appInitCallback(answer(p), hook(p)); }},
        {"appInitLearnWithCallback", "app_init_learn", Mgr::Json, Bind::None, {}, {}, Kind::Answer,
         {"appInitLearnWithCallback==>success:%@"}, "appInitLearnWithCallback===>error:%@", -1,
         [](ProbeP p) { L::appInitLearnWithCallback(answer(p), hook(p)); }},
        {"appInitPostWithCallback", "app_init_post", Mgr::Json, Bind::SignedInAuthor, {}, {}, Kind::Composite,
         {"appInitPostWithCallback===>success:%@"}, "appInitPostWithCallback===>error:%@", 4,
         [](ProbeP p) {
             L::appInitPostWithCallback(
                 [p](const QList<L::PostFeedEntry> &e) {
                     ++p->completions;
                     p->size = int(e.size());
                 },
                 hook(p));
         }},
        {"article_search_initCallback", "article_search_init", Mgr::Json, Bind::None, {}, {}, Kind::Composite,
         {"article_search_initWithCallback===>success:%@"}, "article_search_initWithCallback===>error:%@", 14,
         [](ProbeP p) {
             L::article_search_initCallback(
                 [p](const LKList<article_keyword> &k, const LKList<article_topic> &t, const LKList<article_type> &g) {
                     ++p->completions;
                     p->size = int(k.size() + t.size() + g.size());
                 },
                 hook(p));
         }},
        // learning content
        {"getWeiKeTangZhuanJiWithCallback", "video_album", Mgr::Json, Bind::None, {}, {}, Kind::List,
         {"getWeiKeTangZhuanJiWithCallback==sucess:%@"}, "getWeiKeTangZhuanJiWithCallback==error:%@", 4,
         [](ProbeP p) { L::getWeiKeTangZhuanJiWithCallback(list<LKAlbum>(p), hook(p)); }},
        {"getWeiKeTangZhuanJiLBWithParent", "video_part", Mgr::Json, Bind::None, {{"parent", S}}, {{"parent", "11"}},
         Kind::List,
         {"getWeiKeTangZhuanJiLBWithParent==success:小学数学思维训练", "getWeiKeTangZhuanJiLBWithParent====success:%@"},
         "getWeiKeTangZhuanJiLBWithParent====error:%@", 5,
         [](ProbeP p) { L::getWeiKeTangZhuanJiLBWithParent("11", list<LKVideo>(p), hook(p)); }},
        {"bookalbumWithAlbumid", "book_album", Mgr::Text, Bind::None, {{"class", S}}, {{"class", "1"}}, Kind::List,
         {"bookalbumWithAlbumid===>success:%@"}, "bookalbumWithAlbumid==>error:%@", 3,
         [](ProbeP p) { L::bookalbumWithAlbumid("1", list<LKBookAlbum>(p), hook(p)); }},
        {"bookpartWithParent", "book_part", Mgr::Json, Bind::None, {{"parent", N}}, {{"parent", 21}}, Kind::List,
         {"bookpartWithParent==>success:%@"}, "bookpartWithParent==>eror:%@", 3,
         [](ProbeP p) { L::bookpartWithParent(21, list<LKBookPart>(p), hook(p)); }},
        {"bookAlbumReadedWithAlbumId", "Book_Read", Mgr::Json, Bind::None, {{"id", S}}, {{"id", "2101"}},
         Kind::NoCompletion, {"bookAlbumReadedWithAlbumId===>success:%@"}, "bookAlbumReadedWithAlbumId===>error:%@",
         -1, [](ProbeP p) { L::bookAlbumReadedWithAlbumId("2101", hook(p)); }},
        {"zuowenAlbumWithPrimary", "article_album", Mgr::Text, Bind::None, {{"primary", B}}, {{"primary", true}},
         Kind::List, {"zuowenAlbumWithClassCode===>success:%@"}, "zuowenAlbumWithClassCode===>error:%@", 3,
         [](ProbeP p) { L::zuowenAlbumWithPrimary(true, list<Article_album>(p), hook(p)); }},
        {"zuowenListWithAlbumId", "article_unit", Mgr::Text, Bind::None, {{"id", S}}, {{"id", "31"}}, Kind::List,
         {"zuowenListWithAlbumId===>success:%@"}, "zuowenListWithAlbumId===>error:%@", 3,
         [](ProbeP p) { L::zuowenListWithAlbumId("31", list<Article_unit>(p), hook(p)); }},
        {"article_unit_infoWithUnitid", "article_unit_info", Mgr::Json, Bind::None, {{"id", S}}, {}, Kind::Item,
         {"article_unit_infoWithUnitid===>success:%@"}, "article_unit_infoWithUnitid==>error:%@", 1,
         [](ProbeP p) { L::article_unit_infoWithUnitid("311", model<Article_unit_info>(p), hook(p)); }},
        {"article_partWithUnitid", "article_part", Mgr::Text, Bind::None, {{"id", S}}, {}, Kind::Item,
         {"article_partWithUnitid===>success:%@"}, "article_partWithUnitid==>%@", 1,
         [](ProbeP p) { L::article_partWithUnitid("3111", model<Article_part>(p), hook(p)); }},
        {"article_searchWithKeyword", "article_search", Mgr::Json, Bind::None,
         {{"keyword", S}, {"topic_id", S}, {"type_id", S}}, {{"keyword", "春天"}, {"topic_id", "0"}, {"type_id", "0"}},
         Kind::List, {"article_searchWithtopic_id==>success:%@"}, "article_searchWithtopic_id===>error:%@", 3,
         [](ProbeP p) { L::article_searchWithKeyword("春天", "0", "0", list<article_search>(p), hook(p)); }},
        // questions and answers
        {"askListWithStart", "ask_list", Mgr::Json, Bind::None,
         {{"start", N}, {"length", N}, {"grade", S}, {"subject", S}},
         {{"start", 0}, {"length", 10}, {"grade", "0"}, {"subject", "0"}}, Kind::List,
         {"askListWithStart==>success:%@"}, "askListWithStart==>error:%@", 10,
         [none](ProbeP p) { L::askListWithStart(0, 10, none, QJsonValue::Null, list<LKAsk>(p), hook(p)); }},
        {"askReplyListWithId", "ask_reply_list", Mgr::Text, Bind::None, {{"id", S}, {"start", N}, {"length", N}},
         {{"id", "101"}}, Kind::Composite, {"askReplyListWithId===>success:%@"}, "askReplyListWithId===>error:%@", 5,
         [](ProbeP p) {
             L::askReplyListWithId(
                 "101", 0, 10,
                 [p](const L::AskReplyList &r) {
                     ++p->completions;
                     p->size = int(r.list.size());
                 },
                 hook(p));
         }},
        {"askDiscussListWithreplyId", "ask_discuss_list", Mgr::Text, Bind::None, {{"id", S}}, {{"id", "1202"}},
         Kind::Answer, {"askDiscussListWithreplyId==success:%@"}, "askDiscussListWithreplyId==>error:%@", -1,
         [](ProbeP p) { L::askDiscussListWithreplyId("1202", answer(p), hook(p)); }},
        {"askPostWithText", "ask_post", Mgr::Json, Bind::UserBound,
         {{"text", S}, {"image", S}, {"image_min", S}, {"money", S}, {"grade", S}, {"subject", S}},
         {{"image", ""}, {"image_min", ""}, {"money", "5"}}, Kind::AnyState, {"askPostWithText==>success:%@"},
         "askPostWithText===>error:%@", -1,
         [none](ProbeP p) { L::askPostWithText("怎么算？", none, "2", "5", "3", none, any(p), hook(p)); }},
        {"askdiscussPostWithText", "ask_discuss_post", Mgr::Json, Bind::UserBound,
         {{"text", S}, {"image", S}, {"parent", S}}, {{"image", ""}}, Kind::Answer,
         {"askdiscussPostWithText===>success:%@", "%R"}, "askdiscussPostWithText==>error:%@", -1,
         [none](ProbeP p) { L::askdiscussPostWithText("为什么？", none, "1202", answer(p), hook(p)); }},
        {"askReplyPostWithText", "ask_reply_post", Mgr::Json, Bind::UserBound,
         {{"text", S}, {"image", O}, {"parent", S}}, {{"image", kPicture}}, Kind::Answer,
         {"askReplyPostWithText==>success:%@", "%R"}, "askReplyPostWithText==>error:%@", -1,
         [](ProbeP p) { L::askReplyPostWithText("答案", kPicture, "101", answer(p), hook(p)); }},
        {"askReplyAdoptWithId", "ask_reply_adopt", Mgr::Json, Bind::UserBound, {{"id", S}}, {}, Kind::Answer,
         {"askReplyAdoptWithId===》success:%@"}, "askReplyAdoptWithId===>error:%@", -1,
         [](ProbeP p) { L::askReplyAdoptWithId("1202", answer(p), hook(p)); }},
        // news
        {"newslistWithStart", "news_list", Mgr::Json, Bind::None, {{"start", N}, {"length", N}}, {}, Kind::List,
         {"newslistWithStart==>success:%@"}, "newslistWithStart==>error:%@", 10,
         [](ProbeP p) { L::newslistWithStart(0, 10, list<LKNews>(p), hook(p)); }},
        {"newsDetailWithNewsid", "news_detail", Mgr::Text, Bind::SignedInAuthor,
         {{"start", N}, {"length", N}, {"parent", S}}, {{"start", -1}, {"parent", "301"}}, Kind::Composite, {},
         "newsDetailWithNewsid===>error:%@", 4 + 1,
         [](ProbeP p) {
             L::newsDetailWithNewsid(
                 "301", -1, 10,
                 [p](const L::NewsDetailPage &page) {
                     ++p->completions;
                     p->size = int(page.list.size()) + (page.detail ? 1 : 0);
                 },
                 hook(p));
         }},
        {"newsReplyPostWithText", "news_reply_post", Mgr::Json, Bind::UserBound,
         {{"text", S}, {"discuss", B}, {"parent", S}}, {{"discuss", false}}, Kind::Answer,
         {"picReplyPostWithText===>success:%@"}, "picReplyPostWithText==>error:%@", -1,
         [none](ProbeP p) { L::newsReplyPostWithText("写得好", none, false, "301", none, answer(p), hook(p)); }},
        // picture posts
        {"picListWithStart", "pic_list", Mgr::Text, Bind::SignedInAuthor, {{"start", N}, {"length", N}, {"parent", N}},
         {{"parent", 2}}, Kind::List, {"picListWithStart==>success:%@"}, "picListWithStart===>error:%@", 10,
         [](ProbeP p) { L::picListWithStart(0, 10, 2, list<LKPic>(p), hook(p)); }},
        {"picreplyListWithStart", "pic_reply_list", Mgr::Json, Bind::SignedInAuthor,
         {{"start", N}, {"length", N}, {"parent", S}}, {{"start", -1}}, Kind::Composite,
         {"picreplyListWithStart==>success:%@"}, "picreplyListWithStart==>error:%@", 3 + 1,
         [](ProbeP p) {
             L::picreplyListWithStart(
                 -1, 10, "501",
                 [p](const L::PicReplyPage &page) {
                     ++p->completions;
                     p->size = int(page.list.size()) + (page.pic ? 1 : 0);
                 },
                 hook(p));
         }},
        {"picPostWithParent", "pic_post", Mgr::Json, Bind::UserBound, {{"text", S}, {"image", A}, {"parent", S}},
         {{"image", QJsonArray{kPicture}}}, Kind::AnyState, {"picPostWithParent==>success:%@"},
         "picPostWithParent===>error:%@", -1,
         [](ProbeP p) { L::picPostWithParent("2", "我的画", QJsonArray{kPicture}, any(p), hook(p)); }},
        {"picReplyPostWithText", "pic_reply_post", Mgr::Json, Bind::UserBound,
         {{"text", S}, {"discuss", B}, {"parent", S}, {"image", O}}, {}, Kind::Answer,
         {"picReplyPostWithText===>success:%@"}, "picReplyPostWithText==>error:%@", -1,
         [none](ProbeP p) { L::picReplyPostWithText("好看", kPicture, false, "501", none, answer(p), hook(p)); }},
        {"zanPicWithParent", "pic_good_post", Mgr::Json, Bind::UserBound, {{"parent", S}}, {}, Kind::Answer,
         {"zanPicWithParent===>success:%@"}, "zanPicWithParent====>error:%@", -1,
         [](ProbeP p) { L::zanPicWithParent("501", answer(p), hook(p)); }},
        {"picLikePostWithParent", "pic_like_post", Mgr::Json, Bind::UserBound, {{"parent", S}}, {}, Kind::Answer,
         {"picLikePostWithParent==>success:%@"}, "picLikePostWithParent===>error:%@", -1,
         [](ProbeP p) { L::picLikePostWithParent("501", answer(p), hook(p)); }},
        {"mypicDeleteWithPicid", "pic_delete", Mgr::Text, Bind::UserBound, {{"id", S}}, {}, Kind::Answer,
         {"mypicDeleteWithPicid===>success:%@"}, "mypicDeleteWithPicid===>error:%@", -1,
         [](ProbeP p) { L::mypicDeleteWithPicid("502", answer(p), hook(p)); }},
        {"myPicLikeWithStart", "my_pic_like", Mgr::Json, Bind::UserBound, {{"start", N}, {"length", N}}, {},
         Kind::List, {"myPicLikeWithStart===>success:%@"}, "myPicLikeWithStart===>error:%@", 2,
         [](ProbeP p) { L::myPicLikeWithStart(0, 10, list<LKPic>(p), hook(p)); }},
        {"myPicListWithStart", "my_pic_post", Mgr::Json, Bind::UserBound, {{"start", N}, {"length", N}}, {},
         Kind::List, {"myPicListWithStart==>success:%@"}, "myPicListWithStart==>error:%@", 3,
         [](ProbeP p) { L::myPicListWithStart(0, 10, list<LKPic>(p), hook(p)); }},
        // people, chat and messages
        {"myMessagelistWithStart", "my_message", Mgr::Json, Bind::UserBound, {{"start", N}, {"length", N}}, {},
         Kind::List, {"myMessagelistWithStart==>success:%@"}, "myMessagelistWithStart==>error:%@", 9,
         [](ProbeP p) { L::myMessagelistWithStart(0, 10, list<LKMessage>(p), hook(p)); }},
        {"myMessageDeleteWithMessageId", "my_message_delete", Mgr::Json, Bind::UserBound, {{"id", S}}, {},
         Kind::Answer, {"myMessageDeleteWithMessageId===>success:%@"}, "myMessageDeleteWithMessageId===>error:%@", -1,
         [](ProbeP p) { L::myMessageDeleteWithMessageId("701", answer(p), hook(p)); }},
        {"myFriendsWithCallback", "my_friend", Mgr::Json, Bind::UserBound, {}, {}, Kind::List,
         {"myFriendsWithCallback===>success:%@", "result:%R"}, "myFriendsWithCallback===>error:%@", 4,
         [](ProbeP p) { L::myFriendsWithCallback(list<LKFriend>(p), hook(p)); }},
        {"myfriendPostWithUserid", "my_friend_post", Mgr::Json, Bind::UserBound, {{"id", S}}, {}, Kind::NoCompletion,
         {"myfriendPostWithUserid===>success:%@"}, "myfriendPostWithUserid===>error:%@", -1,
         [](ProbeP p) { L::myfriendPostWithUserid("1003", hook(p)); }},
        {"myfriendDeleteWithUserId", "my_friend_delete", Mgr::Json, Bind::UserBound, {{"id", S}}, {}, Kind::Answer, {},
         "myfriendDeleteWithUserId==>error:%@", -1,
         [](ProbeP p) { L::myfriendDeleteWithUserId("1002", answer(p), hook(p)); }},
        {"myChatListWithfriend", "my_chat_list", Mgr::Json, Bind::UserBound, {{"friend", S}, {"first", S}},
         {{"first", "0"}}, Kind::List, {"myChatListWithfriend==>success:%@"}, "myChatListWithfriend==>error:%@", 5,
         [none](ProbeP p) { L::myChatListWithfriend("1002", none, list<LKChat>(p), hook(p)); }},
        {"myChatPostWithText", "my_chat_post", Mgr::Text, Bind::UserBound, {{"text", S}, {"image", S}, {"to_user", S}},
         {{"image", ""}}, Kind::Answer, {"myChatPostWithText===>success:%@"}, "myChatPostWithText===>error:%@", -1,
         [none](ProbeP p) { L::myChatPostWithText("你好", none, "1002", answer(p), hook(p)); }},
        {"appuserinfoWithId", "app_user_info", Mgr::Json, Bind::SignedInAuthor, {{"id", S}}, {}, Kind::Composite,
         {"appuserinfoWithCallback===>success:%@", "pic", "pic", "ask", "ask"}, "appuserinfoWithCallback===>error:%@",
         4, [](ProbeP p) {
             L::appuserinfoWithId(
                 "1002",
                 [p](const L::UserInfo &info) {
                     ++p->completions;
                     p->size = int(info.list.size());
                 },
                 hook(p));
         }},
    };
}

QString prefixOf(const QString &templ)
{
    qsizetype at = templ.indexOf(QLatin1String("%@"));
    if (at < 0)
        at = templ.indexOf(QLatin1String("%R"));
    return at < 0 ? templ : templ.left(at);
}

// Processes events until the condition holds (false after 5 s). Network events
// wake the loop; the timer only lets the deadline be noticed.
template <class F>
bool waitUntil(F condition)
{
    QDeadlineTimer deadline(5000);
    QTimer wake;
    wake.start(50);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool containsNull(const QJsonValue &v)
{
    if (v.isNull())
        return true;
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (containsNull(it.value()))
                return true;
    }
    if (v.isArray())
        for (const QJsonValue &e : v.toArray())
            if (containsNull(e))
                return true;
    return false;
}

}  // namespace

class TestActions : public QObject
{
    Q_OBJECT
    FixtureServer *server = nullptr;
    std::unique_ptr<TestEnvironment> env;
    SampleAnswers samples{QStringLiteral(KW_SAMPLE_DIR)};
    std::function<FixtureServer::Reply(const FixtureServer::Request &)> respond;

    void signIn() { LKUtileClass::saveUserInformationWithUserDic({{"id", 1001}, {"password", kPasswordDigest}}); }

    // Waits until the probe heard something or one of the lines began.
    static bool settle(const ProbeP &p, const LogCapture &log, const QStringList &prefixes)
    {
        return waitUntil([&] {
            if (p->completions + p->failures > 0)
                return true;
            for (const QString &l : log.lines)
                for (const QString &pre : prefixes)
                    if (!pre.isEmpty() && l.startsWith(pre))
                        return true;
            return false;
        });
    }

    // Serves the sample answer of each request.
    FixtureServer::Reply sample(const FixtureServer::Request &r, const QByteArray &contentType = "application/json")
    {
        FixtureServer::Reply reply;
        reply.contentType = contentType;
        reply.body = samples.bytesFor(r.json);
        return reply;
    }

private slots:
    void init()
    {
        server = new FixtureServer(this);
        QVERIFY(server->start());
        env = std::make_unique<TestEnvironment>(QJsonObject{{"serverUrl", server->url().toString()}});
        respond = [this](const FixtureServer::Request &r) { return sample(r); };
        server->setFallback([this](const FixtureServer::Request &r) { return respond(r); });
    }
    void cleanup()
    {
        env.reset();
        delete server;
        server = nullptr;
    }

    void everyOperation_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("signedIn");
        const QList<Op> ops = operations();
        QCOMPARE(ops.size(), 48);
        QSet<QString> actions;
        for (int i = 0; i < ops.size(); ++i) {
            actions.insert(ops[i].action);
            QTest::addRow("%s signed in", qPrintable(ops[i].name)) << i << true;
            QTest::addRow("%s signed out", qPrintable(ops[i].name)) << i << false;
        }
        QCOMPARE(actions.size(), 47);
    }
    // For one operation: the body, the manager, the binding, the log lines and
    // the completion kind, against the sample answer, a refused answer, an
    // answer of an unlisted content type and a server error.
    void everyOperation()
    {
        QFETCH(int, index);
        QFETCH(bool, signedIn);
        const Op op = operations().at(index);
        QVERIFY2(samples.hasFileFor(op.action), "no sample answer");
        if (signedIn)
            signIn();
        const QStringList prefixes{op.successLines.isEmpty() ? QString() : prefixOf(op.successLines.first()),
                                   prefixOf(op.errorLine)};

        // 1. The sample answer.
        {
            LogCapture log;
            auto p = std::make_shared<Probe>();
            op.invoke(p);
            QVERIFY(settle(p, log, prefixes));
            QCOMPARE(server->requests().size(), 1);
            const FixtureServer::Request req = server->requests().first();
            QCOMPARE(req.action(), op.action);
            QJsonObject body = req.json;
            QCOMPARE(body.value("appkey").toString(), TestEnvironment::testSettings().value("appKey").toString());
            const bool author = signedIn && op.binding != Bind::None;
            const bool password = signedIn && (op.binding == Bind::UserBound || op.binding == Bind::SignedInAuthorAndPassword);
            QCOMPARE(body.contains("author"), author);
            QCOMPARE(body.contains("password") && !op.members.contains("password"), password);
            if (author)
                QCOMPARE(body.value("author"), QJsonValue(1001));  // as stored: a number stays a number
            if (password)
                QCOMPARE(body.value("password"), QJsonValue(kPasswordDigest));
            for (const char *k : {"action", "appkey", "author"})
                body.remove(QLatin1String(k));
            if (!op.members.contains("password"))
                body.remove("password");
            QCOMPARE(QStringList(body.keys()), QStringList(op.members.keys()));
            for (auto it = op.members.begin(); it != op.members.end(); ++it)
                QVERIFY2(body.value(it.key()).type() == it.value(), qPrintable(it.key()));
            for (auto it = op.values.begin(); it != op.values.end(); ++it)
                QVERIFY2(body.value(it.key()) == it.value(), qPrintable(it.key()));
            QVERIFY(!containsNull(req.json));
            if (op.action == "send_code")
                QCOMPARE(body.value("device").toString(), LKKDLAPI::uuid());

            QCOMPARE(p->completions, op.kind == Kind::NoCompletion ? 0 : 1);
            QCOMPARE(p->failures, 0);
            if (op.kind == Kind::AnyState)
                QVERIFY(p->hadAnswer);
            if (op.size >= 0)
                QCOMPARE(p->size, op.size);

            // The success lines, in order, one after the other.
            const QJsonObject sampleAnswer = samples.answerFor(req.json);
            QStringList expected;
            for (QString line : op.successLines) {
                line.replace("%R", sampleAnswer.value("result").toString());
                expected << LKKDLAPI::formatLine(line, LKKDLAPI::describeAnswer(sampleAnswer));
            }
            if (!expected.isEmpty()) {
                const qsizetype at = log.lines.indexOf(expected.first());
                QVERIFY2(at >= 0, qPrintable(expected.first()));
                QCOMPARE(log.lines.mid(at, expected.size()), expected);
            } else {
                for (const QString &l : log.lines)
                    QVERIFY2(!l.startsWith(op.name), qPrintable(l));
            }
        }
        if (!signedIn)
            return;

        // 2. A refused answer: only the any-state actions call back; the others
        // reach the failure hook.
        {
            server->clearRequests();
            respond = [](const FixtureServer::Request &) {
                return FixtureServer::json({{"state", 0}, {"result", "操作失败"}});
            };
            LogCapture log;
            auto p = std::make_shared<Probe>();
            op.invoke(p);
            QVERIFY(waitUntil([&] { return p->completions + p->failures > 0; }));
            if (op.kind == Kind::AnyState) {
                QCOMPARE(p->completions, 1);
                QVERIFY(p->hadAnswer);
                QCOMPARE(p->failures, 0);
            } else {
                QCOMPARE(p->completions, 0);
                QCOMPARE(p->failures, 1);
            }
        }

        // 3. The manager: a sample answer as "text/plain" is read by the text
        // manager only; the JSON manager fails with its error line.
        {
            server->clearRequests();
            respond = [this](const FixtureServer::Request &r) { return sample(r, "text/plain"); };
            LogCapture log;
            auto p = std::make_shared<Probe>();
            op.invoke(p);
            QVERIFY(settle(p, log, prefixes));
            if (op.manager == Mgr::Text) {
                QCOMPARE(p->completions, 1);
                QCOMPARE(p->failures, 0);
            } else if (op.action == "pic_post") {
                QCOMPARE(p->completions, 1);
                QVERIFY(!p->hadAnswer);
                QCOMPARE(p->failures, 0);
            } else {
                QCOMPARE(p->completions, 0);
                QCOMPARE(p->failures, 1);
                QVERIFY(log.lines.last().startsWith(prefixOf(op.errorLine)));
            }
        }

        // 4. A server error: the error line; the hook (or, for "pic_post", the
        // completion with no answer).
        {
            server->clearRequests();
            respond = [](const FixtureServer::Request &) { return FixtureServer::text("oops", "text/plain", 500); };
            LogCapture log;
            auto p = std::make_shared<Probe>();
            op.invoke(p);
            QVERIFY(settle(p, log, {}));
            QCOMPARE(log.lines.size(), 1);
            QVERIFY2(log.lines.first().startsWith(prefixOf(op.errorLine)), qPrintable(log.lines.first()));
            if (op.action == "pic_post") {
                QCOMPARE(p->completions, 1);
                QVERIFY(!p->hadAnswer);
                QCOMPARE(p->failures, 0);
            } else {
                QCOMPARE(p->completions, 0);
                QCOMPARE(p->failures, 1);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestActions)
#include "tst_actions.moc"
