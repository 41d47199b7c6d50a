#pragma once
#include "HttpTransport.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <memory>

// The server client's transport in tests: the real one underneath, counting
// for each action the requests sent and the answers handled. An answer counts
// as handled once its completion has returned, so everything the client and the
// screen do with it on the main thread has been done: a test that lets a held
// answer go waits for that count, then compares, without waiting on the clock.
class CountingHttpTransport : public HttpTransport
{
public:
    explicit CountingHttpTransport(std::shared_ptr<HttpTransport> inner);

    void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, Completion done) override;
    void postWithTimeout(const QUrl &url, const QByteArray &body, const QByteArray &contentType, qint64 timeoutMs,
                         Completion done) override;

    // Requests of action sent, and their answers (or failures) handled.
    int sent(const QString &action) const;
    int handled(const QString &action) const;

private:
    Completion counting(const QByteArray &body, Completion done);

    std::shared_ptr<HttpTransport> m_inner;
    mutable QMutex m_mutex;  // requests may start on pool threads
    QHash<QString, int> m_sent, m_handled;
};
