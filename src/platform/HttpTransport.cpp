#include "HttpTransport.h"
#include "Dispatch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

QtHttpTransport::QtHttpTransport()
    : m_context(std::make_unique<QObject>())
{
    if (auto *app = QCoreApplication::instance())
        m_context->moveToThread(app->thread());
}

QtHttpTransport::~QtHttpTransport() = default;

void QtHttpTransport::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, Completion done)
{
    if (Dispatch::isMainThread()) {
        startOnMain(url, body, contentType, std::move(done));
        return;
    }
    Dispatch::main([this, url, body, contentType, done = std::move(done)]() mutable {
        startOnMain(url, body, contentType, std::move(done));
    }, m_context.get());
}

void QtHttpTransport::startOnMain(const QUrl &url, const QByteArray &body, const QByteArray &contentType, Completion done)
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(m_context.get());
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply *reply = m_manager->post(request, body);
    QObject::connect(reply, &QNetworkReply::finished, m_context.get(), [reply, done = std::move(done)]() {
        reply->deleteLater();
        HttpResponse r;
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
