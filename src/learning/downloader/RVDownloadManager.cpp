#include "RVDownloadManager.h"

#include "BookStorage.h"
#include "BookUnpacker.h"
#include "FaultPoint.h"
#include "Log.h"
#include "RVDownloadWorker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThread>

// ---- the manager ------------------------------------------------------------

RVDownloadManager &RVDownloadManager::sharedInstance()
{
    static RVDownloadManager *shared = new RVDownloadManager();  // lives for the whole run
    return *shared;
}

RVDownloadManager::RVDownloadManager(const QString &booksFolder)
    : m_booksFolder(booksFolder)
{
    BookStorage::clearInterruptedWork(this->booksFolder());
}

RVDownloadManager::~RVDownloadManager()
{
    // Downloads end quietly: no callback runs once the manager is going.
    m_shuttingDown = true;
    QList<QPointer<QThread>> threads;
    {
        QMutexLocker lock(&m_lock);
        threads = m_threads;
        m_threads.clear();
    }
    for (const QPointer<QThread> &thread : threads) {
        if (!thread)
            continue;
        thread->quit();
        thread->wait();
    }
    for (const QPointer<QThread> &thread : threads)
        delete thread.data();
}

QString RVDownloadManager::booksFolder() const
{
    return m_booksFolder.isEmpty() ? BookStorage::booksFolder() : m_booksFolder;
}

QString RVDownloadManager::packagePath(const QString &url) const
{
    return BookStorage::packagePath(booksFolder(), url);
}

QString RVDownloadManager::bookFolder(const QString &url) const
{
    return BookStorage::bookFolder(booksFolder(), url);
}

qint64 RVDownloadManager::packageSize(const QString &url) const
{
    const QFileInfo info(packagePath(url));
    return info.isFile() ? info.size() : 0;
}

void RVDownloadManager::createCacheDirectory()
{
    QDir().mkpath(booksFolder());
}

void RVDownloadManager::download(const QString &url, RVProgressBlock progress, RVStateBlock state)
{
    if (url.isEmpty())
        return;
    if (isCompletion(url)) {
        Log::write(QStringLiteral("----该资源已下载完成"));
        if (state)
            state(RVDownloadStateComplete);
        return;
    }
    const QString key = BookStorage::packageKey(url);
    {
        QMutexLocker lock(&m_lock);
        std::shared_ptr<RVDownloadTask> task = m_tasks.value(key);
        if (task && task->state == RVDownloadTask::Completed) {
            // It was complete once but is no longer (files gone): start over.
            m_sessionModels.remove(task->identifier);
            m_tasks.remove(key);
            task.reset();
        }
        if (task) {
            // A later request's callbacks replace the first ones, so the screen that
            // asked last hears of the download.
            if (std::shared_ptr<RVSessionModel> model = m_sessionModels.value(task->identifier)) {
                if (progress)
                    model->progressBlock = std::move(progress);
                if (state)
                    model->stateBlock = std::move(state);
            }
            lock.unlock();
            handle(url);
            return;
        }
    }

    Log::write(QStringLiteral("path ========== %1").arg(packagePath(url)));
    createCacheDirectory();

    auto task = std::make_shared<RVDownloadTask>();
    task->url = url;
    task->key = key;
    auto model = std::make_shared<RVSessionModel>();
    model->url = url;
    model->progressBlock = std::move(progress);
    model->stateBlock = std::move(state);
    {
        QMutexLocker lock(&m_lock);
        task->identifier = QString::number(m_nextIdentifier++);
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("download %1").arg(task->identifier));
        auto *worker = new RVDownloadWorker(this, task->identifier, url);
        worker->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        task->worker = worker;
        m_tasks.insert(key, task);
        m_sessionModels.insert(task->identifier, model);
        m_threads.removeAll(QPointer<QThread>());
        m_threads.append(thread);
        thread->start();
    }
    start(url);
}

bool RVDownloadManager::follow(const QString &url, RVProgressBlock progress, RVStateBlock state)
{
    if (url.isEmpty())
        return false;
    QMutexLocker lock(&m_lock);
    std::shared_ptr<RVDownloadTask> task = m_tasks.value(BookStorage::packageKey(url));
    if (!task || task->state == RVDownloadTask::Completed)
        return false;
    std::shared_ptr<RVSessionModel> model = m_sessionModels.value(task->identifier);
    if (!model)
        return false;
    model->progressBlock = std::move(progress);
    model->stateBlock = std::move(state);
    return true;
}

void RVDownloadManager::handle(const QString &url)
{
    std::shared_ptr<RVDownloadTask> task = getTask(url);
    if (!task)
        return;
    bool running;
    {
        QMutexLocker lock(&m_lock);
        running = task->state == RVDownloadTask::Running;
    }
    if (running)
        pause(url);
    else
        start(url);
}

void RVDownloadManager::start(const QString &url)
{
    RVStateBlock stateBlock;
    {
        QMutexLocker lock(&m_lock);
        std::shared_ptr<RVDownloadTask> task = m_tasks.value(BookStorage::packageKey(url));
        if (!task || task->state == RVDownloadTask::Completed || !task->worker)
            return;
        task->state = RVDownloadTask::Running;
        QMetaObject::invokeMethod(task->worker, &RVDownloadWorker::resume, Qt::QueuedConnection);
        if (std::shared_ptr<RVSessionModel> model = m_sessionModels.value(task->identifier))
            stateBlock = model->stateBlock;
    }
    if (stateBlock)
        stateBlock(RVDownloadStateDownloading);
}

void RVDownloadManager::pause(const QString &url)
{
    RVStateBlock stateBlock;
    {
        QMutexLocker lock(&m_lock);
        std::shared_ptr<RVDownloadTask> task = m_tasks.value(BookStorage::packageKey(url));
        if (!task || task->state == RVDownloadTask::Completed || !task->worker)
            return;
        task->state = RVDownloadTask::Suspended;
        // A reply cannot be held: the request is aborted, and resuming asks for the rest.
        QMetaObject::invokeMethod(task->worker, &RVDownloadWorker::suspend, Qt::QueuedConnection);
        if (std::shared_ptr<RVSessionModel> model = m_sessionModels.value(task->identifier))
            stateBlock = model->stateBlock;
    }
    if (stateBlock)
        stateBlock(RVDownloadStatePaused);
}

int RVDownloadManager::downloadStateWithUrl(const QString &url)
{
    QMutexLocker lock(&m_lock);
    std::shared_ptr<RVDownloadTask> task = m_tasks.value(BookStorage::packageKey(url));
    if (!task)
        return RVDownloadStateNone;
    switch (task->state) {
    case RVDownloadTask::Running:
        return RVDownloadStateDownloading;
    case RVDownloadTask::Suspended:
        return RVDownloadStatePaused;
    case RVDownloadTask::Canceling:
        return RVDownloadStateNone;
    case RVDownloadTask::Completed:
        return RVDownloadStateComplete;
    }
    return RVDownloadStateNone;
}

bool RVDownloadManager::isCompletion(const QString &url)
{
    // The whole package per the total-size table, and its unpack finished (the book
    // folder only appears when it has).
    const qint64 total = fileTotalLength(url);
    return total > 0 && packageSize(url) == total && QFileInfo(bookFolder(url)).isDir();
}

double RVDownloadManager::progress(const QString &url)
{
    const qint64 total = fileTotalLength(url);
    if (total <= 0)
        return 0;
    return double(packageSize(url)) / double(total);
}

qint64 RVDownloadManager::fileTotalLength(const QString &url)
{
    QMutexLocker lock(&m_lock);
    return BookStorage::readTotalLengthTable(BookStorage::totalLengthPath(booksFolder()))
        .value(BookStorage::packageKey(url), 0);
}

void RVDownloadManager::deleteFile(const QString &url)
{
    const QString path = packagePath(url);
    if (!QFileInfo::exists(path))
        return;
    const QString key = BookStorage::packageKey(url);
    {
        QMutexLocker lock(&m_lock);
        if (std::shared_ptr<RVDownloadTask> task = m_tasks.take(key)) {
            m_sessionModels.remove(task->identifier);
            // A paused download's idle queue ends; a running one is left to run out
            // (it finds no record at its end and reports nothing; an answer that
            // arrives from now on writes nothing).
            if (task->worker)
                QMetaObject::invokeMethod(task->worker, &RVDownloadWorker::retire, Qt::QueuedConnection);
        }
        // Removed under the lock: a download's queue opens the package under it too.
        QFile::remove(path);
        const QString tablePath = BookStorage::totalLengthPath(booksFolder());
        if (QFileInfo::exists(tablePath)) {
            QMap<QString, qint64> table = BookStorage::readTotalLengthTable(tablePath);
            table.remove(key);
            BookStorage::writeTotalLengthTable(tablePath, table);
        }
    }
    const QString folder = bookFolder(url);
    if (QFileInfo::exists(folder))
        QDir(folder).removeRecursively();
}

bool RVDownloadManager::zipArchiveFile(const QString &path, const std::function<void()> &callback)
{
    QString destination = path;
    if (destination.endsWith(QLatin1String(".dd")))
        destination.chop(3);
    else
        destination += QStringLiteral(".unzipped");
    QString error;
    if (!BookUnpacker::unpack(path, destination, BookStorage::packagePassword().toUtf8(), &error,
                              BookStorage::unpackLimitBytes())) {
        Log::write(QStringLiteral("zipArchiveFile==>error:%1").arg(error));
        return false;
    }
    if (callback)
        callback();
    return true;
}

std::shared_ptr<RVDownloadTask> RVDownloadManager::getTask(const QString &url)
{
    QMutexLocker lock(&m_lock);
    return m_tasks.value(BookStorage::packageKey(url));
}

std::shared_ptr<RVSessionModel> RVDownloadManager::getSessionModel(const QString &identifier)
{
    QMutexLocker lock(&m_lock);
    return m_sessionModels.value(identifier);
}

// ---- called from the downloads' queues ---------------------------------------

RVDownloadManager::Opened RVDownloadManager::openPackage(const QString &identifier, const QString &key,
                                                         qint64 total, const std::shared_ptr<QFile> &stream,
                                                         QIODevice::OpenMode mode)
{
    QMutexLocker lock(&m_lock);
    std::shared_ptr<RVSessionModel> model = m_sessionModels.value(identifier);
    if (!model)
        return Opened::Gone;  // deleted meanwhile: no file is made, no entry written again
    if (!stream->open(mode))
        return Opened::Failed;
    model->totalLength = total;
    model->stream = stream;
    const QString folder = bookFolder(model->url);
    if (QFileInfo::exists(folder)) {
        // Moved aside in one step, then removed: a run that ends meanwhile leaves
        // a ".old-" folder, which the next run clears.
        const QString aside = folder + QStringLiteral(".old-") + identifier;
        if (QDir().rename(folder, aside))
            QDir(aside).removeRecursively();
        else
            QDir(folder).removeRecursively();
    }
    const QString tablePath = BookStorage::totalLengthPath(booksFolder());
    QMap<QString, qint64> table = BookStorage::readTotalLengthTable(tablePath);
    table.insert(key, total);
    BookStorage::writeTotalLengthTable(tablePath, table);
    return Opened::Ok;
}

void RVDownloadManager::dropStream(const QString &identifier)
{
    QMutexLocker lock(&m_lock);
    if (std::shared_ptr<RVSessionModel> model = m_sessionModels.value(identifier))
        model->stream.reset();
}

qint64 RVDownloadManager::recordedTotal(const QString &key)
{
    QMutexLocker lock(&m_lock);
    return BookStorage::readTotalLengthTable(BookStorage::totalLengthPath(booksFolder())).value(key, 0);
}

void RVDownloadManager::removeTotalLength(const QString &key)
{
    QMutexLocker lock(&m_lock);
    const QString tablePath = BookStorage::totalLengthPath(booksFolder());
    if (!QFileInfo::exists(tablePath))
        return;
    QMap<QString, qint64> table = BookStorage::readTotalLengthTable(tablePath);
    if (table.remove(key))
        BookStorage::writeTotalLengthTable(tablePath, table);
}

bool RVDownloadManager::isKnown(const QString &identifier)
{
    QMutexLocker lock(&m_lock);
    return m_sessionModels.contains(identifier);
}

bool RVDownloadManager::isTaskSuspended(const QString &identifier)
{
    QMutexLocker lock(&m_lock);
    for (const std::shared_ptr<RVDownloadTask> &task : std::as_const(m_tasks))
        if (task->identifier == identifier)
            return task->state == RVDownloadTask::Suspended;
    return false;
}

RVProgressBlock RVDownloadManager::progressBlockFor(const QString &identifier)
{
    QMutexLocker lock(&m_lock);
    std::shared_ptr<RVSessionModel> model = m_sessionModels.value(identifier);
    return model ? model->progressBlock : RVProgressBlock();
}

RVStateBlock RVDownloadManager::finishTask(const QString &identifier, bool completed)
{
    QMutexLocker lock(&m_lock);
    std::shared_ptr<RVSessionModel> model = m_sessionModels.value(identifier);
    std::shared_ptr<RVDownloadTask> task;
    for (const std::shared_ptr<RVDownloadTask> &t : std::as_const(m_tasks))
        if (t->identifier == identifier)
            task = t;
    if (task)
        task->worker = nullptr;  // its queue is ending
    if (!model)
        return {};
    if (completed) {
        if (task)
            task->state = RVDownloadTask::Completed;
        model->stream.reset();
    } else {
        // Forgotten, so that asking again starts a fresh request from the bytes on disk.
        if (task)
            m_tasks.remove(task->key);
        m_sessionModels.remove(identifier);
    }
    return m_shuttingDown ? RVStateBlock() : model->stateBlock;
}

// ---- one download's queue ---------------------------------------------------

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
