#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <list>
#include <memory>

class QNetworkAccessManager;

// The one loader of pictures, for QML and C++ alike: remote pictures (http,
// https) are fetched on the main thread and their bytes kept in one disk cache
// folder; local ones (file:, qrc:) are read where they are. Decoded pictures
// are kept in memory, bounded by bytes, the least recently used going first.
// Decoding runs on pool threads, with the picture's orientation (EXIF) applied
// and, when a size is asked for, scaled down to fit within it. Requests for the
// same address while it loads share one fetch. Remote bytes are read as JPEG
// or PNG only. A failure (no network, an HTTP error, bytes that are no picture
// in those formats) hands over a null picture and is kept nowhere, so the next
// request tries again.
//
// Used from the main thread (load() may be called from any thread). QML reaches
// it through RemoteImage, whose image provider QmlUi registers on its engine.
//
//   // A screen's avatar, fitted within 80 x 80; run on the main thread, and
//   // never once the screen has gone.
//   PictureLoader::shared()->load(url, this, [this](const QImage &picture) {
//       if (!picture.isNull())
//           setAvatar(picture);
//   }, QSize(80, 80));
//   // The photo browser: whatever of the picture is in memory, at once, shown
//   // while the full picture loads.
//   const QImage placeholder = PictureLoader::shared()->cachedPicture(url);
//
//   // QML
//   RemoteImage { source: modelData.url; sourceSize: Qt.size(80, 80) }
class PictureLoader : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const QImage &picture)>;

    // diskFolder: where fetched pictures are kept (made on the first write);
    // memoryBytes, diskBytes: the bounds of the memory and of the folder.
    explicit PictureLoader(const QString &diskFolder, qint64 memoryBytes = 64 * 1024 * 1024,
                           qint64 diskBytes = 50 * 1024 * 1024, QObject *parent = nullptr);
    ~PictureLoader() override;

    // The loader of the run (its disk cache "images" in the caches folder),
    // made on first use; tests install their own.
    static std::shared_ptr<PictureLoader> shared();
    static void setShared(std::shared_ptr<PictureLoader> loader);

    // Hands the picture at url to done on the main thread while context lives:
    // at once when it is in memory, else once it has been read and decoded (a
    // null picture on failure). size: fit within it (a side of 0 or less: any);
    // an empty size: as large as it is.
    void load(const QUrl &url, QObject *context, Completion done, const QSize &size = {});
    // The largest picture of url in memory now, whatever size it was asked
    // for; a null picture when none is.
    QImage cachedPicture(const QUrl &url);
    // A local picture (file:, qrc:) at full size at once: from memory, else
    // decoded on this thread and kept. Null for a remote address not in memory.
    QImage pictureNow(const QUrl &url);
    // The size of a picture handed over as it is stored (its orientation
    // applied), before it was fitted within the size asked for: a fitted
    // picture keeps it; any other picture's is its own size.
    static QSize fullSize(const QImage &picture);
    // A picture file read whole, turned as its orientation (EXIF) says, the
    // way the loader decodes; kept nowhere. What the pickers hand over. A null
    // picture when the file cannot be read or holds no picture.
    static QImage readFile(const QString &path);
    // Drops url's pictures from memory (its bytes on disk stay; loads under
    // way still hand theirs over and keep them).
    void forget(const QUrl &url);
    // Whether any load is under way.
    bool isLoading() const { return !m_jobs.isEmpty(); }
    // The bytes of the pictures kept in memory (at most memoryBytes).
    qint64 memoryUsed() const { return m_memoryUsed; }

    QString diskFolder() const;

private:
    struct Disk;
    struct Waiter {
        QSize size;
        Completion done;
    };
    struct Job {
        QUrl url;
        QList<Waiter> waiters;
    };
    struct Entry {
        QString address;
        QSize size;
        QImage image;
    };
    using Decoded = QList<std::pair<QSize, QImage>>;

    const QImage *find(const QString &address, const QSize &size);
    void keep(const QString &address, const QSize &size, const QImage &image);
    void erase(std::list<Entry>::iterator entry);
    void startQueued();
    void fetch(const QString &address);
    void ended(const QString &address, const Decoded &pictures, bool mayFetch);
    void fail(const QString &address);
    QList<QSize> sizesOf(const QString &address) const;

    std::shared_ptr<Disk> m_disk;
    qint64 m_memoryBytes;
    qint64 m_memoryUsed = 0;
    std::list<Entry> m_memory;  // the most recently used first
    QMultiHash<QString, std::list<Entry>::iterator> m_byAddress;
    QHash<QString, Job> m_jobs;  // by address: the loads under way
    QStringList m_queued;        // loads to start when control is back in the event loop
    QNetworkAccessManager *m_network = nullptr;
};
