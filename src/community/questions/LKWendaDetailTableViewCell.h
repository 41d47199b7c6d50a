#pragma once
#include "LKListModel.h"
#include "LKModels.h"

#include <QSize>
#include <QString>
#include <functional>

// Who hears of a tap on an answer row's avatar (the question detail).
class LKWendaDetailTableViewCellDelegate
{
public:
    virtual ~LKWendaDetailTableViewCellDelegate() = default;
    virtual void touchedUserheaderImageWithUserid(const QString &userid) = 0;
};

// The answer row of the question detail: a white rounded card with the
// answerer's avatar, name and time, the answer's text (17 points within 320),
// its picture (the full width of the card, its own proportions), the number of
// discussion entries, and the adopt button (the asker, while no answer is
// adopted) or the adopted mark (on the adopted answer). Its view is
// LKWendaDetailTableViewCellView.qml; what it shows comes from the role table
// below, its height from heightOfrowWithReply with the picture's size (known
// once it has been fetched: PictureSizes).
class LKWendaDetailTableViewCell
{
public:
    static constexpr double kTextPixelSize = 17;
    static constexpr double kTextWidth = 320;
    static constexpr double kFixedHeight = 70;

    // The address of the answer's picture: its image's "max" (empty: none).
    static QString pictureUrl(const LKAskReply &reply);
    // The text's height: 17 points wrapped within 320.
    static double textHeightOfReply(const LKAskReply &reply);
    // The picture's height in the row: (W - 20) x its height / its width, W
    // the screen width; 0 without a picture or while its size is not known
    // (pictureSize invalid) or has no width.
    static double pictureHeight(const LKAskReply &reply, const QSize &pictureSize);
    // The row height: the text's height + 70 + the picture's height.
    static double heightOfrowWithReply(const LKAskReply &reply, const QSize &pictureSize);

    // The roles of an answer row: replyid, authorid, face, name, time, text,
    // textHeight, picture (its address), count, adopt (the adopted answer);
    // pictureHeight through sizeOf (the size of the picture of an address).
    using SizeOf = std::function<QSize(const QString &url)>;
    static LKListModelOf<LKAskReply>::Roles roles(SizeOf sizeOf);
};
