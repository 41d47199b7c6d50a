// Picture bytes from the network and from the disk cache through the picture
// loader: fetched over a loopback connection (the full picture and a fitted one
// at once), decoded on the pool, kept on disk only when they are a picture, read
// again from the disk cache, found broken in the cache (fetched again), read as a
// local file; and the sizes read from them, as the question detail's rows learn
// them (PictureSizes) and as a chat's picture bubble shows them. Every load ends;
// a fitted picture fits and keeps the full picture's size; the disk and the
// network give the same picture; the size read is the picture's own, whatever
// the bytes say of themselves.
//
// Remote bytes are read as JPEG or PNG only.
//
// Input: the first byte chooses the size the fitted picture is asked for (its
// value % 8 from a table); the rest is the picture's bytes as the server sends them.
#include "FuzzSupport.h"

#include "ChatModel.h"
#include "PictureLoader.h"
#include "PictureSizes.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
QTcpServer *server = nullptr;
std::shared_ptr<PictureLoader> loader;
QByteArray input;  // what the server sends for /input/...
QByteArray good;   // what it sends for /good/...: a picture
int serial = 0;

const QSize kSizes[] = {QSize(80, 80), QSize(710, 0), QSize(0, 120), QSize(720, 720),
                        QSize(1, 1),   QSize(4000, 3000), QSize(-5, 30), QSize(3, 0)};

// Answers every request with the bytes its path names, then closes.
void serve(QTcpSocket *socket)
{
    auto *request = new QByteArray;
    QObject::connect(socket, &QObject::destroyed, [request] { delete request; });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, request] {
        request->append(socket->readAll());
        if (!request->contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QByteArray &body = request->startsWith("GET /good/") ? good : input;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

// Runs the event loop until done says so; a load that never ends stops the run.
void waitFor(const std::function<bool()> &done, const char *what)
{
    QDeadlineTimer deadline(8000);
    while (!done()) {
        if (deadline.hasExpired())
            Fuzz::fail(what, QStringLiteral("did not end within 8 s"));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

struct Loaded {
    bool done = false;
    QImage picture;
};

// One load; the results arrive as the event loop runs.
std::shared_ptr<Loaded> load(const QUrl &url, const QSize &size)
{
    auto out = std::make_shared<Loaded>();
    loader->load(url, loader.get(), [out](const QImage &picture) {
        FUZZ_CHECK(!out->done, QStringLiteral("a load handed over twice"));
        out->done = true;
        out->picture = picture;
    }, size);
    return out;
}

QImage loadNow(const QUrl &url, const QSize &size)
{
    const auto result = load(url, size);
    waitFor([&] { return result->done; }, "a load");
    return result->picture;
}

QString cacheFile(const QUrl &url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    return loader->diskFolder() + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString sizeText(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The decoders are not built with coverage: what they made of the bytes is
// turned into coverage here (a function a bucket), so that an input the
// decoders read otherwise (another format, size, orientation, text) counts as new.
template <int F, int B>
void mark()
{
    static volatile int hits = 0;
    hits = hits + 1;
}
template <int F, std::size_t... B>
void hitBucket(int bucket, std::index_sequence<B...>)
{
    static void (*const marks[])() = {&mark<F, int(B)>...};
    marks[std::clamp(bucket, 0, int(sizeof...(B)) - 1)]();
}
template <int F>
void hit(int bucket)
{
    hitBucket<F>(bucket, std::make_index_sequence<24>());
}
int log2Bucket(qint64 v)
{
    int b = 0;
    while (v > 1 && b < 23) {
        v >>= 1;
        ++b;
    }
    return v <= 0 ? 0 : b + 1;
}
void outcome(const QImage &picture, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    hit<0>(int(qHash(format) % 23) + (format.isEmpty() ? 0 : 1));
    hit<1>(int(reader.transformation()));
    hit<2>(log2Bucket(reader.size().width()));
    hit<3>(log2Bucket(reader.size().height()));
    hit<4>(int(reader.textKeys().size()));
    hit<5>(reader.imageCount() + 1);
    hit<6>(picture.isNull() ? 0 : 1 + int(picture.format()));
    hit<7>(log2Bucket(picture.width()));
    hit<8>(log2Bucket(picture.height()));
    hit<9>(int(picture.textKeys().size()));
    hit<10>(log2Bucket(reader.error()));
}

// A picture asked for within size, against the full picture of the same bytes.
void checkFitted(const QImage &fitted, const QImage &full, const QSize &size)
{
    FUZZ_CHECK(fitted.isNull() == full.isNull(), QStringLiteral("one size decoded, the other not"));
    if (full.isNull())
        return;
    const QString detail = QStringLiteral("%1 within %2 of %3").arg(sizeText(fitted.size()), sizeText(size), sizeText(full.size()));
    FUZZ_CHECK(!fitted.size().isEmpty(), detail);
    FUZZ_CHECK((size.width() <= 0 || fitted.width() <= size.width()) && (size.height() <= 0 || fitted.height() <= size.height()),
               detail);
    FUZZ_CHECK(fitted.width() <= full.width() && fitted.height() <= full.height(), detail);
    FUZZ_CHECK(PictureLoader::fullSize(fitted) == full.size(), QStringLiteral("full size %1: ").arg(sizeText(PictureLoader::fullSize(fitted))) + detail);
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Gui);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    server = new QTcpServer;
    if (!server->listen(QHostAddress::LocalHost))
        Fuzz::fail("listen");
    QObject::connect(server, &QTcpServer::newConnection, [] {
        while (QTcpSocket *socket = server->nextPendingConnection())
            serve(socket);
    });
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QBuffer buffer(&good);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    loader = std::make_shared<PictureLoader>(Fuzz::workFolder() + QStringLiteral("/images"));
    PictureLoader::setShared(loader);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QSize within = kSizes[data[0] % std::size(kSizes)];
    input = Fuzz::bytes(data + 1, size - 1);
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server->serverPort());
    const QUrl fetched(base + QStringLiteral("input/%1").arg(++serial));
    const QUrl broken(base + QStringLiteral("good/%1").arg(serial));

    // From the network: the full picture and a fitted one, asked at once (one fetch).
    const auto full = load(fetched, {});
    const auto fitted = load(fetched, within);
    waitFor([&] { return full->done && fitted->done; }, "the fetch");
    const QImage picture = full->picture;
    outcome(picture, input);
    if (!picture.isNull())
        FUZZ_CHECK(PictureLoader::fullSize(picture) == picture.size(),
                   QStringLiteral("a picture %1 reads as %2").arg(sizeText(picture.size()), sizeText(PictureLoader::fullSize(picture))));
    checkFitted(fitted->picture, picture, within);
    // Kept on disk only when they are a picture, as they came.
    const QString file = cacheFile(fetched);
    FUZZ_CHECK(QFile::exists(file) == !picture.isNull(), QStringLiteral("kept on disk: %1").arg(QFile::exists(file)));
    if (!picture.isNull())
        FUZZ_CHECK(fileBytes(file) == input, QStringLiteral("the disk holds other bytes"));

    // From the disk cache: the same pictures.
    loader->forget(fetched);
    FUZZ_CHECK(loader->cachedPicture(fetched).isNull(), QStringLiteral("forgotten, yet in memory"));
    const QImage again = loadNow(fetched, within);
    FUZZ_CHECK(again == fitted->picture, QStringLiteral("the disk's picture is not the network's"));
    if (!picture.isNull())
        FUZZ_CHECK(PictureLoader::fullSize(again) == picture.size(), QStringLiteral("the disk's full size"));

    // The bytes found in the cache file of another address: a picture is shown as
    // it is; anything else is dropped and the picture fetched again.
    const QString brokenFile = cacheFile(broken);
    {
        QFile f(brokenFile);
        if (!QDir().mkpath(loader->diskFolder()) || !f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
            Fuzz::fail("writing the cache file");
    }
    const QImage cached = loadNow(broken, within);
    FUZZ_CHECK(!cached.isNull(), QStringLiteral("neither the cache nor the server gave a picture"));
    if (picture.isNull()) {
        FUZZ_CHECK(fileBytes(brokenFile) == good, QStringLiteral("a broken cache file kept"));
    } else {
        FUZZ_CHECK(cached == fitted->picture, QStringLiteral("the cache file read otherwise"));
        FUZZ_CHECK(fileBytes(brokenFile) == input, QStringLiteral("a picture in the cache replaced"));
    }

    // The same bytes as a local file (what the pickers hand over, and pictures
    // by file address): the network's picture. (A local file is read in any
    // format; other formats' files are the pupil's own, not fuzzed here.)
    if (!picture.isNull()) {
        const QString local = Fuzz::workFolder() + QStringLiteral("/picture");
        {
            QFile f(local);
            if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
                Fuzz::fail("writing the local file");
        }
        FUZZ_CHECK(PictureLoader::readFile(local) == picture, QStringLiteral("the file read otherwise"));
        const QUrl localUrl = QUrl::fromLocalFile(local);
        FUZZ_CHECK(loader->pictureNow(localUrl) == picture, QStringLiteral("the file's picture now"));
        checkFitted(loadNow(localUrl, within), picture, within);
        loader->forget(localUrl);
        QFile::remove(local);
    }

    // The sizes the question detail's rows are measured with.
    PictureSizes sizes;
    sizes.fetch(fetched.toString());
    waitFor([&] { return !sizes.isFetching(); }, "the picture's size");
    FUZZ_CHECK(sizes.isKnown(fetched.toString()), QStringLiteral("a size fetched, not known"));
    const QSize known = sizes.sizeOf(fetched.toString());
    FUZZ_CHECK(picture.isNull() ? !known.isValid() || !known.isEmpty() : known == picture.size(),
               QStringLiteral("size %1 of a picture %2").arg(sizeText(known), sizeText(picture.size())));

    // A chat's picture bubble: its picture and the row it makes.
    {
        ChatModel chat;
        chat.addfriendChatItemWithDic(
            {{"id", "1"}, {"time", 1700000000}, {"image", QJsonObject{{"max", fetched.toString()}}}, {"author", QJsonObject{{"id", "2"}}}});
        chat.messageAt(0);  // shown: its picture is asked for once the view is done reading
        QCoreApplication::sendPostedEvents();
        waitFor([&] { return !loader->isLoading(); }, "the bubble's picture");
        const ChatMessage &m = chat.messageAt(0);
        const int side = ChatBubbleMetrics::kPictureFetchSize;
        FUZZ_CHECK(m.picture == loadNow(fetched, QSize(side, side)), QStringLiteral("the bubble's picture"));
        const QSizeF shown = ChatBubbleMetrics::pictureSize(m.picture);
        FUZZ_CHECK(shown.width() >= ChatBubbleMetrics::kPictureMinSide && shown.width() <= ChatBubbleMetrics::kPictureMaxSide
                       && shown.height() >= ChatBubbleMetrics::kPictureMinSide
                       && shown.height() <= ChatBubbleMetrics::kPictureMaxSide,
                   QStringLiteral("a bubble picture %1x%2").arg(shown.width()).arg(shown.height()));
        const double height = LKListModel::roleValue(&chat, 0, LKListModel::kHeightRole).toDouble();
        FUZZ_CHECK(std::isfinite(height) && height > 0, QString::number(height));
    }

    for (const QUrl &url : {fetched, broken})
        loader->forget(url);
    QFile::remove(file);
    QFile::remove(brokenFile);
    Fuzz::settle();
    return 0;
}
