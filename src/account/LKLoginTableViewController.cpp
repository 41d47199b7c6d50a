/*
 * Drives the login screen. It handles own-account sign-in, platform sign-in through the platform
 * social kit, and segues to register, find-password, agreement and reset-user-name. Every server
 * answer passes through AccountAnswer::apply, and a signed-in outcome makes the screen leave by
 * navigateBack, whether it was pushed or presented. A platform sign-in refused with "用户名已存在" keeps
 * the account in m_refusedAccount and opens the user-name screen, which prepareForSegue hands that
 * account to.
 */
#include "LKLoginTableViewController.h"

#include "AccountAnswer.h"
#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKResetUserNameViewController.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "Platform.h"
#include "Ui.h"

// Maps a button tag to the platform word sent to the social kit and to its log line: 0 gives
// "wxsession", 1 "qq" and 2 "sina". Any other tag yields nothing, so thirPartyLogin returns
// without signing in.
std::optional<LKLoginTableViewController::SignInPlatform> LKLoginTableViewController::platformForTag(int tag)
{
    switch (tag) {
    case 0: return SignInPlatform{QStringLiteral("wxsession"), QStringLiteral("微信登录")};
    case 1: return SignInPlatform{QStringLiteral("qq"), QStringLiteral("QQ登录")};
    case 2: return SignInPlatform{QStringLiteral("sina"), QStringLiteral("微博登录")};
    default: return std::nullopt;
    }
}

LKLoginTableViewController::LKLoginTableViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("登录"));
}

void LKLoginTableViewController::setUserName(const QString &text)
{
    // Returns early on equal text so that fieldsChanged fires only on a real edit.
    if (m_userName == text)
        return;
    m_userName = text;
    emit fieldsChanged();
}

void LKLoginTableViewController::setPassword(const QString &text)
{
    if (m_password == text)
        return;
    m_password = text;
    emit fieldsChanged();
}

void LKLoginTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The back item goes through gobackItemClicked, and the right item opens registration by the
    // "register" segue.
    auto *back = new BarButtonItem(QString(), navigationItem());
    back->setImageName(QStringLiteral("back_arrow"));
    back->setAction([this] { gobackItemClicked(); });
    navigationItem()->setLeftBarButtonItem(back);
    auto *reg = new BarButtonItem(QStringLiteral("注册"), navigationItem());
    reg->setFontPixelSize(16);
    reg->setAction([this] { registerButtonTouchupInside(); });
    navigationItem()->setRightBarButtonItem(reg);
}

void LKLoginTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Back from a screen that signed the pupil in: this screen goes too (once
    // the transition that shows it has ended).
    if (LKUtileClass::userInformationExits())
        Dispatch::main(Dispatch::bound(this, [this] {
                           if (isOnScreen() && LKUtileClass::userInformationExits())
                               leave();
                       }),
                       this);
}

void LKLoginTableViewController::leave()
{
    // Pushed onto a stack: back one screen; the root of a presented stack: dismissed.
    navigateBack();
}

void LKLoginTableViewController::gobackItemClicked()
{
    // The root of its presented stack dismisses itself; pushed onto a stack, it goes back.
    navigateBack();
}

void LKLoginTableViewController::registerButtonTouchupInside()
{
    performSegueWithIdentifier(QStringLiteral("register"), this);
}

void LKLoginTableViewController::findPasswordButtonTouchupInside()
{
    performSegueWithIdentifier(QStringLiteral("findPassword"), this);
}

void LKLoginTableViewController::agreementButtonTouchupInside()
{
    performSegueWithIdentifier(QStringLiteral("agreement"), this);
}

// ---- own account ----------------------------------------------------------------------------

void LKLoginTableViewController::loginButtonTouchupInside()
{
    // An empty optional does nothing; the screen stays with its fields as typed.
    LKKDLAPI::dengluWithUsername(m_userName, m_password,
                                 Dispatch::bound(this, [this](const std::optional<QJsonObject> &answer) {
                                     if (answer)
                                         loginSuccessOrFaildWithId(*answer);
                                 }));
}

void LKLoginTableViewController::loginSuccessOrFaildWithId(const QJsonObject &answer)
{
    if (AccountAnswer::apply(answer).signedIn)
        leave();
}

// ---- platform sign-in -----------------------------------------------------------------------

QString LKLoginTableViewController::describeAccount(const SocialAccount &account)
{
    return QStringLiteral("{userName: %1, platformName: %2}").arg(account.userName, account.platformName);
}

void LKLoginTableViewController::thirPartyLogin(int tag)
{
    const std::optional<SignInPlatform> platform = platformForTag(tag);
    if (!platform)
        return;
    // Only the fixed log line is written here; the account itself is logged later through
    // describeAccount, which leaves out usid.
    Log::write(platform->logLine);
    const QString word = platform->word;
    // word is captured by value, so the callback asks the social kit for the account of the same
    // platform it signed in with.
    Platform::socialSignIn().signIn(word, this, Dispatch::bound(this, [this, word](int responseCode) {
                                          // A failed or cancelled sign-in says nothing.
                                          if (responseCode != 200)
                                              return;
                                          const std::optional<SocialAccount> account =
                                              Platform::socialSignIn().account(word);
                                          if (account)
                                              thirdpartloginWithAccount(*account);
                                      }));
}

void LKLoginTableViewController::thirdpartloginWithAccount(const SocialAccount &account)
{
    // The account holds the platform's user id, which goes out as the password: never in the log.
    Log::write(QStringLiteral("QQsnnAccount:%1").arg(describeAccount(account)));
    LKKDLAPI::sanfangDengluWithUsername(
        account.userName, account.usid, QString(), QString(), QString(), account.iconURL,
        Dispatch::bound(this, [this, account](const std::optional<QJsonObject> &answer) {
            if (!answer)
                return;
            const AccountAnswer::Outcome outcome = AccountAnswer::apply(*answer);
            // The analytics user is bound to the answer's "id" in text form, so a numeric id still
            // gives its text.
            if (outcome.signedIn) {
                Platform::analytics().bindUser(JsonValue::textForm(answer->value(QStringLiteral("id"))),
                                                 account.platformName);
                leave();
            } else if (outcome.shownText == QStringLiteral("用户名已存在")) {
                // Stored before the segue, because prepareForSegue reads it to hand this account
                // to the user-name screen.
                m_refusedAccount = account;
                performSegueWithIdentifier(QStringLiteral("resetUserName"), this);
            }
        }));
}

void LKLoginTableViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    ViewController::prepareForSegue(segue, sender);
    // Only the "resetUserName" segue carries data; a destination of another type fails the cast
    // and gets nothing.
    if (segue.identifier == QStringLiteral("resetUserName"))
        if (auto *next = qobject_cast<LKResetUserNameViewController *>(segue.destination))
            next->setSnsAccount(m_refusedAccount);
}
