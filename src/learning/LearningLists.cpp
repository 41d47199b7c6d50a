/*
 * Stateless helpers for the learning screens' lists. Filter choices are built from lookup lists
 * stored in the user defaults and then used to filter, highlight and name. Albums and parts are
 * reordered on copies, and the Courses answer is split into its three lists. Ids are read through
 * JsonValue::textForm or integerValue, so they compare the same whatever JSON type they arrive in.
 */
#include "LearningLists.h"

#include "JsonValue.h"
#include "LKSqlParser.h"
#include "Platform.h"
#include "UserDefaults.h"

#include <algorithm>

QJsonObject LearningLists::allChoice()
{
    return {{QStringLiteral("id"), QStringLiteral("0")}, {QStringLiteral("name"), QStringLiteral("全部")}};
}

QJsonArray LearningLists::choicesFor(const QStringList &ids, const std::optional<QJsonArray> &stored)
{
    QJsonArray choices{allChoice()};
    // Ids already added: with ids "3", "1", "3" and a stored list holding both, the choices are
    // 全部, 3, 1.
    QStringList taken;
    if (!stored)
        return choices;
    for (const QString &id : ids) {
        if (taken.contains(id))
            continue;
        // The first stored entry with a matching id wins; later entries with the same id are not
        // looked at.
        for (const QJsonValue &v : *stored) {
            const QJsonObject entry = v.toObject();
            if (JsonValue::textForm(entry.value(QStringLiteral("id"))) != id)
                continue;
            choices.append(QJsonObject{{QStringLiteral("id"), id},
                                       {QStringLiteral("name"), JsonValue::textForm(entry.value(QStringLiteral("name")))}});
            taken << id;
            break;
        }
    }
    return choices;
}

bool LearningLists::passes(const QString &chosen, const QString &value)
{
    // A null text and "0" both mean no filter, so every value passes.
    return chosen.isNull() || chosen == QLatin1String("0") || chosen == value;
}

int LearningLists::highlightedRow(const QJsonArray &choices, const QString &chosen)
{
    if (chosen.isNull() || chosen == QLatin1String("0"))
        return choices.isEmpty() ? -1 : 0;
    // Ids compare as text, so a choice whose id was stored as the number 3 matches a chosen "3".
    for (int i = 0; i < choices.size(); ++i)
        if (JsonValue::textForm(choices.at(i).toObject().value(QStringLiteral("id"))) == chosen)
            return i;
    return -1;
}

std::optional<QJsonArray> LearningLists::storedList(const QString &key)
{
    const QJsonValue v = Platform::userDefaults().value(key);
    if (!v.isArray())
        return std::nullopt;
    return v.toArray();
}

QString LearningLists::nameOf(const std::optional<QJsonArray> &list, const QString &id)
{
    if (!list)
        return {};
    for (const QJsonValue &v : *list) {
        const QJsonObject entry = v.toObject();
        if (JsonValue::textForm(entry.value(QStringLiteral("id"))) == id)
            return JsonValue::textForm(entry.value(QStringLiteral("name")));
    }
    return {};
}

const QList<QPair<QString, QString>> &LearningLists::sortEntries()
{
    // A row's index in this menu equals the sort number that sortedAlbums takes.
    static const QList<QPair<QString, QString>> entries{
        {QStringLiteral("0"), QStringLiteral("默认排序")}, {QStringLiteral("1"), QStringLiteral("分类排序")},
        {QStringLiteral("2"), QStringLiteral("版本排序")}, {QStringLiteral("3"), QStringLiteral("年级排序")},
        {QStringLiteral("4"), QStringLiteral("热度排序")}, {QStringLiteral("5"), QStringLiteral("完成度排序")},
    };
    return entries;
}

LKList<LKBookAlbum> LearningLists::sortedAlbums(const LKList<LKBookAlbum> &albums, int sort)
{
    // Reads a text field as an integer the way a JSON value is read, so a grade "12" ranks above
    // "6" instead of below it as text would.
    auto text = [](const QString &t) { return JsonValue::integerValue(QJsonValue(t)); };
    std::function<qint64(const LKBookAlbum &)> key;
    switch (sort) {
    case 0: key = [](const LKBookAlbum &a) { return JsonValue::integerValue(a.albumid); }; break;
    case 1: key = [text](const LKBookAlbum &a) { return text(a.subjects_id); }; break;
    case 2: key = [text](const LKBookAlbum &a) { return text(a.press_id); }; break;
    case 3: key = [text](const LKBookAlbum &a) { return text(a.grade_id); }; break;
    case 4: key = [](const LKBookAlbum &a) { return JsonValue::integerValue(a.learn); }; break;
    default: return albums;
    }
    LKList<LKBookAlbum> sorted = albums;
    // Null albums are dropped only on the sorted paths; the default case returns the input as
    // given.
    sorted.removeAll(nullptr);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&key](const auto &a, const auto &b) { return key(*a) > key(*b); });
    return sorted;
}

LKList<LKBookPart> LearningLists::sortedParts(const LKList<LKBookPart> &parts)
{
    LKList<LKBookPart> sorted = parts;
    sorted.removeAll(nullptr);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return JsonValue::integerValue(a->partid) < JsonValue::integerValue(b->partid);
    });
    return sorted;
}

LearningLists::SizeText LearningLists::splitSizeText(const QString &size)
{
    // "12.5MB" splits into "12.5" and "MB"; "MB" alone stays whole in the unit part with an empty
    // number.
    if (size.size() < 3)
        return {QString(), size};
    return {size.left(size.size() - 2), size.right(2)};
}

LearningLists::LearnContent LearningLists::learnContentWithAnswer(const QJsonObject &answer)
{
    LearnContent content;
    // A missing or non-array key reads as an empty array, so that list stays empty.
    for (const QJsonValue &v : answer.value(QStringLiteral("book_class")).toArray())
        content.bookclass << LKDdxx::ddxxWithDictionary(v.toObject());
    for (const QJsonValue &v : answer.value(QStringLiteral("video_list")).toArray())
        content.videolist << LKSqlParser::parserZhuanJiWithDic(v.toObject());
    for (const QJsonValue &v : answer.value(QStringLiteral("push_list")).toArray())
        content.lunboList << v.toObject();
    return content;
}
