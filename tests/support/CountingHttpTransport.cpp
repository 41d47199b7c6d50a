/*
 * Wraps another HttpTransport and counts, per action, the requests sent and the answers handled.
 * The action is the body's JSON "action" member, or empty when there is none. The sent count rises
 * before the inner call, and the handled count only after the caller's completion returns. One
 * mutex guards both hashes, since requests and completions may run on different threads.
 */
#include "CountingHttpTransport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

namespace {
QString actionOf(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("action")).toString();
}
}

CountingHttpTransport::CountingHttpTransport(std::shared_ptr<HttpTransport> inner)
    : m_inner(std::move(inner))
{
}

HttpTransport::Completion CountingHttpTransport::counting(const QByteArray &body, Completion done)
{
    const QString action = actionOf(body);
    {
        QMutexLocker lock(&m_mutex);
        ++m_sent[action];
    }
    return [this, action, done = std::move(done)](const HttpResponse &response) {
        done(response);
        QMutexLocker lock(&m_mutex);
        ++m_handled[action];
    };
}

void CountingHttpTransport::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                                 Completion done)
{
    m_inner->post(url, body, contentType, counting(body, std::move(done)));
}

void CountingHttpTransport::postWithTimeout(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                                            qint64 timeoutMs, Completion done)
{
    m_inner->postWithTimeout(url, body, contentType, timeoutMs, counting(body, std::move(done)));
}

int CountingHttpTransport::sent(const QString &action) const
{
    QMutexLocker lock(&m_mutex);
    return m_sent.value(action);
}

int CountingHttpTransport::handled(const QString &action) const
{
    QMutexLocker lock(&m_mutex);
    return m_handled.value(action);
}
