#pragma once
// Bar hosts as the community screens write them: a screen that takes the
// shared reply bar through ReplyBarHost in the three places of its life cycle
// and records what the bar hands it; the second one also has the comment /
// reply-to-reply mode of the detail screens.
#include "InputFunctionView.h"
#include "ReplyBarHost.h"
#include "ReplyMode.h"
#include "ViewController.h"

#include <QImage>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What every test host was handed, in order, as "<host name>:<what>" (a
// global, so a call to a host that has gone still shows).
inline QStringList g_handed;

class ReplyBarTestHost : public ViewController, public InputFunctionViewDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tests")
    Q_PROPERTY(ReplyBarHost *replyBar READ replyBar CONSTANT)
public:
    explicit ReplyBarTestHost(QObject *parent = nullptr)
        : ViewController(parent), m_replyBar(new ReplyBarHost(this))
    {
    }
    ReplyBarHost *replyBar() const { return m_replyBar; }

    QString name = QStringLiteral("host");
    QString placeholder;  // given when taking the bar (null: none)
    bool takesOnLoad = true;
    QList<QImage> pictures;

    void viewDidLoad() override
    {
        if (takesOnLoad)
            m_replyBar->take(placeholder);
    }
    void viewWillAppear(bool) override { m_replyBar->appear(); }
    void viewWillDisappear(bool) override { m_replyBar->disappear(); }

    void sendMessage(InputFunctionView *, const QString &message) override
    {
        g_handed << name + QStringLiteral(":message:") + message;
    }
    void sendPicture(InputFunctionView *, const QImage &picture) override
    {
        g_handed << name + QStringLiteral(":picture");
        pictures << picture;
    }
    void textViewDidchange(InputFunctionView *, InputFunctionPart *textView) override
    {
        g_handed << name + QStringLiteral(":changed:") + textView->text();
    }

protected:
    ReplyBarHost *m_replyBar;
};

// A detail screen's hosting: the placeholder "说点什么吧...", comment mode on
// the post "p1", reply-to-reply mode on "replytoreply", the placeholder while typing.
class ReplyModeTestHost : public ReplyBarTestHost
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tests")
public:
    explicit ReplyModeTestHost(QObject *parent = nullptr)
        : ReplyBarTestHost(parent), mode(new ReplyMode(m_replyBar, this))
    {
        name = QStringLiteral("detail");
        placeholder = ReplyMode::kCommentPlaceholder;
    }
    ReplyMode *mode;

    void viewDidLoad() override
    {
        mode->setCommentParent(QStringLiteral("p1"));
        mode->observeWhileOnScreen(this);
        ReplyBarTestHost::viewDidLoad();
    }
    void textViewDidchange(InputFunctionView *bar, InputFunctionPart *textView) override
    {
        ReplyBarTestHost::textViewDidchange(bar, textView);
        mode->textViewDidchange(textView->text());
    }
};
