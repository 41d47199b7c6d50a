/*
 * Builds the app's response models from server JSON dictionaries, one new shared model per call,
 * and wraps an MD5 hash helper. The unnamed-namespace helpers normalise raw values before the
 * factories store them. textOf and countText turn ids and counts into text, timeOf turns a time
 * into relative text, and picturesOf gathers numbered picture keys. Nested authors come from
 * authorOf and nested arrays from the header's listWith template, so one factory can call another.
 * The only shared state is the static placeholder text and key table, both read-only after first
 * use.
 */
#include "LKSqlParser.h"
#include "Hash.h"

#include "LKUtileClass.h"
#include "JsonValue.h"
#include "Log.h"

// ---- model factories --------------------------------------------------------

namespace {

using L = QLatin1String;

// A function-local static, so textOf and the size log in parserBookPartWithDic reuse one
// placeholder string built on first call.
const QString &nullText()
{
    static const QString t = QStringLiteral("(null)");
    return t;
}

// "text": the text itself or a number's digits; "(null)" for anything else.
QString textOf(const QJsonValue &v)
{
    // Only strings and numbers get a text form; bool, null, array, object and undefined all give
    // "(null)". For example 42 gives its digits, while true gives "(null)".
    if (v.isString() || v.isDouble())
        return JsonValue::textForm(v);
    return nullText();
}

// A value read as a number: a number or a text; any other JSON type counts as absent.
QJsonValue numeric(const QJsonValue &v)
{
    // Filters what formateString and formateKMGwithByte see: a bool or object becomes undefined,
    // so it is handled like a missing key.
    return v.isDouble() || v.isString() ? v : QJsonValue(QJsonValue::Undefined);
}

// "time": the relative time text of the value read as epoch seconds.
QString timeOf(const QJsonValue &v)
{
    return LKUtileClass::formateString(numeric(v));
}

// QJsonValue::toObject gives an empty object for a missing or non-object "author", so an author
// model is still built, with authorid "(null)".
std::shared_ptr<LKAuthor> authorOf(const QJsonObject &dic)
{
    return LKAuthor::authorWithAuthor(dic.value(L("author")).toObject());
}

// "0" when absent or null, otherwise the text form.
QString countText(const QJsonValue &v)
{
    // Unlike textOf, a missing count reads as "0" instead of "(null)". For example, no key gives
    // "0", 7 gives "7" and true gives "0".
    if (v.isUndefined() || v.isNull())
        return QStringLiteral("0");
    if (v.isString() || v.isDouble())
        return JsonValue::textForm(v);
    return QStringLiteral("0");  // another JSON type counts as absent
}

// "pic%d" for the counters from..3, up to the first absent key.
QJsonArray picturesOf(const QJsonObject &dic, int from)
{
    // Callers pass from as 0 or 1, which keeps keys[i] inside the four-entry table. With pic1 and
    // pic2 present and pic3 absent, from 1 gives [pic1, pic2]. If pic1 is absent, the result is
    // empty even when pic2 exists. A null value is not undefined, so it is appended.
    static const QLatin1String keys[] = {L("pic0"), L("pic1"), L("pic2"), L("pic3")};
    QJsonArray out;
    for (int i = from; i <= 3; ++i) {
        const QJsonValue v = dic.value(keys[i]);
        if (v.isUndefined())
            break;
        out.append(v);
    }
    return out;
}

}  // namespace

std::shared_ptr<LKAuthor> LKAuthor::authorWithAuthor(const QJsonObject &dic)
{
    auto m = std::make_shared<LKAuthor>();
    m->face = dic.value(L("face"));
    m->name = dic.value(L("name"));
    // Only the id is normalised to text; face and name keep their JSON values as sent.
    m->authorid = textOf(dic.value(L("id")));
    return m;
}

std::shared_ptr<LKChat> LKChat::chatWithChatdic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKChat>();
    m->to_user = dic.value(L("to_user"));
    m->chatid = textOf(dic.value(L("id")));
    m->text = dic.value(L("text"));
    // The chat time stays the raw sent value, not relative text through timeOf as in most other
    // factories.
    m->time = dic.value(L("time"));
    m->image = dic.value(L("image"));
    m->author = authorOf(dic);
    return m;
}

std::shared_ptr<LKDdxx> LKDdxx::ddxxWithDictionary(const QJsonObject &dic)
{
    auto m = std::make_shared<LKDdxx>();
    m->image = dic.value(L("image"));
    m->ddid = dic.value(L("id"));
    m->name = dic.value(L("name"));
    return m;
}

std::shared_ptr<Article_unit_list> Article_unit_list::articleUnitListWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<Article_unit_list>();
    m->parent = textOf(dic.value(L("parent")));
    m->listid = textOf(dic.value(L("id")));
    m->name = dic.value(L("name"));
    m->count = countText(dic.value(L("count")));
    m->topic_id = textOf(dic.value(L("topic_id")));
    m->type_id = textOf(dic.value(L("type_id")));
    return m;
}

std::shared_ptr<LKAlbum> LKSqlParser::parserZhuanJiWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKAlbum>();
    // constFind is used so that a missing "count" leaves the member at the model's own initial
    // value instead of overwriting it with undefined.
    const auto count = dic.constFind(L("count"));
    if (count != dic.constEnd())
        m->count = count.value();
    m->albumId = dic.value(L("id"));
    m->image = dic.value(L("image"));
    m->info = dic.value(L("info"));
    m->learn = dic.value(L("learn"));
    m->name = dic.value(L("name"));
    m->parent = dic.value(L("parent"));
    m->push = dic.value(L("push"));
    return m;
}

std::shared_ptr<LKVideo> LKSqlParser::parserVideoWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKVideo>();
    m->videoId = dic.value(L("id"));
    m->image = dic.value(L("image"));
    m->name = dic.value(L("name"));
    m->parent = dic.value(L("parent"));
    m->size = dic.value(L("size"));
    m->time = dic.value(L("time"));
    m->video = dic.value(L("url"));
    return m;
}

std::shared_ptr<LKAsk> LKSqlParser::parserAskWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKAsk>();
    m->author = authorOf(dic);
    m->adopt = dic.value(L("adopt"));
    m->count = dic.value(L("count"));
    m->grade = dic.value(L("grade"));
    m->askid = dic.value(L("id"));
    m->money = dic.value(L("money"));
    m->subject = dic.value(L("subject"));
    m->text = dic.value(L("text"));
    // Read once and stored twice: as relative text for display and as the raw value in timestamp.
    const QJsonValue time = dic.value(L("time"));
    m->time = timeOf(time);
    m->timestamp = time;
    // The question's picture: only an "image" object counts; anything else
    // (absent, null, a text) means no picture.
    const QJsonValue image = dic.value(L("image"));
    if (image.isObject()) {
        const QJsonObject pic = image.toObject();
        m->image = pic.value(L("max"));
        m->image_min = pic.value(L("min"));
    } else {
        // The no-picture case stores empty text, not undefined, in both image members.
        m->image = QString(QLatin1String(""));
        m->image_min = QString(QLatin1String(""));
    }
    return m;
}

std::shared_ptr<LKAskReply> LKSqlParser::parserAskreplyWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKAskReply>();
    m->author = authorOf(dic);
    m->admin = dic.value(L("admin"));
    m->count = dic.value(L("count"));
    m->replyid = dic.value(L("id"));
    m->image = dic.value(L("image"));
    m->parent = dic.value(L("parent"));
    m->text = dic.value(L("text"));
    m->time = timeOf(dic.value(L("time")));
    // adopt is always false here; the dictionary's "adopt" key is never read for replies.
    m->adopt = false;
    return m;
}

std::shared_ptr<LKNews> LKSqlParser::parserNewsWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKNews>();
    m->parent = dic.value(L("parent"));
    m->newsid = dic.value(L("id"));
    m->title = dic.value(L("name"));
    m->time = timeOf(dic.value(L("time")));
    // News list items skip pic0 and start at pic1, whereas the detail factory below starts at
    // pic0.
    m->pictures = picturesOf(dic, 1);
    const auto count = dic.constFind(L("count"));
    if (count != dic.constEnd())
        m->count = count.value();
    return m;
}

std::shared_ptr<LKNewsDetail> LKSqlParser::parserNewsDetailWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKNewsDetail>();
    m->count = dic.value(L("count"));
    m->html = dic.value(L("html"));
    m->newsid = dic.value(L("id"));
    m->parent = dic.value(L("parent"));
    m->pics = picturesOf(dic, 0);
    m->time = timeOf(dic.value(L("time")));
    m->title = dic.value(L("title"));
    return m;
}

std::shared_ptr<LKBookAlbum> LKSqlParser::parserBookAlbumWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKBookAlbum>();
    m->class_id = dic.value(L("class_id"));
    m->count = dic.value(L("count"));
    m->grade_id = textOf(dic.value(L("grade_id")));
    m->albumid = dic.value(L("id"));
    m->image = dic.value(L("image"));
    m->name = dic.value(L("name"));
    m->press_id = textOf(dic.value(L("press_id")));
    m->subjects_id = textOf(dic.value(L("subject_id")));
    m->module_id = dic.value(L("module_id"));
    m->learn = dic.value(L("learn"));
    return m;
}

std::shared_ptr<LKBookPart> LKSqlParser::parserBookPartWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKBookPart>();
    m->url = dic.value(L("url"));
    m->parent_name = dic.value(L("parent_name"));
    m->parent = dic.value(L("parent"));
    m->partid = dic.value(L("id"));
    // When formateKMGwithByte gives no text, the member becomes empty text while the log line
    // shows "size:(null)".
    const std::optional<QString> size = LKUtileClass::formateKMGwithByte(numeric(dic.value(L("size"))));
    m->size = size.value_or(QString());
    Log::write(QStringLiteral("size:") + size.value_or(nullText()));
    m->name = dic.value(L("name"));
    m->isup = dic.value(L("isup"));
    return m;
}

std::shared_ptr<LKPic> LKSqlParser::parserPicWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKPic>();
    m->author = authorOf(dic);
    m->good_count = dic.value(L("good_count"));
    m->parent = dic.value(L("parent"));
    // The "image" value is stored as sent in the plural images member, whatever JSON type it has.
    m->images = dic.value(L("image"));
    m->reply_count = dic.value(L("reply_count"));
    m->picid = dic.value(L("id"));
    const QJsonValue time = dic.value(L("time"));
    m->time = timeOf(time);
    m->timestamp = time;
    m->text = dic.value(L("text"));
    m->good = dic.value(L("good"));
    m->like = dic.value(L("like"));
    return m;
}

std::shared_ptr<LKPicReply> LKSqlParser::parserPicReplyWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKPicReply>();
    m->author = authorOf(dic);
    m->replyid = dic.value(L("id"));
    m->modify = dic.value(L("modify"));
    m->parent = dic.value(L("parent"));
    m->text = dic.value(L("text"));
    m->time = timeOf(dic.value(L("time")));
    m->image = dic.value(L("image"));
    // Nested replies: a "list" that is not an array gives an empty replylist, and its non-object
    // elements are skipped.
    m->replylist = listWith(dic.value(L("list")), &LKSqlParser::parserpicReplyToReplyWithDic);
    return m;
}

std::shared_ptr<LKPicReplytoReply> LKSqlParser::parserpicReplyToReplyWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKPicReplytoReply>();
    m->author = authorOf(dic);
    m->reply = dic.value(L("reply"));
    m->reply_face = dic.value(L("reply_face"));
    m->reply_name = dic.value(L("reply_name"));
    m->text = dic.value(L("text"));
    m->time = timeOf(dic.value(L("time")));
    return m;
}

std::shared_ptr<LKMessage> LKSqlParser::parserMessageWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKMessage>();
    m->action = dic.value(L("action"));
    m->author = authorOf(dic);
    m->parent = dic.value(L("parent"));
    m->to_user = dic.value(L("to_user"));
    m->messageid = dic.value(L("id"));
    m->time = timeOf(dic.value(L("time")));
    m->over = dic.value(L("over"));
    // The item is always built: a missing or non-object "item" becomes an empty object, so every
    // item member is undefined and its author id is "(null)".
    m->item = parserMessageItemWithDic(dic.value(L("item")).toObject());
    return m;
}

std::shared_ptr<LKMessageItem> LKSqlParser::parserMessageItemWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKMessageItem>();
    m->parent = dic.value(L("parent"));
    m->itemId = dic.value(L("id"));
    m->time = dic.value(L("time"));
    m->text = dic.value(L("text"));
    m->author = authorOf(dic);
    m->modify = dic.value(L("modify"));
    m->image = dic.value(L("image"));
    return m;
}

std::shared_ptr<LKFriend> LKSqlParser::parserFriendWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<LKFriend>();
    m->username = dic.value(L("username"));
    m->gender = dic.value(L("gender"));
    m->userid = dic.value(L("id"));
    m->face = dic.value(L("face"));
    m->login_time = timeOf(dic.value(L("login_time")));
    return m;
}

std::shared_ptr<Article_album> LKSqlParser::articleAlbumWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<Article_album>();
    m->grade_id = dic.value(L("grade_id"));
    m->learn = dic.value(L("learn"));
    m->image = dic.value(L("image"));
    m->version_id = dic.value(L("version_id"));
    m->albumId = dic.value(L("id"));
    m->name = dic.value(L("name"));
    m->count = dic.value(L("count"));
    m->volume_id = dic.value(L("volume_id"));
    return m;
}

std::shared_ptr<Article_unit> LKSqlParser::articleUnitWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<Article_unit>();
    m->parent = dic.value(L("parent"));
    m->unitid = dic.value(L("id"));
    m->name = dic.value(L("name"));
    // Each object in "list" goes through Article_unit_list's factory, so counts there read "0"
    // when missing.
    m->list = listWith(dic.value(L("list")), &Article_unit_list::articleUnitListWithDic);
    return m;
}

std::shared_ptr<Article_unit_info> LKSqlParser::articleUnitInfoWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<Article_unit_info>();
    m->parent = dic.value(L("parent"));
    m->infoid = dic.value(L("id"));
    m->name = dic.value(L("name"));
    m->html = dic.value(L("html"));
    return m;
}

std::shared_ptr<Article_part> LKSqlParser::articlePartWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<Article_part>();
    m->parent = dic.value(L("parent"));
    m->partid = dic.value(L("id"));
    m->name = dic.value(L("name"));
    m->html = dic.value(L("html"));
    return m;
}

std::shared_ptr<article_keyword> LKSqlParser::articleKeywordWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<article_keyword>();
    // Here a missing count gives "(null)" through textOf, while articleSearchWithDic gives "0"
    // through countText.
    m->count = textOf(dic.value(L("count")));
    m->keywordid = textOf(dic.value(L("id")));
    m->name = dic.value(L("name"));
    return m;
}

std::shared_ptr<article_topic> LKSqlParser::articleTopicWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<article_topic>();
    m->topicid = textOf(dic.value(L("id")));
    m->image = dic.value(L("image"));
    m->name = dic.value(L("name"));
    return m;
}

std::shared_ptr<article_type> LKSqlParser::articleTypeWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<article_type>();
    m->article_typeid = textOf(dic.value(L("id")));
    m->name = dic.value(L("name"));
    return m;
}

std::shared_ptr<article_search> LKSqlParser::articleSearchWithDic(const QJsonObject &dic)
{
    auto m = std::make_shared<article_search>();
    m->searchid = textOf(dic.value(L("id")));
    m->count = countText(dic.value(L("count")));
    m->name = dic.value(L("name"));
    m->parent = textOf(dic.value(L("parent")));
    m->topic_id = textOf(dic.value(L("topic_id")));
    m->type_id = textOf(dic.value(L("type_id")));
    return m;
}

// ---- page database reader ---------------------------------------------------

QString LKSqlParser::md5(const QString &text)
{
    // Returns whatever Hash::md5Upper produces for the text.
    return Hash::md5Upper(text);
}
