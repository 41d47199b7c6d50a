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
// runs on the main thread. No time-out, retry, cookie or header policy of its own.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    using Completion = std::function<void(const HttpResponse &)>;
    virtual void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, Completion done) = 0;
};

class QtHttpTransport : public HttpTransport
{
public:
    QtHttpTransport();
    ~QtHttpTransport() override;
    void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, Completion done) override;

private:
    void startOnMain(const QUrl &url, const QByteArray &body, const QByteArray &contentType, Completion done);
    std::unique_ptr<QObject> m_context;
    QNetworkAccessManager *m_manager = nullptr;  // lives on the main thread
};
