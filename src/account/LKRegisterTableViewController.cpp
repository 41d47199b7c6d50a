/*
 * Implements the registration screen. Its four text fields are properties whose setters notify
 * only on a real change. The send-code tap goes through the screen's own SmsCodeCountdown, which
 * disables the button while it waits for an answer and while it counts down. The register tap
 * posts all four fields, and the answer goes through the account answer rule; a sign-in leads back
 * to the root of the stack.
 */
#include "LKRegisterTableViewController.h"

#include "AccountAnswer.h"
#include "Dispatch.h"
#include "LKKDLAPI.h"
#include "NavigationController.h"
#include "SmsCodeCountdown.h"

LKRegisterTableViewController::LKRegisterTableViewController(QObject *parent)
    : ViewController(parent), m_sendCode(new SmsCodeCountdown(this))
{
    setTitle(QStringLiteral("注册"));
}

void LKRegisterTableViewController::setUserName(const QString &text)
{
    // The guard stops a write of the same text from emitting fieldsChanged.
    if (m_userName != text) {
        m_userName = text;
        emit fieldsChanged();
    }
}

void LKRegisterTableViewController::setPassword(const QString &text)
{
    if (m_password != text) {
        m_password = text;
        emit fieldsChanged();
    }
}

void LKRegisterTableViewController::setCellNum(const QString &text)
{
    if (m_cellNum != text) {
        m_cellNum = text;
        emit fieldsChanged();
    }
}

void LKRegisterTableViewController::setCode(const QString &text)
{
    if (m_code != text) {
        m_code = text;
        emit fieldsChanged();
    }
}

uint LKRegisterTableViewController::jishimiao() const
{
    // Forwards the countdown's seconds left: 0 when idle, 59 down to 1 while counting.
    return m_sendCode->jishimiao();
}

void LKRegisterTableViewController::sendCodeButtonTouchupInside()
{
    // The number is copied here, so the send closure captures it by value. The closure runs only
    // if the button is enabled; otherwise no code request goes out.
    const QString mobile = m_cellNum;
    m_sendCode->request([mobile](auto done, auto failed) {
        LKKDLAPI::getZhuceCodeWithMobile(mobile, std::move(done), std::move(failed));
    });
}

void LKRegisterTableViewController::loginButtonTouchUpInside()
{
    // All four fields are sent as they stand, empty ones included, since nothing is checked here.
    LKKDLAPI::zhuceWithUsername(m_userName, m_password, m_cellNum, m_code,
                                Dispatch::bound(this, [this](const std::optional<QJsonObject> &answer) {
                                    // An absent answer, or one that does not sign the pupil in,
                                    // leaves the screen where it is.
                                    if (!answer || !AccountAnswer::apply(*answer).signedIn)
                                        return;
                                    // The root is the login screen, which closes itself when it
                                    // appears with a pupil signed in. Without a navigation
                                    // controller nothing moves.
                                    if (NavigationController *nav = navigationController())
                                        nav->popToRootViewControllerAnimated(true);
                                }));
}
