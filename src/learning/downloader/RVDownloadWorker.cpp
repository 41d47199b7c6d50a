#include "RVDownloadWorker.h"

#include "BookStorage.h"
#include "FaultPoint.h"
#include "Log.h"
#include "RVDownloadManager.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThread>

RVDownloadWorker::RVDownloadWorker(RVDownloadManager *manager, const QString &identifier, const QString &url)
    : m_manager(manager),
      m_identifier(identifier),
      m_url(url),
      m_key(BookStorage::packageKey(url)),
      m_path(manager->packagePath(url))
{
}

RVDownloadWorker::~RVDownloadWorker()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
        m_reply = nullptr;
    }
    closeStream();
}

void RVDownloadWorker::resume()
{
    if (!m_reply)
        startRequest();
}

void RVDownloadWorker::retire()
{
    if (!m_reply)
        endQueue();
}

void RVDownloadWorker::suspend()
{
    if (!m_reply)
        return;
    m_pausing = true;
    m_reply->abort();  // ends in onFinished, which reports nothing for a pause
}

void RVDownloadWorker::startRequest()
{
    m_responded = false;
    m_accepted = false;
    m_pausing = false;
    m_total = 0;
    const QFileInfo info(m_path);
    qint64 onDisk = info.isFile() ? info.size() : 0;

    // The whole package is on disk already (its unpack was interrupted): unpack it.
    const qint64 recorded = m_manager->recordedTotal(m_key);
    if (onDisk > 0 && recorded == onDisk) {
        m_total = recorded;
        m_accepted = true;
        completeDownload();
        return;
    }
    // More bytes than the package has: they are not its beginning, and asking for
    // the rest from there would be refused every time. It is fetched anew.
    if (recorded > 0 && onDisk > recorded) {
        QFile::remove(m_path);
        onDisk = 0;
    }

    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(m_url)};
    request.setRawHeader("Range", QStringLiteral("bytes=%1-").arg(onDisk).toLatin1());
    // The bytes as stored: no transparent decompression, so sizes count package bytes.
    request.setRawHeader("Accept-Encoding", "identity");
    ++m_generation;
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { onResponse(true); });
    connect(m_reply, &QNetworkReply::readyRead, this, &RVDownloadWorker::onData);
    connect(m_reply, &QNetworkReply::finished, this, &RVDownloadWorker::onFinished);
}

void RVDownloadWorker::refuse(const QString &why, bool mayAbort)
{
    m_accepted = false;
    Log::write(QStringLiteral("download==>error:%1").arg(why));
    if (!mayAbort || !m_reply)
        return;
    // Stopped once the reply's own signal has returned; it ends in onFinished: state 3.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (m_reply && m_generation == generation)
                m_reply->abort();
        },
        Qt::QueuedConnection);
}

void RVDownloadWorker::onResponse(bool mayAbort)
{
    if (m_responded || !m_reply)
        return;
    const QVariant statusAttribute = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        return;  // no answer (yet)
    m_responded = true;
    const int status = statusAttribute.toInt();
    const QFileInfo info(m_path);
    const qint64 onDisk = info.isFile() ? info.size() : 0;

    bool restart = false;
    if (status == 206) {
        // The rest of the package must start exactly where the file ends.
        static const QRegularExpression rangeStart(QStringLiteral("^\\s*bytes\\s+(\\d+)-"));
        const QString range = QString::fromLatin1(m_reply->rawHeader("Content-Range"));
        if (!range.isEmpty()) {
            const auto match = rangeStart.match(range);
            if (!match.hasMatch() || match.captured(1).toLongLong() != onDisk)
                return refuse(QStringLiteral("Content-Range %1 does not continue %2 bytes").arg(range).arg(onDisk),
                              mayAbort);
        }
    } else if (status == 200) {
        // The whole package: a resumed file starts over instead of growing a second copy.
        restart = onDisk > 0;
    } else {
        return refuse(QStringLiteral("HTTP %1").arg(status), mayAbort);
    }
    // Only a body framed by its Content-Length is taken. With a Transfer-Encoding that
    // header does not measure the body, and Qt's HTTP client may never end a chunked
    // reply whose server closed the connection inside a chunk-size line (no finished,
    // no error), which would leave the download running for good.
    if (m_reply->hasRawHeader("Transfer-Encoding"))
        return refuse(QStringLiteral("Transfer-Encoding %1").arg(QString::fromLatin1(m_reply->rawHeader("Transfer-Encoding"))),
                      mayAbort);
    bool hasLength = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&hasLength);
    if (!hasLength || length < 0)
        return refuse(QStringLiteral("no Content-Length"), mayAbort);

    m_stream = std::make_shared<QFile>(m_path);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered
        | (restart ? QIODevice::Truncate : QIODevice::Append);
    const qint64 total = length + (restart ? 0 : onDisk);
    switch (m_manager->openPackage(m_identifier, m_key, total, m_stream, mode)) {
    case RVDownloadManager::Opened::Ok:
        break;
    case RVDownloadManager::Opened::Gone:
        m_stream.reset();
        return refuse(QStringLiteral("deleted while waiting for the answer"), mayAbort);
    case RVDownloadManager::Opened::Failed:
        m_stream.reset();
        return refuse(QStringLiteral("cannot write %1").arg(m_path), mayAbort);
    }
    m_total = total;
    m_accepted = true;
}

void RVDownloadWorker::onData()
{
    if (!m_responded)
        onResponse(true);
    if (!m_reply)
        return;
    if (!m_accepted || m_pausing || !m_stream) {
        if (m_responded)
            m_reply->readAll();  // a refused answer's body goes nowhere
        return;
    }
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return;
    if (m_stream->write(data) != data.size()) {
        refuse(QStringLiteral("cannot write %1").arg(m_path), true);
        return;
    }
    const qint64 written = m_stream->size();
    if (RVProgressBlock progress = m_manager->progressBlockFor(m_identifier); progress && !m_manager->m_shuttingDown)
        progress(written, m_total, m_total > 0 ? double(written) / double(m_total) : 0.0);
}

void RVDownloadWorker::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    if (!m_responded)
        onResponse(false);
    m_reply = nullptr;
    reply->deleteLater();

    if (m_manager->m_shuttingDown) {
        closeStream();
        return;
    }
    if (m_pausing) {
        // A pause: the bytes so far stay, and resuming asks for the rest.
        m_pausing = false;
        closeStream();
        return;
    }
    if (m_accepted && m_stream) {
        const QByteArray rest = reply->readAll();
        if (!rest.isEmpty() && m_stream->write(rest) != rest.size())
            m_accepted = false;
    }
    closeStream();

    const QFileInfo info(m_path);
    const qint64 onDisk = info.isFile() ? info.size() : 0;
    if (m_accepted && m_total > 0 && onDisk == m_total) {
        completeDownload();
        return;
    }
    if (m_accepted) {
        const QString why = reply->error() != QNetworkReply::NoError
            ? reply->errorString()
            : QStringLiteral("ended at %1 of %2 bytes").arg(onDisk).arg(m_total);
        Log::write(QStringLiteral("download==>error:%1").arg(why));
    } else if (!m_responded) {
        Log::write(QStringLiteral("download==>error:%1").arg(reply->errorString()));
    }
    if (m_manager->isTaskSuspended(m_identifier))
        return;  // paused meanwhile: a pause reports no failure, and resuming asks again
    const RVStateBlock state = m_manager->finishTask(m_identifier, false);
    endQueue();
    if (state)
        state(RVDownloadStateNone);
}

void RVDownloadWorker::completeDownload()
{
    if (!m_manager->isKnown(m_identifier)) {
        endQueue();  // deleted meanwhile
        return;
    }
    FaultPoint::reach(FaultPoint::kPackageComplete);
    bool unpacked = false;
    m_manager->zipArchiveFile(m_path, [&unpacked] { unpacked = true; });
    if (!unpacked) {
        // A package that does not unpack is of no use: asking again fetches it afresh.
        QFile::remove(m_path);
        m_manager->removeTotalLength(m_key);
    }
    const RVStateBlock state = m_manager->finishTask(m_identifier, unpacked);
    endQueue();
    if (state)
        state(unpacked ? RVDownloadStateComplete : RVDownloadStateNone);
}

void RVDownloadWorker::closeStream()
{
    if (!m_stream)
        return;
    m_stream->close();
    m_stream.reset();
    m_manager->dropStream(m_identifier);
}

void RVDownloadWorker::endQueue()
{
    QThread::currentThread()->quit();
}
