// Every server action: its action word, manager, binding, members, log lines
// and completion rule. The shared machinery (envelope, managers, success rule,
// error path) is LKKDLAPI::post.
#include "LKKDLAPI.h"

#include "JsonValue.h"
#include "LKSqlParser.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "Platform.h"
#include "Ui.h"
#include "UserDefaults.h"

#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace {

using Call = LKKDLAPI::Call;
using Hook = LKKDLAPI::FailureHook;
using L = QLatin1String;
// Short names for the two managers, so each action's call() shows its manager in one letter: J
// parses the body as a JSON object, T cleans the body as text and then parses it.
constexpr auto J = LKKDLAPI::Manager::Json;
constexpr auto T = LKKDLAPI::Manager::Text;
// Short names for the bindings: None sends only the action's own members, U adds the user record's
// author and password, A adds author while somebody is signed in, AP adds both while signed in.
constexpr auto None = LKKDLAPI::Binding::None;
constexpr auto U = LKKDLAPI::Binding::UserBound;
constexpr auto A = LKKDLAPI::Binding::SignedInAuthor;
constexpr auto AP = LKKDLAPI::Binding::SignedInAuthorAndPassword;

// Packs one action's word, manager, binding, members and two log templates into a Call for
// LKKDLAPI::post. An empty successLine means post() writes no success line; those actions write
// their own in a prelude.
Call call(const char *action, LKKDLAPI::Manager manager, LKKDLAPI::Binding binding, QJsonObject params,
          const char *successLine, const char *errorLine)
{
    Call c;
    // The action word and the templates are read as UTF-8, so a non-ASCII marker such as the one
    // in askReplyAdoptWithId's success line reaches the log unchanged.
    c.action = QString::fromUtf8(action);
    c.manager = manager;
    c.binding = binding;
    // params is taken by value, so moving it here avoids a second copy of the members.
    c.params = std::move(params);
    c.successLine = QString::fromUtf8(successLine);
    c.errorLine = QString::fromUtf8(errorLine);
    return c;
}

// ---- members ----

// An id as passed; a missing one (undefined or null) is left out.
void putId(QJsonObject &params, const char *key, const QJsonValue &id)
{
    // Undefined comes from a member missing in a model's object, and Null from a default
    // QJsonValue; either one leaves the key out of the body. Any other value, including 0, false
    // or a text, is inserted with its own JSON type, so "42" goes as text and 42 as a number.
    if (!id.isUndefined() && !id.isNull())
        params.insert(QLatin1String(key), id);
}

// A value that is "0" when missing.
QJsonValue orZero(const QJsonValue &v)
{
    // The default is the text "0", not the number 0. A given grade of 3 stays the number 3, while
    // an undefined grade becomes "0". This is used for `grade` and `subject` in ask_list and for
    // `first` in my_chat_list.
    return v.isUndefined() || v.isNull() ? QJsonValue(QStringLiteral("0")) : v;
}

// A value that is the empty text when missing.
QJsonValue orEmpty(const QJsonValue &v)
{
    // Used for askPostWithText's `image` and `image_min`: a missing value becomes an empty text,
    // and a present value of any type passes through unchanged.
    return v.isUndefined() || v.isNull() ? QJsonValue(QString(QLatin1String(""))) : v;
}

// A picture that is the empty dictionary when missing (a text-only answer or
// discussion entry sends `image` as {}).
QJsonValue orEmptyPicture(const QJsonValue &v)
{
    // A missing picture becomes an empty JSON object rather than an empty text. A given value of
    // any other type, such as an array, passes through unchanged.
    return v.isUndefined() || v.isNull() ? QJsonValue(QJsonObject()) : v;
}

// The body of "news_reply_post" and "pic_reply_post".
QJsonObject replyPostParams(const QString &text, const QJsonValue &imageDic, bool discuss, const QJsonValue &parent,
                            const QJsonValue &reply)
{
    // `text` and `discuss` are always sent. With discuss true, `reply` is added when present and
    // `image` never is. With discuss false, `image` is added only when imageDic is an object, so
    // an array or a text picture is dropped. For example, discuss false with image {"min":"a"}
    // sends text, discuss, parent and image.
    QJsonObject p{{"text", text}, {"discuss", discuss}};
    putId(p, "parent", parent);
    if (discuss)
        putId(p, "reply", reply);
    else if (imageDic.isObject())
        p.insert(L("image"), imageDic);
    return p;
}

// ---- log lines ----

QString fill(const char *format, const QString &value)
{
    // Replaces the template's "%@" with the value through LKKDLAPI::formatLine.
    return LKKDLAPI::formatLine(QString::fromUtf8(format), value);
}

// A member of an answer as a log line shows it.
QString describe(const QJsonValue &v)
{
    // "(null)" marks a member missing from the answer and "<null>" an explicit JSON null, so the
    // two cases stay apart in the log. Text is shown bare and numbers and booleans by
    // JsonValue::textForm. Arrays and objects appear as compact JSON.
    switch (v.type()) {
    case QJsonValue::Undefined: return QStringLiteral("(null)");
    case QJsonValue::Null: return QStringLiteral("<null>");
    case QJsonValue::String: return v.toString();
    case QJsonValue::Double:
    case QJsonValue::Bool: return JsonValue::textForm(v);
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
    // Reached only for a type value outside the cases above.
    return QString();
}

// The two success lines of some account actions: `result`, then the answer.
void logResultThenAnswer(const char *format, const QJsonObject &answer, bool hasAnswer)
{
    // Both lines use the same template. The first shows only `result`; the second shows the whole
    // answer with password and key removed by describeAnswer. With no answer both lines read
    // "(null)": the first because `result` is undefined.
    Log::write(fill(format, describe(answer.value(L("result")))));
    Log::write(fill(format, LKKDLAPI::describeAnswer(answer, hasAnswer)));
}

// ---- completion rules ----

void fire(const Hook &hook)
{
    // Every failure hook is optional; an empty one is skipped.
    if (hook)
        hook();
}

using Prelude = std::function<void(const QJsonObject &answer, bool hasAnswer)>;

// On success: `done` with the answer when `state` is 1; otherwise the hook.
void onSuccess(const Call &c, std::function<void(const QJsonObject &)> done, Hook hook, Prelude prelude = {})
{
    // The prelude runs first, after post() has written any success line, so its logging happens
    // even for a refused answer. Then `done` runs only for a present answer whose `state` passes
    // isSuccess. An empty body or a refused state goes to the hook, and so does a transport or
    // status failure after post() writes the error line. `done` is called without a check, so
    // every caller passes a lambda that tests the screen's callback itself.
    LKKDLAPI::post(
        c,
        [done = std::move(done), hook, prelude = std::move(prelude)](const QJsonObject &answer, bool hasAnswer) {
            if (prelude)
                prelude(answer, hasAnswer);
            if (hasAnswer && LKKDLAPI::isSuccess(answer))
                done(answer);
            else
                fire(hook);
        },
        [hook](const QString &) { fire(hook); });
}

// Any state: the answer (or no answer) whatever `state` says. A failed request
// reaches the hook, or the completion with no answer when failureCompletes.
void anyState(const Call &c, LKKDLAPI::AnyStateCallback done, Hook hook, Prelude prelude = {},
              bool failureCompletes = false)
{
    // The completion hears every answer whatever its `state`, and gets nullopt for an empty body.
    // On a failed request it is the hook that runs, unless failureCompletes is set. In that case
    // `done` gets nullopt and the hook is never called, so a failed pic_post and an empty body
    // look the same to the screen.
    LKKDLAPI::post(
        c,
        [done, prelude = std::move(prelude)](const QJsonObject &answer, bool hasAnswer) {
            if (prelude)
                prelude(answer, hasAnswer);
            if (done)
                done(hasAnswer ? std::optional<QJsonObject>(answer) : std::nullopt);
        },
        [done, hook, failureCompletes](const QString &) {
            if (failureCompletes) {
                if (done)
                    done(std::nullopt);
            } else {
                fire(hook);
            }
        });
}

// Wraps a possibly empty AnswerCallback in a lambda that is always callable, because onSuccess
// calls `done` unchecked.
void answerOnSuccess(const Call &c, LKKDLAPI::AnswerCallback done, Hook hook, Prelude prelude = {})
{
    onSuccess(
        c, [done = std::move(done)](const QJsonObject &answer) {
            if (done)
                done(answer);
        },
        std::move(hook), std::move(prelude));
}

// Model list: one model per object element of `list` (not an array: none).
template <class M>
void modelList(const Call &c, std::shared_ptr<M> (*factory)(const QJsonObject &), LKKDLAPI::ListCallback<M> done,
               Hook hook, Prelude prelude = {})
{
    // A successful answer always reaches `done`, even when the list comes out empty; an empty list
    // does not count as a failure and does not fire the hook.
    onSuccess(
        c, [factory, done = std::move(done)](const QJsonObject &answer) {
            LKList<M> models = LKSqlParser::listWith(answer.value(L("list")), factory);
            if (done)
                done(models);
        },
        std::move(hook), std::move(prelude));
}

// One model from `item`.
template <class M>
void itemModel(const Call &c, std::shared_ptr<M> (*factory)(const QJsonObject &), LKKDLAPI::ModelCallback<M> done,
               Hook hook)
{
    onSuccess(
        c, [factory, done = std::move(done)](const QJsonObject &answer) {
            // When `item` is missing or is not an object, the factory gets an empty object, and
            // the screen still receives whatever model it builds rather than the hook.
            const QJsonValue item = answer.value(L("item"));
            auto model = factory(item.isObject() ? item.toObject() : QJsonObject());
            if (done)
                done(model);
        },
        std::move(hook));
}

// Video lists: a refused answer shows its `result` in the shared alert.
template <class M>
void videoList(const Call &c, std::shared_ptr<M> (*factory)(const QJsonObject &), LKKDLAPI::ListCallback<M> done,
               Hook hook, Prelude prelude = {})
{
    // Unlike onSuccess, an empty or refused answer first shows an alert carrying the answer's
    // `result` in text form, and only then fires the hook. A transport or status failure shows no
    // alert and only fires the hook. The prelude still runs before the state check.
    LKKDLAPI::post(
        c,
        [factory, done = std::move(done), hook, prelude = std::move(prelude)](const QJsonObject &answer,
                                                                              bool hasAnswer) {
            if (prelude)
                prelude(answer, hasAnswer);
            if (hasAnswer && LKKDLAPI::isSuccess(answer)) {
                LKList<M> models = LKSqlParser::listWith(answer.value(L("list")), factory);
                if (done)
                    done(models);
                return;
            }
            LKUtileClass::defaultAlertViewWithMessage(JsonValue::textForm(answer.value(L("result"))),
                                                      [](AlertView *alert) { alert->show(); });
            fire(hook);
        },
        [hook](const QString &) { fire(hook); });
}

// Epoch seconds of a timestamp as sent (a number or a numeric text).
std::optional<double> secondsOf(const QJsonValue &v)
{
    // A number is used as it is, and a text is trimmed and parsed, so " 1700000000 " gives 1.7e9.
    // Booleans, objects, missing values, text that does not parse, and infinite or NaN results all
    // give nullopt.
    double d = 0;
    bool ok = v.isDouble();
    if (ok)
        d = v.toDouble();
    else if (v.isString())
        d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

}  // namespace

// ---- account ----------------------------------------------------------------

void LKKDLAPI::getZhuceCodeWithMobile(const QString &mobile, AnyStateCallback callback, FailureHook onFailure)
{
    // send_code with type "reg". The device member is a fresh uuid() on each request. The call has
    // no success line, so the prelude writes the two success lines for every answer, whether or
    // not the code was sent.
    const char *line = "getCheckCodeWithMobile==success:%@";
    anyState(call("send_code", J, None, {{"device", uuid()}, {"mobile", mobile}, {"type", "reg"}}, "",
                  "getCheckCodeWithMobile==error:%@"),
             std::move(callback), std::move(onFailure),
             [line](const QJsonObject &a, bool has) { logResultThenAnswer(line, a, has); });
}

// The same send_code action as for registration, but with type "reset", for a password reset code.
void LKKDLAPI::getChongzhiCodeWithMobile(const QString &mobile, AnyStateCallback callback, FailureHook onFailure)
{
    const char *line = "getChongzhiCodeWithMobile==success:%@";
    anyState(call("send_code", J, None, {{"device", uuid()}, {"mobile", mobile}, {"type", "reset"}}, "",
                  "getChongzhiCodeWithMobile==error:%@"),
             std::move(callback), std::move(onFailure),
             [line](const QJsonObject &a, bool has) { logResultThenAnswer(line, a, has); });
}

// user_login sends the digest of the typed password. Answers of any state reach the callback, so
// the screen reads `state` itself.
void LKKDLAPI::dengluWithUsername(const QString &username, const QString &password, AnyStateCallback callback,
                                  FailureHook onFailure)
{
    // The signed-in user's id goes to the analytics kit on every answer,
    // before the success line; an answer without a usable `id` binds nobody.
    anyState(call("user_login", J, None, {{"username", username}, {"password", md5(password)}}, "",
                  "dengluWithUsername==error:%@"),
             std::move(callback), std::move(onFailure), [](const QJsonObject &a, bool has) {
                 // Only a text or a number `id` binds the analytics user. A boolean, an object or
                 // a missing `id` binds nobody, and neither does a refused answer that carries no
                 // `id`.
                 const QJsonValue id = a.value(L("id"));
                 if (has && (id.isString() || id.isDouble()))
                     Platform::analytics().bindUser(JsonValue::textForm(id));
                 // Runs after any binding, and with no answer it logs "(null)".
                 Log::write(fill("dengluWithUsername==success:%@", describeAnswer(a, has)));
             });
}

// user_reg sends the new name, the digest of the password, the mobile number and the received
// code; answers of any state reach the callback.
void LKKDLAPI::zhuceWithUsername(const QString &username, const QString &password, const QString &mobile,
                                 const QString &code, AnyStateCallback callback, FailureHook onFailure)
{
    anyState(call("user_reg", J, None,
                  {{"username", username}, {"password", md5(password)}, {"mobile", mobile}, {"code", code}}, "",
                  "zhuceWithUsername==error:%@"),
             std::move(callback), std::move(onFailure),
             [](const QJsonObject &a, bool has) { logResultThenAnswer("zhuceWithUsername==success:%@", a, has); });
}

// user_reset sends the digest of the new password with the mobile number and code. The two result
// and answer lines are logged for every answer.
void LKKDLAPI::chongzhiPasswordWithMobile(const QString &mobile, const QString &code, const QString &password,
                                          AnyStateCallback callback, FailureHook onFailure)
{
    anyState(call("user_reset", J, None, {{"mobile", mobile}, {"code", code}, {"password", md5(password)}}, "",
                  "chongzhiPasswordWithMobile==error:%@"),
             std::move(callback), std::move(onFailure), [](const QJsonObject &a, bool has) {
                 logResultThenAnswer("chongzhiPasswordWithMobile==success:%@", a, has);
             });
}

// There is no prelude here, so post() itself writes the success line from the template given in
// the call.
void LKKDLAPI::sanfangDengluWithUsername(const QString &username, const QString &password, const QString &province,
                                         const QString &city, const QString &gender, const QString &face,
                                         AnyStateCallback callback, FailureHook onFailure)
{
    anyState(call("user_login_ex", J, None,
                  {{"username", username},
                   {"password", md5(password)},
                   {"province", province},
                   {"city", city},
                   {"gender", gender},
                   {"face", face}},
                  "sanfangDengluWithUsername==success:%@", "sanfangDengluWithUsername==error:%@"),
             std::move(callback), std::move(onFailure));
}

// The U binding adds the user record's author and password to the new face. The result and answer
// are logged for any state.
void LKKDLAPI::setFaceWithFace(const QString &face, AnyStateCallback callback, FailureHook onFailure)
{
    anyState(call("user_set_face", J, U, {{"face", face}}, "", "setFaceWithUid==error:%@"), std::move(callback),
             std::move(onFailure),
             [](const QJsonObject &a, bool has) { logResultThenAnswer("setFaceWithUid==success:%@", a, has); });
}

// ---- start-up and shared lists ----------------------------------------------

void LKKDLAPI::appInitCallback(AnswerCallback callback, FailureHook onFailure)
{
    // The start-up answer is stored before the screen hears of it.
    onSuccess(call("app_init", J, AP, {}, "appInitCallback:%@", "appInitCallback===>error:%@"),
              [callback = std::move(callback)](const QJsonObject &answer) {
                  LKUtileClass::saveAppInitWithInitDic(answer);
                  // The answer is saved even when no screen callback is given.
                  if (callback)
                      callback(answer);
              },
              std::move(onFailure));
}

// app_init_learn has no binding and no members; the whole answer reaches the callback on success.
void LKKDLAPI::appInitLearnWithCallback(AnswerCallback callback, FailureHook onFailure)
{
    answerOnSuccess(call("app_init_learn", J, None, {}, "appInitLearnWithCallback==>success:%@",
                         "appInitLearnWithCallback===>error:%@"),
                    std::move(callback), std::move(onFailure));
}

void LKKDLAPI::appInitPostWithCallback(std::function<void(const QList<PostFeedEntry> &)> callback,
                                       FailureHook onFailure)
{
    // Elements of class "pic" and "ask" only; one whose `item` is not an
    // object gives no entry.
    onSuccess(call("app_init_post", J, A, {}, "appInitPostWithCallback===>success:%@",
                   "appInitPostWithCallback===>error:%@"),
              [callback = std::move(callback)](const QJsonObject &answer) {
                  QList<PostFeedEntry> entries;
                  // A `list` that is missing or not an array reads as empty, so the callback then
                  // gets an empty list rather than the hook.
                  for (const QJsonValue &v : answer.value(L("list")).toArray()) {
                      // A non-object element reads as an empty object. Its `item` is then
                      // undefined, so the element is skipped below.
                      const QJsonObject element = v.toObject();
                      const QJsonValue kind = element.value(L("class"));
                      const QJsonValue item = element.value(L("item"));
                      if (!item.isObject())
                          continue;
                      PostFeedEntry entry;
                      // `name` is kept with whatever JSON type the server sent, and is left
                      // undefined when absent.
                      entry.name = element.value(L("name"));
                      // The class is compared as exact, case-sensitive text, so a numeric class or
                      // "Pic" matches neither branch and gives no entry.
                      if (kind == QJsonValue(L("pic")))
                          entry.pic = LKSqlParser::parserPicWithDic(item.toObject());
                      else if (kind == QJsonValue(L("ask")))
                          entry.ask = LKSqlParser::parserAskWithDic(item.toObject());
                      else
                          continue;
                      // Entries keep the order of the answer's `list`.
                      entries.append(entry);
                  }
                  if (callback)
                      callback(entries);
              },
              std::move(onFailure));
}

void LKKDLAPI::article_search_initCallback(ArticleSearchInitCallback callback, FailureHook onFailure)
{
    // The three raw arrays are stored (a missing or non-array one removes its
    // key), then the models go to the screen.
    onSuccess(call("article_search_init", J, None, {}, "article_search_initWithCallback===>success:%@",
                   "article_search_initWithCallback===>error:%@"),
              [callback = std::move(callback)](const QJsonObject &answer) {
                  // These three members are read once and used for both the stored copy and the
                  // models, so the two always agree.
                  const QJsonValue keywords = answer.value(L("keywords"));
                  const QJsonValue topics = answer.value(L("topic_class"));
                  const QJsonValue types = answer.value(L("type_class"));
                  UserDefaults &defaults = Platform::userDefaults();
                  // Stores a member only when it is an array. Otherwise the key is removed, so a
                  // stale list from an earlier start-up does not remain.
                  auto store = [&defaults](const char *key, const QJsonValue &v) {
                      if (v.isArray())
                          defaults.setValue(QLatin1String(key), v);
                      else
                          defaults.remove(QLatin1String(key));
                  };
                  store("article_keywords", keywords);
                  store("article_topics", topics);
                  store("article_types", types);
                  // Flushes the three writes before the screen is called.
                  defaults.sync();
                  // Missing or non-array members give empty model lists.
                  auto k = LKSqlParser::listWith(keywords, &LKSqlParser::articleKeywordWithDic);
                  auto t = LKSqlParser::listWith(topics, &LKSqlParser::articleTopicWithDic);
                  auto g = LKSqlParser::listWith(types, &LKSqlParser::articleTypeWithDic);
                  if (callback)
                      callback(k, t, g);
              },
              std::move(onFailure));
}

// ---- learning content -------------------------------------------------------

void LKKDLAPI::getWeiKeTangZhuanJiWithCallback(ListCallback<LKAlbum> callback, FailureHook onFailure)
{
    // video_album goes through videoList, so a refused answer shows its `result` in an alert
    // before the hook fires.
    videoList(call("video_album", J, None, {}, "getWeiKeTangZhuanJiWithCallback==sucess:%@",
                   "getWeiKeTangZhuanJiWithCallback==error:%@"),
              &LKSqlParser::parserZhuanJiWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::getWeiKeTangZhuanJiLBWithParent(const QJsonValue &parent, ListCallback<LKVideo> callback,
                                               FailureHook onFailure)
{
    // `parent` is left out when the id is missing.
    QJsonObject p;
    putId(p, "parent", parent);
    videoList(call("video_part", J, None, p, "", "getWeiKeTangZhuanJiLBWithParent====error:%@"),
              &LKSqlParser::parserVideoWithDic, std::move(callback), std::move(onFailure),
              [](const QJsonObject &a, bool has) {
                  // Runs before the state check. When `part` is missing or empty, the name is a
                  // default null and logs "<null>"; when the first part lacks `name`, it logs
                  // "(null)". The call has no success line, so these two lines are the only
                  // success lines written.
                  const QJsonArray part = a.value(L("part")).toArray();
                  const QJsonValue name = part.isEmpty() ? QJsonValue() : part.first().toObject().value(L("name"));
                  Log::write(fill("getWeiKeTangZhuanJiLBWithParent==success:%@", describe(name)));
                  Log::write(fill("getWeiKeTangZhuanJiLBWithParent====success:%@", describeAnswer(a, has)));
              });
}

void LKKDLAPI::bookalbumWithAlbumid(const QJsonValue &classId, ListCallback<LKBookAlbum> callback,
                                    FailureHook onFailure)
{
    // The id goes under the key `class`.
    QJsonObject p;
    putId(p, "class", classId);
    // book_album is read by the text manager.
    modelList(call("book_album", T, None, p, "bookalbumWithAlbumid===>success:%@", "bookalbumWithAlbumid==>error:%@"),
              &LKSqlParser::parserBookAlbumWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::bookpartWithParent(const QJsonValue &parent, ListCallback<LKBookPart> callback, FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "parent", parent);
    // book_part is read by the JSON manager and lists the parts under `parent`.
    modelList(call("book_part", J, None, p, "bookpartWithParent==>success:%@", "bookpartWithParent==>eror:%@"),
              &LKSqlParser::parserBookPartWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::bookAlbumReadedWithAlbumId(const QJsonValue &partid, FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "id", partid);
    // Book_Read has no completion. A successful answer is dropped, and only a failed, empty or
    // refused one reaches the hook.
    onSuccess(call("Book_Read", J, None, p, "bookAlbumReadedWithAlbumId===>success:%@",
                   "bookAlbumReadedWithAlbumId===>error:%@"),
              [](const QJsonObject &) {}, std::move(onFailure));
}

void LKKDLAPI::zuowenAlbumWithPrimary(bool primary, ListCallback<Article_album> callback, FailureHook onFailure)
{
    // `primary` is sent as a JSON boolean. The text manager reads the answer.
    modelList(call("article_album", T, None, {{"primary", primary}}, "zuowenAlbumWithClassCode===>success:%@",
                   "zuowenAlbumWithClassCode===>error:%@"),
              &LKSqlParser::articleAlbumWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::zuowenListWithAlbumId(const QJsonValue &albumId, ListCallback<Article_unit> callback,
                                     FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "id", albumId);
    // article_unit takes the album id under `id` and is read by the text manager.
    modelList(call("article_unit", T, None, p, "zuowenListWithAlbumId===>success:%@",
                   "zuowenListWithAlbumId===>error:%@"),
              &LKSqlParser::articleUnitWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::article_unit_infoWithUnitid(const QJsonValue &unitid, ModelCallback<Article_unit_info> callback,
                                           FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "id", unitid);
    // The JSON manager reads article_unit_info, and its `item` becomes one model.
    itemModel(call("article_unit_info", J, None, p, "article_unit_infoWithUnitid===>success:%@",
                   "article_unit_infoWithUnitid==>error:%@"),
              &LKSqlParser::articleUnitInfoWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::article_partWithUnitid(const QJsonValue &partid, ModelCallback<Article_part> callback,
                                      FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "id", partid);
    // article_part goes through the text manager, and its `item` becomes one model.
    itemModel(call("article_part", T, None, p, "article_partWithUnitid===>success:%@", "article_partWithUnitid==>%@"),
              &LKSqlParser::articlePartWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::article_searchWithKeyword(const QString &keyword, const QJsonValue &topic_id,
                                         const QJsonValue &type_id, ListCallback<article_search> callback,
                                         FailureHook onFailure)
{
    // `keyword` is always sent, even when it is empty. The topic and type ids are left out when
    // missing.
    QJsonObject p{{"keyword", keyword}};
    putId(p, "topic_id", topic_id);
    putId(p, "type_id", type_id);
    modelList(call("article_search", J, None, p, "article_searchWithtopic_id==>success:%@",
                   "article_searchWithtopic_id===>error:%@"),
              &LKSqlParser::articleSearchWithDic, std::move(callback), std::move(onFailure));
}

// ---- questions and answers --------------------------------------------------

void LKKDLAPI::askListWithStart(int start, int length, const QJsonValue &grade, const QJsonValue &subject,
                                ListCallback<LKAsk> callback, FailureHook onFailure)
{
    // `start` and `length` are sent as JSON numbers. A missing grade or subject is sent as "0",
    // not left out.
    modelList(call("ask_list", J, None,
                   {{"start", start}, {"length", length}, {"grade", orZero(grade)}, {"subject", orZero(subject)}},
                   "askListWithStart==>success:%@", "askListWithStart==>error:%@"),
              &LKSqlParser::parserAskWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::askReplyListWithId(const QJsonValue &askid, int start, int length,
                                  std::function<void(const AskReplyList &)> callback, FailureHook onFailure)
{
    // `id` is added only when the question id is present.
    QJsonObject p{{"start", start}, {"length", length}};
    putId(p, "id", askid);
    onSuccess(call("ask_reply_list", T, None, p, "askReplyListWithId===>success:%@",
                   "askReplyListWithId===>error:%@"),
              [callback = std::move(callback)](const QJsonObject &answer) {
                  // A missing or non-object `ask` is parsed from an empty object, so result.ask is
                  // whatever the parser builds from {}.
                  const QJsonObject ask = answer.value(L("ask")).toObject();
                  // The adopted answer's id, compared as text; only a text or a
                  // number names one.
                  const QJsonValue adopt = ask.value(L("adopt"));
                  // hasAdopt keeps a missing or null `adopt` from matching anything through its
                  // text form.
                  const bool hasAdopt = adopt.isString() || adopt.isDouble();
                  // Comparing text forms lets a numeric `adopt` match a reply whose id is text
                  // with the same form.
                  const QString adoptText = JsonValue::textForm(adopt);
                  AskReplyList result;
                  result.ask = LKSqlParser::parserAskWithDic(ask);
                  for (const QJsonValue &v : answer.value(L("list")).toArray()) {
                      // Elements that are not objects give no reply.
                      if (!v.isObject())
                          continue;
                      const QJsonObject element = v.toObject();
                      auto reply = LKSqlParser::parserAskreplyWithDic(element);
                      const QJsonValue id = element.value(L("id"));
                      // Only the matching reply is set to true; the others keep the value the
                      // parser gave them.
                      if (hasAdopt && (id.isString() || id.isDouble()) && JsonValue::textForm(id) == adoptText)
                          reply->adopt = true;
                      result.list.append(reply);
                  }
                  if (callback)
                      callback(result);
              },
              std::move(onFailure));
}

void LKKDLAPI::askDiscussListWithreplyId(const QJsonValue &replyid, AnswerCallback callback, FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "id", replyid);
    // ask_discuss_list passes its whole successful answer to the callback, without models.
    answerOnSuccess(call("ask_discuss_list", T, None, p, "askDiscussListWithreplyId==success:%@",
                         "askDiscussListWithreplyId==>error:%@"),
                    std::move(callback), std::move(onFailure));
}

void LKKDLAPI::askPostWithText(const QString &text, const QJsonValue &image, const QJsonValue &subject,
                               const QJsonValue &money, const QJsonValue &grade, const QJsonValue &image_min,
                               AnyStateCallback callback, FailureHook onFailure)
{
    // `text`, `image` and `image_min` are always sent, with empty text for a missing picture.
    // Unlike ask_list, a missing money, grade or subject is left out rather than sent as "0".
    QJsonObject p{{"text", text}, {"image", orEmpty(image)}, {"image_min", orEmpty(image_min)}};
    putId(p, "money", money);
    putId(p, "grade", grade);
    putId(p, "subject", subject);
    // With the U binding the user record's author and password are added. The callback hears every
    // answer whatever its `state`.
    anyState(call("ask_post", J, U, p, "askPostWithText==>success:%@", "askPostWithText===>error:%@"),
             std::move(callback), std::move(onFailure));
}

void LKKDLAPI::askdiscussPostWithText(const QString &text, const QJsonValue &image, const QJsonValue &parent,
                                      AnswerCallback callback, FailureHook onFailure)
{
    // A text-only discussion entry sends `image` as an empty object.
    QJsonObject p{{"text", text}, {"image", orEmptyPicture(image)}};
    putId(p, "parent", parent);
    // The prelude logs `result` bare, with no template, for every answer, before the state check.
    answerOnSuccess(call("ask_discuss_post", J, U, p, "askdiscussPostWithText===>success:%@",
                         "askdiscussPostWithText==>error:%@"),
                    std::move(callback), std::move(onFailure),
                    [](const QJsonObject &a, bool) { Log::write(describe(a.value(L("result")))); });
}

void LKKDLAPI::askReplyPostWithText(const QString &text, const QJsonValue &image, const QJsonValue &parent,
                                    AnswerCallback callback, FailureHook onFailure)
{
    // The same body and bare `result` logging as ask_discuss_post, sent as ask_reply_post.
    QJsonObject p{{"text", text}, {"image", orEmptyPicture(image)}};
    putId(p, "parent", parent);
    answerOnSuccess(call("ask_reply_post", J, U, p, "askReplyPostWithText==>success:%@",
                         "askReplyPostWithText==>error:%@"),
                    std::move(callback), std::move(onFailure),
                    [](const QJsonObject &a, bool) { Log::write(describe(a.value(L("result")))); });
}

void LKKDLAPI::askReplyAdoptWithId(const QJsonValue &replyid, AnswerCallback callback, FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "id", replyid);
    // ask_reply_adopt marks one reply, by `id`, as the adopted answer.
    answerOnSuccess(call("ask_reply_adopt", J, U, p, "askReplyAdoptWithId===》success:%@",
                         "askReplyAdoptWithId===>error:%@"),
                    std::move(callback), std::move(onFailure));
}

// ---- news -------------------------------------------------------------------

void LKKDLAPI::newslistWithStart(int start, int length, ListCallback<LKNews> callback, FailureHook onFailure)
{
    // news_list takes only start and length, with no binding.
    modelList(call("news_list", J, None, {{"start", start}, {"length", length}}, "newslistWithStart==>success:%@",
                   "newslistWithStart==>error:%@"),
              &LKSqlParser::parserNewsWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::newsDetailWithNewsid(const QJsonValue &newsid, int start, uint length,
                                    std::function<void(const NewsDetailPage &)> callback, FailureHook onFailure)
{
    // On the head-item page (start -1) the first element of `list` is the
    // article itself; an empty page has no article. Other pages: replies only.
    QJsonObject p{{"start", start}, {"length", qint64(length)}};
    // `parent` carries the news id and is left out when missing.
    putId(p, "parent", newsid);
    // The text manager reads the answer. With the A binding `author` is added while somebody is
    // signed in, and there is no success line.
    onSuccess(call("news_detail", T, A, p, "", "newsDetailWithNewsid===>error:%@"),
              [callback = std::move(callback), start](const QJsonObject &answer) {
                  QJsonArray list = answer.value(L("list")).toArray();
                  NewsDetailPage page;
                  // start is captured by value, and only exactly -1 treats the first element as
                  // the article.
                  if (start == -1 && !list.isEmpty()) {
                      // takeAt removes the head even when it is not an object, so a non-object
                      // head gives no article and is not read as a reply.
                      const QJsonValue head = list.takeAt(0);
                      if (head.isObject())
                          page.detail = LKSqlParser::parserNewsDetailWithDic(head.toObject());
                  }
                  // For example, with start -1 and list [a, r1, r2], the article comes from a and
                  // the replies from r1 and r2. With start 0, all three elements are replies.
                  page.list = LKSqlParser::listWith(list, &LKSqlParser::parserPicReplyWithDic);
                  if (callback)
                      callback(page);
              },
              std::move(onFailure));
}

void LKKDLAPI::newsReplyPostWithText(const QString &text, const QJsonValue &imageDic, bool discuss,
                                     const QJsonValue &parent, const QJsonValue &reply, AnswerCallback callback,
                                     FailureHook onFailure)
{
    // news_reply_post shares the body layout of pic_reply_post through replyPostParams.
    answerOnSuccess(call("news_reply_post", J, U, replyPostParams(text, imageDic, discuss, parent, reply),
                         "picReplyPostWithText===>success:%@", "picReplyPostWithText==>error:%@"),
                    std::move(callback), std::move(onFailure));
}

// ---- picture posts ----------------------------------------------------------

void LKKDLAPI::picListWithStart(int start, int length, uint parentid, ListCallback<LKPic> callback,
                                FailureHook onFailure)
{
    // The uint parentid is widened to qint64 so it becomes a JSON number that keeps values above
    // INT_MAX.
    modelList(call("pic_list", T, A, {{"start", start}, {"length", length}, {"parent", qint64(parentid)}},
                   "picListWithStart==>success:%@", "picListWithStart===>error:%@"),
              &LKSqlParser::parserPicWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::picreplyListWithStart(int start, uint length, const QJsonValue &parent,
                                     std::function<void(const PicReplyPage &)> callback, FailureHook onFailure)
{
    // length is widened from uint to qint64 for the same reason as parentid.
    QJsonObject p{{"start", start}, {"length", qint64(length)}};
    putId(p, "parent", parent);
    // The JSON manager reads the answer, and `author` is added while somebody is signed in.
    onSuccess(call("pic_reply_list", J, A, p, "picreplyListWithStart==>success:%@",
                   "picreplyListWithStart==>error:%@"),
              [callback = std::move(callback), start](const QJsonObject &answer) {
                  // The head is taken as in news_detail, but it is parsed as a picture post.
                  QJsonArray list = answer.value(L("list")).toArray();
                  PicReplyPage page;
                  if (start == -1 && !list.isEmpty()) {
                      const QJsonValue head = list.takeAt(0);
                      if (head.isObject())
                          page.pic = LKSqlParser::parserPicWithDic(head.toObject());
                  }
                  page.list = LKSqlParser::listWith(list, &LKSqlParser::parserPicReplyWithDic);
                  if (callback)
                      callback(page);
              },
              std::move(onFailure));
}

void LKKDLAPI::picPostWithParent(const QJsonValue &parent, const QString &text, const QJsonArray &imageDic,
                                 AnyStateCallback callback, FailureHook onFailure)
{
    // `image` is always sent as the given array, even when the array is empty.
    QJsonObject p{{"text", text}, {"image", imageDic}};
    putId(p, "parent", parent);
    // failureCompletes is true, so a failed request calls the callback with nullopt, and onFailure
    // is never called.
    anyState(call("pic_post", J, U, p, "picPostWithParent==>success:%@", "picPostWithParent===>error:%@"),
             std::move(callback), std::move(onFailure), {}, /*failureCompletes=*/true);
}

void LKKDLAPI::picReplyPostWithText(const QString &text, const QJsonValue &imageDic, bool discuss,
                                    const QJsonValue &parent, const QJsonValue &reply, AnswerCallback callback,
                                    FailureHook onFailure)
{
    // pic_reply_post is the same body as news_reply_post, for a picture post.
    answerOnSuccess(call("pic_reply_post", J, U, replyPostParams(text, imageDic, discuss, parent, reply),
                         "picReplyPostWithText===>success:%@", "picReplyPostWithText==>error:%@"),
                    std::move(callback), std::move(onFailure));
}

void LKKDLAPI::zanPicWithParent(const QJsonValue &parent, AnswerCallback callback, FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "parent", parent);
    // pic_good_post sends only the post id as `parent` together with the user record binding.
    answerOnSuccess(call("pic_good_post", J, U, p, "zanPicWithParent===>success:%@", "zanPicWithParent====>error:%@"),
                    std::move(callback), std::move(onFailure));
}

void LKKDLAPI::picLikePostWithParent(const QJsonValue &parent, AnswerCallback callback, FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "parent", parent);
    // pic_like_post follows the same layout as pic_good_post, with a different action word.
    answerOnSuccess(call("pic_like_post", J, U, p, "picLikePostWithParent==>success:%@",
                         "picLikePostWithParent===>error:%@"),
                    std::move(callback), std::move(onFailure));
}

void LKKDLAPI::mypicDeleteWithPicid(const QJsonValue &picid, AnswerCallback callback, FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "id", picid);
    // pic_delete is read by the text manager and sends the post id as `id`.
    answerOnSuccess(call("pic_delete", T, U, p, "mypicDeleteWithPicid===>success:%@",
                         "mypicDeleteWithPicid===>error:%@"),
                    std::move(callback), std::move(onFailure));
}

void LKKDLAPI::myPicLikeWithStart(uint start, uint length, ListCallback<LKPic> callback, FailureHook onFailure)
{
    // start and length are unsigned here and are widened to qint64 before sending.
    modelList(call("my_pic_like", J, U, {{"start", qint64(start)}, {"length", qint64(length)}},
                   "myPicLikeWithStart===>success:%@", "myPicLikeWithStart===>error:%@"),
              &LKSqlParser::parserPicWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::myPicListWithStart(uint start, uint length, ListCallback<LKPic> callback, FailureHook onFailure)
{
    // my_pic_post sends the same paging members as my_pic_like and parses each element as a
    // picture post.
    modelList(call("my_pic_post", J, U, {{"start", qint64(start)}, {"length", qint64(length)}},
                   "myPicListWithStart==>success:%@", "myPicListWithStart==>error:%@"),
              &LKSqlParser::parserPicWithDic, std::move(callback), std::move(onFailure));
}

// ---- people, chat and messages ----------------------------------------------

void LKKDLAPI::myMessagelistWithStart(uint start, uint length, ListCallback<LKMessage> callback,
                                      FailureHook onFailure)
{
    // my_message uses the same unsigned paging; each element becomes an LKMessage.
    modelList(call("my_message", J, U, {{"start", qint64(start)}, {"length", qint64(length)}},
                   "myMessagelistWithStart==>success:%@", "myMessagelistWithStart==>error:%@"),
              &LKSqlParser::parserMessageWithDic, std::move(callback), std::move(onFailure));
}

void LKKDLAPI::myMessageDeleteWithMessageId(const QJsonValue &messageid, AnswerCallback callback,
                                            FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "id", messageid);
    // my_message_delete sends the message id under `id` and passes the whole successful answer to
    // the callback.
    answerOnSuccess(call("my_message_delete", J, U, p, "myMessageDeleteWithMessageId===>success:%@",
                         "myMessageDeleteWithMessageId===>error:%@"),
                    std::move(callback), std::move(onFailure));
}

void LKKDLAPI::myFriendsWithCallback(ListCallback<LKFriend> callback, FailureHook onFailure)
{
    // The prelude writes a "result:" line for every answer, before the state check, so refusals
    // are logged too.
    modelList(call("my_friend", J, U, {}, "myFriendsWithCallback===>success:%@", "myFriendsWithCallback===>error:%@"),
              &LKSqlParser::parserFriendWithDic, std::move(callback), std::move(onFailure),
              [](const QJsonObject &a, bool) { Log::write(fill("result:%@", describe(a.value(L("result"))))); });
}

void LKKDLAPI::myfriendPostWithUserid(const QJsonValue &userid, FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "id", userid);
    onSuccess(call("my_friend_post", J, U, p, "myfriendPostWithUserid===>success:%@",
                   "myfriendPostWithUserid===>error:%@"),
              [](const QJsonObject &answer) {
                  // The only visible effect of success is this alert showing the answer's `result`
                  // as text.
                  LKUtileClass::defaultNobuttonAlertWithMessage(JsonValue::textForm(answer.value(L("result"))));
              },
              std::move(onFailure));
}

void LKKDLAPI::myfriendDeleteWithUserId(const QJsonValue &userid, AnswerCallback callback, FailureHook onFailure)
{
    QJsonObject p;
    putId(p, "id", userid);
    // No success line is written for my_friend_delete.
    answerOnSuccess(call("my_friend_delete", J, U, p, "", "myfriendDeleteWithUserId==>error:%@"),
                    std::move(callback), std::move(onFailure));
}

void LKKDLAPI::myChatListWithfriend(const QJsonValue &friendId, const QJsonValue &first,
                                    ListCallback<LKChat> callback, FailureHook onFailure)
{
    QJsonObject p;
    // `friend` is left out when missing, while `first` is always sent, as "0" when missing.
    putId(p, "friend", friendId);
    p.insert(L("first"), orZero(first));
    onSuccess(call("my_chat_list", J, U, p, "myChatListWithfriend==>success:%@", "myChatListWithfriend==>error:%@"),
              [callback = std::move(callback)](const QJsonObject &answer) {
                  LKList<LKChat> chats = LKSqlParser::listWith(answer.value(L("list")), &LKChat::chatWithChatdic);
                  // For example, a `list` of [c3, c2, c1] reaches the screen as [c1, c2, c3].
                  std::reverse(chats.begin(), chats.end());
                  if (callback)
                      callback(chats);
              },
              std::move(onFailure));
}

void LKKDLAPI::myChatPostWithText(const QString &text, const QJsonValue &image, const QJsonValue &to_user,
                                  AnswerCallback callback, FailureHook onFailure)
{
    // A text message carries an empty picture dictionary.
    QJsonObject p{{"text", text}, {"image", image.isUndefined() || image.isNull() ? QJsonValue(QJsonObject()) : image}};
    // `to_user` is left out when missing. The text manager reads the answer.
    putId(p, "to_user", to_user);
    answerOnSuccess(call("my_chat_post", T, U, p, "myChatPostWithText===>success:%@",
                         "myChatPostWithText===>error:%@"),
                    std::move(callback), std::move(onFailure));
}

void LKKDLAPI::appuserinfoWithId(const QJsonValue &userid, std::function<void(const UserInfo &)> callback,
                                 FailureHook onFailure)
{
    // Posts and questions in one list, newest first by their epoch seconds;
    // entries without a readable timestamp go last, in the order received.
    QJsonObject p;
    putId(p, "id", userid);
    onSuccess(call("app_user_info", J, A, p, "appuserinfoWithCallback===>success:%@",
                   "appuserinfoWithCallback===>error:%@"),
              [callback = std::move(callback)](const QJsonObject &answer) {
                  UserInfo info;
                  // Posts are appended before questions. The stable sort below keeps that order
                  // among entries with equal timestamps or with unreadable ones.
                  for (const QJsonValue &v : answer.value(L("pic_list")).toArray()) {
                      if (!v.isObject())
                          continue;
                      ProfileEntry e;
                      e.type = QStringLiteral("pic");
                      e.pic = LKSqlParser::parserPicWithDic(v.toObject());
                      // The timestamp is copied as the model holds it, so secondsOf later decides
                      // whether it can be read.
                      e.timestamp = e.pic->timestamp;
                      // One log line per entry, naming its type.
                      Log::write(e.type);
                      info.list.append(e);
                  }
                  for (const QJsonValue &v : answer.value(L("ask_list")).toArray()) {
                      if (!v.isObject())
                          continue;
                      ProfileEntry e;
                      e.type = QStringLiteral("ask");
                      e.ask = LKSqlParser::parserAskWithDic(v.toObject());
                      e.timestamp = e.ask->timestamp;
                      Log::write(e.type);
                      info.list.append(e);
                  }
                  std::stable_sort(info.list.begin(), info.list.end(),
                                   [](const ProfileEntry &a, const ProfileEntry &b) {
                                       // Two readable times put the larger first. A readable time
                                       // goes before an unreadable one. Two unreadable times
                                       // compare as equal, so they keep the order received. For
                                       // example, a post at 100, a question at "200" and a post
                                       // with no time sort as the question, the post at 100, then
                                       // the post with no time.
                                       const auto x = secondsOf(a.timestamp), y = secondsOf(b.timestamp);
                                       if (x && y)
                                           return *x > *y;
                                       return x.has_value() && !y.has_value();
                                   });
                  // `user` is kept only when it is an object; otherwise info.user stays nullopt.
                  const QJsonValue user = answer.value(L("user"));
                  if (user.isObject())
                      info.user = user.toObject();
                  if (callback)
                      callback(info);
              },
              std::move(onFailure));
}
