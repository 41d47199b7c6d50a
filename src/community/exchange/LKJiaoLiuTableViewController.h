#pragma once
#include "LKJiaoliuAskPicTableViewCell.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKJiaoliuTableViewCell2.h"
#include "LKKDLAPI.h"
#include "LKPagedList.h"
#include "LKTableViewController.h"

#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The exchange tab's root ("交流"): five buttons above the list (the question
// list and the four picture-post categories) and the recent questions and
// picture posts of "app_init_post" in the server's order, each in the feed's
// own row (LKJiaoliuAskPicTableViewCell: the server's label, the text, the
// time, a question's reward, a small picture; 136 points high). A row's tap
// opens its question's or post's detail. The feed has no paging: it is asked
// when the screen loads and on every pull-down, and a failed answer ends the
// pull-down too, leaving the rows as they were. The avatar operation of the
// shared question and post cells is the screen's too, though the feed's own
// rows report no avatar taps.
class LKJiaoLiuTableViewController : public LKTableViewController,
                                     public LKJiaoliuTableViewCell1Delegate,
                                     public LKJiaoliuTableViewCell2Delegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    // The header buttons for the view, each {tag, title, imageName}: the
    // question list's (tag 0) and the four categories' (tags 1 to 4).
    Q_PROPERTY(QVariantMap questionButton READ questionButton CONSTANT)
    Q_PROPERTY(QVariantList categoryButtons READ categoryButtons CONSTANT)
    Q_PROPERTY(double headerHeight READ headerHeight CONSTANT)
public:
    using Entry = LKKDLAPI::PostFeedEntry;
    using FeedRows = LKListModelOf<Entry>;

    static inline const QString kQuestionDetailIdentifier = QStringLiteral("LKWendaDetailTableViewController");
    static inline const QString kPostDetailIdentifier = QStringLiteral("LKTushuoDetailTableViewController");
    static inline const QString kPostListIdentifier = QStringLiteral("LKTuShuoTableViewController");
    // The height of the table header (the five buttons).
    static constexpr double kHeaderHeight = 210;

    explicit LKJiaoLiuTableViewController(QObject *parent = nullptr);

    // Button tag -> title: 0 "问作业", 1 "随手拍", 2 "晒考卷", 3 "错题本", 4 "才艺秀".
    static const QMap<int, QString> &picArray();

    LKPagedList *list() const { return m_list; }
    FeedRows *postArray() const { return m_list->rows(); }
    static QVariantMap headerButton(int tag);
    QVariantMap questionButton() const { return headerButton(0); }
    QVariantList categoryButtons() const;
    static double headerHeight() { return kHeaderHeight; }

    void awakeFromNib() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // A header button by its tag: 0 the question list ("showWenda"), 1 to 4
    // that category's picture posts titled by picArray.
    Q_INVOKABLE void headerButtonClicked(int tag);
    // The pull-down (and the opening): asks the feed again.
    Q_INVOKABLE void refreshStateChange();
    // A row: the question's or the picture post's detail (an item of
    // another kind, or no such row: nothing).
    Q_INVOKABLE void didSelectRowAtIndexPath(int row);
    // "replyPicNoti": the detail of the post it carries.
    void replyPicNoti(const QVariant &object);
    void gotoAskDetailWithAsk(const std::shared_ptr<LKAsk> &ask);
    void gotoPicDetailWithPic(const std::shared_ptr<LKPic> &pic);
    Q_INVOKABLE void touchedUserheaderImageWithUserid(const QString &userid) override;

private:
    LKPagedListOf<Entry> *m_list;
};
