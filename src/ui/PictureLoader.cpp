#include "PictureLoader.h"

#include "Dispatch.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace {
std::shared_ptr<PictureLoader> &sharedSlot()
{
    static std::shared_ptr<PictureLoader> loader;
    return loader;
}

bool isRemote(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// The file of a local picture; empty for any other address.
QString localPath(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return {};
}

// A size asked for: each side positive or 0 (any); (0, 0) is the full picture.
QSize normalised(const QSize &size)
{
    return QSize(qMax(0, size.width()), qMax(0, size.height()));
}

// shown scaled down, aspect kept, to fit within (never enlarged).
QSize fitted(const QSize &shown, const QSize &within)
{
    const double w = within.width() > 0 ? within.width() : shown.width();
    const double h = within.height() > 0 ? within.height() : shown.height();
    if (shown.width() <= w && shown.height() <= h)
        return shown;
    const double scale = std::min(w / shown.width(), h / shown.height());
    return QSize(qMax(1, int(std::lround(shown.width() * scale))), qMax(1, int(std::lround(shown.height() * scale))));
}

// The text key under which a fitted picture keeps its full size.
const QString kFullSizeKey = QStringLiteral("kwendalor.fullSize");

// The formats a remote picture is read in: what the server serves (uploads are
// JPEG, avatars PNG). Other readers are not given bytes from the network: Qt
// 6.4's BMP reader hands over uninitialised memory as the picture of a BMP
// whose pixels lie past its end, its GIF reader takes seconds and a hundred
// megabytes for a 41-byte GIF whose screen is 64513 x 514, SVG is a whole renderer.
bool isRemoteFormat(const QByteArray &format)
{
    return format == "jpeg" || format == "png";
}

// One picture from device, turned as its orientation says, fitted within; a
// picture scaled down keeps the size it has as stored (turned) in its texts,
// any other has no such text, whatever its file's own texts (comments, text
// chunks) hold. remote: bytes from the network or its disk cache.
//
// A reader that decodes at a smaller size itself (JPEG) is told the size from
// the header; any other reads the whole picture, which is then scaled: the
// size a reader tells beforehand need not be the one it reads (a GIF tells its
// first frame's, and reads its whole screen).
QImage decode(QIODevice *device, const QSize &within, bool remote)
{
    QImageReader reader(device);
    if (remote && !isRemoteFormat(reader.format()))
        return {};
    reader.setAutoTransform(true);
    QSize full;
    if (!within.isNull() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize stored = reader.size();
        if (stored.isValid()) {
            // The reader scales the stored picture before turning it.
            const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
            const QSize shown = turned ? stored.transposed() : stored;
            const QSize target = fitted(shown, within);
            if (target != shown) {
                reader.setScaledSize(turned ? target.transposed() : target);
                full = shown;
            }
        }
    }
    QImage image = reader.read();
    if (!image.isNull() && !within.isNull()) {
        const QSize shown = image.size();
        const QSize target = fitted(shown, within);
        if (target != shown) {
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            full = shown;
        }
    }
    if (!image.isNull())
        image.setText(kFullSizeKey, full.isValid() ? QStringLiteral("%1x%2").arg(full.width()).arg(full.height()) : QString());
    return image;
}
}

// The folder of fetched pictures' bytes, one file an address, bounded by
// bytes: the files used longest ago (by modification time, renewed on every
// read) go first. Used from pool threads.
struct PictureLoader::Disk {
    QString folder;
    qint64 bound;
    QMutex mutex;
    qint64 used = -1;  // bytes in the folder; -1: not counted yet

    QString fileOf(const QString &address) const
    {
        return folder + QLatin1Char('/')
            + QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex());
    }

    void store(const QString &address, const QByteArray &bytes)
    {
        if (!QDir().mkpath(folder))
            return;
        QSaveFile file(fileOf(address));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return;
        QMutexLocker lock(&mutex);
        if (used < 0)
            used = countAndTrim(folder, -1);
        else
            used += bytes.size();
        if (used > bound)
            used = countAndTrim(folder, bound * 9 / 10);
    }

    // Renews a file's time of use.
    static void touch(const QString &path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    }

    // The bytes in the folder after removing the oldest files until at most
    // limit are left (limit < 0: none removed).
    static qint64 countAndTrim(const QString &folder, qint64 limit)
    {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
        qint64 total = 0;
        for (const QFileInfo &f : files)
            total += f.size();
        for (auto f = files.crbegin(); limit >= 0 && total > limit && f != files.crend(); ++f)
            if (QFile::remove(f->filePath()))
                total -= f->size();
        return total;
    }
};

PictureLoader::PictureLoader(const QString &diskFolder, qint64 memoryBytes, qint64 diskBytes, QObject *parent)
    : QObject(parent), m_disk(std::make_shared<Disk>()), m_memoryBytes(memoryBytes)
{
    m_disk->folder = diskFolder;
    m_disk->bound = diskBytes;
}

// Decodes under way find the loader gone and hand nothing over.
PictureLoader::~PictureLoader() = default;

std::shared_ptr<PictureLoader> PictureLoader::shared()
{
    auto &loader = sharedSlot();
    if (!loader) {
        loader = std::make_shared<PictureLoader>(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                                 + QStringLiteral("/images"));
        // Let go with the application object, while Qt's objects can still go.
        static const bool once = [] {
            qAddPostRoutine([] { sharedSlot().reset(); });
            return true;
        }();
        Q_UNUSED(once);
    }
    return loader;
}

void PictureLoader::setShared(std::shared_ptr<PictureLoader> loader)
{
    sharedSlot() = std::move(loader);
}

QString PictureLoader::diskFolder() const
{
    return m_disk->folder;
}

void PictureLoader::load(const QUrl &url, QObject *context, Completion done, const QSize &size)
{
    Completion guarded = Dispatch::bound(context, std::move(done));
    if (!Dispatch::isMainThread()) {
        QMetaObject::invokeMethod(
            this, [this, url, size, guarded] { load(url, this, guarded, size); }, Qt::QueuedConnection);
        return;
    }
    if (!isRemote(url) && localPath(url).isEmpty()) {
        guarded({});
        return;
    }
    const QString address = url.toString(QUrl::FullyEncoded);
    const QSize within = normalised(size);
    if (const QImage *kept = find(address, within)) {
        guarded(*kept);
        return;
    }
    auto job = m_jobs.find(address);
    if (job == m_jobs.end()) {
        job = m_jobs.insert(address, Job{url, {}});
        m_queued.append(address);
        if (m_queued.size() == 1)
            QMetaObject::invokeMethod(this, &PictureLoader::startQueued, Qt::QueuedConnection);
    }
    job->waiters.append({within, std::move(guarded)});
}

QImage PictureLoader::cachedPicture(const QUrl &url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    auto largest = m_memory.end();
    for (auto it = m_byAddress.constFind(address); it != m_byAddress.cend() && it.key() == address; ++it) {
        const QSize s = it.value()->image.size();
        if (largest == m_memory.end() || s.width() * s.height() > largest->image.width() * largest->image.height())
            largest = it.value();
    }
    if (largest == m_memory.end())
        return {};
    m_memory.splice(m_memory.begin(), m_memory, largest);
    return largest->image;
}

QImage PictureLoader::pictureNow(const QUrl &url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    if (const QImage *kept = find(address, QSize(0, 0)))
        return *kept;
    QFile file(localPath(url));
    if (isRemote(url) || !file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = decode(&file, {}, false);
    keep(address, QSize(0, 0), image);
    return image;
}

QSize PictureLoader::fullSize(const QImage &picture)
{
    const QStringList sides = picture.text(kFullSizeKey).split(QLatin1Char('x'));
    if (sides.size() == 2) {
        bool w = false, h = false;
        const QSize size(sides.at(0).toInt(&w), sides.at(1).toInt(&h));
        if (w && h && size.width() > 0 && size.height() > 0)
            return size;
    }
    return picture.size();
}

QImage PictureLoader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decode(&file, {}, false);
}

void PictureLoader::forget(const QUrl &url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    while (m_byAddress.contains(address))
        erase(m_byAddress.value(address));
}

const QImage *PictureLoader::find(const QString &address, const QSize &size)
{
    for (auto it = m_byAddress.constFind(address); it != m_byAddress.cend() && it.key() == address; ++it) {
        const auto entry = it.value();
        if (entry->size == size) {
            m_memory.splice(m_memory.begin(), m_memory, entry);
            return &entry->image;
        }
    }
    return nullptr;
}

void PictureLoader::keep(const QString &address, const QSize &size, const QImage &image)
{
    const qint64 bytes = image.sizeInBytes();
    if (image.isNull() || bytes > m_memoryBytes)
        return;
    if (find(address, size))
        erase(m_memory.begin());
    while (m_memoryUsed + bytes > m_memoryBytes && !m_memory.empty())
        erase(std::prev(m_memory.end()));
    m_memory.push_front({address, size, image});
    m_byAddress.insert(address, m_memory.begin());
    m_memoryUsed += bytes;
}

void PictureLoader::erase(std::list<Entry>::iterator entry)
{
    for (auto it = m_byAddress.find(entry->address); it != m_byAddress.end() && it.key() == entry->address; ++it) {
        if (it.value() == entry) {
            m_byAddress.erase(it);
            break;
        }
    }
    m_memoryUsed -= entry->image.sizeInBytes();
    m_memory.erase(entry);
}

QList<QSize> PictureLoader::sizesOf(const QString &address) const
{
    QList<QSize> sizes;
    const auto job = m_jobs.constFind(address);
    if (job != m_jobs.cend())
        for (const Waiter &w : job->waiters)
            if (!sizes.contains(w.size))
                sizes.append(w.size);
    return sizes;
}

// Reads the loads asked for since the last call, in parallel: local pictures
// from their files, remote ones from the disk cache. Waking a pool thread costs
// the waker some time, so this thread wakes one and that one wakes the others.
void PictureLoader::startQueued()
{
    const QStringList addresses = std::exchange(m_queued, {});
    QList<std::function<void()>> reads;
    for (const QString &address : addresses) {
        const auto job = m_jobs.constFind(address);
        if (job == m_jobs.cend())
            continue;
        const bool remote = isRemote(job->url);
        const QString path = remote ? m_disk->fileOf(address) : localPath(job->url);
        reads.append([self = QPointer<PictureLoader>(this), address, path, remote, sizes = sizesOf(address)] {
            Decoded pictures;
            for (const QSize &size : sizes) {
                QFile file(path);
                const QImage image = file.open(QIODevice::ReadOnly) ? decode(&file, size, remote) : QImage();
                if (image.isNull()) {
                    pictures.clear();
                    break;
                }
                pictures.append({size, image});
            }
            if (remote && pictures.isEmpty())
                QFile::remove(path);  // not there, or no picture any more
            else if (remote)
                Disk::touch(path);
            Dispatch::main([self, address, pictures, remote] {
                if (self)
                    self->ended(address, pictures, remote);
            });
        });
    }
    if (reads.isEmpty())
        return;
    Dispatch::global([reads] {
        for (qsizetype i = 1; i < reads.size(); ++i)
            Dispatch::global(reads.at(i));
        reads.first()();
    });
}

void PictureLoader::fetch(const QString &address)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply *reply = m_network->get(QNetworkRequest(m_jobs.constFind(address)->url));
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            fail(address);
            return;
        }
        // Decoded, and kept on disk only when they are a picture.
        Dispatch::global([self = QPointer<PictureLoader>(this), disk = m_disk, address, bytes = reply->readAll(),
                          sizes = sizesOf(address)] {
            Decoded pictures;
            for (const QSize &size : sizes) {
                QBuffer buffer;
                buffer.setData(bytes);
                buffer.open(QIODevice::ReadOnly);
                const QImage image = decode(&buffer, size, true);
                if (image.isNull()) {
                    pictures.clear();
                    break;
                }
                pictures.append({size, image});
            }
            if (!pictures.isEmpty())
                disk->store(address, bytes);
            Dispatch::main([self, address, pictures] {
                if (self)
                    self->ended(address, pictures, false);
            });
        });
    });
}

// On the main thread, when a read or fetch of address has been decoded (or failed).
void PictureLoader::ended(const QString &address, const Decoded &pictures, bool mayFetch)
{
    if (!m_jobs.contains(address))
        return;
    if (pictures.isEmpty()) {
        if (mayFetch)
            fetch(address);
        else
            fail(address);
        return;
    }
    for (const auto &[size, image] : pictures)
        keep(address, size, image);
    // Those who asked for a size not decoded yet (they came while this one was
    // under way) wait for the next read; the job is settled before anyone is
    // called, since a completion may ask for more.
    Job job = m_jobs.take(address);
    QList<std::pair<Completion, QImage>> served;
    QList<Waiter> waiting;
    for (Waiter &w : job.waiters) {
        const auto decoded = std::find_if(pictures.cbegin(), pictures.cend(), [&w](const auto &p) { return p.first == w.size; });
        if (decoded != pictures.cend())
            served.append({std::move(w.done), decoded->second});
        else
            waiting.append(std::move(w));
    }
    if (!waiting.isEmpty()) {
        m_jobs.insert(address, Job{job.url, waiting});
        m_queued.append(address);
        if (m_queued.size() == 1)
            QMetaObject::invokeMethod(this, &PictureLoader::startQueued, Qt::QueuedConnection);
    }
    for (const auto &[done, image] : served)
        done(image);
}

void PictureLoader::fail(const QString &address)
{
    const Job job = m_jobs.take(address);
    for (const Waiter &w : job.waiters)
        w.done({});
}
