// Server answers: one HTTP answer (status, content type, body) read by both shared
// managers, the `state` rule, every model factory over every object in it, the
// start-up answer, user record and push-link settings stored and read back, and
// the server actions' completions fed the same answer (an eighth of the actions for
// each input, chosen by a checksum of the body, signed in or not by another bit of it),
// and what the learning screens make of their answers: the Courses tab's content and
// its banner carousel, the album lists' filter choices and sort orders, the parts'
// order and size texts, the unit accordion's rows.
//
// Input: a first line "<status> <content type>" (e.g. "200 application/json"), then
// the body. Without a first line: status 200, "application/json", the whole input.
#include "FuzzSupport.h"

#include "GLTImageCollectionView.h"
#include "LKZuowenListTableViewController.h"
#include "LearningLists.h"

#include "HttpTransport.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKSqlParser.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "Platform.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Shared between the two entry points: LLVMFuzzerInitialize installs it once as the platform's
// HTTP, and each input sets its response before the actions run, so every request those actions
// make is answered with this input's answer.
std::shared_ptr<Fuzz::AnswerTransport> transport;

// Every object in a value, breadth first, at most limit of them.
void collectObjects(const QJsonValue &root, QList<QJsonObject> *out, int limit)
{
    // The queue holds values still to visit, and i walks it while children are appended behind, so
    // objects come out level by level. For example, {"a":[{"b":1}],"c":{}} yields the root, then
    // {} (from "c"), then {"b":1} (one level deeper, through the array). The loop stops as soon as
    // out holds limit objects, counting any it held on entry, even if the queue still has values.
    QList<QJsonValue> queue{root};
    for (qsizetype i = 0; i < queue.size() && out->size() < limit; ++i) {
        // Taken by value because appending to the queue below can reallocate it, which would leave
        // a reference into it dangling.
        const QJsonValue v = queue.at(i);
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            out->append(o);
            for (auto it = o.begin(); it != o.end(); ++it)
                queue.append(it.value());
        } else if (v.isArray()) {
            for (const QJsonValue &e : v.toArray())
                queue.append(e);
        }
    }
}

// What the learning screens make of an answer.
void learningLists(const QJsonObject &answer)
{
    // Only the carousel items' image and parent are read here; the integer read's result is
    // dropped.
    const LearningLists::LearnContent content = LearningLists::learnContentWithAnswer(answer);
    QStringList urls;
    for (const QJsonObject &item : content.lunboList) {
        urls << JsonValue::textForm(item.value(QStringLiteral("image")));
        JsonValue::integerValue(item.value(QStringLiteral("parent")));
    }
    // The carousel is built only when there are pictures; with n pictures it holds n + 2 slots,
    // two of them copies. The loop runs one slot past each end: with n = 3, slots -1 to 5 must
    // each map to a picture 0 to 2, and a drag ending on any of them must come to rest on a slot
    // from 1 to 3.
    if (!urls.isEmpty()) {
        GLTImageCollectionView carousel(urls, GLTImageCollectionView::Horizontal);
        FUZZ_CHECK(carousel.extendedUrls().size() == urls.size() + 2, QStringLiteral("the extended list"));
        for (int slot = -1; slot <= int(urls.size()) + 2; ++slot) {
            const int index = carousel.indexOfSlot(slot);
            FUZZ_CHECK(index >= 0 && index < urls.size(), QStringLiteral("a slot's picture out of the list"));
            carousel.scrollViewDidEndDecelerating(slot);
            FUZZ_CHECK(carousel.currentSlot() >= 1 && carousel.currentSlot() <= urls.size(),
                       QStringLiteral("a drag came to rest on a copy slot"));
        }
    }
    // The same "list" value is read three ways below: as albums, as parts and as article units.
    const QJsonValue list = answer.value(QStringLiteral("list"));
    const LKList<LKBookAlbum> albums = LKSqlParser::listWith(list, &LKSqlParser::parserBookAlbumWithDic);
    QStringList grades;
    for (const auto &a : albums)
        grades << a->grade_id;
    // Sort values from -1 to 6 are all tried, including any outside the known orders; each must
    // keep every album.
    for (int sort = -1; sort <= 6; ++sort)
        FUZZ_CHECK(LearningLists::sortedAlbums(albums, sort).size() == albums.size(), QStringLiteral("a sort lost albums"));
    const QJsonValue stored = answer.value(QStringLiteral("book_grade"));
    // The stored grade choices are passed only when "book_grade" is an array; any other shape
    // counts as none stored.
    const QJsonArray choices = LearningLists::choicesFor(grades, stored.isArray() ? std::optional(stored.toArray()) : std::nullopt);
    // Highlights by the first album's grade, or by an empty string when there are no albums; the
    // row must be -1 or index a choice.
    const int row = LearningLists::highlightedRow(choices, grades.value(0));
    FUZZ_CHECK(row >= -1 && row < choices.size(), QStringLiteral("a highlighted row out of the choices"));
    // After sorting, each part's size text must split into a number and a unit that join back to
    // the text unchanged.
    const LKList<LKBookPart> parts = LearningLists::sortedParts(LKSqlParser::listWith(list, &LKSqlParser::parserBookPartWithDic));
    for (const auto &p : parts) {
        const LearningLists::SizeText text = LearningLists::splitSizeText(p->size);
        FUZZ_CHECK(text.number + text.unit == p->size, QStringLiteral("the size text split"));
    }
    // Every role of every unit row is read and the values are dropped.
    LKZuowenRowsModel rows;
    rows.setUnits(LKSqlParser::listWith(list, &LKSqlParser::articleUnitWithDic));
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int role : rows.roleNames().keys())
            rows.data(rows.index(r), role);
}

// Feeds one object to every model factory in turn and drops what they make.
void everyFactory(const QJsonObject &o)
{
    LKSqlParser::parserZhuanJiWithDic(o);
    LKSqlParser::parserVideoWithDic(o);
    LKSqlParser::parserAskWithDic(o);
    LKSqlParser::parserAskreplyWithDic(o);
    LKSqlParser::parserNewsWithDic(o);
    LKSqlParser::parserNewsDetailWithDic(o);
    LKSqlParser::parserBookAlbumWithDic(o);
    LKSqlParser::parserBookPartWithDic(o);
    LKSqlParser::parserPicWithDic(o);
    LKSqlParser::parserPicReplyWithDic(o);
    LKSqlParser::parserpicReplyToReplyWithDic(o);
    LKSqlParser::parserMessageWithDic(o);
    LKSqlParser::parserMessageItemWithDic(o);
    LKSqlParser::parserFriendWithDic(o);
    LKSqlParser::articleAlbumWithDic(o);
    LKSqlParser::articleUnitWithDic(o);
    LKSqlParser::articleUnitInfoWithDic(o);
    LKSqlParser::articlePartWithDic(o);
    LKSqlParser::articleKeywordWithDic(o);
    LKSqlParser::articleTopicWithDic(o);
    LKSqlParser::articleTypeWithDic(o);
    LKSqlParser::articleSearchWithDic(o);
    LKAuthor::authorWithAuthor(o);
    Article_unit_list::articleUnitListWithDic(o);
    LKChat::chatWithChatdic(o);
    LKDdxx::ddxxWithDictionary(o);
}

// What a JSON value becomes once written to the user defaults and read again.
QJsonValue roundTrip(const QJsonValue &v)
{
    // Wrapped in a one-element array because a QJsonDocument holds only an array or an object, so
    // strings, numbers and null make the trip too.
    const QByteArray text = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QJsonDocument::fromJson(QString::fromUtf8(text).toUtf8()).array().at(0);
}

void storedAndReadBack(const QJsonObject &answer)
{
    // After the start-up answer is saved, each lookup-list key must hold the round-tripped array
    // when the answer sent an array, and nothing at all otherwise.
    LKUtileClass::saveAppInitWithInitDic(answer);
    UserDefaults &defaults = Platform::userDefaults();
    for (const QString &key : LKUtileClass::lookupListKeys()) {
        const QJsonValue sent = answer.value(key);
        const QJsonValue kept = defaults.value(key);
        if (sent.isArray())
            FUZZ_CHECK(kept == roundTrip(sent), key);
        else
            FUZZ_CHECK(kept.isUndefined(), key);
    }
    // Lookups by every id the lists hold.
    for (const auto &list : {LKUtileClass::gradeDic(), LKUtileClass::subjectDic(), LKUtileClass::picDic(),
                             LKUtileClass::pressDic(), LKUtileClass::article_grade_class()}) {
        // A list that was not stored is skipped.
        if (!list)
            continue;
        for (const QJsonValue &entry : *list) {
            // toVariant().toString() gives numeric and string ids the same text form; each id is
            // then tried against every lookup, not only its own list's.
            const QString id = entry.toObject().value(QStringLiteral("id")).toVariant().toString();
            LKUtileClass::gradeWithId(id);
            LKUtileClass::subjectWithId(id);
            LKUtileClass::picWithId(id);
            LKUtileClass::pressWithId(id);
            LKUtileClass::article_gradeWithId(id);
            LKUtileClass::article_versionWithId(id);
            LKUtileClass::article_volumeWithId(id);
            LKUtileClass::topicWithTopicId(id);
            LKUtileClass::typeWithTypeId(id);
        }
    }
    const QJsonValue user = answer.value(QStringLiteral("user"));
    // Only a non-empty user object is checked. The expected record is the round-tripped user, with
    // a null password dropped and a present one set to its own round trip.
    if (user.isObject() && !user.toObject().isEmpty()) {
        const std::optional<QJsonObject> back = LKUtileClass::UserInformation();
        FUZZ_CHECK(back.has_value(), QStringLiteral("user record"));
        QJsonObject expected = roundTrip(user).toObject();
        const QJsonValue password = user.toObject().value(QStringLiteral("password"));
        if (password.isNull())
            expected.remove(QStringLiteral("password"));  // a null secret is not kept
        else if (!password.isUndefined())
            expected.insert(QStringLiteral("password"), roundTrip(password));
        // The record read back must equal the expected one exactly; on a mismatch the failure
        // message shows the record as read.
        FUZZ_CHECK(*back == expected, QString::fromUtf8(QJsonDocument(*back).toJson(QJsonDocument::Compact)));
        // The password is never in the user defaults' file.
        FUZZ_CHECK(!defaults.value(QStringLiteral("userInfomation")).toObject().contains(QStringLiteral("password")),
                   QStringLiteral("password in the user defaults"));
    }
    // The answer's "id" is marked read whatever its type, and the read list is fetched back.
    LKUtileClass::readMessageWithMessageid(answer.value(QStringLiteral("id")));
    LKUtileClass::messageids();
    // Signing out here keeps this answer's user from carrying into the actions below or into the
    // next input.
    LKUtileClass::clearLogin();
    // The read messages of one input do not pile up over the next ones.
    defaults.remove(QStringLiteral("messageids"));
}

// Nor do the secrets the log learnt from it (the user's password, the push-link key).
void forgetSecrets(const QJsonObject &answer)
{
    // Reads the same two paths the answer may have set, the user's password and the socket's key,
    // whether or not either is present.
    Log::removeSecret(JsonValue::textForm(answer.value(QStringLiteral("user")).toObject().value(QStringLiteral("password"))));
    Log::removeSecret(JsonValue::textForm(answer.value(QStringLiteral("socket")).toObject().value(QStringLiteral("key"))));
}

// Each call to chosen() advances index, so action k runs only when k % 8 equals choice % 8. With
// choice % 8 == 5 the runs are sanfangDengluWithUsername (5), bookalbumWithAlbumid (13),
// askListWithStart (21) and every eighth after. Adding or moving an action shifts every later
// one's index and so which inputs reach it.
void someActions(uint choice)
{
    // The same id "1" goes to every id parameter; the callbacks do nothing, so the run exercises
    // only how each action reads the answer.
    const QJsonValue id(QStringLiteral("1"));
    auto any = [](const std::optional<QJsonObject> &) {};
    auto answer = [](const QJsonObject &) {};
    auto hook = [] {};
    // Every eighth action, from the one chosen.
    int index = 0;
    auto chosen = [&index, choice] { return uint(index++) % 8 == choice % 8; };
    if (chosen())
        LKKDLAPI::getZhuceCodeWithMobile("13800000000", any, hook);
    if (chosen())
        LKKDLAPI::getChongzhiCodeWithMobile("13800000000", any, hook);
    if (chosen())
        LKKDLAPI::dengluWithUsername("user", "secret", any, hook);
    if (chosen())
        LKKDLAPI::zhuceWithUsername("user", "secret", "13800000000", "1234", any, hook);
    if (chosen())
        LKKDLAPI::chongzhiPasswordWithMobile("13800000000", "1234", "secret", any, hook);
    if (chosen())
        LKKDLAPI::sanfangDengluWithUsername("user", "usid", "p", "c", "m", "http://127.0.0.1:9/f.png", any, hook);
    if (chosen())
        LKKDLAPI::setFaceWithFace("http://127.0.0.1:9/f.png", any, hook);
    if (chosen())
        LKKDLAPI::appInitCallback(answer, hook);
    if (chosen())
        LKKDLAPI::appInitLearnWithCallback(answer, hook);
    if (chosen())
        LKKDLAPI::appInitPostWithCallback([](const QList<LKKDLAPI::PostFeedEntry> &) {}, hook);
    if (chosen())
        LKKDLAPI::article_search_initCallback([](const auto &, const auto &, const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::getWeiKeTangZhuanJiWithCallback([](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::getWeiKeTangZhuanJiLBWithParent(id, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::bookalbumWithAlbumid(id, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::bookpartWithParent(id, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::bookAlbumReadedWithAlbumId(id, hook);
    if (chosen())
        LKKDLAPI::zuowenAlbumWithPrimary(true, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::zuowenListWithAlbumId(id, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::article_unit_infoWithUnitid(id, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::article_partWithUnitid(id, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::article_searchWithKeyword("春", id, id, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::askListWithStart(0, 10, id, id, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::askReplyListWithId(id, 0, 10, [](const LKKDLAPI::AskReplyList &) {}, hook);
    if (chosen())
        LKKDLAPI::askDiscussListWithreplyId(id, answer, hook);
    if (chosen())
        LKKDLAPI::askPostWithText("text", QJsonValue::Undefined, id, id, id, QJsonValue::Undefined, any, hook);
    if (chosen())
        LKKDLAPI::askdiscussPostWithText("text", QJsonValue::Undefined, id, answer, hook);
    if (chosen())
        LKKDLAPI::askReplyPostWithText("text", QJsonValue::Undefined, id, answer, hook);
    if (chosen())
        LKKDLAPI::askReplyAdoptWithId(id, answer, hook);
    if (chosen())
        LKKDLAPI::newslistWithStart(0, 10, [](const auto &) {}, hook);
    // The news detail and, below, the picture replies are each asked twice, with a start of -1 and
    // of 0.
    if (chosen())
        LKKDLAPI::newsDetailWithNewsid(id, -1, 10, [](const LKKDLAPI::NewsDetailPage &) {}, hook);
    if (chosen())
        LKKDLAPI::newsDetailWithNewsid(id, 0, 10, [](const LKKDLAPI::NewsDetailPage &) {}, hook);
    if (chosen())
        LKKDLAPI::newsReplyPostWithText("text", QJsonValue::Undefined, false, id, id, answer, hook);
    if (chosen())
        LKKDLAPI::picListWithStart(0, 10, 1, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::picreplyListWithStart(-1, 10, id, [](const LKKDLAPI::PicReplyPage &) {}, hook);
    if (chosen())
        LKKDLAPI::picreplyListWithStart(0, 10, id, [](const LKKDLAPI::PicReplyPage &) {}, hook);
    if (chosen())
        LKKDLAPI::picPostWithParent(id, "text", QJsonArray{}, any, hook);
    if (chosen())
        LKKDLAPI::picReplyPostWithText("text", QJsonValue::Undefined, true, id, id, answer, hook);
    if (chosen())
        LKKDLAPI::zanPicWithParent(id, answer, hook);
    if (chosen())
        LKKDLAPI::picLikePostWithParent(id, answer, hook);
    if (chosen())
        LKKDLAPI::mypicDeleteWithPicid(id, answer, hook);
    if (chosen())
        LKKDLAPI::myPicLikeWithStart(0, 10, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::myPicListWithStart(0, 10, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::myMessagelistWithStart(0, 10, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::myMessageDeleteWithMessageId(id, answer, hook);
    if (chosen())
        LKKDLAPI::myFriendsWithCallback([](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::myfriendPostWithUserid(id, hook);
    if (chosen())
        LKKDLAPI::myfriendDeleteWithUserId(id, answer, hook);
    if (chosen())
        LKKDLAPI::myChatListWithfriend(id, id, [](const auto &) {}, hook);
    if (chosen())
        LKKDLAPI::myChatPostWithText("text", QJsonValue::Undefined, id, answer, hook);
    if (chosen())
        LKKDLAPI::appuserinfoWithId(id, [](const LKKDLAPI::UserInfo &) {}, hook);
}
}

// Runs once per process; the transport installed here answers every request of every input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Core);
    transport = std::make_shared<Fuzz::AnswerTransport>();
    Platform::setHttp(transport);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Without a first line, the whole input is the body and the status is 200 with JSON.
    const HttpResponse response = Fuzz::answerOf(Fuzz::bytes(data, size));
    const QByteArray &body = response.body;

    QList<QJsonObject> answers;
    // Both shared managers read the same response; an answer may come only with success, and a
    // manager with no answer adds nothing.
    for (const LKKDLAPI::Manager kind : {LKKDLAPI::Manager::Json, LKKDLAPI::Manager::Text}) {
        const LKKDLAPI::HttpManager::Outcome outcome = LKKDLAPI::managerFor(kind).read(response);
        FUZZ_CHECK(outcome.ok || !outcome.hasAnswer, QStringLiteral("a failure with an answer"));
        if (!outcome.hasAnswer)
            continue;
        const QJsonObject &answer = outcome.answer;
        answers << answer;
        LKKDLAPI::isSuccess(answer);
        LKKDLAPI::describeAnswer(answer, true);
        QList<QJsonObject> objects;
        // At most 64 objects per answer are fed to the factories, which bounds each input's work.
        collectObjects(answer, &objects, 64);
        for (const QJsonObject &o : std::as_const(objects))
            everyFactory(o);
        // Each top-level member is also tried as a list of asks, whatever its shape.
        for (auto it = answer.begin(); it != answer.end(); ++it)
            LKSqlParser::listWith(it.value(), &LKSqlParser::parserAskWithDic);
        storedAndReadBack(answer);
        learningLists(answer);
    }

    // Some actions' completions with this answer.
    transport->response = response;
    // A checksum over the body, wrapping in unsigned arithmetic. For the body "ab": 97 * 31 + 98 =
    // 3105; 3105 % 8 = 1 picks getChongzhiCodeWithMobile, appInitPostWithCallback and every eighth
    // action after; bit 3 of 3105 is 0, so the run stays signed out.
    uint choice = 0;
    for (const char c : std::as_const(body))
        choice = choice * 31 + quint8(c);
    // Bit 3 is separate from the low three bits that pick the actions, so any group of actions can
    // run signed in or signed out.
    if (choice & 8)
        LKUtileClass::saveUserInformationWithUserDic({{"id", "7"}, {"password", "0123456789ABCDEF0123456789ABCDEF"}});
    someActions(choice);
    // The actions' posted work runs here, before the sign-out below.
    Fuzz::settle();
    LKUtileClass::clearLogin();
    // Secrets are forgotten only after the actions, so any they passed to the log are gone before
    // the next input.
    for (const QJsonObject &answer : std::as_const(answers))
        forgetSecrets(answer);
    return 0;
}
