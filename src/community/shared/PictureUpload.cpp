/*
 * Turns a picture into upload payloads. Each recipe redraws the picture to a fixed or bounded
 * size, encodes it as JPEG or PNG into memory through QImageWriter, and converts the bytes to
 * line-broken Base64 text. The texts and a size are then packed into a JSON object. The public
 * static steps are the same helpers the recipes chain, exposed one by one.
 */
#include "PictureUpload.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonValue>
#include <cmath>

namespace {
constexpr double kBound = 1000.0;
const QSize kFullScreen(1080, 1920);
const QSize kThumbnail(200, 200);
const QSize kAvatar(300, 300);

QByteArray encoded(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // A failed write gives empty bytes, never a partial buffer.
    if (!writer.write(image))
        return {};
    return bytes;
}

QString jpegText(const QImage &image, double quality)
{
    return PictureUpload::base64Lines(PictureUpload::jpeg(image, quality));
}

QJsonObject dictionary(const QString &max, const QString &min, const QJsonValue &width, const QJsonValue &height)
{
    return QJsonObject{{QStringLiteral("max"), max},
                       {QStringLiteral("min"), min},
                       {QStringLiteral("width"), width},
                       {QStringLiteral("height"), height}};
}
}

QImage PictureUpload::redrawn(const QImage &picture, const QSize &size)
{
    // A null picture or an empty size gives a null image.
    if (size.isEmpty() || picture.isNull())
        return {};
    if (picture.size() == size)
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QSizeF PictureUpload::boundedSize(const QSize &size)
{
    double w = size.width();
    double h = size.height();
    // The wider side decides, and a square over the bound takes the first branch: 3000 x 2000
    // becomes 1000 x 666.67, 800 x 1200 becomes 666.67 x 1000, and 900 x 700 stays as it is.
    if (w > kBound && w >= h) {
        h = h * kBound / w;
        w = kBound;
    } else if (h >= w && h > kBound) {
        w = w * kBound / h;
        h = kBound;
    }
    return QSizeF(w, h);
}

QSize PictureUpload::bitmapSize(const QSizeF &size)
{
    // Rounded up: the bitmap covers every point of the size that is sent
    // (1000 x 666.67 is drawn into 1000 x 667, as a bitmap context of a
    // fractional size is made), and a very long, thin picture (20000 x 5 ->
    // 1000 x 0.25) keeps a row of pixels instead of becoming an empty bitmap.
    // A quotient that is a whole number is exact in floating point, so whole
    // sizes are never pushed up by one.
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

QByteArray PictureUpload::jpeg(const QImage &image, double quality)
{
    // Quality 0.8 becomes writer quality 80; lround takes the nearest whole number, so a product a
    // hair below 80 is not cut down to 79.
    return encoded(image, "jpeg", int(std::lround(quality * 100)));
}

QByteArray PictureUpload::png(const QImage &image)
{
    // A quality of -1 leaves the writer's default quality.
    return encoded(image, "png", -1);
}

QString PictureUpload::base64Lines(const QByteArray &bytes)
{
    constexpr qsizetype kLine = 64;
    const QByteArray text = bytes.toBase64();
    // One CR LF pair follows each full line before the last: 130 characters make three lines and
    // (130 - 1) / 64 = 2 breaks, and exactly 128 characters make a single break.
    const qsizetype breaks = text.isEmpty() ? 0 : (text.size() - 1) / kLine;
    // Written straight into the text, in one pass.
    QString lines(text.size() + 2 * breaks, Qt::Uninitialized);
    QChar *out = lines.data();
    const char *in = text.constData();
    for (qsizetype at = 0; at < text.size(); at += kLine) {
        if (at > 0) {
            *out++ = u'\r';
            *out++ = u'\n';
        }
        // The last line takes whatever remains, so no break follows it.
        for (const char *end = in + qMin(kLine, text.size() - at); in != end; ++in)
            *out++ = QLatin1Char(*in);
    }
    return lines;
}

QJsonObject PictureUpload::fullScreen(const QImage &picture)
{
    const QImage large = redrawn(picture, kFullScreen);
    const QImage small = redrawn(picture, kThumbnail);
    // The size sent is the fixed target, not the picture's own size.
    return dictionary(jpegText(large, 0.8), jpegText(small, 0.8), double(kFullScreen.width()),
                      double(kFullScreen.height()));
}

PictureUpload::QuestionPicture PictureUpload::fullScreenForQuestion(const QImage &picture)
{
    QuestionPicture result;
    result.picture = redrawn(picture, kFullScreen);
    result.max = jpegText(result.picture, 0.8);
    // The sizes match fullScreen, but they are kept as unsigned integers next to the redrawn
    // bitmap.
    result.width = unsigned(kFullScreen.width());
    result.height = unsigned(kFullScreen.height());
    result.min = jpegText(redrawn(picture, kThumbnail), 0.8);
    return result;
}

QJsonObject PictureUpload::QuestionPicture::dictionary() const
{
    // The sizes go in as qint64 rather than double, unlike the free recipes.
    return ::dictionary(max, min, qint64(width), qint64(height));
}

QJsonObject PictureUpload::unscaled(const QImage &picture)
{
    return dictionary(jpegText(picture, 0.6), jpegText(redrawn(picture, kThumbnail), 0.8), double(picture.width()),
                      double(picture.height()));
}

QJsonObject PictureUpload::bounded(const QImage &picture)
{
    const QSizeF size = boundedSize(picture.size());
    // The fractional size is sent, while the bitmap takes the rounded-up whole size; both texts
    // come from this one bitmap.
    const QImage scaled = redrawn(picture, bitmapSize(size));
    return dictionary(jpegText(scaled, 0.8), jpegText(scaled, 0.5), size.width(), size.height());
}

QString PictureUpload::avatar(const QImage &picture)
{
    // The avatar is encoded as PNG, not JPEG.
    return base64Lines(png(redrawn(picture, kAvatar)));
}
