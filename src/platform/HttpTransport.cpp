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
        r.transportOk = status.isValid();
        r.status = status.toInt();
        r.contentType = reply->rawHeader("Content-Type");
        r.body = reply->readAll();
        if (!r.transportOk)
            r.errorString = reply->errorString();
        else if (reply->error() != QNetworkReply::NoError && (r.status < 200 || r.status > 299))
            r.errorString = reply->errorString();
        done(r);
    });
}
