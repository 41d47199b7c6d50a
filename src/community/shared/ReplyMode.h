#pragma once
#include "ReplyTarget.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class InputFunctionView;
class ReplyBarHost;
class ViewController;

// The two states of a detail screen's reply bar, state of the screen:
// comment mode (a reply to the post or article itself: `discuss` NO, `parent`
// the post's or article's id) and reply-to-reply mode (an answer to one person
// under one top-level reply: `discuss` YES, `replyid` and `replyname` that
// person, `parent` that reply's id). The bar's look follows the mode: comment
// mode has the standard frames and "说点什么吧...", reply-to-reply mode has
// no picture button, the text view and placeholder label moved to x 5 and
// "回复<name>：". A mode change animates over 0.2 s and never opens the keyboard.
//
//   m_mode = new ReplyMode(m_replyBar, this);                 // after the ReplyBarHost
//   m_mode->setCommentParent(picid);                          // viewDidLoad
//   m_mode->observeWhileOnScreen(this);                       // "replyPicNoti", "replytoreply"
//   void textViewDidchange(InputFunctionView *, InputFunctionPart *t) override { m_mode->textViewDidchange(t->text()); }
//   LKKDLAPI::picReplyPostWithText(text, {}, m_mode->discuss(), m_mode->replyParent(), m_mode->replyid(), ...);
//
// The mode lives as long as the screen; a successful send keeps it. When the
// screen comes back on screen the bar takes the mode's frames and placeholder
// again (ReplyBarHost::appear calls applyLook).
class ReplyMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host screen")
    Q_PROPERTY(bool discuss READ discuss NOTIFY changed)
    Q_PROPERTY(QString replyid READ replyid NOTIFY changed)
    Q_PROPERTY(QString replyname READ replyname NOTIFY changed)
    Q_PROPERTY(QString replyParent READ replyParent NOTIFY changed)
public:
    static inline const QString kCommentPlaceholder = QStringLiteral("说点什么吧...");
    static constexpr int kAnimationMs = 200;

    // Attaches itself to bar (whose host owns both).
    ReplyMode(ReplyBarHost *bar, QObject *parent);

    bool discuss() const { return m_discuss; }
    QString replyid() const { return m_replyid; }
    QString replyname() const { return m_replyname; }
    // Where a reply goes (`parent`): the post's or article's id in comment
    // mode, the top-level reply's id in reply-to-reply mode.
    QString replyParent() const { return m_parent; }
    // The post's or article's id: the parent of comment mode.
    void setCommentParent(const QString &id);
    // The placeholder of the mode.
    QString placeholder() const;

    // replyPicNoti: the one observer of both notifications, told apart by name.
    void replyPicNoti(const QString &name, const QVariant &object);
    // Observes both notifications while host is on screen.
    void observeWhileOnScreen(ViewController *host);
    // "replyPicNoti": back to comment mode.
    void commentMode();
    // "replytoreply": reply-to-reply mode aimed at target; refused (false,
    // logged "不能回复自己的") when target is the signed-in pupil.
    bool replyTo(const ReplyTarget &target);
    // Placeholder while typing: blank while there is text, else the mode's.
    void textViewDidchange(const QString &text);
    // A host that offers no other way back to comment mode (the news detail)
    // turns this on: editing that ends with an empty text field then returns
    // to comment mode. Off by default; the bar's host reports the end of
    // editing while its host is on screen (ReplyBarHost), not when it leaves.
    void setCommentModeOnEmptyEnd(bool on) { m_commentModeOnEmptyEnd = on; }
    bool commentModeOnEmptyEnd() const { return m_commentModeOnEmptyEnd; }
    void editingEnded(const QString &text);
    // The mode's frames and placeholder on the bar, at once.
    void applyLook();

signals:
    void changed();

private:
    InputFunctionView *bar() const;
    void layOut(bool replyToReply);

    QPointer<ReplyBarHost> m_host;
    bool m_discuss = false;
    bool m_commentModeOnEmptyEnd = false;
    QString m_replyid, m_replyname, m_parent, m_commentParent;
};
