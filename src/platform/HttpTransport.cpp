#include "HttpTransport.h"
#include "Clock.h"
#include "Dispatch.h"
#include "Platform.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

QString HttpTransport::timedOutError(qint64 timeoutMs)
{
    return QStringLiteral("Request timed out after %1 s").arg(double(timeoutMs) / 1000.0);
}

void HttpTransport::postWithTimeout(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                                    qint64 timeoutMs, Completion done)
{
    if (timeoutMs <= 0) {
        post(url, body, contentType, std::move(done));
        return;
    }
    // Whichever comes first, the answer or the time-out, completes the request;
    // both run on the main thread. The guard's end cancels the clock's timer.
    struct Waiting {
        Completion done;
        std::unique_ptr<QObject> guard = std::make_unique<QObject>();
        void end(const HttpResponse &response)
        {
            if (!done)
                return;
            Completion d = std::move(done);
            done = nullptr;
            guard.reset();
            d(response);
        }
    };
    auto waiting = std::make_shared<Waiting>();
    waiting->done = std::move(done);
    if (auto *app = QCoreApplication::instance())
        waiting->guard->moveToThread(app->thread());
    auto startClock = [waiting, timeoutMs] {
        if (!waiting->guard)
            return;  // answered already
        Platform::clock().schedule(timeoutMs, waiting->guard.get(), [waiting, timeoutMs] {
            HttpResponse timedOut;
            timedOut.errorString = timedOutError(timeoutMs);
            waiting->end(timedOut);
        });
    };
    if (Dispatch::isMainThread())
        startClock();
    else
        Dispatch::main(startClock);
    post(url, body, contentType, [waiting](const HttpResponse &response) { waiting->end(response); });
}

QtHttpTransport::QtHttpTransport()
    : m_context(std::make_unique<QObject>())
{
    if (auto *app = QCoreApplication::instance())
        m_context->moveToThread(app->thread());
}

QtHttpTransport::~QtHttpTransport() = default;

void QtHttpTransport::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, Completion done)
{
    postWithTimeout(url, body, contentType, 0, std::move(done));
}

void QtHttpTransport::postWithTimeout(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                                      qint64 timeoutMs, Completion done)
{
    if (Dispatch::isMainThread()) {
        startOnMain(url, body, contentType, timeoutMs, std::move(done));
        return;
    }
    Dispatch::main([this, url, body, contentType, timeoutMs, done = std::move(done)]() mutable {
        startOnMain(url, body, contentType, timeoutMs, std::move(done));
    }, m_context.get());
}

void QtHttpTransport::startOnMain(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                                  qint64 timeoutMs, Completion done)
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(m_context.get());
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply *reply = m_manager->post(request, body);
    // At the time-out the request is aborted (its connection closed) and ends
    // below as a failure. The timer goes with the reply.
    auto timedOut = std::make_shared<bool>(false);
    if (timeoutMs > 0)
        Platform::clock().schedule(timeoutMs, reply, [reply, timedOut] {
            *timedOut = true;
            reply->abort();
        });
    QObject::connect(reply, &QNetworkReply::finished, m_context.get(), [reply, timedOut, timeoutMs, done = std::move(done)]() {
        reply->deleteLater();
        HttpResponse r;
        if (*timedOut) {
            r.errorString = timedOutError(timeoutMs);
            done(r);
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An error of the network or protocol layer (refused, cut off in the middle of
        // the body, ...) fails the request even when a status line had arrived; errors
        // that only restate a 4xx/5xx status leave the status to the caller.
        const int code = int(reply->error());
        const bool statusError = (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
        r.transportOk = status.isValid() && (code == QNetworkReply::NoError || statusError);
        r.status = status.toInt();
        r.contentType = reply->rawHeader("Content-Type");
        r.body = reply->readAll();
        if (reply->error() != QNetworkReply::NoError)
            r.errorString = reply->errorString();
        done(r);
    });
}
