/*
 * Hosts the reply bar over a list of sample reply strings. The bar gets its placeholder on load
 * and appears and disappears with the screen. Each sent text or picture adds a line and emits
 * repliesChanged.
 */
#include "ReplyBarDemo.h"

ReplyBarDemoViewController::ReplyBarDemoViewController(QObject *parent)
    : ViewController(parent), m_replyBar(new ReplyBarHost(this))
{
    setTitle(QStringLiteral("回复栏"));
    setHidesBottomBarWhenPushed(true);
    m_replies = {QStringLiteral("小明：这张照片拍得真好看！"), QStringLiteral("小红：是在哪里拍的呀？"),
                 QStringLiteral("小刚：我们班春游也去过那里。")};
}

void ReplyBarDemoViewController::viewDidLoad()
{
    m_replyBar->take(QStringLiteral("说点什么吧..."));
}

void ReplyBarDemoViewController::viewWillAppear(bool)
{
    m_replyBar->appear();
}

void ReplyBarDemoViewController::viewWillDisappear(bool)
{
    m_replyBar->disappear();
}

void ReplyBarDemoViewController::sendMessage(InputFunctionView *bar, const QString &message)
{
    // An empty message adds nothing and leaves the bar's text as it is.
    if (message.isEmpty())
        return;
    m_replies << QStringLiteral("我：") + message;
    emit repliesChanged();
    bar->TextViewInput()->setText(QString());
}

void ReplyBarDemoViewController::sendPicture(InputFunctionView *, const QImage &)
{
    m_replies << QStringLiteral("我：[图片]");
    emit repliesChanged();
}
