#pragma once
#include "LKKDLAPI.h"
#include "LKListModel.h"
#include "LKModels.h"

#include <QString>
#include <memory>

// The exchange feed's row: one feed item (a question or a picture post with
// the server's label) in a white card with rounded corners. The label in a
// yellow tag on top, the reward (orange, with its coin) on the right for a
// question only; below, the item's small picture 71 points wide (none: 0
// wide) and beside it the item's text and its relative time. Every row is 136
// points high. The row reports only a tap on itself (no avatar, no buttons).
//
// A row shows one kind at a time: setting the question drops the post and
// setting the post drops the question, so a row that showed one kind shows
// nothing of it when it is given the other. The feed's list is a one-kind
// list of feed items with this cell's roles and height:
//
//   new LKPagedListOf<LKKDLAPI::PostFeedEntry>(LKJiaoliuAskPicTableViewCell::roles(),
//                                              &LKJiaoliuAskPicTableViewCell::heightForRow, this);
//   PagedList { delegate: LKJiaoliuAskPicTableViewCellView { onTapped: ... } }
class LKJiaoliuAskPicTableViewCell
{
public:
    using Entry = LKKDLAPI::PostFeedEntry;

    static constexpr double kRowHeight = 136;
    // The picture's width when the item has a picture.
    static constexpr double kPictureWidth = 71;

    LKJiaoliuAskPicTableViewCell() = default;
    // The cell of a feed item: its name, then its question or its post.
    explicit LKJiaoliuAskPicTableViewCell(const Entry &entry);

    void setName(const QString &name) { m_name = name; }
    void setAsk(const std::shared_ptr<LKAsk> &ask);
    void setPic(const std::shared_ptr<LKPic> &pic);

    // The label tag's text.
    QString name() const { return m_name; }
    // "ask", "pic", or "" for an item of another kind.
    QString kind() const;
    // The item's text and its relative time.
    QString title() const;
    QString time() const;
    // The reward label and its coin: shown for a question only.
    bool showsReward() const { return bool(m_ask); }
    // The question's reward ("" for a post).
    QString money() const;
    // The picture's address: the question's `image_min`, or the "min" of the
    // post's first picture; "" when there is none (or the first picture has
    // no "min": the placeholder stays in the picture's place).
    QString pictureAddress() const;
    // 71 when the question has a picture or the post at least one, else 0.
    double pictureWidth() const;

    // 136 for every row.
    static double heightForRow(const Entry &entry);
    // The roles of a feed row: name, kind, title, time, showsReward, money,
    // picture (the address), pictureWidth.
    static const LKListModelOf<Entry>::Roles &roles();

private:
    QString m_name;
    std::shared_ptr<LKAsk> m_ask;
    std::shared_ptr<LKPic> m_pic;
};
