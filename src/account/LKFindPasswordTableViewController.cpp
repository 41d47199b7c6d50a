/*
 * Backs the password-reset screen. QML writes the three fields, sendCode asks the countdown helper
 * to request an SMS code for the current number, and chongzhi submits number, code and password
 * together. A signed-in answer returns the navigation stack to its root. Any other answer, or
 * none, leaves the screen as it is, apart from the alert AccountAnswer raises on a refusal.
 */
#include "LKFindPasswordTableViewController.h"

#include "AccountAnswer.h"
#include "Dispatch.h"
#include "LKKDLAPI.h"
#include "NavigationController.h"
#include "SmsCodeCountdown.h"

LKFindPasswordTableViewController::LKFindPasswordTableViewController(QObject *parent)
    : ViewController(parent), m_sendCode(new SmsCodeCountdown(this))
{
    setTitle(QStringLiteral("找回密码"));
}

void LKFindPasswordTableViewController::setPhoneNumber(const QString &text)
{
    // Each setter emits only on a real change, so a binding on fieldsChanged that writes back the
    // same text does not loop.
    if (m_phoneNumber != text) {
        m_phoneNumber = text;
        emit fieldsChanged();
    }
}

void LKFindPasswordTableViewController::setCode(const QString &text)
{
    if (m_code != text) {
        m_code = text;
        emit fieldsChanged();
    }
}

void LKFindPasswordTableViewController::setPassword(const QString &text)
{
    if (m_password != text) {
        m_password = text;
        emit fieldsChanged();
    }
}

uint LKFindPasswordTableViewController::jishimiao() const
{
    return m_sendCode->jishimiao();
}

void LKFindPasswordTableViewController::sendCode()
{
    // The number is copied when the button is tapped, so edits made while the request runs do not
    // change what the request sends.
    const QString mobile = m_phoneNumber;
    m_sendCode->request([mobile](auto done, auto failed) {
        LKKDLAPI::getChongzhiCodeWithMobile(mobile, std::move(done), std::move(failed));
    });
}

void LKFindPasswordTableViewController::chongzhi()
{
    LKKDLAPI::chongzhiPasswordWithMobile(m_phoneNumber, m_code, m_password,
                                         Dispatch::bound(this, [this](const std::optional<QJsonObject> &answer) {
                                             if (!answer || !AccountAnswer::apply(*answer).signedIn)
                                                 return;
                                             if (NavigationController *nav = navigationController())
                                                 nav->popToRootViewControllerAnimated(true);
                                         }));
}
