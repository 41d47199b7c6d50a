/*
 * Keeps a detail screen's reply bar in comment mode or reply-to-reply mode, and puts each mode's
 * frames and placeholder onto the shared bar reached through the ReplyBarHost. The two
 * notifications switch the mode: "replyPicNoti" goes to comment mode, and "replytoreply" aims
 * reply-to-reply mode at the target in its object. The reply parent follows the comment parent
 * only in comment mode. Frames are animated only when the mode really changes.
 */
#include "ReplyMode.h"

#include "InputFunctionView.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "NotificationNames.h"
#include "ReplyBarHost.h"
#include "ViewController.h"

// With a null bar the mode is never attached, and bar() returns nullptr, so every step that
// touches the bar is skipped.
ReplyMode::ReplyMode(ReplyBarHost *bar, QObject *parent)
    : QObject(parent), m_host(bar)
{
    if (bar)
        bar->setMode(this);
}

InputFunctionView *ReplyMode::bar() const
{
    return m_host ? m_host->IFView() : nullptr;
}

void ReplyMode::setCommentParent(const QString &id)
{
    m_commentParent = id;
    // In reply-to-reply mode the parent stays the top-level reply's id; commentMode copies the
    // comment parent back later.
    if (!m_discuss)
        m_parent = id;
    emit changed();
}

QString ReplyMode::placeholder() const
{
    return m_discuss ? QStringLiteral("回复%1：").arg(m_replyname) : kCommentPlaceholder;
}

void ReplyMode::observeWhileOnScreen(ViewController *host)
{
    // Each handler captures its notification's name, so the one replyPicNoti can tell the two
    // apart.
    for (const QString &name : {Notifications::replyPicNoti, Notifications::replytoreply})
        host->observeWhileOnScreen(name, [this, name](const QVariant &object) { replyPicNoti(name, object); });
}

void ReplyMode::replyPicNoti(const QString &name, const QVariant &object)
{
    if (name == Notifications::replyPicNoti)
        commentMode();
    else if (name == Notifications::replytoreply)
        replyTo(ReplyTarget::fromObject(object));
}

void ReplyMode::layOut(bool replyToReply)
{
    InputFunctionView *b = bar();
    if (!b)
        return;
    // Every layout starts from the standard frames, so going back to comment mode needs no undoing
    // of the reply-to-reply changes.
    b->setStandardFrames();
    if (!replyToReply)
        return;
    // No picture button (so no picture in this mode); the text view and its
    // placeholder label move to x 5, keeping their other measures.
    b->btnChangeVoiceState()->setFrame(QRectF(0, 0, 0, 0));
    for (InputFunctionPart *part : {b->placeholderLabel(), b->TextViewInput()}) {
        QRectF f = part->frame();
        f.moveLeft(5);
        part->setFrame(f);
    }
}

void ReplyMode::commentMode()
{
    // The animation and new frames apply only on a real change from reply-to-reply mode; a
    // repeated commentMode just sets the placeholder again.
    if (m_discuss) {
        if (InputFunctionView *b = bar()) {
            b->setAnimationDuration(kAnimationMs);
            layOut(false);
        }
    }
    m_discuss = false;
    m_parent = m_commentParent;
    if (InputFunctionView *b = bar())
        b->placeholderLabel()->setText(kCommentPlaceholder);
    emit changed();
}

bool ReplyMode::replyTo(const ReplyTarget &target)
{
    const QString me = LKUtileClass::signedInUserId();
    // An empty signed-in id refuses nothing, so a target with an empty replyid is still accepted.
    if (!me.isEmpty() && me == target.replyid) {
        Log::write(QStringLiteral("不能回复自己的"));
        return false;
    }
    if (!m_discuss) {
        if (InputFunctionView *b = bar()) {
            b->setAnimationDuration(kAnimationMs);
            layOut(true);
        }
    }
    m_discuss = true;
    m_replyname = target.reply;
    m_replyid = target.replyid;
    m_parent = target.parent;
    if (InputFunctionView *b = bar())
        b->placeholderLabel()->setText(placeholder());
    emit changed();
    return true;
}

void ReplyMode::textViewDidchange(const QString &text)
{
    if (InputFunctionView *b = bar())
        b->placeholderLabel()->setText(text.isEmpty() ? placeholder() : QString());
}

void ReplyMode::editingEnded(const QString &text)
{
    // Only an empty end of editing in reply-to-reply mode returns to comment mode, and only when
    // the host turned this on.
    if (m_commentModeOnEmptyEnd && m_discuss && text.isEmpty())
        commentMode();
}

void ReplyMode::applyLook()
{
    InputFunctionView *b = bar();
    if (!b)
        return;
    layOut(m_discuss);
    // If text is already in the bar, for example typed on another screen, the label stays blank
    // rather than covering that text.
    b->placeholderLabel()->setText(b->TextViewInput()->text().isEmpty() ? placeholder() : QString());
}
