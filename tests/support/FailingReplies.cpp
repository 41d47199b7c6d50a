/*
 * Turns a failure kind into a FixtureServer reply, and adds one test-table row for each kind from
 * kinds().
 */
#include "FailingReplies.h"

#include <QtTest>

namespace FailingReplies {

QStringList kinds()
{
    return {QStringLiteral("transport"), QStringLiteral("http 500"), QStringLiteral("refused")};
}

void addRows(const char *column)
{
    QTest::addColumn<QString>(column);
    for (const QString &kind : kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

FixtureServer::Reply reply(const QString &kind, const QJsonObject &answer, const QJsonObject &refusal)
{
    if (kind == QLatin1String("transport")) {
        FixtureServer::Reply r = FixtureServer::json(answer);
        // Three body bytes go out, then the connection closes.
        r.cutAfterBytes = 3;  // the connection closes inside the body
        return r;
    }
    if (kind == QLatin1String("http 500"))
        return FixtureServer::json(answer, 500);
    // An unknown kind aborts the test run.
    if (kind != QLatin1String("refused"))
        qFatal("no failing reply of kind %s", qPrintable(kind));
    QJsonObject refused = refusal;
    // state is forced to 0 whatever refusal holds.
    refused.insert(QStringLiteral("state"), 0);
    return FixtureServer::json(refused);
}

}
