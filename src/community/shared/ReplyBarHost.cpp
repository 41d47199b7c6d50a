#include "ReplyBarHost.h"

#include "InputFunctionView.h"
#include "Log.h"
#include "NavigationController.h"
#include "ReplyMode.h"
#include "ViewController.h"

#include <QJsonObject>

ReplyBarHost::ReplyBarHost(ViewController *host)
    : QObject(host), m_host(host)
{
    connect(this, &ReplyBarHost::takenChanged, this, &ReplyBarHost::contentInsetBottomChanged);
}

qreal ReplyBarHost::contentInsetBottom() const
{
    if (!m_bar)
        return 0;
    // The bar's frame is (0, H - 40 - lift, W, 40).
    const qreal lift = m_following ? m_bar->screenSize().height() - m_bar->frame().bottom() : 0;
    return InputFunctionView::kHeight + qMax<qreal>(0, lift);
}

void ReplyBarHost::place()
{
    // Asked here rather than when the host is still being made.
    auto *delegate = dynamic_cast<InputFunctionViewDelegate *>(m_host);
    if (!delegate)
        Log::write(QStringLiteral("ReplyBarHost: %1 is no bar host").arg(m_host->className()));
    m_bar->setDelegate(delegate);
    NavigationController *nav = m_host->navigationController();
    m_bar->addToViewOf(nav ? static_cast<ViewController *>(nav) : m_host);
}

void ReplyBarHost::take(const QString &placeholder)
{
    const bool first = !m_bar;
    m_bar = InputFunctionView::shareinputView();
    place();
    if (!placeholder.isNull())
        m_bar->placeholderLabel()->setText(placeholder);
    if (first)
        emit takenChanged();
    // Taken while on screen (a host that takes it after a load): shown at once.
    if (m_host->isOnScreen())
        appear();
}

void ReplyBarHost::appear()
{
    if (!m_bar)
        return;
    place();
    m_bar->setHidden(false);
    m_bar->setAnimationDuration(0);
    if (m_mode)
        m_mode->applyLook();
    else
        m_bar->setStandardFrames();
    follow(true);
}

void ReplyBarHost::disappear()
{
    if (!m_bar)
        return;
    follow(false);
    // The bar is shared: once another screen has taken it (its appearing came
    // first), this one leaves the bar as that screen set it.
    if (m_bar->delegate() != dynamic_cast<InputFunctionViewDelegate *>(m_host))
        return;
    // Editing ends, so the keyboard closes: the bar goes back to the bottom.
    endEditing();
    m_bar->moveAboveKeyboard(m_bar->screenSize().height(), 0);
    m_bar->setHidden(true);
    if (m_mode)
        m_bar->placeholderLabel()->setText(QString());
    if (m_clearsText)
        m_bar->TextViewInput()->setText(QString());
}

ReplyBarHost::Completion ReplyBarHost::whenTextSent(const QString &text, Completion done) const
{
    // Server answers come on the main thread, where screens are deleted.
    return [host = QPointer<ViewController>(m_host), bar = QPointer<InputFunctionView>(m_bar), text,
            done = std::move(done)](const QJsonObject &answer) {
        if (host) {
            done(answer);
            return;
        }
        // As if the pupil had emptied it: the screen that has the bar now
        // shows its placeholder again.
        if (bar && !text.isEmpty() && bar->TextViewInput()->text() == text)
            bar->textViewDidChange(QString());
    };
}

void ReplyBarHost::endEditing()
{
    if (m_bar)
        m_bar->resignFirstResponder();
}

void ReplyBarHost::follow(bool on)
{
    if (on == m_following)
        return;
    m_following = on;
    if (on) {
        m_keyboard = connect(m_bar, &InputFunctionView::keyboardWillChangeFrame, this, &ReplyBarHost::keyboardChange);
        m_frame = connect(m_bar, &InputFunctionView::frameChanged, this, &ReplyBarHost::contentInsetBottomChanged);
        m_editing = connect(m_bar, &InputFunctionView::editingDidEnd, this, [this] {
            if (m_mode && m_bar && m_bar->delegate() == dynamic_cast<InputFunctionViewDelegate *>(m_host))
                m_mode->editingEnded(m_bar->TextViewInput()->text());
        });
    } else {
        disconnect(m_keyboard);
        disconnect(m_frame);
        disconnect(m_editing);
    }
    emit contentInsetBottomChanged();
}

void ReplyBarHost::keyboardChange(const QRectF &endFrame, int durationMs)
{
    if (!m_bar)
        return;
    m_bar->moveAboveKeyboard(endFrame.top(), durationMs);
    // A hidden keyboard's end frame is empty and starts at the bottom edge.
    if (m_following && endFrame.isValid() && endFrame.top() < m_bar->screenSize().height())
        emit keyboardShown();
}
