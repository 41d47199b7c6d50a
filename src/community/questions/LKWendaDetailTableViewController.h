#pragma once
#include "AskTableHeader.h"
#include "InputFunctionView.h"
#include "LKPagedList.h"
#include "LKWendaDetailTableViewCell.h"
#include "PictureSizes.h"
#include "ReplyBarHost.h"
#include "ViewController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The question detail ("问题详情", `askid` the question): the question as the
// table header (asker, grade and subject, reward, text, picture) and its
// answers below (one page of at most 10, asked at opening, by the pull-down
// "下拉可以刷新" / "松开开始刷新" / "正在刷新数据中..." and after every answer
// and adoption; no load-more).
//
// A signed-in pupil who is not the asker and whose answer is not among those
// shown answers in the shared reply bar, with a text or a picture (the
// full-screen recipe); the bar goes away once the answer is posted and is
// shown on coming back only while the pupil may still answer. The asker
// adopts one answer ("adoptreply" from the row's button, "ask_reply_adopt"),
// once: the adopt buttons show only to the asker while no answer is adopted,
// and the adopted answer carries the mark. An answer counts as adopted when
// the question's `adopt` has an integer value of at least 1 (the question
// list's reading; the server sends "0" for an open question).
//
// The heights of the header and of the answers with a picture depend on the
// pictures' sizes: they are fetched through the picture loader, the rows are
// laid out again as each arrives, and one that cannot be fetched counts as a
// picture of no height. A tap on an answer opens its discussion
// ("showAskDiscussList"), on an avatar that pupil's page, on the question's
// picture the photo browser.
class LKWendaDetailTableViewController : public ViewController,
                                         public InputFunctionViewDelegate,
                                         public LKWendaDetailTableViewCellDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString askid READ askid WRITE setAskid NOTIFY askidChanged)
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    Q_PROPERTY(AskTableHeader *header READ header CONSTANT)
    Q_PROPERTY(ReplyBarHost *replyBar READ replyBar CONSTANT)
    Q_PROPERTY(bool showtext READ showtext NOTIFY showtextChanged)
    // Whether an answer is adopted, and whether the signed-in pupil asked the question.
    Q_PROPERTY(bool adopted READ isAdopted NOTIFY askChanged)
    Q_PROPERTY(bool asker READ isAsker NOTIFY askChanged)
    // The width the rows' pictures are fetched at (their sizes are learnt from the same fetch).
    Q_PROPERTY(int pictureFetchWidth READ pictureFetchWidth CONSTANT)
public:
    explicit LKWendaDetailTableViewController(QObject *parent = nullptr);
    ~LKWendaDetailTableViewController() override;

    QString askid() const { return m_askid; }
    void setAskid(const QString &askid);
    LKPagedList *list() const { return m_list; }
    // The answers (`askReplyList`).
    LKListModelOf<LKAskReply> *askReplyList() const { return m_list->rows(); }
    // The question of the latest load (`myask`; null before it).
    const std::shared_ptr<LKAsk> &myask() const { return m_header->ask(); }
    AskTableHeader *header() const { return m_header; }
    ReplyBarHost *replyBar() const { return m_replyBar; }
    PictureSizes *pictureSizes() const { return m_sizes; }
    bool showtext() const { return m_showtext; }
    int pictureFetchWidth() const { return PictureSizes::kFetchWidth; }
    bool isAdopted() const;
    bool isAsker() const;
    // Whether the adopt button shows on the rows, and the mark on row.
    bool showsAdoptButton() const { return isAsker() && !isAdopted(); }
    bool showsAdoptMark(int row) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

    // The pull-down (started at opening and after every answer and adoption).
    Q_INVOKABLE void headerRereshing();
    // The answer bar rule: whether the signed-in pupil may answer; the bar is taken when so.
    void showJianpanView();
    // The observer of "adoptreply": adopts the answer replyid.
    void adoptreply(const QString &replyid);
    // The adopt button of row: "adoptreply" with the answer's id.
    Q_INVOKABLE void adopt(int row);

    // The reply bar.
    void sendMessage(InputFunctionView *bar, const QString &message) override;
    void sendPicture(InputFunctionView *bar, const QImage &picture) override;

    // Taps: an answer row (its discussion), the header's avatar and picture, a row's avatar.
    Q_INVOKABLE void didSelectRowAtIndexPath(int row);
    Q_INVOKABLE void touchedAuthorheader();
    Q_INVOKABLE void touchImageVIew();
    Q_INVOKABLE void touchedUserheaderImageWithUserid(const QString &userid) override;

signals:
    void askidChanged();
    void showtextChanged();
    void askChanged();

private:
    void loaded(const std::shared_ptr<LKAsk> &ask);
    // The header's and the rows' picture sizes asked for; the header's height by what is known.
    void fetchPictureSizes();
    void makeaskHeaderView();
    void pictureSizeKnown(const QString &url);
    void setShowtext(bool showtext);
    void answered();

    QString m_askid;
    LKPagedListOf<LKAskReply, LKAsk> *m_list;
    AskTableHeader *m_header;
    ReplyBarHost *m_replyBar;
    PictureSizes *m_sizes;
    bool m_showtext = false;
    bool m_adopting = false;
    std::shared_ptr<LKAskReply> m_segueReply;  // the answer a row tap opens
};
