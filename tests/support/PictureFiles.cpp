/*
 * Builds test pictures whose left half is red and right half blue and encodes them. It can also
 * put an Exif orientation into a JPEG. Loose colour tests let a test tell which half of a decoded
 * picture ended up where.
 */
#include "PictureFiles.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

QImage PictureFiles::halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

QByteArray PictureFiles::encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

QByteArray PictureFiles::withOrientation(const QByteArray &jpeg, int orientation)
{
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);          // big-endian, IFD0 at offset 8
    tiff += QByteArray("\0\x01", 2);                   // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, one value
    tiff += char(0);
    tiff += char(orientation);
    tiff += QByteArray(2, '\0');                       // the value's padding
    tiff += QByteArray(4, '\0');                       // no further IFD
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    // The APP1 segment goes right after the two-byte start marker. Its length counts the two
    // length bytes but not the marker, so the 32-byte Exif payload gives a length of 34.
    const int length = int(app1.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    return jpeg.left(2) + segment + app1 + jpeg.mid(2);
}

bool PictureFiles::reddish(const QColor &c)
{
    return c.red() > 200 && c.blue() < 60;
}

bool PictureFiles::bluish(const QColor &c)
{
    return c.blue() > 200 && c.red() < 60;
}
