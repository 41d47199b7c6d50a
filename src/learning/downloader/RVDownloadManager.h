#pragma once
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QFile;
class QThread;
class RVDownloadWorker;

// Download states, as the catalogue shows them.
enum RVDownloadState {
    RVDownloadStateDownloading = 0,  // "正在下载..."
    RVDownloadStatePaused = 1,       // "暂停中"
    RVDownloadStateComplete = 2,     // "下载完成"
    RVDownloadStateNone = 3,         // "未下载": not downloaded, or failed
};

using RVProgressBlock = std::function<void(qint64 written, qint64 total, double fraction)>;
using RVStateBlock = std::function<void(int state)>;

// One download's record (in sessionModels under its identifier).
struct RVSessionModel
{
    QString url;
    std::shared_ptr<QFile> stream;  // appends to the package; used on the download's queue only
    qint64 totalLength = 0;
    RVProgressBlock progressBlock;
    RVStateBlock stateBlock;
};

// One download's task (in tasks under the package key).
struct RVDownloadTask
{
    enum State { Running = 0, Suspended = 1, Canceling = 2, Completed = 3 };
    QString identifier;
    QString url;
    QString key;
    State state = Suspended;
    RVDownloadWorker *worker = nullptr;  // its queue; cleared before the queue ends
};

// The downloader of book packages. Each download has a queue of its own (a thread
// with its own network manager): its response, data, end, unpacking, progress
// callback and the state callbacks 2 and 3 run there, in order. tasks,
// sessionModels and every read-modify-write of the total-size table are under one
// lock. State callbacks 0 and 1 (and 2 for a complete package) run on the calling
// thread. Callers move to the main thread themselves.
//
// A download counts as complete only when the server answered 206 to the ranged
// request (or 200 to a request from offset 0), the package reached the announced
// size, and it unpacked into the book folder. Short, failed or refused downloads
// report state 3 and can be asked for again; pausing aborts the request and a later
// resume asks for the rest with a new ranged request.
class RVDownloadManager
{
public:
    static RVDownloadManager &sharedInstance();

    // booksFolder empty: BookStorage::booksFolder() at each call. What an earlier
    // run left half done in the books folder (temporary unpack folders, table
    // files) is cleared first.
    explicit RVDownloadManager(const QString &booksFolder = {});
    ~RVDownloadManager();
    RVDownloadManager(const RVDownloadManager &) = delete;
    RVDownloadManager &operator=(const RVDownloadManager &) = delete;

    // Completes (state 2), toggles (pause/resume) or starts the download of url.
    // The callbacks of a later request replace those of the first. They run on
    // the download's own thread: a screen hands them through the lifetime guard,
    // which also brings them to the main thread:
    //   manager.download(url, Dispatch::bound(this, [this](qint64 written, qint64 total, double fraction) { ... }),
    //                    Dispatch::bound(this, [this](int state) { ... }));
    void download(const QString &url, RVProgressBlock progress, RVStateBlock state);
    // Hands the download of url, running or paused, to these callbacks without
    // toggling it, so a screen opened while it runs follows it from then on.
    // False (and nothing kept) when url has no download under way.
    bool follow(const QString &url, RVProgressBlock progress, RVStateBlock state);
    void handle(const QString &url);
    void start(const QString &url);
    void pause(const QString &url);

    int downloadStateWithUrl(const QString &url);
    bool isCompletion(const QString &url);
    double progress(const QString &url);
    qint64 fileTotalLength(const QString &url);
    void deleteFile(const QString &url);

    // Unpacks the package at path into its book folder (path without ".dd") with the
    // package password, through a temporary folder renamed into place. Refuses the
    // whole package when an entry would land outside the folder (absolute, "..",
    // drive letter, backslash, symbolic link) or does not decrypt and check.
    // callback runs only after a finished unpack. Returns whether it unpacked.
    bool zipArchiveFile(const QString &path, const std::function<void()> &callback = {});
    void createCacheDirectory();

    std::shared_ptr<RVDownloadTask> getTask(const QString &url);
    std::shared_ptr<RVSessionModel> getSessionModel(const QString &identifier);

    QString booksFolder() const;
    QString packagePath(const QString &url) const;
    QString bookFolder(const QString &url) const;

private:
    friend class RVDownloadWorker;
    qint64 packageSize(const QString &url) const;
    // start and pause: the task's new state (Running or Suspended), handed to its
    // queue, and the state callback told (0 or 1); nothing for a completed task.
    void moveTo(const QString &url, RVDownloadTask::State target);
    // Called from the downloads' queues.
    // Opens the package file for writing and stores the total in the record and the
    // total-size table, all under the lock, unless the record is gone (the part was
    // deleted meanwhile): then no file is opened or made. A book folder left from an
    // earlier package goes: it no longer belongs to the package being written.
    enum class Opened { Ok, Gone, Failed };
    Opened openPackage(const QString &identifier, const QString &key, qint64 total,
                       const std::shared_ptr<QFile> &stream, QIODevice::OpenMode mode);
    void dropStream(const QString &identifier);
    qint64 recordedTotal(const QString &key);
    void removeTotalLength(const QString &key);
    bool isKnown(const QString &identifier);
    bool isTaskSuspended(const QString &identifier);
    RVProgressBlock progressBlockFor(const QString &identifier);
    // Ends a task: a completed one stays in tasks, any other is forgotten with its
    // record. Returns the state callback to call (none when the record is gone).
    RVStateBlock finishTask(const QString &identifier, bool completed);

    QString m_booksFolder;
    QMutex m_lock;  // tasks, sessionModels, the total-size table file
    QHash<QString, std::shared_ptr<RVDownloadTask>> m_tasks;
    QHash<QString, std::shared_ptr<RVSessionModel>> m_sessionModels;
    QList<QPointer<QThread>> m_threads;
    quint64 m_nextIdentifier = 1;
    std::atomic_bool m_shuttingDown{false};
};
