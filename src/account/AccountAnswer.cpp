/*
 * Turns an account answer into either a stored sign-in or a shown refusal, and returns which one
 * happened so that the calling screen decides whether to leave.
 */
#include "AccountAnswer.h"

#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "Ui.h"

AccountAnswer::Outcome AccountAnswer::apply(const QJsonObject &answer)
{
    const QJsonValue user = answer.value(QStringLiteral("user"));
    // An empty "user" object counts as missing, so a success state on its own stores nothing and
    // falls through to the alert.
    if (LKKDLAPI::isSuccess(answer) && user.isObject() && !user.toObject().isEmpty()) {
        LKUtileClass::saveUserInformationWithUserDic(user.toObject());
        const QJsonValue socket = answer.value(QStringLiteral("socket"));
        if (socket.isObject() && !socket.toObject().isEmpty())
            LKUtileClass::saveSocketWithDic(socket.toObject());
        return {true, {}};
    }
    const QString result = JsonValue::textForm(answer.value(QStringLiteral("result")));
    LKUtileClass::defaultAlertViewWithMessage(result, [](AlertView *alert) { alert->show(); });
    return {false, result};
}
