#pragma once
#include "FixtureServer.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The three ways a request's answer fails, each a row of a test's table:
// "transport" (the connection closes inside the body), "http 500" (the
// answer with status 500) and "refused" (the server says no: state 0).
//
//   void aFailedSendKeepsTheText_data() { FailingReplies::addRows(); }
//   void aFailedSendKeepsTheText()
//   {
//       QFETCH(QString, failure);
//       h.server.onAction("my_chat_post", FailingReplies::reply(failure, {{"state", 1}}, {{"result", "失败"}}));
//       ...
namespace FailingReplies {
// "transport", "http 500", "refused".
QStringList kinds();
// A QString column `column` with a row for each kind, named after it.
void addRows(const char *column = "failure");
// The reply of kind: answer (a success's answer) cut inside its body, or
// with status 500; refused: refusal's members with "state" 0.
FixtureServer::Reply reply(const QString &kind, const QJsonObject &answer, const QJsonObject &refusal);
}
