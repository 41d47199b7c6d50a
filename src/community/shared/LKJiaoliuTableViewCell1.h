#pragma once
#include "LKListModel.h"
#include "LKModels.h"

#include <QFont>
#include <QJsonValue>
#include <QString>

// Who hears of a tap on a question cell's avatar (the question list, the exchange feed).
class ViewController;

class LKJiaoliuTableViewCell1Delegate
{
public:
    virtual ~LKJiaoliuTableViewCell1Delegate() = default;
    virtual void touchedUserheaderImageWithUserid(const QString &userid) = 0;
};

// The question cell: a rounded card with the question's grade and subject, its
// time and reward, the asker's avatar and name, the number of answers, whether
// an answer was adopted, the text, and the thumbnail when the question has a
// picture. Its view is the delegate LKJiaoliuTableViewCell1View.qml (all but
// the text drawn by QuestionCardItem); what it shows comes from the role table
// below, its height from heightOfRowWithAsk (the role "rowHeight"):
//
//   m_list = new LKPagedListOf<LKAsk>(LKJiaoliuTableViewCell1::roles(),
//                                     &LKJiaoliuTableViewCell1::heightOfRowWithAsk, this);
//   delegate: LKJiaoliuTableViewCell1View { width: ListView.view.width; asks: root.controller.list.model }
class LKJiaoliuTableViewCell1
{
public:
    // The row height: the text's box (textHeightOfAsk) + 111, so 175 with a
    // thumbnail; otherwise the text's height + 111, at most 175.
    static double heightOfRowWithAsk(const LKAsk &ask);
    // The text's box, from the one measurement the row height is made of
    // (CellText): 64 with a thumbnail; otherwise the text's height in the
    // 17-point interface font within 320 points (whatever the screen width),
    // 64 when that is more.
    static double textHeightOfAsk(const LKAsk &ask);
    // The font, line height and width the text is measured and drawn in.
    static QFont textFont();
    static double textLineHeight();
    static constexpr double kTextPixelSize = 17;
    static constexpr double kTextWidth = 320;
    static constexpr double kTextMaxHeight = 64;
    static constexpr double kFixedHeight = 111;

    // Whether the question has a thumbnail (`image_min` present and not empty).
    static bool hasThumbnail(const LKAsk &ask);
    // "全年级" for grade "0", else the grade list's name of the id ("" when it holds none).
    static QString gradeName(const QJsonValue &grade);
    // "全科目" for subject "0", else the subject list's name of the id.
    static QString subjectName(const QJsonValue &subject);
    // "%@-%@" of the two names.
    static QString categoryText(const LKAsk &ask);
    // "%@回答" of the answer count ("0" when the count is missing).
    static QString answerText(const LKAsk &ask);
    // Whether an answer was adopted (`adopt` with an integer value of at least 1).
    static bool isAdopted(const LKAsk &ask);

    // The roles of a question row: grade, subject, categoryText, time, money,
    // face, userName, authorid, answerText, adopted, answerTitle, message,
    // textHeight, thumbnail, hasThumbnail, image.
    static const LKListModelOf<LKAsk>::Roles &roles();

    // A tap on the thumbnail: the question's full picture (`image`) in the
    // photo browser over everything, the thumbnail standing in while it loads.
    static void touchImageVIew(const LKAsk &ask, ViewController *from);
};
