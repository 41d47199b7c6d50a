/*
 * Implements the send-code button. Its state lives in m_enabled and m_counting. A tap disables the
 * button and hands the send operation a completion and a failure hook. State 1 starts the
 * countdown; a refusal shows its "result", and a refusal or failure re-enables the button. The
 * countdown reschedules itself each second until it reaches zero.
 */
#include "SmsCodeCountdown.h"

#include "Clock.h"
#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "Platform.h"
#include "Ui.h"

SmsCodeCountdown::SmsCodeCountdown(QObject *parent)
    : QObject(parent)
{
}

// Its timer goes with it (the timer's context is this object).
SmsCodeCountdown::~SmsCodeCountdown() = default;

void SmsCodeCountdown::request(const Send &send)
{
    // Both waiting and counting leave m_enabled false, so a tap then sends nothing.
    if (!m_enabled)
        return;
    requestStarted();
    send(Dispatch::bound(this,
                         [this](const std::optional<QJsonObject> &answer) {
                             if (answer && LKKDLAPI::isSuccess(*answer)) {
                                 start();
                                 return;
                             }
                             // A refusal shows its "result"; an absent answer shows no alert.
                             if (answer) {
                                 const QString result = JsonValue::textForm(answer->value(QStringLiteral("result")));
                                 LKUtileClass::defaultAlertViewWithMessage(result, [](AlertView *a) { a->show(); });
                             }
                             requestEnded();
                         }),
         Dispatch::bound(this, [this] { requestEnded(); }));
}

void SmsCodeCountdown::requestStarted()
{
    m_enabled = false;
    emit changed();
}

void SmsCodeCountdown::requestEnded()
{
    // A running countdown wins: a late failure does not re-enable the button.
    if (m_counting)
        return;
    m_enabled = true;
    emit changed();
}

void SmsCodeCountdown::start()
{
    // A second success while counting neither restarts the count nor adds a timer.
    if (m_counting)
        return;
    m_counting = true;
    // The title stays "获取验证码" during the first second. The first tick turns 60 into "59s".
    m_seconds = kSeconds;
    m_enabled = false;
    emit changed();
    scheduleTick();
}

void SmsCodeCountdown::scheduleTick()
{
    // The timer id is kept so that daojishi can cancel it before rescheduling.
    m_timer = Platform::clock().schedule(kTickMs, this, [this] { daojishi(); });
}

void SmsCodeCountdown::daojishi()
{
    // Ticks before a start or after the end change nothing.
    if (!m_counting || m_seconds == 0)
        return;
    // One timer per countdown, also when a tick is asked for by hand.
    Platform::clock().cancel(m_timer);
    // For example, 2 becomes 1 and shows "1s". Then 1 becomes 0, which restores the idle title,
    // enables the button and schedules no timer.
    --m_seconds;
    if (m_seconds == 0) {
        m_counting = false;
        m_title = kIdleTitle;
        m_enabled = true;
    } else {
        m_title = QStringLiteral("%1s").arg(m_seconds);
        scheduleTick();
    }
    emit changed();
}
