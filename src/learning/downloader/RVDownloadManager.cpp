/*
 * Keeps tasks keyed by package key and per-download records keyed by identifier, both in hashes
 * guarded by m_lock, and gives each download its own thread running an RVDownloadWorker. Screens
 * call the public methods. start and pause reach the worker only through queued invocations, while
 * the worker calls back into the private methods to open the package, read or drop the table entry
 * and end its task. Completion is judged from the disk at each call: the table's total, the
 * package size and the book folder.
 */
#include "RVDownloadManager.h"

#include "BookStorage.h"
#include "BookUnpacker.h"
#include "Log.h"
#include "RVDownloadWorker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

RVDownloadManager &RVDownloadManager::sharedInstance()
{
    // Never deleted, so the destructor does not run for the shared instance.
    static RVDownloadManager *shared = new RVDownloadManager();  // lives for the whole run
    return *shared;
}

RVDownloadManager::RVDownloadManager(const QString &booksFolder)
    : m_booksFolder(booksFolder)
{
    // Goes through booksFolder(), so with no folder given it clears the folder BookStorage points
    // at right now.
    BookStorage::clearInterruptedWork(this->booksFolder());
}

RVDownloadManager::~RVDownloadManager()
{
    // Downloads end quietly: no callback runs once the manager is going.
    m_shuttingDown = true;
    // The threads are copied and cleared under the lock and joined outside it, because an ending
    // worker calls finishTask, which needs the lock.
    QList<QPointer<QThread>> threads;
    {
        QMutexLocker lock(&m_lock);
        threads = m_threads;
        m_threads.clear();
    }
    for (const QPointer<QThread> &thread : threads) {
        // The QPointer is null for threads already deleted through deleteLater.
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
    // Read at each call, so setBooksFolder also reaches a manager built without a folder.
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
    // A missing package, or a folder in its place, counts as 0 bytes.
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
    // A finished package is reported complete on the calling thread without creating a task.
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
            // Unlocked before handle, which takes m_lock itself, and QMutex is not recursive.
            lock.unlock();
            handle(url);
            return;
        }
    }

    Log::write(QStringLiteral("path ========== %1").arg(packagePath(url)));
    createCacheDirectory();

    // The task and record are built outside the lock. Only the identifier, the thread and the hash
    // entries are made under it.
    auto task = std::make_shared<RVDownloadTask>();
    task->url = url;
    task->key = key;
    auto model = std::make_shared<RVSessionModel>();
    model->url = url;
    model->progressBlock = std::move(progress);
    model->stateBlock = std::move(state);
    {
        QMutexLocker lock(&m_lock);
        // Identifiers only grow, so a forgotten download's identifier never matches a new one.
        task->identifier = QString::number(m_nextIdentifier++);
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("download %1").arg(task->identifier));
        auto *worker = new RVDownloadWorker(this, task->identifier, url);
        worker->moveToThread(thread);
        // Worker and thread both delete themselves once the thread's event loop ends.
        QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        task->worker = worker;
        m_tasks.insert(key, task);
        m_sessionModels.insert(task->identifier, model);
        // Drops pointers to threads already deleted before adding the new one.
        m_threads.removeAll(QPointer<QThread>());
        m_threads.append(thread);
        thread->start();
    }
    // Called after the lock is released: start goes through moveTo, which takes m_lock and sends
    // state 0 to the callback on this thread.
    start(url);
}

bool RVDownloadManager::follow(const QString &url, RVProgressBlock progress, RVStateBlock state)
{
    if (url.isEmpty())
        return false;
    QMutexLocker lock(&m_lock);
    std::shared_ptr<RVDownloadTask> task = m_tasks.value(BookStorage::packageKey(url));
    // A completed task has nothing left to follow.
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
        // Read under the lock because moveTo and finishTask change the state.
        running = task->state == RVDownloadTask::Running;
    }
    if (running)
        pause(url);
    else
        start(url);
}

void RVDownloadManager::start(const QString &url)
{
    moveTo(url, RVDownloadTask::Running);
}

void RVDownloadManager::pause(const QString &url)
{
    moveTo(url, RVDownloadTask::Suspended);
}

void RVDownloadManager::moveTo(const QString &url, RVDownloadTask::State target)
{
    const bool running = target == RVDownloadTask::Running;
    RVStateBlock stateBlock;
    {
        QMutexLocker lock(&m_lock);
        std::shared_ptr<RVDownloadTask> task = m_tasks.value(BookStorage::packageKey(url));
        // A completed task, or one whose worker has already ended its queue, stays as it is and no
        // callback runs.
        if (!task || task->state == RVDownloadTask::Completed || !task->worker)
            return;
        task->state = target;
        // A reply cannot be held: a pause aborts the request, and resuming asks for the rest.
        QMetaObject::invokeMethod(task->worker, running ? &RVDownloadWorker::resume : &RVDownloadWorker::suspend,
                                  Qt::QueuedConnection);
        // The callback is copied out and called after unlocking, so a callback that calls back
        // into the manager does not deadlock.
        if (std::shared_ptr<RVSessionModel> model = m_sessionModels.value(task->identifier))
            stateBlock = model->stateBlock;
    }
    if (stateBlock)
        stateBlock(running ? RVDownloadStateDownloading : RVDownloadStatePaused);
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
    // With a table total of 5000, a 5000-byte package and the book folder present, the package is
    // complete. A 4999-byte package, or a missing folder, is not.
    return total > 0 && packageSize(url) == total && QFileInfo(bookFolder(url)).isDir();
}

double RVDownloadManager::progress(const QString &url)
{
    const qint64 total = fileTotalLength(url);
    // No recorded total reads as no progress, which also avoids dividing by zero.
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
        // take removes the task, so later lookups for this URL find no download under way.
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
        // The table entry goes in the same locked step as the package, so no total remains for a
        // package that no longer exists.
        const QString tablePath = BookStorage::totalLengthPath(booksFolder());
        if (QFileInfo::exists(tablePath)) {
            QMap<QString, qint64> table = BookStorage::readTotalLengthTable(tablePath);
            table.remove(key);
            BookStorage::writeTotalLengthTable(tablePath, table);
        }
    }
    // Once the package is gone, isCompletion already reports false, whatever remains of this
    // folder.
    const QString folder = bookFolder(url);
    if (QFileInfo::exists(folder))
        QDir(folder).removeRecursively();
}

bool RVDownloadManager::zipArchiveFile(const QString &path, const std::function<void()> &callback)
{
    // ".../books/K.dd" unpacks into ".../books/K", its book folder. Any other path gets
    // ".unzipped" appended.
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
    // Runs only after the new book folder is in place.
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
    // deleteFile removes the record and the package under this same lock. So either the file is
    // opened first and then removed by the delete, or it is never opened.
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
        // If the rename fails, the folder is removed where it stands.
        if (QDir().rename(folder, aside))
            QDir(aside).removeRecursively();
        else
            QDir(folder).removeRecursively();
    }
    const QString tablePath = BookStorage::totalLengthPath(booksFolder());
    QMap<QString, qint64> table = BookStorage::readTotalLengthTable(tablePath);
    // The total is recorded before any byte is written, so isCompletion and progress can compare
    // the package size against it.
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
    // Tasks are keyed by package key, so finding one by identifier needs a linear search.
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
    // No record means the download was deleted meanwhile, so nothing is reported.
    if (!model)
        return {};
    // A completed task stays in tasks. download then checks isCompletion first and starts over
    // only when the files have gone.
    if (completed) {
        if (task)
            task->state = RVDownloadTask::Completed;
        // Releases the record's hold on the package file now that writing has ended.
        model->stream.reset();
    } else {
        // Forgotten, so that asking again starts a fresh request from the bytes on disk.
        if (task)
            m_tasks.remove(task->key);
        m_sessionModels.remove(identifier);
    }
    // While the manager is being destroyed no callback is handed back, so ending threads report
    // nothing.
    return m_shuttingDown ? RVStateBlock() : model->stateBlock;
}
