#pragma once
#include "Kits.h"
#include "ViewController.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The login screen ("登录"): the user name and password of the pupil's own
// account, or a sign-in through WeChat, QQ or Weibo with the social sign-in
// kit (the buttons' tags 0, 1, 2). Every answer follows the account answer
// rule (AccountAnswer); a signed-in pupil leaves the screen. A platform
// sign-in refused with "用户名已存在" also opens the user-name screen
// ("resetUserName") for that account. The transitions "register",
// "findPassword" and "agreement" open registration, the password reset and
// the agreement page.
//
// The storyboard identifier "LKLoginTableViewController" gives this screen as
// the root of a navigation controller of its own, which the sign-in gate
// presents over everything. Coming on screen while a pupil is signed in (back
// from a screen that signed the pupil in) it goes back one screen: it closes.
class LKLoginTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY fieldsChanged)  // userNameTextfield
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)  // passwordTextField
public:
    // The platforms by button tag: kit word and log line.
    struct SignInPlatform {
        QString word;
        QString logLine;
    };
    static std::optional<SignInPlatform> platformForTag(int tag);

    explicit LKLoginTableViewController(QObject *parent = nullptr);

    QString userName() const { return m_userName; }
    void setUserName(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

    // ---- actions of the layout ----
    Q_INVOKABLE void loginButtonTouchupInside();
    Q_INVOKABLE void thirPartyLogin(int tag);
    Q_INVOKABLE void gobackItemClicked();
    Q_INVOKABLE void registerButtonTouchupInside();
    Q_INVOKABLE void findPasswordButtonTouchupInside();
    Q_INVOKABLE void agreementButtonTouchupInside();

    // The own-account answer; the platform account signed in by the kit.
    void loginSuccessOrFaildWithId(const QJsonObject &answer);
    void thirdpartloginWithAccount(const SocialAccount &account);
    // What the log says of an account: its display name and platform, never its ids or tokens.
    static QString describeAccount(const SocialAccount &account);

signals:
    void fieldsChanged();

private:
    void leave();

    QString m_userName;
    QString m_password;
    SocialAccount m_refusedAccount;  // handed to the user-name screen
};
