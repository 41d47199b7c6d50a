#pragma once
#include "SmsCodeCountdown.h"
#include "ViewController.h"

#include <QString>


// The password reset ("找回密码"): mobile number, the SMS code sent to it
// (the send-code button with its countdown) and the new password. The answer
// of "user_reset" follows the account answer rule: a successful reset signs
// the pupil in, and the screen goes back to the first screen of its stack.
class LKFindPasswordTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString phoneNumber READ phoneNumber WRITE setPhoneNumber NOTIFY fieldsChanged)  // phoneNumberTextField
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY fieldsChanged)                       // codeTextField
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)           // passwordTextField
    Q_PROPERTY(SmsCodeCountdown *sendCodeButton READ sendCodeButton CONSTANT)
public:
    explicit LKFindPasswordTableViewController(QObject *parent = nullptr);

    QString phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString &text);
    QString code() const { return m_code; }
    void setCode(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    SmsCodeCountdown *sendCodeButton() const { return m_sendCode; }
    uint jishimiao() const;

    Q_INVOKABLE void sendCode();
    Q_INVOKABLE void chongzhi();

signals:
    void fieldsChanged();

private:
    QString m_phoneNumber, m_code, m_password;
    SmsCodeCountdown *m_sendCode;
};
