#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>

// Response models: one record per kind of server object, built by the
// factories of LKSqlParser (and the four model classes that have their own).
//
// Field kinds:
//  - QJsonValue: the member exactly as the server sent it (its JSON type is
//    kept, so an id sent back to the server goes with the same type); an
//    absent member is QJsonValue::Undefined. Screens show these through
//    JsonValue::textForm() (platform/JsonValue.h).
//  - QString: converted by the factory: ids turned into text ("(null)" when
//    absent), relative time texts, size texts.
//  - nested models and lists: shared records.
//
// Models are shared (std::shared_ptr): a field changed by one screen (a post's
// thumbs-up state, an adopted answer) is seen by every holder.

template <class M>
using LKList = QList<std::shared_ptr<M>>;

// Who wrote something.
struct LKAuthor {
    QJsonValue face;    // avatar address
    QJsonValue name;
    QString authorid;   // "(null)" when absent

    static std::shared_ptr<LKAuthor> authorWithAuthor(const QJsonObject &dic);
};

// A lesson video of a video album.
struct LKVideo {
    QJsonValue videoId;  // "id"
    QJsonValue image;
    QJsonValue name;
    QJsonValue parent;   // album id
    QJsonValue size;
    QJsonValue time;     // the server's duration text
    QJsonValue video;    // "url": the stream address
};

// A lesson album.
struct LKAlbum {
    QJsonValue count = QStringLiteral("0");  // "0" unless the member is present (null included)
    QJsonValue albumId;  // "id"
    QJsonValue image;
    QJsonValue info;
    QJsonValue learn;
    QJsonValue name;
    QJsonValue parent;
    QJsonValue push;     // only when present
};

// A question.
struct LKAsk {
    std::shared_ptr<LKAuthor> author;
    QJsonValue adopt;    // id of the adopted answer
    QJsonValue count;
    QJsonValue grade;    // grade id
    QJsonValue askid;    // "id"
    QJsonValue money;    // the reward
    QJsonValue subject;  // subject id
    QJsonValue text;
    QString time;        // relative time of "time"
    QJsonValue timestamp;  // "time" as sent (epoch seconds)
    QJsonValue image;      // "max" of the "image" object, "" without one
    QJsonValue image_min;  // "min" of the "image" object, "" without one
};

// An answer to a question.
struct LKAskReply {
    std::shared_ptr<LKAuthor> author;
    QJsonValue admin;
    QJsonValue count;
    QJsonValue replyid;  // "id"
    QJsonValue image;    // picture object {max, min, width, height}
    QJsonValue parent;   // question id
    QJsonValue text;
    QString time;
    bool adopt = false;  // set by "ask_reply_list" on the adopted answer
};

// A news list item.
struct LKNews {
    QJsonValue parent;
    QJsonValue newsid;   // "id"
    QJsonValue title;    // "name"
    QString time;
    QJsonArray pictures;  // pic1, pic2, pic3 up to the first absent one
    QJsonValue count = QStringLiteral("0");  // "0" unless present (null included)
};

// A news article (the head item of a "news_detail" page).
struct LKNewsDetail {
    QJsonValue count;
    QJsonValue html;
    QJsonValue newsid;  // "id"
    QJsonValue parent;
    QJsonArray pics;    // pic0 .. pic3 up to the first absent one
    QString time;
    QJsonValue title;
};

// A textbook album.
struct LKBookAlbum {
    QJsonValue class_id;
    QJsonValue count;
    QString grade_id;
    QJsonValue albumid;  // "id"
    QJsonValue image;
    QJsonValue name;
    QString press_id;
    QString subjects_id;  // "subject_id"
    QJsonValue module_id;
    QJsonValue learn;
};

// A textbook part: the unit that is downloaded and read.
struct LKBookPart {
    QJsonValue url;  // the book package
    QJsonValue parent_name;
    QJsonValue parent;
    QJsonValue partid;  // "id": names the page database and the media files
    QString size;       // size text of the byte count "size"; "" from 1 GB on
    QJsonValue name;
    QJsonValue isup;
};

// A picture post.
struct LKPic {
    std::shared_ptr<LKAuthor> author;
    QJsonValue good_count;
    QJsonValue parent;   // category id
    QJsonValue images;   // "image": array of picture objects
    QJsonValue reply_count;
    QJsonValue picid;    // "id"
    QString time;
    QJsonValue timestamp;  // "time" as sent
    QJsonValue text;
    QJsonValue good;     // thumbs-up state of the signed-in user
    QJsonValue like;     // favourite state of the signed-in user
};

// A reply to a reply.
struct LKPicReplytoReply {
    std::shared_ptr<LKAuthor> author;
    QJsonValue reply;  // id of the user answered
    QJsonValue reply_face;
    QJsonValue reply_name;
    QJsonValue text;
    QString time;
};

// A reply under a picture post or a news article.
struct LKPicReply {
    std::shared_ptr<LKAuthor> author;
    QJsonValue replyid;  // "id"
    QJsonValue modify;
    QJsonValue parent;
    QJsonValue text;
    QString time;
    QJsonValue image;  // picture object
    LKList<LKPicReplytoReply> replylist;  // "list"
};

// The post or reply a message-centre entry points at.
struct LKMessageItem {
    QJsonValue parent;
    QJsonValue itemId;  // "id"
    QJsonValue time;    // raw, not converted
    QJsonValue text;
    std::shared_ptr<LKAuthor> author;
    QJsonValue modify;
    QJsonValue image;
    QJsonArray replyarray;  // filled by no factory
};

// A message-centre entry.
struct LKMessage {
    QJsonValue action;  // the kind of event (1..9)
    std::shared_ptr<LKAuthor> author;
    QJsonValue parent;  // the target id
    QJsonValue to_user;
    QJsonValue messageid;  // "id"
    QString time;
    QJsonValue over;
    std::shared_ptr<LKMessageItem> item;
};

// A friend.
struct LKFriend {
    QJsonValue username;
    QJsonValue gender;
    QJsonValue userid;  // "id"
    QJsonValue face;
    QString login_time;
};

// A composition album.
struct Article_album {
    QJsonValue grade_id;
    QJsonValue learn;
    QJsonValue image;
    QJsonValue version_id;
    QJsonValue albumId;  // "id"
    QJsonValue name;
    QJsonValue count;
    QJsonValue volume_id;
};

// An entry of a composition unit.
struct Article_unit_list {
    QString parent;
    QString listid;  // "id"
    QJsonValue name;
    QString count;   // "0" when absent or null
    QString topic_id;
    QString type_id;

    static std::shared_ptr<Article_unit_list> articleUnitListWithDic(const QJsonObject &dic);
};

// A composition unit.
struct Article_unit {
    QJsonValue parent;
    QJsonValue unitid;  // "id"
    QJsonValue name;
    LKList<Article_unit_list> list;
};

// A unit's guidance page.
struct Article_unit_info {
    QJsonValue parent;
    QJsonValue infoid;  // "id"
    QJsonValue name;
    QJsonValue html;
};

// A composition.
struct Article_part {
    QJsonValue parent;
    QJsonValue partid;  // "id"
    QJsonValue name;
    QJsonValue html;
};

// A search keyword.
struct article_keyword {
    QString count;
    QString keywordid;  // "id"
    QJsonValue name;
};

// A composition topic.
struct article_topic {
    QString topicid;  // "id"
    QJsonValue image;
    QJsonValue name;
};

// A composition genre.
struct article_type {
    QString article_typeid;  // "id"
    QJsonValue name;
};

// A composition search result.
struct article_search {
    QString searchid;  // "id"
    QString count;     // "0" when absent or null
    QJsonValue name;
    QString parent;
    QString topic_id;
    QString type_id;
    QString topic;  // filled by the search screen
    QString type;   // filled by the search screen
};

// A chat message.
struct LKChat {
    QJsonValue to_user;
    QString chatid;   // "id"
    QJsonValue text;
    QJsonValue time;  // raw seconds, not converted
    QJsonValue image;  // picture object
    std::shared_ptr<LKAuthor> author;

    static std::shared_ptr<LKChat> chatWithChatdic(const QJsonObject &dic);
};

// A point-reading class of the Courses tab.
struct LKDdxx {
    QJsonValue image;
    QJsonValue ddid;  // "id"
    QJsonValue name;

    static std::shared_ptr<LKDdxx> ddxxWithDictionary(const QJsonObject &dic);
};
