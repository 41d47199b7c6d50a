/*
 * Implements the user-name screen. The platform account is handed in before loading, and
 * viewDidLoad fills the field from that account's display name. The button signs in with the typed
 * name plus the account's usid and icon URL, then goes back one screen once signed in.
 */
#include "LKResetUserNameViewController.h"

#include "AccountAnswer.h"
#include "Dispatch.h"
#include "LKKDLAPI.h"

LKResetUserNameViewController::LKResetUserNameViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("设置用户名"));
}

void LKResetUserNameViewController::setSnsAccount(const SocialAccount &account)
{
    m_snsAccount = account;
}

void LKResetUserNameViewController::setUserName(const QString &text)
{
    if (m_userName == text)
        return;
    m_userName = text;
    emit fieldsChanged();
}

void LKResetUserNameViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The field is filled only here, so setSnsAccount must come before the view loads. A later
    // account does not refill the field.
    setUserName(m_snsAccount.userName);
}

void LKResetUserNameViewController::loginButtonTouchedUpinside()
{
    const SocialAccount &a = m_snsAccount;
    // The three empty strings are sent in place of values this screen does not have.
    LKKDLAPI::sanfangDengluWithUsername(m_userName, a.usid, QString(), QString(), QString(), a.iconURL,
                                        Dispatch::bound(this, [this](const std::optional<QJsonObject> &answer) {
                                            if (answer && AccountAnswer::apply(*answer).signedIn)
                                                navigateBack();
                                        }));
}
