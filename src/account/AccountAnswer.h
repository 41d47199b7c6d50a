#pragma once
#include <QJsonObject>
#include <QString>

// The common end of every account answer (sign-in, platform sign-in, user
// name, registration, password reset):
//
//   - signed in: `state` 1 and a "user" object. The user is stored first, then
//     the push-link settings of "socket" are handed on (which restarts the push
//     link); an answer without "socket" leaves the stored settings and the link
//     as they are. The screen then leaves as its flow says.
//   - refused: anything else, also `state` 1 without a "user" object (nobody
//     would be signed in). The answer's "result" is shown in the shared alert
//     and the screen stays.
namespace AccountAnswer {
struct Outcome {
    bool signedIn = false;
    QString shownText;  // the alert's text when refused
};
Outcome apply(const QJsonObject &answer);
}
