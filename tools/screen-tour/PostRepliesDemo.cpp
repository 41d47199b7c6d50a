/*
 * Shows one post and its replies. The constructor gives the reply model its roles and row height
 * function, and viewDidLoad asks for replies to post 501. The post is stored and announced before
 * the rows are set, so pic and picHeight already read the new post when the reply rows arrive.
 */
#include "PostRepliesDemo.h"

#include "Dispatch.h"
#include "LKKDLAPI.h"

PostRepliesDemoViewController::PostRepliesDemoViewController(QObject *parent)
    : ViewController(parent),
      m_replies(new LKListModelOf<LKPicReply>(LKTushuoReplyTableViewCell::replyRoles(),
                                              &LKTushuoReplyTableViewCell::heithgForRowWithReply, this))
{
}

void PostRepliesDemoViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("图说详情"));
    LKKDLAPI::picreplyListWithStart(-1, 10, QStringLiteral("501"),
                                    Dispatch::bound(this, [this](const LKKDLAPI::PicReplyPage &page) {
                                        m_pic = page.pic;
                                        emit picChanged();
                                        m_replies->setRows(page.list);
                                    }));
}
