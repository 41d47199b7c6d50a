#pragma once
#include "LKModels.h"

#include <QJsonObject>
#include <QString>
#include <memory>

// LKSqlParser has two unrelated sides:
//  - its static members are the response-model factories (below): each builds
//    one new model from one server dictionary, never fails and reads nothing
//    but the dictionary (and the clock, for relative times);
//  - its one shared instance is the page database reader of the point-reading
//    reader (its own section).
class LKSqlParser
{
public:
    // ---- model factories ----------------------------------------------------
    //
    // Conversions: a member kept "as sent" keeps its JSON value (absent stays
    // undefined); an id turned into text is the text itself or the number's
    // digits, "(null)" when absent or of another JSON type; relative times and
    // size texts come from LKUtileClass::formateString / formateKMGwithByte (a
    // member that is neither a number nor a text reads as absent); nested
    // authors are always built (an absent or
    // non-object "author" gives face and name undefined, authorid "(null)");
    // a nested list that is not an array is empty, and its elements that are
    // not objects are skipped.

    static std::shared_ptr<LKAlbum> parserZhuanJiWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKVideo> parserVideoWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKAsk> parserAskWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKAskReply> parserAskreplyWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKNews> parserNewsWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKNewsDetail> parserNewsDetailWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKBookAlbum> parserBookAlbumWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKBookPart> parserBookPartWithDic(const QJsonObject &dic);  // logs "size:%@"
    static std::shared_ptr<LKPic> parserPicWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKPicReply> parserPicReplyWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKPicReplytoReply> parserpicReplyToReplyWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKMessage> parserMessageWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKMessageItem> parserMessageItemWithDic(const QJsonObject &dic);
    static std::shared_ptr<LKFriend> parserFriendWithDic(const QJsonObject &dic);
    static std::shared_ptr<Article_album> articleAlbumWithDic(const QJsonObject &dic);
    static std::shared_ptr<Article_unit> articleUnitWithDic(const QJsonObject &dic);
    static std::shared_ptr<Article_unit_info> articleUnitInfoWithDic(const QJsonObject &dic);
    static std::shared_ptr<Article_part> articlePartWithDic(const QJsonObject &dic);
    static std::shared_ptr<article_keyword> articleKeywordWithDic(const QJsonObject &dic);
    static std::shared_ptr<article_topic> articleTopicWithDic(const QJsonObject &dic);
    static std::shared_ptr<article_type> articleTypeWithDic(const QJsonObject &dic);
    static std::shared_ptr<article_search> articleSearchWithDic(const QJsonObject &dic);

    // One model per object element of a JSON array, in order, by the given
    // factory; a value that is not an array gives an empty list.
    template <class M>
    static LKList<M> listWith(const QJsonValue &array, std::shared_ptr<M> (*factory)(const QJsonObject &))
    {
        LKList<M> out;
        if (!array.isArray())
            return out;
        const QJsonArray items = array.toArray();
        out.reserve(items.size());
        for (const QJsonValue &v : items)
            if (v.isObject())
                out.append(factory(v.toObject()));
        return out;
    }

    // ---- page database reader -----------------------------------------------
};
