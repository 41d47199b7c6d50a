#pragma once
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The send-code button of the registration and password-reset screens with
// its 60-second resend countdown, one per screen:
//
//   idle      enabled, "获取验证码"
//   asking    disabled from the tap until the answer (requestStarted)
//   counting  disabled; each second on the platform clock one less, the title
//             "59s" ... "1s"; at 0 "获取验证码" and enabled again
//
// A refused or failed request makes it idle again (requestEnded). A second
// successful answer while counting starts no second timer.
class SmsCodeCountdown : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("each screen has its own")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(uint jishimiao READ jishimiao NOTIFY changed)
public:
    static constexpr uint kSeconds = 60;
    static constexpr int kTickMs = 1000;
    static inline const QString kIdleTitle = QStringLiteral("获取验证码");

    explicit SmsCodeCountdown(QObject *parent = nullptr);
    ~SmsCodeCountdown() override;

    QString title() const { return m_title; }
    bool isEnabled() const { return m_enabled; }
    uint jishimiao() const { return m_seconds; }
    bool isCounting() const { return m_counting; }

    // The tap: sends a code request through send (the screen's "send_code"
    // operation, handed the completion and the failure hook) unless the button
    // waits for an answer or counts. State 1 starts the countdown; a refusal
    // shows the answer's "result" in the shared alert; a refusal or a failed
    // request leaves the button enabled.
    using Completion = std::function<void(const std::optional<QJsonObject> &answer)>;
    using Send = std::function<void(Completion done, std::function<void()> failed)>;
    void request(const Send &send);

    // A code request went out: the button waits for its answer.
    void requestStarted();
    // The request was refused or failed: the button can be tapped again (unless counting).
    void requestEnded();
    // A code was sent: the countdown starts (unless it runs already).
    void start();
    // One second of the countdown.
    void daojishi();

signals:
    void changed();

private:
    void scheduleTick();

    QString m_title = kIdleTitle;
    bool m_enabled = true;
    bool m_counting = false;
    uint m_seconds = 0;
    quint64 m_timer = 0;
};
