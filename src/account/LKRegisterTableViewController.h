#pragma once
#include "SmsCodeCountdown.h"
#include "ViewController.h"

#include <QString>


// Registration ("注册"): user name, password, mobile number and the SMS code
// sent to it (the send-code button with its countdown). The answer of
// "user_reg" follows the account answer rule; signed in, the screen goes back
// to the first screen of its stack (the login screen, which then closes).
// Nothing is checked before it is sent: the server's answer decides.
class LKRegisterTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY fieldsChanged)  // usernameTextField
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)  // passwordTextField
    Q_PROPERTY(QString cellNum READ cellNum WRITE setCellNum NOTIFY fieldsChanged)     // cellNumTextField
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY fieldsChanged)              // codeTextField
    Q_PROPERTY(SmsCodeCountdown *sendCodeButton READ sendCodeButton CONSTANT)
public:
    explicit LKRegisterTableViewController(QObject *parent = nullptr);

    QString userName() const { return m_userName; }
    void setUserName(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    QString cellNum() const { return m_cellNum; }
    void setCellNum(const QString &text);
    QString code() const { return m_code; }
    void setCode(const QString &text);
    SmsCodeCountdown *sendCodeButton() const { return m_sendCode; }
    uint jishimiao() const;

    Q_INVOKABLE void sendCodeButtonTouchupInside();
    Q_INVOKABLE void loginButtonTouchUpInside();

signals:
    void fieldsChanged();

private:
    QString m_userName, m_password, m_cellNum, m_code;
    SmsCodeCountdown *m_sendCode;
};
