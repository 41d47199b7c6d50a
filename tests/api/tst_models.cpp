// Response-model factories: which member fills which field, and how.
#include "TestEnvironment.h"

#include "LKSqlParser.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// An undefined value used as the "leave the member out" marker in data rows; with() drops it, so
// absent cases share a column type with present ones.
const QJsonValue kAbsent(QJsonValue::Undefined);

// Builds a one-member object for a factory to read; every other member is missing, so a field can
// only pick up the value under the key being tested.
QJsonObject with(const QString &key, const QJsonValue &value)
{
    QJsonObject o;
    // An undefined value yields an empty object, which is how the "absent" rows reach the
    // factories.
    if (!value.isUndefined())
        o.insert(key, value);
    return o;
}

// One field of one model: the member it reads and how to get it back.
struct SentField {
    // Label shown by QVERIFY2 on failure, made from the factory and field tokens, for example
    // "P::parserVideoWithDic.videoId".
    const char *name;
    // JSON member the test fills; it often differs from the field name (videoId is read from "id",
    // video from "url").
    const char *key;
    // Runs the factory on the given object and returns the field as a QJsonValue, so one loop can
    // compare any field's JSON type.
    std::function<QJsonValue(const QJsonObject &)> read;
};
// Same shape as SentField, but for fields the factory converts to QString, so they are compared as
// text.
struct TextField {
    const char *name;
    const char *key;
    std::function<QString(const QJsonObject &)> read;
};

// Adjacent string literals join the stringized tokens into the label; the lambda dereferences the
// factory's result with ->, so each factory must return something pointer-like whose field
// converts to QJsonValue.
#define SENT(Factory, field, key) SentField{#Factory "." #field, key, [](const QJsonObject &d) { return QJsonValue(Factory(d)->field); }}
// Unlike SENT, the field is returned unwrapped, so it must convert to QString.
#define TEXT(Factory, field, key) TextField{#Factory "." #field, key, [](const QJsonObject &d) { return Factory(d)->field; }}

using P = LKSqlParser;

// Every field kept as the server sent it.
QList<SentField> sentFields()
{
    // Renamed keys are the point of this table: timestamp comes from "time", news title from
    // "name" while news-detail title comes from "title", and images from "image"; a field wired to
    // its own name would fail the sent-field test.
    return {
        SENT(P::parserVideoWithDic, videoId, "id"), SENT(P::parserVideoWithDic, image, "image"),
        SENT(P::parserVideoWithDic, name, "name"), SENT(P::parserVideoWithDic, parent, "parent"),
        SENT(P::parserVideoWithDic, size, "size"), SENT(P::parserVideoWithDic, time, "time"),
        SENT(P::parserVideoWithDic, video, "url"),
        SENT(P::parserZhuanJiWithDic, albumId, "id"), SENT(P::parserZhuanJiWithDic, image, "image"),
        SENT(P::parserZhuanJiWithDic, info, "info"), SENT(P::parserZhuanJiWithDic, learn, "learn"),
        SENT(P::parserZhuanJiWithDic, name, "name"), SENT(P::parserZhuanJiWithDic, parent, "parent"),
        SENT(P::parserZhuanJiWithDic, push, "push"),
        SENT(P::parserAskWithDic, adopt, "adopt"), SENT(P::parserAskWithDic, count, "count"),
        SENT(P::parserAskWithDic, grade, "grade"), SENT(P::parserAskWithDic, askid, "id"),
        SENT(P::parserAskWithDic, money, "money"), SENT(P::parserAskWithDic, subject, "subject"),
        SENT(P::parserAskWithDic, text, "text"), SENT(P::parserAskWithDic, timestamp, "time"),
        SENT(P::parserAskreplyWithDic, admin, "admin"), SENT(P::parserAskreplyWithDic, count, "count"),
        SENT(P::parserAskreplyWithDic, replyid, "id"), SENT(P::parserAskreplyWithDic, image, "image"),
        SENT(P::parserAskreplyWithDic, parent, "parent"), SENT(P::parserAskreplyWithDic, text, "text"),
        SENT(P::parserNewsWithDic, parent, "parent"), SENT(P::parserNewsWithDic, newsid, "id"),
        SENT(P::parserNewsWithDic, title, "name"),
        SENT(P::parserNewsDetailWithDic, count, "count"), SENT(P::parserNewsDetailWithDic, html, "html"),
        SENT(P::parserNewsDetailWithDic, newsid, "id"), SENT(P::parserNewsDetailWithDic, parent, "parent"),
        SENT(P::parserNewsDetailWithDic, title, "title"),
        SENT(P::parserBookAlbumWithDic, class_id, "class_id"), SENT(P::parserBookAlbumWithDic, count, "count"),
        SENT(P::parserBookAlbumWithDic, albumid, "id"), SENT(P::parserBookAlbumWithDic, image, "image"),
        SENT(P::parserBookAlbumWithDic, name, "name"), SENT(P::parserBookAlbumWithDic, module_id, "module_id"),
        SENT(P::parserBookAlbumWithDic, learn, "learn"),
        SENT(P::parserBookPartWithDic, url, "url"), SENT(P::parserBookPartWithDic, parent_name, "parent_name"),
        SENT(P::parserBookPartWithDic, parent, "parent"), SENT(P::parserBookPartWithDic, partid, "id"),
        SENT(P::parserBookPartWithDic, name, "name"), SENT(P::parserBookPartWithDic, isup, "isup"),
        SENT(P::parserPicWithDic, good_count, "good_count"), SENT(P::parserPicWithDic, parent, "parent"),
        SENT(P::parserPicWithDic, images, "image"), SENT(P::parserPicWithDic, reply_count, "reply_count"),
        SENT(P::parserPicWithDic, picid, "id"), SENT(P::parserPicWithDic, timestamp, "time"),
        SENT(P::parserPicWithDic, text, "text"), SENT(P::parserPicWithDic, good, "good"),
        SENT(P::parserPicWithDic, like, "like"),
        SENT(P::parserPicReplyWithDic, replyid, "id"), SENT(P::parserPicReplyWithDic, modify, "modify"),
        SENT(P::parserPicReplyWithDic, parent, "parent"), SENT(P::parserPicReplyWithDic, text, "text"),
        SENT(P::parserPicReplyWithDic, image, "image"),
        SENT(P::parserpicReplyToReplyWithDic, reply, "reply"),
        SENT(P::parserpicReplyToReplyWithDic, reply_face, "reply_face"),
        SENT(P::parserpicReplyToReplyWithDic, reply_name, "reply_name"),
        SENT(P::parserpicReplyToReplyWithDic, text, "text"),
        SENT(P::parserMessageWithDic, action, "action"), SENT(P::parserMessageWithDic, parent, "parent"),
        SENT(P::parserMessageWithDic, to_user, "to_user"), SENT(P::parserMessageWithDic, messageid, "id"),
        SENT(P::parserMessageWithDic, over, "over"),
        SENT(P::parserMessageItemWithDic, parent, "parent"), SENT(P::parserMessageItemWithDic, itemId, "id"),
        SENT(P::parserMessageItemWithDic, time, "time"), SENT(P::parserMessageItemWithDic, text, "text"),
        SENT(P::parserMessageItemWithDic, modify, "modify"), SENT(P::parserMessageItemWithDic, image, "image"),
        SENT(P::parserFriendWithDic, username, "username"), SENT(P::parserFriendWithDic, gender, "gender"),
        SENT(P::parserFriendWithDic, userid, "id"), SENT(P::parserFriendWithDic, face, "face"),
        SENT(P::articleAlbumWithDic, grade_id, "grade_id"), SENT(P::articleAlbumWithDic, learn, "learn"),
        SENT(P::articleAlbumWithDic, image, "image"), SENT(P::articleAlbumWithDic, version_id, "version_id"),
        SENT(P::articleAlbumWithDic, albumId, "id"), SENT(P::articleAlbumWithDic, name, "name"),
        SENT(P::articleAlbumWithDic, count, "count"), SENT(P::articleAlbumWithDic, volume_id, "volume_id"),
        SENT(P::articleUnitWithDic, parent, "parent"), SENT(P::articleUnitWithDic, unitid, "id"),
        SENT(P::articleUnitWithDic, name, "name"),
        SENT(Article_unit_list::articleUnitListWithDic, name, "name"),
        SENT(P::articleUnitInfoWithDic, parent, "parent"), SENT(P::articleUnitInfoWithDic, infoid, "id"),
        SENT(P::articleUnitInfoWithDic, name, "name"), SENT(P::articleUnitInfoWithDic, html, "html"),
        SENT(P::articlePartWithDic, parent, "parent"), SENT(P::articlePartWithDic, partid, "id"),
        SENT(P::articlePartWithDic, name, "name"), SENT(P::articlePartWithDic, html, "html"),
        SENT(P::articleKeywordWithDic, name, "name"),
        SENT(P::articleTopicWithDic, image, "image"), SENT(P::articleTopicWithDic, name, "name"),
        SENT(P::articleTypeWithDic, name, "name"),
        SENT(P::articleSearchWithDic, name, "name"),
        SENT(LKAuthor::authorWithAuthor, face, "face"), SENT(LKAuthor::authorWithAuthor, name, "name"),
        SENT(LKChat::chatWithChatdic, to_user, "to_user"), SENT(LKChat::chatWithChatdic, text, "text"),
        SENT(LKChat::chatWithChatdic, time, "time"), SENT(LKChat::chatWithChatdic, image, "image"),
        SENT(LKDdxx::ddxxWithDictionary, image, "image"), SENT(LKDdxx::ddxxWithDictionary, ddid, "id"),
        SENT(LKDdxx::ddxxWithDictionary, name, "name"),
    };
}

// Every field turned into text.
QList<TextField> textFields()
{
    // subjects_id is read from "subject_id", not from a member named after the field.
    return {
        TEXT(P::parserBookAlbumWithDic, grade_id, "grade_id"),
        TEXT(P::parserBookAlbumWithDic, press_id, "press_id"),
        TEXT(P::parserBookAlbumWithDic, subjects_id, "subject_id"),
        TEXT(Article_unit_list::articleUnitListWithDic, parent, "parent"),
        TEXT(Article_unit_list::articleUnitListWithDic, listid, "id"),
        TEXT(Article_unit_list::articleUnitListWithDic, topic_id, "topic_id"),
        TEXT(Article_unit_list::articleUnitListWithDic, type_id, "type_id"),
        TEXT(P::articleKeywordWithDic, count, "count"),
        TEXT(P::articleKeywordWithDic, keywordid, "id"),
        TEXT(P::articleTopicWithDic, topicid, "id"),
        TEXT(P::articleTypeWithDic, article_typeid, "id"),
        TEXT(P::articleSearchWithDic, searchid, "id"),
        TEXT(P::articleSearchWithDic, parent, "parent"),
        TEXT(P::articleSearchWithDic, topic_id, "topic_id"),
        TEXT(P::articleSearchWithDic, type_id, "type_id"),
        TEXT(LKAuthor::authorWithAuthor, authorid, "id"),
        TEXT(LKChat::chatWithChatdic, chatid, "id"),
    };
}

// Every field holding the relative time of a member.
QList<TextField> timeFields()
{
    // Friend is the one model here whose key is "login_time"; each entry formats against the test
    // clock.
    return {
        TEXT(P::parserAskWithDic, time, "time"),          TEXT(P::parserAskreplyWithDic, time, "time"),
        TEXT(P::parserNewsWithDic, time, "time"),         TEXT(P::parserNewsDetailWithDic, time, "time"),
        TEXT(P::parserPicWithDic, time, "time"),          TEXT(P::parserPicReplyWithDic, time, "time"),
        TEXT(P::parserpicReplyToReplyWithDic, time, "time"), TEXT(P::parserMessageWithDic, time, "time"),
        TEXT(P::parserFriendWithDic, login_time, "login_time"),
    };
}

// The author of every model that has one.
QList<std::function<std::shared_ptr<LKAuthor>(const QJsonObject &)>> authorOwners()
{
    // Each lambda returns the model's shared author pointer; the authors test requires it to be
    // non-null whatever "author" holds.
    return {
        [](const QJsonObject &d) { return P::parserAskWithDic(d)->author; },
        [](const QJsonObject &d) { return P::parserAskreplyWithDic(d)->author; },
        [](const QJsonObject &d) { return P::parserPicWithDic(d)->author; },
        [](const QJsonObject &d) { return P::parserPicReplyWithDic(d)->author; },
        [](const QJsonObject &d) { return P::parserpicReplyToReplyWithDic(d)->author; },
        [](const QJsonObject &d) { return P::parserMessageWithDic(d)->author; },
        [](const QJsonObject &d) { return P::parserMessageItemWithDic(d)->author; },
        [](const QJsonObject &d) { return LKChat::chatWithChatdic(d)->author; },
    };
}

}  // namespace

// Qt Test runs each private slot as a test; a slot named X_data supplies the rows for X.
class TestModels : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    // Qt calls init before every test function and every data row, so each row starts from a fresh
    // environment and clock.
    void init() { env = std::make_unique<TestEnvironment>(); }  // the clock stands at 1700000000 s
    // Destroys the environment after each row, so a clock advanced in one test cannot shift the
    // times expected by another.
    void cleanup() { env.reset(); }

    // A field kept as sent holds the member's value with its JSON type; an
    // absent member leaves it undefined. Run over every such field, so a field
    // read from the wrong member fails.
    void sentFieldsKeepTheValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("text") << QJsonValue("值");
        QTest::newRow("number") << QJsonValue(7);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("object") << QJsonValue(QJsonObject{{"max", "a"}});
        // With kAbsent, with() builds an empty object and the field must come back undefined, not
        // null or an empty string.
        QTest::newRow("absent") << kAbsent;
    }
    void sentFieldsKeepTheValue()
    {
        QFETCH(QJsonValue, value);
        for (const SentField &f : sentFields()) {
            // Only this field's key is set, so a field reading another member would see nothing
            // and differ from value.
            const QJsonValue got = f.read(with(QString::fromLatin1(f.key), value));
            // Both value and type must match, so a field that converts the member (number to text,
            // say) fails and names itself through f.name.
            QVERIFY2(got == value && got.type() == value.type(), f.name);
        }
    }

    void textFieldsTurnIntoText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QJsonValue("12") << "12";
        QTest::newRow("integer") << QJsonValue(42) << "42";
        // 4294967296 is 2^32, beyond 32-bit range; the expected text keeps every digit.
        QTest::newRow("large integer") << QJsonValue(qint64(4294967296)) << "4294967296";
        // A fraction keeps its decimals, so numbers are not forced to integers.
        QTest::newRow("fraction") << QJsonValue(2.5) << "2.5";
        // Absent, null, boolean and object members all give the text "(null)"; only strings and
        // numbers give their own text.
        QTest::newRow("absent") << kAbsent << "(null)";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "(null)";
        QTest::newRow("flag") << QJsonValue(true) << "(null)";
        QTest::newRow("object") << QJsonValue(QJsonObject{{"id", 1}}) << "(null)";
    }
    void textFieldsTurnIntoText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        // Each text field is checked alone against the row's expected text.
        for (const TextField &f : textFields())
            QVERIFY2(f.read(with(QString::fromLatin1(f.key), value)) == text, f.name);
    }

    // Relative times against the fixed clock (1700000000 s, Asia/Shanghai).
    void timeFieldsGiveRelativeTime_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        // 30 seconds before the clock.
        QTest::newRow("seconds ago") << QJsonValue(1700000000 - 30) << "刚刚";
        // The string "1699999880" is 120 seconds before the clock, so time given as text is parsed
        // as a number and yields the minutes form.
        QTest::newRow("minutes as text") << QJsonValue("1699999880") << "2分钟前";
        // 3 × 3600 = 10800 seconds back gives the hours form.
        QTest::newRow("hours") << QJsonValue(1700000000 - 3 * 3600) << "3小时前";
        QTest::newRow("days") << QJsonValue(1700000000 - 5 * 86400) << "5天前";
        // 40 × 86400 = 3456000 seconds back is 1696544000, 06:13:20 on 2023-10-06 in +08, shown as
        // a calendar date instead of a relative time.
        QTest::newRow("40 days: the date") << QJsonValue(1700000000 - 40 * 86400) << "2023年10月06日";
        // A missing time counts as 0; 1970-01-01 00:00 UTC is 08:00 in +08, still January 1.
        QTest::newRow("absent: epoch start") << kAbsent << "1970年01月01日";
        // An object is not a number or string, so it is treated like a missing time.
        QTest::newRow("object counts as absent") << QJsonValue(QJsonObject{}) << "1970年01月01日";
    }
    void timeFieldsGiveRelativeTime()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        for (const TextField &f : timeFields())
            QVERIFY2(f.read(with(QString::fromLatin1(f.key), value)) == text, f.name);
    }

    // Dates of neighbouring days, built one after the other as a list is: each
    // time gets its own local day, on either side of midnight (Asia/Shanghai).
    void datesAcrossMidnight()
    {
        const qint64 midnight = 1696521600;  // 2023-10-06 00:00:00 +08
        // The cases sit about 39 to 41 days before the clock and all expect dates; the repeat of
        // midnight − 1 after later times checks that each date is worked out on its own, not
        // carried over from the previous call.
        const QList<QPair<qint64, QString>> cases{
            {midnight - 1, "2023年10月05日"}, {midnight, "2023年10月06日"},
            {midnight + 86399, "2023年10月06日"}, {midnight + 86400, "2023年10月07日"},
            {midnight - 1, "2023年10月05日"}, {midnight - 86400, "2023年10月05日"},
            {midnight - 86401, "2023年10月04日"},
        };
        for (const auto &[seconds, text] : cases)
            QCOMPARE(P::parserPicWithDic({{"time", seconds}})->time, text);
        // 2 × 86400 × 1000 = 172800000, two days in milliseconds; a shown date is absolute, so it
        // must not move with the clock.
        env->clock->advance(2 * 86400 * 1000LL);  // a later clock: still the same dates
        QCOMPARE(P::parserPicWithDic({{"time", midnight}})->time, QString("2023年10月06日"));
    }

    // A chat message's and a message item's time stay raw (in sentFields), the
    // rest is relative: the same member gives both kinds side by side.
    void rawAndRelativeTimeFromOneMember()
    {
        // 120 seconds before the clock, one member shared by all four factories below.
        const QJsonObject d{{"time", 1700000000 - 120}};
        // Chat and message-item times keep the raw JSON number.
        QCOMPARE(LKChat::chatWithChatdic(d)->time, QJsonValue(1700000000 - 120));
        QCOMPARE(P::parserMessageItemWithDic(d)->time, QJsonValue(1700000000 - 120));
        // The ask model fills two fields from "time": time becomes relative text and timestamp
        // keeps the raw value.
        QCOMPARE(P::parserAskWithDic(d)->time, QString("2分钟前"));
        QCOMPARE(P::parserAskWithDic(d)->timestamp, QJsonValue(1700000000 - 120));
    }

    void authors_data()
    {
        QTest::addColumn<QJsonValue>("author");
        QTest::addColumn<QJsonValue>("name");
        // Expected author id as text; numeric and string ids must both end up as the same kind of
        // text.
        QTest::addColumn<QString>("authorid");
        QTest::newRow("numeric id") << QJsonValue(QJsonObject{{"id", 42}, {"name", "x"}}) << QJsonValue("x") << "42";
        QTest::newRow("text id") << QJsonValue(QJsonObject{{"id", "7"}, {"name", "小明"}}) << QJsonValue("小明") << "7";
        // No author member: an author is still built, with an undefined name and the id text
        // "(null)".
        QTest::newRow("absent") << kAbsent << kAbsent << "(null)";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << kAbsent << "(null)";
        // A string or array in "author" is ignored just like a missing one.
        QTest::newRow("text instead of object") << QJsonValue("小明") << kAbsent << "(null)";
        QTest::newRow("array instead of object") << QJsonValue(QJsonArray{1}) << kAbsent << "(null)";
    }
    // Every model with an author has one, whatever "author" holds.
    void authors()
    {
        QFETCH(QJsonValue, author);
        QFETCH(QJsonValue, name);
        QFETCH(QString, authorid);
        // The lambdas have no names, so the index identifies which owner failed.
        int i = 0;
        for (const auto &owner : authorOwners()) {
            // The object holds only "author", so the owner's other fields are missing.
            const auto a = owner(with("author", author));
            // The author pointer must be non-null for every owner and every row, including those
            // with no usable author.
            QVERIFY2(a, qPrintable(QString::number(i)));
            QCOMPARE(a->authorid, authorid);
            QCOMPARE(a->name, name);
            ++i;
        }
    }

    void questionPicture_data()
    {
        QTest::addColumn<QJsonValue>("image");
        QTest::addColumn<QJsonValue>("max");
        QTest::addColumn<QJsonValue>("min");
        // max goes to image and min to image_min; extra members such as width are ignored.
        QTest::newRow("object") << QJsonValue(QJsonObject{{"max", "M"}, {"min", "m"}, {"width", 3}}) << QJsonValue("M")
                                << QJsonValue("m");
        // An object without min leaves image_min undefined, unlike the absent-image rows, which
        // give empty strings.
        QTest::newRow("object without min") << QJsonValue(QJsonObject{{"max", "M"}}) << QJsonValue("M") << kAbsent;
        // Without an image object, both fields become empty strings rather than undefined.
        QTest::newRow("absent: empty texts") << kAbsent << QJsonValue("") << QJsonValue("");
        QTest::newRow("null counts as absent") << QJsonValue(QJsonValue::Null) << QJsonValue("") << QJsonValue("");
        // A plain URL string is not taken as the picture.
        QTest::newRow("text counts as absent") << QJsonValue("http://x/a.jpg") << QJsonValue("") << QJsonValue("");
        // An array is ignored even if it holds an object with max.
        QTest::newRow("array counts as absent") << QJsonValue(QJsonArray{QJsonObject{{"max", "M"}}})
                                                << QJsonValue("") << QJsonValue("");
    }
    void questionPicture()
    {
        QFETCH(QJsonValue, image);
        QFETCH(QJsonValue, max);
        QFETCH(QJsonValue, min);
        const auto ask = P::parserAskWithDic(with("image", image));
        QCOMPARE(ask->image, max);
        // Type checks tell an empty string apart from undefined, which compare differently per
        // row.
        QCOMPARE(ask->image.type(), max.type());
        QCOMPARE(ask->image_min, min);
        QCOMPARE(ask->image_min.type(), min.type());
    }

    void newsPictures_data()
    {
        QTest::addColumn<QJsonObject>("dic");
        QTest::addColumn<QStringList>("pictures");  // LKNews: pic1..pic3
        QTest::addColumn<QStringList>("pics");      // LKNewsDetail: pic0..pic3
        QTest::newRow("none") << QJsonObject{} << QStringList{} << QStringList{};
        // Collection stops at the first missing number: pic2 is absent, so pic3 is never reached;
        // the detail model starts at pic0, which is absent, so it collects nothing.
        QTest::newRow("gap after pic1") << QJsonObject{{"pic1", "a"}, {"pic3", "c"}} << QStringList{"a"} << QStringList{};
        QTest::newRow("pic1 to pic3") << QJsonObject{{"pic1", "a"}, {"pic2", "b"}, {"pic3", "c"}}
                                      << QStringList{"a", "b", "c"} << QStringList{};
        // pic4 is read by neither model; the list model skips pic0 while the detail model includes
        // it.
        QTest::newRow("pic0 to pic4")
            << QJsonObject{{"pic0", "z"}, {"pic1", "a"}, {"pic2", "b"}, {"pic3", "c"}, {"pic4", "d"}}
            << QStringList{"a", "b", "c"} << QStringList{"z", "a", "b", "c"};
        // With pic1 missing, the list model has nothing even though pic0 exists.
        QTest::newRow("pic0 only") << QJsonObject{{"pic0", "z"}} << QStringList{} << QStringList{"z"};
    }
    void newsPictures()
    {
        QFETCH(QJsonObject, dic);
        QFETCH(QStringList, pictures);
        QFETCH(QStringList, pics);
        // fromStringList turns the expected texts into arrays of JSON strings to compare with the
        // stored arrays.
        QCOMPARE(P::parserNewsWithDic(dic)->pictures, QJsonArray::fromStringList(pictures));
        QCOMPARE(P::parserNewsDetailWithDic(dic)->pics, QJsonArray::fromStringList(pics));
    }

    // LKAlbum.count and LKNews.count: "0" unless present (a null is kept);
    // Article_unit_list.count and article_search.count: "0" when absent or null.
    void countDefaults_data()
    {
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QJsonValue>("kept");
        QTest::addColumn<QString>("text");
        // Absent count: the JSON fields get the string "0" and the text fields "0".
        QTest::newRow("absent") << kAbsent << QJsonValue("0") << "0";
        QTest::newRow("number") << QJsonValue(7) << QJsonValue(7) << "7";
        QTest::newRow("text") << QJsonValue("12") << QJsonValue("12") << "12";
        // A null is kept as null in the JSON fields but becomes "0" as text.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null) << "0";
        // An object is also kept as-is by the JSON fields and turned into "0" by the text fields.
        QTest::newRow("object") << QJsonValue(QJsonObject{}) << QJsonValue(QJsonObject{}) << "0";
    }
    void countDefaults()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QJsonValue, kept);
        QFETCH(QString, text);
        // One object feeds all four factories, so the rows compare their handling of the same
        // input.
        const QJsonObject d = with("count", count);
        QCOMPARE(P::parserZhuanJiWithDic(d)->count, kept);
        QCOMPARE(P::parserZhuanJiWithDic(d)->count.type(), kept.type());
        QCOMPARE(P::parserNewsWithDic(d)->count, kept);
        QCOMPARE(P::parserNewsWithDic(d)->count.type(), kept.type());
        QCOMPARE(Article_unit_list::articleUnitListWithDic(d)->count, text);
        QCOMPARE(P::articleSearchWithDic(d)->count, text);
    }

    void nestedLists_data()
    {
        QTest::addColumn<QJsonValue>("list");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("absent") << kAbsent << QStringList{};
        QTest::newRow("empty") << QJsonValue(QJsonArray{}) << QStringList{};
        // Each entry carries both "text" and "name", so one list serves the reply list (read by
        // text) and the unit list (read by name), and order is kept.
        QTest::newRow("in order") << QJsonValue(QJsonArray{QJsonObject{{"text", "1"}, {"name", "1"}},
                                                           QJsonObject{{"text", "2"}, {"name", "2"}}})
                                  << QStringList{"1", "2"};
        // An object where an array is expected yields an empty list.
        QTest::newRow("object instead of array") << QJsonValue(QJsonObject{{"text", "1"}}) << QStringList{};
        // Numbers, strings and nulls inside the array are dropped; only the object entry becomes a
        // child.
        QTest::newRow("non-objects skipped")
            << QJsonValue(QJsonArray{1, "x", QJsonValue::Null, QJsonObject{{"text", "3"}, {"name", "3"}}})
            << QStringList{"3"};
    }
    void nestedLists()
    {
        QFETCH(QJsonValue, list);
        QFETCH(QStringList, texts);
        const auto reply = P::parserPicReplyWithDic(with("list", list));
        const auto unit = P::articleUnitWithDic(with("list", list));
        QStringList replyTexts, unitNames;
        // toString gives a string value's text, which is compared with the expected list.
        for (const auto &r : reply->replylist)
            replyTexts << r->text.toString();
        for (const auto &e : unit->list)
            unitNames << e->name.toString();
        QCOMPARE(replyTexts, texts);
        QCOMPARE(unitNames, texts);
    }

    void nestedReplyToReply()
    {
        // One nested entry with its own author, reply target and time, to check that children get
        // the same conversions as top-level models.
        const auto reply = P::parserPicReplyWithDic(
            {{"id", "401"},
             {"list", QJsonArray{QJsonObject{{"author", QJsonObject{{"id", 1003}, {"name", "乐"}}},
                                             {"reply", "1002"},
                                             {"reply_name", "雨"},
                                             {"text", "同意！"},
                                             {"time", 1700000000 - 7200}}}}});
        QCOMPARE(reply->replylist.size(), 1);
        const auto r = reply->replylist.first();
        // The numeric author id 1003 becomes the text "1003" inside the nested entry.
        QCOMPARE(r->author->authorid, QString("1003"));
        QCOMPARE(r->reply, QJsonValue("1002"));
        // 7200 seconds before the clock gives the two-hour form.
        QCOMPARE(r->time, QString("2小时前"));
    }

    // A message's item is always built; an item that is not an object is an empty one.
    void messageItem_data()
    {
        QTest::addColumn<QJsonValue>("item");
        QTest::addColumn<QJsonValue>("text");
        QTest::newRow("object") << QJsonValue(QJsonObject{{"text", "回答了你的问题"}}) << QJsonValue("回答了你的问题");
        // With no item member, an item is still built but its text stays undefined.
        QTest::newRow("absent") << kAbsent << kAbsent;
        // A string in "item" gives an empty item, as the comment above says.
        QTest::newRow("text") << QJsonValue("x") << kAbsent;
    }
    void messageItem()
    {
        QFETCH(QJsonValue, item);
        QFETCH(QJsonValue, text);
        const auto m = P::parserMessageWithDic(with("item", item));
        QVERIFY(m->item);
        QCOMPARE(m->item->text, text);
        // The built item always has an author, whose id is "(null)" because the item holds none,
        // and no reply entries.
        QVERIFY(m->item->author);
        QCOMPARE(m->item->author->authorid, QString("(null)"));
        QVERIFY(m->item->replyarray.isEmpty());
    }

    void bookPartSize_data()
    {
        QTest::addColumn<QJsonValue>("size");
        QTest::addColumn<QString>("text");
        // The exact line the factory must log for this size.
        QTest::addColumn<QString>("line");
        // 1536 / 1024 = 1.5, written with two decimals as "1.50KB".
        QTest::newRow("1536 bytes") << QJsonValue(1536) << "1.50KB" << "size:1.50KB";
        // A size given as text is parsed the same as the number.
        QTest::newRow("as text") << QJsonValue("1536") << "1.50KB" << "size:1.50KB";
        // 2411724 / 1048576 ≈ 2.29999, which rounds to "2.30MB".
        QTest::newRow("megabytes") << QJsonValue(2411724) << "2.30MB" << "size:2.30MB";
        // No size text: the field is empty and the line shows no value.
        QTest::newRow("3 GB: empty") << QJsonValue(3.0 * 1024 * 1024 * 1024) << "" << "size:(null)";
        // A missing size counts as 0 bytes and still gets a KB text.
        QTest::newRow("absent") << kAbsent << "0.00KB" << "size:0.00KB";
    }
    void bookPartSize()
    {
        QFETCH(QJsonValue, size);
        QFETCH(QString, text);
        QFETCH(QString, line);
        // Collects lines logged while it lives; the factory must log exactly one "size:" line per
        // call.
        LogCapture log;
        QCOMPARE(P::parserBookPartWithDic(with("size", size))->size, text);
        QCOMPARE(log.lines, QStringList{line});
    }

    void fieldsNoFactoryFills()
    {
        // Members named like the fields below, to show the factories do not read them.
        const QJsonObject d{{"topic", "t"}, {"type", "g"}, {"adopt", true}, {"replyarray", QJsonArray{1}}};
        // topic and type stay empty even though "topic" and "type" are present.
        QCOMPARE(P::articleSearchWithDic(d)->topic, QString());
        QCOMPARE(P::articleSearchWithDic(d)->type, QString());
        // adopt stays false for an answer even with "adopt": true.
        QCOMPARE(P::parserAskreplyWithDic(d)->adopt, false);
        QVERIFY(P::parserMessageItemWithDic(d)->replyarray.isEmpty());
        // push stays undefined when absent, unlike count, which defaults to "0".
        QCOMPARE(P::parserZhuanJiWithDic({})->push.type(), QJsonValue::Undefined);
    }
};

// Generates main() for a test with no GUI; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
