#pragma once
#include "ReplyMode.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class InputFunctionView;
class QJsonObject;
class ViewController;

// The hosting of the shared reply bar, for a screen that shows it (a bar
// host: the screen implements InputFunctionViewDelegate). The host makes one
// as its child and calls it from three places of its life cycle:
//
//   m_replyBar = new ReplyBarHost(this);                  // constructor
//   void viewDidLoad() override      { ...; m_replyBar->take(QStringLiteral("说点什么吧...")); }
//   void viewWillAppear(bool) override    { m_replyBar->appear(); }
//   void viewWillDisappear(bool) override { m_replyBar->disappear(); }
//
// and its view ends editing when its list starts being dragged:
//
//   PagedList { bottomInset: root.controller.replyBar.contentInsetBottom
//               onDragStarted: root.controller.replyBar.endEditing() }
//   Q_PROPERTY(ReplyBarHost *replyBar ...) on the screen; the list keeps
//   replyBar.contentInsetBottom free at its bottom (40 once the bar is taken,
//   more while a keyboard lifts it), so the bar never hides its last row.
//
// take: the bar becomes the host's (IFView), the host its delegate, and the
// bar moves into the view of the host's navigation controller (away from any
// earlier host), with the host's placeholder when one is given.
// appear: the host takes the bar again (a host that went away and came back
// is its delegate again, whoever had it meanwhile), shows it, gives it the
// host's look (the standard frames, or its ReplyMode's look) and follows the
// keyboard: on every keyboard change the bar's bottom edge moves onto the
// keyboard's top edge, animated, and back to the bottom when it hides; a
// keyboard that comes up (its end frame above the bottom edge) is then told
// by keyboardShown, which a list under the bar answers by showing its end.
// While on screen (from appear to disappear) the end of editing in the bar
// goes to the host's ReplyMode (ReplyMode::editingEnded); the editing that
// disappear ends is not reported.
// disappear: ends editing (the keyboard closes and the bar goes back to the
// bottom), hides the bar, stops following the keyboard (a host
// with a ReplyMode also blanks the placeholder; setClearsTextWhenLeaving for a
// host that empties the text). Nothing happens before take().
class ReplyBarHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host screen")
    Q_PROPERTY(bool taken READ isTaken NOTIFY takenChanged)
    // The room a list under the bar keeps at its bottom: from the bar's top to
    // the bottom edge once the bar is taken (40, and how far a keyboard has
    // lifted it while this host has it).
    Q_PROPERTY(qreal contentInsetBottom READ contentInsetBottom NOTIFY contentInsetBottomChanged)
public:
    // host: the screen; it must implement InputFunctionViewDelegate.
    explicit ReplyBarHost(ViewController *host);

    void take(const QString &placeholder = {});
    void appear();
    void disappear();
    Q_INVOKABLE void endEditing();

    // The bar, once taken (nullptr before).
    InputFunctionView *IFView() const { return m_bar; }
    bool isTaken() const { return m_bar != nullptr; }
    qreal contentInsetBottom() const;
    bool isFollowingKeyboard() const { return m_following; }

    // The host's comment / reply-to-reply mode, whose look the bar takes on appearing.
    void setMode(ReplyMode *mode) { m_mode = mode; }
    ReplyMode *mode() const { return m_mode; }
    void setClearsTextWhenLeaving(bool clears) { m_clearsText = clears; }

    // The completion of a send of text from the bar: done runs while the host
    // lives (bound to it, so it empties the bar as the host's own part). The
    // bar is shared and outlives its hosts: when the host has gone before the
    // send succeeded, the bar is still emptied if it holds the very text that
    // was sent (whatever was typed since stays), so a text already sent never
    // shows again in the next screen's bar, to be sent there once more.
    using Completion = std::function<void(const QJsonObject &)>;
    Completion whenTextSent(const QString &text, Completion done) const;

    // keyboardChange: the bar's bottom edge onto the top of the keyboard's end frame.
    void keyboardChange(const QRectF &endFrame, int durationMs);

signals:
    void takenChanged();
    void contentInsetBottomChanged();
    // While on screen, a keyboard came up; the bar sits on it already.
    void keyboardShown();

private:
    void place();
    void follow(bool on);

    ViewController *m_host;
    QPointer<InputFunctionView> m_bar;
    QPointer<ReplyMode> m_mode;
    QMetaObject::Connection m_keyboard;
    QMetaObject::Connection m_frame;
    QMetaObject::Connection m_editing;
    bool m_following = false;
    bool m_clearsText = false;
};
