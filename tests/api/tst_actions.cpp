// Every server action against a real loopback server: what it sends, through
// which manager, what it logs and what its completion receives; then each
// action's special steps with the case that would catch them wrong.
#include "FixtureServer.h"
#include "SampleAnswers.h"
#include "SignedIn.h"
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
#include <QHostAddress>
#include <QTcpServer>
#include <QtTest>

namespace {

using Type = QJsonValue::Type;
using Mgr = LKKDLAPI::Manager;
using Bind = LKKDLAPI::Binding;

// Selects what everyOperation expects from the callbacks. NoCompletion expects zero completions on
// success. AnyState expects a present answer in step 1. AnyState is also the only kind that still
// completes, instead of reaching the failure hook, when the answer is refused in step 2.
enum class Kind {
    List,          // on success: a model list
    Answer,        // on success: the answer
    Item,          // on success: one model from `item`
    Composite,     // on success: a composite result
    AnyState,      // the answer whatever its `state`
    NoCompletion,  // nothing is called back
};

// Shared state that the completion and hook lambdas write into. The lambdas hold it through a
// shared_ptr, so a callback that runs after the invoking block has ended still writes into live
// memory. Each check starts from a fresh Probe, so all counts start at zero.
struct Probe {
    // Bumped by every completion adapter below. The wait loops end when this plus failures is
    // above zero.
    int completions = 0;
    // Only the hook() lambda bumps this, so any value above zero means the action took its failure
    // path.
    int failures = 0;
    // Written only by any(). It is false when the completion received an empty optional, as
    // pic_post does when its request fails.
    bool hadAnswer = false;
    int size = -1;  // models handed over
};
using ProbeP = std::shared_ptr<Probe>;

// Builds the failure hook passed as the last argument of every action. It only counts calls, so
// the checks can tell a failure apart from a completion without inspecting logs.
auto hook(ProbeP p)
{
    return [p] { ++p->failures; };
}
// Completion for Kind::Answer actions. The answer itself is ignored; the logged form of the answer
// is checked through the log lines instead.
auto answer(ProbeP p)
{
    return [p](const QJsonObject &) { ++p->completions; };
}
// Completion for Kind::AnyState actions, which receive an optional answer. The adapter records
// whether the answer was present, so the pic_post checks can assert that its completion ran with
// no answer.
auto any(ProbeP p)
{
    return [p](const std::optional<QJsonObject> &a) {
        ++p->completions;
        p->hadAnswer = a.has_value();
    };
}
// Completion for Kind::List actions. It records how many models were handed over; for example, a
// sample `list` of ten objects gives size 10, which is compared with Op::size.
template <class M>
auto list(ProbeP p)
{
    return [p](const LKList<M> &models) {
        ++p->completions;
        p->size = int(models.size());
    };
}
// Completion for Kind::Item actions. A null pointer records 0 and any model records 1, so an
// Op::size of 1 proves that a model was actually built.
template <class M>
auto model(ProbeP p)
{
    return [p](const std::shared_ptr<M> &m) {
        ++p->completions;
        p->size = m ? 1 : 0;
    };
}

// Picture dictionary reused wherever an action sends an image. Its "min" member is what
// askPostWithPicture expects as "image_min", and the same object is expected back unchanged in
// "image".
const QJsonObject kPicture{{"max", "TUFY"}, {"min", "TUlO"}, {"width", 320}, {"height", 240}};
// Every body that carries a password must hold exactly this text. That covers the actions invoked
// with "123456" and the password that signIn stores, so both paths are compared against one value.
const QString kPasswordDigest = QStringLiteral("E1DB6F0379E148A24BE84916D1457BD0");  // "123456"
// A signed-in record of the id and the password\'s digest only.
const QJsonObject kDigestOnly{{"username", QJsonValue()}, {"password", kPasswordDigest}};

// One row of the action table. everyOperation rebuilds the table for each data row and reads a
// single entry by index.
struct Op {
    // Used for the data row's name. When successLines is empty, it is also the prefix that no
    // captured log line may start with.
    QString name;
    // Expected as the request's "action" and used to find the sample answer file. The same action
    // may appear in two rows, as "send_code" does.
    QString action;
    // Text rows must still complete when the sample answer is served as text/plain in step 3. Json
    // rows must fail there, except for pic_post.
    Mgr manager;
    // The credentials added when signed in. None adds nothing. SignedInAuthor adds "author".
    // UserBound and SignedInAuthorAndPassword add both "author" and "password".
    Bind binding;
    // After "action", "appkey", "author" and any added "password" are removed, the body's keys
    // must equal exactly these keys.
    QMap<QString, Type> members;  // the action's own members and their JSON types
    // Compared with QJsonValue equality, so the JSON type counts too; for example, "parent" 21 and
    // "parent" "21" are different values.
    QJsonObject values;           // exact values of some of them
    // Decides the completion count and the refused-answer outcome that everyOperation checks.
    Kind kind;
    // Success lines in order: "%@" stands for the logged answer, "%R" for its `result`.
    QStringList successLines;
    // Only the text before its placeholder is compared, as the start of a log line, when the
    // action fails.
    QString errorLine;
    int size;  // models handed over for the sample answer (-1: not counted)
    // Calls the action with fixed arguments and the probe's callbacks. Signed-in data rows call it
    // four times, once for each check.
    std::function<void(ProbeP)> invoke;
};

// Rows are grouped by area. A row's log name may differ from its function name
// (getZhuceCodeWithMobile logs under getCheckCodeWithMobile), and a row with no success lines
// asserts that nothing is logged under its name on success.
QList<Op> operations()
{
    // JSON numbers always report the Double type, so integer members such as "start" are declared
    // N.
    const Type S = Type::String, N = Type::Double, B = Type::Bool, O = Type::Object, A = Type::Array;
    // Stands for an argument left out. askListWithStart passes it for "grade" and Null for
    // "subject", yet expects both sent as the text "0", so the action must fill in those defaults.
    const QJsonValue none(QJsonValue::Undefined);
    using L = LKKDLAPI;
    // Each row gives, in order: name, action, manager, binding, own members with their types,
    // exact values, kind, success lines, error line, expected model count, and invoker.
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
         {"appInitPostWithCallback===>success:%@"}, "appInitPostWithCallback===>error:%@", 10,
         [](ProbeP p) {
             // This action hands over plain feed entries rather than an LKList, so a dedicated
             // lambda counts them. The sample answer yields 10 entries.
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
             // The completion receives three lists at once. One completion call therefore counts
             // once, even though three model kinds arrive together.
             L::article_search_initCallback(
                 [p](const LKList<article_keyword> &k, const LKList<article_topic> &t, const LKList<article_type> &g) {
                     ++p->completions;
                     // The size is the sum of the keyword, topic and type lists. The sample's 14
                     // is a total across all three, so it does not tell which list holds which
                     // models.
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
         {"bookalbumWithAlbumid===>success:%@"}, "bookalbumWithAlbumid==>error:%@", 8,
         [](ProbeP p) { L::bookalbumWithAlbumid("1", list<LKBookAlbum>(p), hook(p)); }},
        {"bookpartWithParent", "book_part", Mgr::Json, Bind::None, {{"parent", N}}, {{"parent", 21}}, Kind::List,
         {"bookpartWithParent==>success:%@"}, "bookpartWithParent==>eror:%@", 3,
         [](ProbeP p) { L::bookpartWithParent(21, list<LKBookPart>(p), hook(p)); }},
        {"bookAlbumReadedWithAlbumId", "Book_Read", Mgr::Json, Bind::None, {{"id", S}}, {{"id", "2101"}},
         Kind::NoCompletion, {"bookAlbumReadedWithAlbumId===>success:%@"}, "bookAlbumReadedWithAlbumId===>error:%@",
         -1, [](ProbeP p) { L::bookAlbumReadedWithAlbumId("2101", hook(p)); }},
        {"zuowenAlbumWithPrimary", "article_album", Mgr::Text, Bind::None, {{"primary", B}}, {{"primary", true}},
         Kind::List, {"zuowenAlbumWithClassCode===>success:%@"}, "zuowenAlbumWithClassCode===>error:%@", 8,
         [](ProbeP p) { L::zuowenAlbumWithPrimary(true, list<Article_album>(p), hook(p)); }},
        {"zuowenListWithAlbumId", "article_unit", Mgr::Text, Bind::None, {{"id", S}}, {{"id", "31"}}, Kind::List,
         {"zuowenListWithAlbumId===>success:%@"}, "zuowenListWithAlbumId===>error:%@", 5,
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
         {{"id", "101"}}, Kind::Composite, {"askReplyListWithId===>success:%@"}, "askReplyListWithId===>error:%@", 10,
         [](ProbeP p) {
             // The start and length arguments 0 and 10 appear in the body as numbers, matching the
             // N types declared for "start" and "length".
             L::askReplyListWithId(
                 "101", 0, 10,
                 [p](const L::AskReplyList &r) {
                     ++p->completions;
                     // Only the replies are counted; the question object that comes with them is
                     // not included in the size.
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
         {{"text", S}, {"image", O}, {"parent", S}}, {{"image", QJsonObject()}}, Kind::Answer,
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
         "newsDetailWithNewsid===>error:%@", 9 + 1,
         [](ProbeP p) {
             // A start of -1 asks for the head page. That is why the expected "start" value is -1
             // and the count includes the article itself.
             L::newsDetailWithNewsid(
                 "301", -1, 10,
                 [p](const L::NewsDetailPage &page) {
                     ++p->completions;
                     // The article detail counts as one model next to the replies. On the sample
                     // head page, 9 replies plus the detail give 9 + 1 = 10.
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
         {"picreplyListWithStart==>success:%@"}, "picreplyListWithStart==>error:%@", 9 + 1,
         [](ProbeP p) {
             // Uses the same head-page convention as news_detail, with the post itself arriving
             // first when start is -1.
             L::picreplyListWithStart(
                 -1, 10, "501",
                 [p](const L::PicReplyPage &page) {
                     ++p->completions;
                     // As for news_detail: 9 replies plus the head post give 10 when the sample's
                     // first element is an object.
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
         Kind::List, {"myPicLikeWithStart===>success:%@"}, "myPicLikeWithStart===>error:%@", 10,
         [](ProbeP p) { L::myPicLikeWithStart(0, 10, list<LKPic>(p), hook(p)); }},
        {"myPicListWithStart", "my_pic_post", Mgr::Json, Bind::UserBound, {{"start", N}, {"length", N}}, {},
         Kind::List, {"myPicListWithStart==>success:%@"}, "myPicListWithStart==>error:%@", 10,
         [](ProbeP p) { L::myPicListWithStart(0, 10, list<LKPic>(p), hook(p)); }},
        // people, chat and messages
        {"myMessagelistWithStart", "my_message", Mgr::Json, Bind::UserBound, {{"start", N}, {"length", N}}, {},
         Kind::List, {"myMessagelistWithStart==>success:%@"}, "myMessagelistWithStart==>error:%@", 10,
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
        // A text message: an empty picture dictionary.
        {"myChatPostWithText", "my_chat_post", Mgr::Text, Bind::UserBound, {{"text", S}, {"image", O}, {"to_user", S}},
         {{"image", QJsonObject()}}, Kind::Answer, {"myChatPostWithText===>success:%@"}, "myChatPostWithText===>error:%@", -1,
         [none](ProbeP p) { L::myChatPostWithText("你好", none, "1002", answer(p), hook(p)); }},
        {"appuserinfoWithId", "app_user_info", Mgr::Json, Bind::SignedInAuthor, {{"id", S}}, {}, Kind::Composite,
         {"appuserinfoWithCallback===>success:%@", "pic", "pic", "ask", "ask"}, "appuserinfoWithCallback===>error:%@",
         4, [](ProbeP p) {
             // The success lines for this action include the bare "pic" and "ask" lines logged for
             // the sample's entries.
             L::appuserinfoWithId(
                 "1002",
                 [p](const L::UserInfo &info) {
                     ++p->completions;
                     // Only the merged post-and-question list is counted. The separate user object
                     // does not add to the size of 4.
                     p->size = int(info.list.size());
                 },
                 hook(p));
         }},
    };
}

// Returns the fixed text in front of a line's placeholder, so that logs can be matched by prefix.
// For example, "askPostWithText==>success:%@" gives "askPostWithText==>success:". A line with no
// placeholder comes back whole, and a line that is only "%R" gives the empty string.
QString prefixOf(const QString &templ)
{
    qsizetype at = templ.indexOf(QLatin1String("%@"));
    // Only looked up when there is no "%@", so for a line that holds both placeholders the earlier
    // "%@" decides the cut.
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
    // The condition is tested before any events are processed, so a condition that already holds
    // returns true at once.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // WaitForMoreEvents blocks until something arrives. Without the 50 ms timer, a silent
        // server would keep the loop asleep past the deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Used to prove that no request body carries null at any depth. For example, askListWithStart is
// given Null for "subject", and its body must still contain no null.
bool containsNull(const QJsonValue &v)
{
    if (v.isNull())
        return true;
    // Objects are searched member by member, recursively, so a null nested in "image" is also
    // found.
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (containsNull(it.value()))
                return true;
    }
    // Arrays are searched element by element. Scalars and Undefined values fall through and return
    // false.
    if (v.isArray())
        for (const QJsonValue &e : v.toArray())
            if (containsNull(e))
                return true;
    return false;
}

// An answer as its log line shows it: compact JSON without the user's
// "password" and the push link's "key".
QString loggedForm(QJsonObject answer)
{
    // Removes one secret from each of two nested objects. For example,
    // {"user":{"id":1,"password":"x"}} becomes {"user":{"id":1}}, while members other than "user"
    // and "socket" are left alone.
    for (const auto &[member, secret] : {std::pair{"user", "password"}, std::pair{"socket", "key"}}) {
        // A "user" or "socket" member that is absent or not an object is kept as it is.
        if (!answer.value(QLatin1String(member)).isObject())
            continue;
        QJsonObject inner = answer.value(QLatin1String(member)).toObject();
        inner.remove(QLatin1String(secret));
        // toObject returns a copy, so the trimmed object must be written back, or the secret would
        // stay in the result.
        answer.insert(QLatin1String(member), inner);
    }
    // Compact output matches the single-line JSON text that the success lines are expected to
    // contain.
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

}  // namespace

// Each test function gets a new loopback server and environment from init(). The server's fallback
// calls through the respond member, so a check can change how the server answers later requests by
// reassigning respond, without touching the server.
class TestActions : public QObject
{
    Q_OBJECT
    FixtureServer *server = nullptr;
    // Built in init() from the running server's URL. It gives access to the recorders for push
    // calls, analytics, alerts, the clock and defaults used below.
    std::unique_ptr<TestEnvironment> env;
    // Provides the sample answer for each request body, and tells whether a sample file exists for
    // an action.
    SampleAnswers samples{QStringLiteral(KW_SAMPLE_DIR)};
    // Read at request time by the fallback installed in init(). Reassigning it changes the replies
    // for all later requests.
    std::function<FixtureServer::Reply(const FixtureServer::Request &)> respond;


    // Waits until the probe heard something or one of the lines began.
    static bool settle(const ProbeP &p, const LogCapture &log, const QStringList &prefixes)
    {
        // A wait also ends on a log line because NoCompletion actions call nothing back on
        // success; they only log. Empty prefixes are skipped, since every line starts with the
        // empty string and would end the wait at once.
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
        // The content type can be changed so that step 3 can serve the same sample bytes labelled
        // as text/plain.
        FixtureServer::Reply reply;
        reply.contentType = contentType;
        reply.body = samples.bytesFor(r.json);
        return reply;
    }

private slots:
    void init()
    {
        // Parented to this object but deleted explicitly in cleanup, so each test function starts
        // with a server that has recorded no requests.
        server = new FixtureServer(this);
        QVERIFY(server->start());
        // Must follow start(), because the environment takes the server URL only once the server
        // is listening.
        env = std::make_unique<TestEnvironment>(QJsonObject{{"serverUrl", server->url().toString()}});
        // The default reply: the sample answer for whatever the request body asks.
        respond = [this](const FixtureServer::Request &r) { return sample(r); };
        // Captures this rather than the current respond, so that later reassignments of respond
        // take effect.
        server->setFallback([this](const FixtureServer::Request &r) { return respond(r); });
    }
    // Runs after every test function, so Settings changes such as the one in
    // picPostFailureCompletesWithoutAnswer go with the environment.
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
        // Catches a row that was dropped or added without the other checks being updated.
        QCOMPARE(ops.size(), 48);
        QSet<QString> actions;
        for (int i = 0; i < ops.size(); ++i) {
            actions.insert(ops[i].action);
            QTest::addRow("%s signed in", qPrintable(ops[i].name)) << i << true;
            QTest::addRow("%s signed out", qPrintable(ops[i].name)) << i << false;
        }
        // One fewer than the row count, because both code-request rows use "send_code".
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
        // A missing sample file would leave the server nothing to answer with, so this is checked
        // first.
        QVERIFY2(samples.hasFileFor(op.action), "no sample answer");
        if (signedIn)
            signIn(1001, kDigestOnly);
        // The first success prefix (or empty when there are no success lines) and the error
        // prefix. Any line starting with one of them ends settle().
        const QStringList prefixes{op.successLines.isEmpty() ? QString() : prefixOf(op.successLines.first()),
                                   prefixOf(op.errorLine)};

        // 1. The sample answer.
        {
            // Created before invoke so that every line logged by the action is captured.
            LogCapture log;
            auto p = std::make_shared<Probe>();
            op.invoke(p);
            QVERIFY(settle(p, log, prefixes));
            // Each invocation must send exactly one request.
            QCOMPARE(server->requests().size(), 1);
            const FixtureServer::Request req = server->requests().first();
            QCOMPARE(req.action(), op.action);
            QJsonObject body = req.json;
            QCOMPARE(body.value("appkey").toString(), TestEnvironment::testSettings().value("appKey").toString());
            // Signed-out rows expect no credentials at all, whatever the binding.
            const bool author = signedIn && op.binding != Bind::None;
            const bool password = signedIn && (op.binding == Bind::UserBound || op.binding == Bind::SignedInAuthorAndPassword);
            QCOMPARE(body.contains("author"), author);
            // Actions whose own members include "password" always send it, so only an added
            // password is counted. For example, user_login signed out still sends its own
            // "password".
            QCOMPARE(body.contains("password") && !op.members.contains("password"), password);
            if (author)
                QCOMPARE(body.value("author"), QJsonValue(1001));  // as stored: a number stays a number
            if (password)
                QCOMPARE(body.value("password"), QJsonValue(kPasswordDigest));
            // Removing the envelope leaves only the action's own members, which are then compared
            // with Op::members.
            for (const char *k : {"action", "appkey", "author"})
                body.remove(QLatin1String(k));
            // Kept when it is one of the action's own members, so the key comparison below still
            // finds it.
            if (!op.members.contains("password"))
                body.remove("password");
            // Both key lists come out in ascending order, so this comparison checks that the two
            // sets of keys are the same.
            QCOMPARE(QStringList(body.keys()), QStringList(op.members.keys()));
            for (auto it = op.members.begin(); it != op.members.end(); ++it)
                QVERIFY2(body.value(it.key()).type() == it.value(), qPrintable(it.key()));
            for (auto it = op.values.begin(); it != op.values.end(); ++it)
                QVERIFY2(body.value(it.key()) == it.value(), qPrintable(it.key()));
            // Checked on the whole body, envelope included, so a null credential is caught as
            // well.
            QVERIFY(!containsNull(req.json));
            if (op.action == "send_code")
                QCOMPARE(body.value("device").toString(), LKKDLAPI::uuid());

            // A NoCompletion action never calls back, not even with the sample answer.
            QCOMPARE(p->completions, op.kind == Kind::NoCompletion ? 0 : 1);
            QCOMPARE(p->failures, 0);
            if (op.kind == Kind::AnyState)
                QVERIFY(p->hadAnswer);
            // A size of -1 in the table means the model count is not compared.
            if (op.size >= 0)
                QCOMPARE(p->size, op.size);

            // The success lines, in order, one after the other.
            const QJsonObject sampleAnswer = samples.answerFor(req.json);
            // The success lines are rebuilt with the sample answer in place of the placeholders.
            QStringList expected;
            for (QString line : op.successLines) {
                // "%R" is replaced first, so a "%R" inside the inserted JSON text is never
                // replaced by the result.
                line.replace("%R", sampleAnswer.value("result").toString());
                line.replace("%@", loggedForm(sampleAnswer));
                expected << line;
            }
            if (!expected.isEmpty()) {
                // Only the first line's position is searched for; the other expected lines must
                // follow it directly.
                const qsizetype at = log.lines.indexOf(expected.first());
                QVERIFY2(at >= 0, qPrintable(expected.first()));
                QCOMPARE(log.lines.mid(at, expected.size()), expected);
                // No other line under the operation's log name (a doubled line or
                // a stray `result` line before the answer would pass the above).
                const QString logName = prefixOf(op.successLines.first()).section(QRegularExpression("[=:]"), 0, 0);
                // Lines without the log name, such as the bare "pic" and "ask" lines, are filtered
                // out on both sides, so they do not affect this count.
                QCOMPARE(log.lines.filter(QRegularExpression("^" + QRegularExpression::escape(logName))),
                         expected.filter(QRegularExpression("^" + QRegularExpression::escape(logName))));
            } else {
                // For rows without success lines, an error line under the name is rejected too,
                // because it also starts with op.name.
                for (const QString &l : log.lines)
                    QVERIFY2(!l.startsWith(op.name), qPrintable(l));
            }
        }
        // The remaining checks need credentials for bound actions, so each action runs them only
        // in its signed-in row.
        if (!signedIn)
            return;

        // 2. A refused answer: only the any-state actions call back; the others
        // reach the failure hook.
        {
            // Clearing the recorded requests keeps later checks from reading the request left over
            // from step 1.
            server->clearRequests();
            // A refusal with state 0 goes to every action, whatever its action name.
            respond = [](const FixtureServer::Request &) {
                return FixtureServer::json({{"state", 0}, {"result", "操作失败"}});
            };
            LogCapture log;
            auto p = std::make_shared<Probe>();
            op.invoke(p);
            // Every kind reaches a callback on a refusal, including NoCompletion rows through
            // their hook, so the probe alone ends this wait.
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
            // The same sample bytes, with only the content type changed, so any difference in
            // outcome comes from the manager.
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
                // The error line must be the last one logged, so no success line may follow it.
                QVERIFY(log.lines.last().startsWith(prefixOf(op.errorLine)));
            }
        }

        // 4. A server error: the error line; the hook (or, for "pic_post", the
        // completion with no answer).
        {
            server->clearRequests();
            // A status of 500 with a plain-text body must be treated as a failure by both
            // managers.
            respond = [](const FixtureServer::Request &) { return FixtureServer::text("oops", "text/plain", 500); };
            LogCapture log;
            auto p = std::make_shared<Probe>();
            op.invoke(p);
            // No prefixes are given: each action reaches a callback here, and waiting on the probe
            // alone lets the line count below be checked.
            QVERIFY(settle(p, log, {}));
            // Exactly one line means the error line alone, with no success line before or after
            // it.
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

    // ---- special steps -----------------------------------------------------------

    // "app_init": the answer is stored before the completion runs; a refused
    // one stores nothing.
    void appInitStoresBeforeCompletion_data()
    {
        // The same stored answer is served twice: once accepted and once refused.
        QTest::addColumn<int>("state");
        QTest::newRow("accepted") << 1;
        QTest::newRow("refused") << 0;
    }
    void appInitStoresBeforeCompletion()
    {
        QFETCH(int, state);
        // The sample for user 1001. Only its "state" is overwritten, so every other stored field
        // stays as in the file.
        QJsonObject answer = samples.read("app_init.1001.json");  // the signed-in pupil's
        answer.insert("state", state);
        server->onAction("app_init", FixtureServer::json(answer));
        auto p = std::make_shared<Probe>();
        // Set inside the completion, so it records what was stored at the moment the completion
        // ran, not afterwards.
        bool storedFirst = false;
        LKKDLAPI::appInitCallback(
            [p, &storedFirst](const QJsonObject &) {
                ++p->completions;
                // Both lookups read stored data. They would fail if storing happened after the
                // completion, or if the answer were not stored at all.
                storedFirst = LKUtileClass::userInformationExits() && LKUtileClass::gradeWithId("1") == "一年级";
            },
            hook(p));
        QVERIFY(waitUntil([&] { return p->completions + p->failures > 0; }));
        if (state == 1) {
            QCOMPARE(p->completions, 1);
            QVERIFY(storedFirst);
            // An accepted answer also connects the push link.
            QVERIFY(env->push->calls.contains("connect"));
        } else {
            QCOMPARE(p->failures, 1);
            QVERIFY(!LKUtileClass::userInformationExits());
            QCOMPARE(LKUtileClass::gradeWithId("1"), QString());
            // A refused answer must neither store data nor touch the push recorder.
            QVERIFY(env->push->calls.isEmpty());
        }
    }

    // "user_login": the top-level id, as text, goes to the analytics kit on
    // every answer, before the success line; an answer without one binds nobody.
    void userLoginBindsAnalytics_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QStringList>("bound");
        // The id is bound as text whatever its JSON type, so 42 becomes "42".
        QTest::newRow("text id") << QJsonObject{{"state", 1}, {"id", "1001"}} << QStringList{"1001"};
        QTest::newRow("numeric id") << QJsonObject{{"state", 1}, {"id", 42}} << QStringList{"42"};
        // The id is bound even though the answer is refused.
        QTest::newRow("refused answer") << QJsonObject{{"state", 0}, {"id", 7}, {"result", "密码错误"}}
                                        << QStringList{"7"};
        QTest::newRow("no id") << QJsonObject{{"state", 0}, {"result", "用户不存在"}} << QStringList{};
        // A null id is treated like an absent one.
        QTest::newRow("null id") << QJsonObject{{"state", 0}, {"id", QJsonValue::Null}} << QStringList{};
    }
    void userLoginBindsAnalytics()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QStringList, bound);
        server->onAction("user_login", FixtureServer::json(answer));
        qsizetype boundAtLine = -1;
        // Records how many users were bound at the moment the success line is logged. Comparing
        // that with bound.size() proves that binding comes first; for example, the text-id row
        // needs 1.
        const int sink = Log::addSink([&](const QString &line) {
            if (line.startsWith("dengluWithUsername==success:"))
                boundAtLine = env->analytics->users.size();
        });
        auto p = std::make_shared<Probe>();
        std::optional<QJsonObject> got;
        // No failure hook is passed, so the completion must run for every row, refused answers
        // included.
        LKKDLAPI::dengluWithUsername("小明同学", "123456", [&](const std::optional<QJsonObject> &a) { got = a; ++p->completions; });
        QVERIFY(waitUntil([&] { return p->completions > 0; }));
        // Removed before the function returns, because the sink captures locals by reference.
        Log::removeSink(sink);
        // The answer must reach the completion unchanged.
        QCOMPARE(got, std::optional<QJsonObject>(answer));
        QStringList ids;
        // Each recorded call is a list whose first element is the bound id.
        for (const QStringList &u : env->analytics->users)
            ids << u.first();
        QCOMPARE(ids, bound);
        QCOMPARE(boundAtLine, qsizetype(bound.size()));
    }

    // "video_album", "video_part": a refused answer shows its `result` in the
    // shared alert; the screen gets nothing but the failure hook.
    void videoListsAlertWhenRefused_data()
    {
        QTest::addColumn<bool>("part");
        QTest::newRow("video_album") << false;
        QTest::newRow("video_part") << true;
    }
    void videoListsAlertWhenRefused()
    {
        QFETCH(bool, part);
        // Only the action under test is refused; any other request would still get its sample
        // answer.
        server->onAction(part ? "video_part" : "video_album",
                         FixtureServer::json({{"state", 0}, {"result", "该专辑暂未开放"}}));
        auto p = std::make_shared<Probe>();
        if (part)
            LKKDLAPI::getWeiKeTangZhuanJiLBWithParent("11", list<LKVideo>(p), hook(p));
        else
            LKKDLAPI::getWeiKeTangZhuanJiWithCallback(list<LKAlbum>(p), hook(p));
        // The screen is told only through the hook, so the wait is on failures.
        QVERIFY(waitUntil([&] { return p->failures > 0; }));
        QCOMPARE(p->completions, 0);
        // Exactly one alert, whose message is the refusal's `result` and which has a single
        // button.
        QCOMPARE(env->alerts->shown.size(), 1);
        QCOMPARE(env->alerts->shown.first().message, QString("该专辑暂未开放"));
        QCOMPARE(env->alerts->shown.first().buttons, QStringList{"确定"});
    }

    // "my_friend_post": an accepted request fades its `result` in the
    // button-less alert; a refused one shows nothing.
    void friendRequestFadingAlert_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("accepted") << 1;
        QTest::newRow("refused") << 0;
    }
    void friendRequestFadingAlert()
    {
        QFETCH(int, state);
        // The action is user-bound, so a signed-in record is needed for the body to carry
        // credentials.
        signIn(1001, kDigestOnly);
        server->onAction("my_friend_post", FixtureServer::json({{"state", state}, {"result", "好友请求已发送"}}));
        LogCapture log;
        auto p = std::make_shared<Probe>();
        LKKDLAPI::myfriendPostWithUserid("1003", hook(p));
        // The success line is awaited in both rows, so the action logs it even for a refused
        // answer.
        QVERIFY(waitUntil([&] { return log.contains("myfriendPostWithUserid===>success:"); }));
        if (state == 1) {
            QCOMPARE(env->alerts->shown.size(), 1);
            QCOMPARE(env->alerts->shown.first().title, QString("好友请求已发送"));
            QVERIFY(env->alerts->shown.first().buttons.isEmpty());
            // Advances the simulated clock rather than waiting in real time.
            env->clock->advance(4000);  // it fades and goes away by itself
            QCOMPARE(env->alerts->dismissed.size(), 1);
            // An accepted request never reaches the hook.
            QCOMPARE(p->failures, 0);
        } else {
            QVERIFY(env->alerts->shown.isEmpty());
            // A refusal shows nothing and goes to the failure hook.
            QCOMPARE(p->failures, 1);
        }
    }

    // "pic_post" with the network down: the completion runs once, with no answer.
    void picPostFailureCompletesWithoutAnswer()
    {
        signIn(1001, kDigestOnly);
        QTcpServer closed;
        // Port 0 asks for a free port. Closing the server right away leaves a port where
        // connections are refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        // Points the API at the closed port, so the request fails at the network level rather than
        // with a server answer.
        Settings::instance().set("serverUrl", QStringLiteral("http://127.0.0.1:%1/api").arg(port));
        LogCapture log;
        auto p = std::make_shared<Probe>();
        LKKDLAPI::picPostWithParent("2", "我的画", QJsonArray{kPicture}, any(p), hook(p));
        // The wait is on completions, because pic_post reports a failed request through its
        // completion.
        QVERIFY(waitUntil([&] { return p->completions > 0; }));
        QCOMPARE(p->completions, 1);
        QVERIFY(!p->hadAnswer);
        QCOMPARE(p->failures, 0);
        // The error line must be the first thing logged, so no success line comes before it.
        QVERIFY(log.lines.first().startsWith("picPostWithParent===>error:"));
    }

    // "my_chat_list": the chats in the reverse order of `list`.
    void chatPageReversed()
    {
        signIn(1001, kDigestOnly);
        // The ids arrive as 3, 2, 1.
        server->onAction("my_chat_list",
                         FixtureServer::json({{"state", 1},
                                              {"list", QJsonArray{QJsonObject{{"id", 3}}, QJsonObject{{"id", 2}},
                                                                  QJsonObject{{"id", 1}}}}}));
        QStringList ids;
        bool done = false;
        // No failure hook is passed, so the completion must run.
        LKKDLAPI::myChatListWithfriend("1002", "0", [&](const LKList<LKChat> &chats) {
            for (const auto &c : chats)
                ids << c->chatid;
            done = true;
        });
        QVERIFY(waitUntil([&] { return done; }));
        // Reversed from the received order.
        QCOMPARE(ids, (QStringList{"1", "2", "3"}));
    }

    // "app_user_info": posts and questions merged, newest first by the numeric
    // value of their timestamps (text or number); entries without a readable
    // timestamp last, in the order received.
    void profileMergeSortedByTimestamp()
    {
        // The timestamps are a number, text, and none at all.
        const QJsonArray pics{QJsonObject{{"id", "p100"}, {"time", 100}}, QJsonObject{{"id", "p300"}, {"time", "300"}},
                              QJsonObject{{"id", "pnone"}}};
        // A text timestamp of "1000" must sort above the number 200. "soon" cannot be read as a
        // number, and the bare 5 is not an object.
        const QJsonArray asks{QJsonObject{{"id", "a200"}, {"time", 200}}, QJsonObject{{"id", "a1000"}, {"time", "1000"}},
                              QJsonObject{{"id", "abad"}, {"time", "soon"}}, 5};
        // A "user" object is included to check that it is passed through next to the merged list.
        server->onAction("app_user_info", FixtureServer::json({{"state", 1},
                                                               {"pic_list", pics},
                                                               {"ask_list", asks},
                                                               {"user", QJsonObject{{"id", "1002"}}}}));
        LogCapture log;
        std::optional<LKKDLAPI::UserInfo> info;
        LKKDLAPI::appuserinfoWithId("1002", [&](const LKKDLAPI::UserInfo &i) { info = i; });
        QVERIFY(waitUntil([&] { return info.has_value(); }));
        QStringList order;
        for (const auto &e : info->list) {
            const QJsonValue id = e.type == "pic" ? e.pic->picid : e.ask->askid;
            order << e.type + ":" + id.toString();
            // Each entry carries the timestamp of the model it wraps.
            QCOMPARE(e.timestamp, e.type == "pic" ? e.pic->timestamp : e.ask->timestamp);
        }
        // Sorted as 1000, 300, 200, 100. Then come the unreadable ones in the order received (pics
        // before asks), and the bare 5 gives no entry.
        QCOMPARE(order, (QStringList{"ask:a1000", "pic:p300", "ask:a200", "pic:p100", "pic:pnone", "ask:abad"}));
        // The user object is handed over as received.
        QCOMPARE(info->user, std::optional<QJsonObject>(QJsonObject{{"id", "1002"}}));
        const qsizetype at = log.lines.indexOf(QStringLiteral("pic"));
        // One line per object element of each list: three pics, then three asks, with nothing
        // logged for the bare 5.
        QCOMPARE(log.lines.mid(at, 6), (QStringList{"pic", "pic", "pic", "ask", "ask", "ask"}));
    }

    void profileWithoutUser()
    {
        // A "user" that is not an object, a "pic_list" that is not an array and no "ask_list" at
        // all.
        server->onAction("app_user_info", FixtureServer::json({{"state", 1}, {"user", "x"}, {"pic_list", "y"}}));
        std::optional<LKKDLAPI::UserInfo> info;
        LKKDLAPI::appuserinfoWithId("1002", [&](const LKKDLAPI::UserInfo &i) { info = i; });
        QVERIFY(waitUntil([&] { return info.has_value(); }));
        // A user that is not an object gives no user, and the lists give no entries.
        QVERIFY(!info->user.has_value());
        QVERIFY(info->list.isEmpty());
    }

    // "ask_reply_list": the adopted answer is the one whose id equals the
    // question's `adopt`, compared as text; nothing else is marked.
    void adoptionComparedAsText_data()
    {
        QTest::addColumn<QJsonValue>("ask");
        QTest::addColumn<QJsonArray>("ids");
        QTest::addColumn<QList<bool>>("adopted");
        // Numeric ids against a text "adopt".
        const QJsonArray numeric{1201, 1202, 1203};
        const QJsonArray texts{"1201", "1202", "1203"};
        QTest::newRow("text adopt, numeric ids") << QJsonValue(QJsonObject{{"adopt", "1202"}}) << numeric
                                                 << QList<bool>{false, true, false};
        // A numeric "adopt" against text ids: 1203 matches "1203".
        QTest::newRow("numeric adopt, text ids") << QJsonValue(QJsonObject{{"adopt", 1203}}) << texts
                                                 << QList<bool>{false, false, true};
        // A question without "adopt" marks no answer.
        QTest::newRow("no adopt") << QJsonValue(QJsonObject{{"id", "101"}}) << texts
                                  << QList<bool>{false, false, false};
        // "0" matches none of the ids, so no answer is marked.
        QTest::newRow("adopt 0") << QJsonValue(QJsonObject{{"adopt", "0"}}) << texts
                                 << QList<bool>{false, false, false};
        // Two answers with no "id" and with a null "id" against a question lacking "adopt". None
        // may be marked, so missing values never match each other.
        QTest::newRow("absent adopt, answers without id")
            << QJsonValue(QJsonObject{}) << QJsonArray{QJsonValue::Undefined, QJsonValue::Null}
            << QList<bool>{false, false};
        // A null "adopt" does not match a null id either.
        QTest::newRow("null adopt, null id") << QJsonValue(QJsonObject{{"adopt", QJsonValue::Null}})
                                             << QJsonArray{QJsonValue::Null} << QList<bool>{false};
        // No "ask" member at all; the question is then built from nothing.
        QTest::newRow("no question") << QJsonValue(QJsonValue::Undefined) << texts
                                     << QList<bool>{false, false, false};
        // A question that is not an object is treated like an absent one.
        QTest::newRow("question not an object") << QJsonValue("1202") << texts
                                                << QList<bool>{false, false, false};
    }
    void adoptionComparedAsText()
    {
        QFETCH(QJsonValue, ask);
        QFETCH(QJsonArray, ids);
        QFETCH(QList<bool>, adopted);
        QJsonArray list;
        // An Undefined id leaves the "id" member out, rather than storing a null.
        for (const QJsonValue &id : ids) {
            QJsonObject e{{"text", "答"}};
            if (!id.isUndefined())
                e.insert("id", id);
            list.append(e);
        }
        QJsonObject answer{{"state", 1}, {"list", list}};
        // An Undefined ask leaves "ask" out of the answer.
        if (!ask.isUndefined())
            answer.insert("ask", ask);
        server->onAction("ask_reply_list", FixtureServer::json(answer));
        std::optional<LKKDLAPI::AskReplyList> got;
        LKKDLAPI::askReplyListWithId("101", 0, 10, [&](const LKKDLAPI::AskReplyList &r) { got = r; });
        QVERIFY(waitUntil([&] { return got.has_value(); }));
        // A question and its author are always built, even when the answer has no question object.
        QVERIFY(got->ask);
        QVERIFY(got->ask->author);
        QList<bool> flags;
        for (const auto &r : got->list)
            flags << r->adopt;
        QCOMPARE(flags, adopted);
        if (!ask.isObject()) {  // the question built from nothing
            // A question built from nothing has this author id and an empty-text image.
            QCOMPARE(got->ask->author->authorid, QString("(null)"));
            QCOMPARE(got->ask->image, QJsonValue(""));
        }
    }

    // Head-item pages: on `start` -1 the first element of `list` is the article
    // or post itself; on any other page every element is a reply.
    void headItemPages_data()
    {
        QTest::addColumn<bool>("news");
        QTest::addColumn<int>("start");
        QTest::addColumn<QJsonValue>("list");
        QTest::addColumn<QString>("head");  // "" for none
        QTest::addColumn<QStringList>("replies");
        // The first element "h" is the head on a head page, and a reply on any other page.
        const QJsonArray three{QJsonObject{{"id", "h"}}, QJsonObject{{"id", "r2"}}, QJsonObject{{"id", "r3"}}};
        for (bool news : {true, false}) {
            const char *n = news ? "news_detail" : "pic_reply_list";
            QTest::addRow("%s: head page", n) << news << -1 << QJsonValue(three) << "h" << QStringList{"r2", "r3"};
            // With start 9, all three elements are replies.
            QTest::addRow("%s: later page", n) << news << 9 << QJsonValue(three) << "" << QStringList{"h", "r2", "r3"};
            // An empty head page gives neither a head nor replies.
            QTest::addRow("%s: empty head page", n) << news << -1 << QJsonValue(QJsonArray{}) << "" << QStringList{};
            QTest::addRow("%s: no list", n) << news << -1 << QJsonValue(QJsonValue::Undefined) << ""
                                            << QStringList{};
            // An object in place of the array gives nothing, even though it looks like a head.
            QTest::addRow("%s: list not an array", n) << news << -1 << QJsonValue(QJsonObject{{"id", "h"}}) << ""
                                                      << QStringList{};
            QTest::addRow("%s: head not an object", n)
                << news << -1 << QJsonValue(QJsonArray{"h", QJsonObject{{"id", "r2"}}}) << "" << QStringList{"r2"};
        }
    }
    void headItemPages()
    {
        QFETCH(bool, news);
        QFETCH(int, start);
        QFETCH(QJsonValue, list);
        QFETCH(QString, head);
        QFETCH(QStringList, replies);
        QJsonObject answer{{"state", 1}};
        if (!list.isUndefined())
            answer.insert("list", list);
        // Installed directly on the server, so it answers every request and bypasses the respond
        // member.
        server->setFallback([answer](const FixtureServer::Request &) { return FixtureServer::json(answer); });
        bool done = false;
        QString gotHead;
        QStringList gotReplies;
        // Both page types hand over replies in the same list type, so one collector serves both.
        auto take = [&](const LKList<LKPicReply> &l) {
            for (const auto &r : l)
                gotReplies << r->replyid.toString();
            done = true;
        };
        if (news)
            LKKDLAPI::newsDetailWithNewsid("301", start, 10, [&](const LKKDLAPI::NewsDetailPage &page) {
                gotHead = page.detail ? page.detail->newsid.toString() : QString();
                take(page.list);
            });
        else
            LKKDLAPI::picreplyListWithStart(start, 10, "501", [&](const LKKDLAPI::PicReplyPage &page) {
                gotHead = page.pic ? page.pic->picid.toString() : QString();
                take(page.list);
            });
        QVERIFY(waitUntil([&] { return done; }));
        QCOMPARE(gotHead, head);
        QCOMPARE(gotReplies, replies);
        // The start is sent as given, as a number, including -1.
        QCOMPARE(server->requests().first().json.value("start"), QJsonValue(start));
    }

    // "news_reply_post", "pic_reply_post": `reply` only in reply-to-reply mode,
    // which never carries a picture; `image` only for a picture in comment mode.
    void replyPostMembers_data()
    {
        QTest::addColumn<bool>("news");
        QTest::addColumn<bool>("discuss");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QStringList>("members");
        for (bool news : {true, false}) {
            const char *n = news ? "news_reply_post" : "pic_reply_post";
            // Even with a picture passed, reply-to-reply mode sends "reply" and no "image".
            QTest::addRow("%s: reply to a reply with a picture", n) << news << true << true
                                                                    << QStringList{"discuss", "parent", "reply", "text"};
            QTest::addRow("%s: reply to a reply", n) << news << true << false
                                                     << QStringList{"discuss", "parent", "reply", "text"};
            QTest::addRow("%s: comment with a picture", n) << news << false << true
                                                           << QStringList{"discuss", "image", "parent", "text"};
            QTest::addRow("%s: comment", n) << news << false << false << QStringList{"discuss", "parent", "text"};
        }
    }
    void replyPostMembers()
    {
        QFETCH(bool, news);
        QFETCH(bool, discuss);
        QFETCH(bool, picture);
        QFETCH(QStringList, members);
        signIn(1001, kDigestOnly);
        // Undefined stands for no picture passed.
        const QJsonValue image = picture ? QJsonValue(kPicture) : QJsonValue(QJsonValue::Undefined);
        auto p = std::make_shared<Probe>();
        if (news)
            LKKDLAPI::newsReplyPostWithText("好", image, discuss, "401", "1002", answer(p), hook(p));
        else
            LKKDLAPI::picReplyPostWithText("好", image, discuss, "401", "1002", answer(p), hook(p));
        QVERIFY(waitUntil([&] { return p->completions + p->failures > 0; }));
        QJsonObject body = server->requests().first().json;
        // The envelope and the credentials are removed, leaving only the action's own members.
        for (const char *k : {"action", "appkey", "author", "password"})
            body.remove(QLatin1String(k));
        // The body keys come out in ascending order, so each expected list is written in that
        // order.
        QCOMPARE(body.keys(), members);
        QCOMPARE(body.value("discuss"), QJsonValue(discuss));
        if (discuss)
            QCOMPARE(body.value("reply"), QJsonValue("1002"));
        if (body.contains("image"))
            QCOMPARE(body.value("image"), QJsonValue(kPicture));
    }

    // An answer or a discussion entry carries its picture dictionary, and a
    // text-only one the empty dictionary (also when no picture is passed).
    void answerPostPicture_data()
    {
        QTest::addColumn<bool>("discussion");
        QTest::addColumn<QJsonValue>("passed");
        QTest::addColumn<QJsonValue>("sent");
        for (bool discussion : {false, true}) {
            const char *n = discussion ? "ask_discuss_post" : "ask_reply_post";
            // Passing no picture still sends the empty dictionary.
            QTest::addRow("%s: text, no picture passed", n) << discussion << QJsonValue(QJsonValue::Undefined)
                                                            << QJsonValue(QJsonObject());
            QTest::addRow("%s: text, the empty dictionary", n) << discussion << QJsonValue(QJsonObject())
                                                               << QJsonValue(QJsonObject());
            // A picture is sent unchanged.
            QTest::addRow("%s: picture", n) << discussion << QJsonValue(kPicture) << QJsonValue(kPicture);
        }
    }
    void answerPostPicture()
    {
        QFETCH(bool, discussion);
        QFETCH(QJsonValue, passed);
        signIn(1001, kDigestOnly);
        auto p = std::make_shared<Probe>();
        if (discussion)
            LKKDLAPI::askdiscussPostWithText("为什么？", passed, "1202", answer(p), hook(p));
        else
            LKKDLAPI::askReplyPostWithText("答案", passed, "101", answer(p), hook(p));
        QVERIFY(waitUntil([&] { return p->completions + p->failures > 0; }));
        // Compared with the row's "sent" column.
        QTEST(server->requests().first().json.value("image"), "sent");
    }

    // "ask_post" with a picture: the dictionary and its "min" text.
    void askPostWithPicture()
    {
        signIn(1001, kDigestOnly);
        auto p = std::make_shared<Probe>();
        // The subject is passed as the number 2, and "image_min" as the picture's own "min" value.
        LKKDLAPI::askPostWithText("看图", kPicture, 2, "5", "3", kPicture.value("min"), any(p), hook(p));
        QVERIFY(waitUntil([&] { return p->completions + p->failures > 0; }));
        const QJsonObject body = server->requests().first().json;
        QCOMPARE(body.value("image"), QJsonValue(kPicture));
        QCOMPARE(body.value("image_min"), QJsonValue("TUlO"));
        QCOMPARE(body.value("subject"), QJsonValue(2));  // an id keeps the type it was passed with
    }

    // "article_search_init": the three raw arrays are stored (a missing or
    // non-array one removes its key), then the three model lists.
    void articleSearchInitStores()
    {
        // Old topics and types are stored first, so that their removal can be seen.
        env->defaults->setValue("article_topics", QJsonArray{QJsonObject{{"id", 9}, {"name", "旧"}}});
        env->defaults->setValue("article_types", QJsonArray{QJsonObject{{"id", 9}, {"name", "旧"}}});
        const QJsonArray keywords{QJsonObject{{"id", 1}, {"name", "春天"}, {"count", 3}},
                                  QJsonObject{{"id", "2"}, {"name", "秋天"}}};
        // The keywords form an array. "topic_class" is text, not an array, and there are no types
        // at all.
        server->onAction("article_search_init",
                         FixtureServer::json({{"state", 1}, {"keywords", keywords}, {"topic_class", "写人"}}));
        bool done = false;
        QStringList keywordIds;
        qsizetype topics = -1, types = -1;
        LKKDLAPI::article_search_initCallback(
            [&](const LKList<article_keyword> &k, const LKList<article_topic> &t, const LKList<article_type> &g) {
                for (const auto &m : k)
                    keywordIds << m->keywordid;
                topics = t.size();
                types = g.size();
                done = true;
            });
        QVERIFY(waitUntil([&] { return done; }));
        // The keyword ids become text whether they arrive as numbers or as text.
        QCOMPARE(keywordIds, (QStringList{"1", "2"}));
        // A non-array or missing array gives an empty model list.
        QCOMPARE(topics, 0);
        QCOMPARE(types, 0);
        UserDefaults reread(env->defaults->filePath());  // what was synchronised to the file
        // The keywords are stored exactly as received.
        QCOMPARE(reread.value("article_keywords"), QJsonValue(keywords));
        // The old values were removed because their new ones were not arrays.
        QVERIFY(!reread.contains("article_topics"));
        QVERIFY(!reread.contains("article_types"));
        QVERIFY(!LKUtileClass::articleTypes().has_value());
        // Lookups read the stored data, so topic 9 from the old list must be gone.
        QVERIFY(!LKUtileClass::topicWithTopicId("9").has_value());
    }

    // "app_init_post": elements of class "pic" and "ask" become entries; any
    // other class, an element that is not an object and an `item` that is not
    // an object give none.
    void postFeedEntries()
    {
        // Five elements, of which two give entries: the first "pic" and the "ask". The others are
        // a different class, an "item" that is text, and an element that is not an object.
        const QJsonArray list{
            QJsonObject{{"class", "pic"}, {"name", "精选图说"}, {"item", QJsonObject{{"id", "501"}}}},
            QJsonObject{{"class", "video"}, {"name", "微课"}, {"item", QJsonObject{{"id", "11"}}}},
            QJsonObject{{"class", "ask"}, {"name", "热门问答"}, {"item", QJsonObject{{"id", "101"}}}},
            QJsonObject{{"class", "pic"}, {"name", "坏"}, {"item", "501"}},
            "ask",
        };
        server->onAction("app_init_post", FixtureServer::json({{"state", 1}, {"list", list}}));
        std::optional<QList<LKKDLAPI::PostFeedEntry>> got;
        LKKDLAPI::appInitPostWithCallback([&](const QList<LKKDLAPI::PostFeedEntry> &e) { got = e; });
        QVERIFY(waitUntil([&] { return got.has_value(); }));
        // Only the two usable elements become entries, in the order received.
        QCOMPARE(got->size(), 2);
        QCOMPARE(got->at(0).name, QJsonValue("精选图说"));
        // Each entry carries exactly one model, chosen by its class.
        QVERIFY(got->at(0).pic && !got->at(0).ask);
        QCOMPARE(got->at(0).pic->picid, QJsonValue("501"));
        QCOMPARE(got->at(1).name, QJsonValue("热门问答"));
        QVERIFY(got->at(1).ask && !got->at(1).pic);
        QCOMPARE(got->at(1).ask->askid, QJsonValue("101"));
    }

    // A model list whose `list` is absent or not an array is empty; elements
    // that are not objects give no model. Checked on an ordinary list action
    // and on one of the four that take `list` only when it is an array.
    void modelListOfUntrustedList_data()
    {
        QTest::addColumn<bool>("arrayOnly");
        QTest::addColumn<QJsonValue>("listValue");
        QTest::addColumn<int>("size");
        for (bool arrayOnly : {false, true}) {
            // my_pic_like is one of the actions that take `list` only when it is an array;
            // ask_list is an ordinary list action.
            const char *n = arrayOnly ? "my_pic_like" : "ask_list";
            QTest::addRow("%s: absent", n) << arrayOnly << QJsonValue(QJsonValue::Undefined) << 0;
            QTest::addRow("%s: text", n) << arrayOnly << QJsonValue("x") << 0;
            QTest::addRow("%s: object", n) << arrayOnly << QJsonValue(QJsonObject{{"id", "1"}}) << 0;
            QTest::addRow("%s: null", n) << arrayOnly << QJsonValue(QJsonValue::Null) << 0;
            QTest::addRow("%s: mixed elements", n)
                << arrayOnly << QJsonValue(QJsonArray{1, QJsonObject{{"id", "1"}}, QJsonArray{}, QJsonObject{}}) << 2;
        }
    }
    void modelListOfUntrustedList()
    {
        QFETCH(bool, arrayOnly);
        QFETCH(QJsonValue, listValue);
        QFETCH(int, size);
        // my_pic_like is user-bound, so a signed-in record is needed.
        signIn(1001, kDigestOnly);
        QJsonObject answer{{"state", 1}};
        if (!listValue.isUndefined())
            answer.insert("list", listValue);
        // Answers every request, whichever action is under test.
        server->setFallback([answer](const FixtureServer::Request &) { return FixtureServer::json(answer); });
        auto p = std::make_shared<Probe>();
        if (arrayOnly)
            LKKDLAPI::myPicLikeWithStart(0, 10, list<LKPic>(p), hook(p));
        else
            LKKDLAPI::askListWithStart(0, 10, "1", "2", list<LKAsk>(p), hook(p));
        QVERIFY(waitUntil([&] { return p->completions + p->failures > 0; }));
        // An unusable `list` still completes, with an empty or partial list, instead of reaching
        // the hook.
        QCOMPARE(p->completions, 1);
        QCOMPARE(p->size, size);
    }

    // "article_unit_info" / "article_part" without an `item` object: one model
    // built from nothing.
    void itemModelFromNothing()
    {
        // "item" is text rather than an object.
        server->onAction("article_part", FixtureServer::json({{"state", 1}, {"item", "x"}}));
        std::shared_ptr<Article_part> got;
        bool done = false;
        LKKDLAPI::article_partWithUnitid("3111", [&](const std::shared_ptr<Article_part> &m) {
            got = m;
            done = true;
        });
        QVERIFY(waitUntil([&] { return done; }));
        // A model is still handed over.
        QVERIFY(got);
        // The model built from nothing leaves "html" Undefined.
        QCOMPARE(got->html.type(), QJsonValue::Undefined);
    }
};

// A core application without a GUI is enough here, because waitUntil only needs the event loop to
// process network and timer events.
QTEST_GUILESS_MAIN(TestActions)
#include "tst_actions.moc"
