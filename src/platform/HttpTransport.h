#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;

struct HttpResponse {
    bool transportOk = false;   // false: the request could not be sent or completed
    int status = 0;             // HTTP status when transportOk
    QByteArray contentType;     // the Content-Type header as sent (may carry "; charset=")
    QByteArray body;
    QString errorString;        // the description of a transport failure
};

// POSTs bodies over HTTP. May be called from any thread; the completion always
// runs on the main thread, once. No retry, cookie or header policy of its own;
// a time-out only when the caller gives one.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    using Completion = std::function<void(const HttpResponse &)>;
    virtual void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, Completion done) = 0;

    // post() that ends within timeoutMs on the platform clock: a request not
    // complete by then completes as a transport failure (timedOutError()), and
    // an answer that still comes is dropped. This default only stops waiting;
    // a transport that can end the request itself (closing its connection)
    // does so. timeoutMs <= 0: post() without a limit.
    virtual void postWithTimeout(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                                 qint64 timeoutMs, Completion done);

    // The errorString of a request that timed out after timeoutMs.
    static QString timedOutError(qint64 timeoutMs);
};

class QtHttpTransport : public HttpTransport
{
public:
    QtHttpTransport();
    ~QtHttpTransport() override;
    void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, Completion done) override;
    // Aborts the request at the time-out, which closes its connection.
    void postWithTimeout(const QUrl &url, const QByteArray &body, const QByteArray &contentType, qint64 timeoutMs,
                         Completion done) override;

private:
    void startOnMain(const QUrl &url, const QByteArray &body, const QByteArray &contentType, qint64 timeoutMs,
                     Completion done);
    std::unique_ptr<QObject> m_context;
    QNetworkAccessManager *m_manager = nullptr;  // lives on the main thread
};
