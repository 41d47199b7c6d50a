#pragma once
#include "InputFunctionView.h"
#include "LKJiaoliuTableViewCell2.h"
#include "LKPagedList.h"
#include "LKTushuoReplyTableViewCell.h"
#include "ReplyBarHost.h"
#include "ReplyMode.h"
#include "ViewController.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

// A picture post's detail ("图说详情", `picid` the post): the post in the
// shared post cell as the table header and its replies in the shared reply
// cell below, with their replies to replies (head-item pages: -1, then 9, 19
// ...; pull-down "下拉加载更多", load-more "上拉可以加载").
//
// The pupil replies in the shared reply bar: to the post (comment mode, text
// or picture, "说点什么吧...") or, after a reply's or name's reply button, to
// that person under that reply (reply-to-reply mode, text only, "回复<name>：");
// the post cell's reply button goes back to comment mode, and a reply button
// aimed at the pupil is refused silently (ReplyMode). After a successful reply
// the list reloads from its first page and the bar is emptied; the mode stays.
// The author of the post sees a delete button ("pic_delete"); once deleted
// the screen leaves.
class LKTushuoDetailTableViewController : public ViewController,
                                          public InputFunctionViewDelegate,
                                          public LKJiaoliuTableViewCell2Delegate,
                                          public LKTushuoReplyTableViewCellDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString picid READ picid WRITE setPicid NOTIFY picidChanged)
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    Q_PROPERTY(ReplyBarHost *replyBar READ replyBar CONSTANT)
    Q_PROPERTY(ReplyMode *mode READ mode CONSTANT)
    // The post (the role form a post cell takes; null before the first page) and its row's height.
    Q_PROPERTY(QVariant pic READ picVariant NOTIFY mypicChanged)
    Q_PROPERTY(double picHeight READ picHeight NOTIFY mypicChanged)
public:
    static inline const QString kDeleteImage = QStringLiteral("diandu_delete.png");

    explicit LKTushuoDetailTableViewController(QObject *parent = nullptr);
    ~LKTushuoDetailTableViewController() override;

    QString picid() const { return m_picid; }
    void setPicid(const QString &picid);
    LKPagedList *list() const { return m_list; }
    // The replies (`replys`).
    LKListModelOf<LKPicReply> *replys() const { return m_list->rows(); }
    // The post of the latest first page (`mypic`).
    const std::shared_ptr<LKPic> &mypic() const { return m_mypic; }
    QVariant picVariant() const;
    double picHeight() const;
    ReplyBarHost *replyBar() const { return m_replyBar; }
    ReplyMode *mode() const { return m_mode; }
    // Whether the delete button is up (the signed-in pupil wrote the post).
    bool showsDeleteButton() const { return m_delete != nullptr; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The reply bar.
    void sendMessage(InputFunctionView *bar, const QString &message) override;
    void sendPicture(InputFunctionView *bar, const QImage &picture) override;
    void textViewDidchange(InputFunctionView *bar, InputFunctionPart *textView) override;

    // The delete button: "pic_delete", then away.
    Q_INVOKABLE void delegateThisTiez();
    Q_INVOKABLE void touchedUserheaderImageWithUserid(const QString &userid) override;

signals:
    void picidChanged();
    void mypicChanged();

private:
    void setMypic(const std::shared_ptr<LKPic> &pic);
    void replied();

    QString m_picid;
    LKPagedListOf<LKPicReply, LKPic> *m_list;
    ReplyBarHost *m_replyBar;
    ReplyMode *m_mode;
    std::shared_ptr<LKPic> m_mypic;
    BarButtonItem *m_delete = nullptr;
    bool m_deleting = false;
};
