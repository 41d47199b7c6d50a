#pragma once
#include "LKJiaoliuTableViewCell2.h"
#include "LKListModel.h"
#include "LKModels.h"
#include "LKTushuoReplyTableViewCell.h"
#include "ViewController.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

// Demonstration for the tour (not in the application): the sample post 501
// and its replies from the sample server's "pic_reply_list", the post in its
// post row and each reply in the reply row with its nested lines, as the
// post's detail will show them.
class PostRepliesDemoViewController : public ViewController,
                                      public LKJiaoliuTableViewCell2Delegate,
                                      public LKTushuoReplyTableViewCellDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen tour")
    Q_PROPERTY(LKListModel *replies READ replies CONSTANT)
    Q_PROPERTY(QVariant pic READ pic NOTIFY picChanged)
    Q_PROPERTY(double picHeight READ picHeight NOTIFY picChanged)
public:
    explicit PostRepliesDemoViewController(QObject *parent = nullptr);
    LKListModel *replies() const { return m_replies; }
    QVariant pic() const { return QVariant::fromValue(m_pic); }
    double picHeight() const { return m_pic ? LKJiaoliuTableViewCell2::heightForRowWithPic(*m_pic) : 0; }

    void viewDidLoad() override;
    void touchedUserheaderImageWithUserid(const QString &) override {}

signals:
    void picChanged();

private:
    LKListModelOf<LKPicReply> *m_replies;
    std::shared_ptr<LKPic> m_pic;
};
