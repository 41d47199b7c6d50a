#pragma once
#include "Kits.h"
#include "ViewController.h"

#include <QString>

// The user-name screen ("设置用户名"), opened by the login screen when a
// platform sign-in was refused with "用户名已存在": the field starts with the
// platform account's display name; the button signs in with the name typed
// and otherwise the same account ("user_login_ex"). The answer follows the
// account answer rule; signed in, the screen goes back one screen.
class LKResetUserNameViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY fieldsChanged)  // usernameTextfield
public:
    explicit LKResetUserNameViewController(QObject *parent = nullptr);

    // The account of the platform just signed in (set before the screen shows).
    SocialAccount snsAccount() const { return m_snsAccount; }
    void setSnsAccount(const SocialAccount &account);

    QString userName() const { return m_userName; }
    void setUserName(const QString &text);

    void viewDidLoad() override;
    Q_INVOKABLE void loginButtonTouchedUpinside();

signals:
    void fieldsChanged();

private:
    SocialAccount m_snsAccount;
    QString m_userName;
};
