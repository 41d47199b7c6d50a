#pragma once
#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <QSizeF>
#include <QString>

// How a picked picture becomes what the community's requests carry under
// `image` (a dictionary {"max", "min", "width", "height"}) or, for the avatar,
// under `face` (one Base64 text). Every screen that uploads a picture uses
// exactly one of the four recipes; they are pure functions of the picture,
// which comes with its orientation applied (as the pickers and
// PictureLoader::readFile hand it over).
//
//   full-screen  "max" redrawn into 1080 x 1920, JPEG 0.8; "min" redrawn into
//                200 x 200, JPEG 0.8; "width" x "height" 1080 x 1920
//   unscaled     "max" the picture itself, JPEG 0.6; "min" 200 x 200, JPEG 0.8;
//                "width" x "height" the picture's own size
//   bounded      the picture redrawn with its longest side brought down to 1000
//                (aspect kept): "max" JPEG 0.8, "min" the same bitmap JPEG 0.5;
//                "width" x "height" the scaled size, fraction and all
//   avatar       redrawn into 300 x 300, PNG
//
// To redraw into w x h is to stretch the picture over a new w x h bitmap,
// without keeping its aspect and without cropping. JPEG qualities are on the
// 0..1 scale of the phone platform (0.8 is Qt's quality 80). Base64 texts are
// standard Base64 in lines of 64 characters joined by CR LF, with no break
// after the last line. "width" and "height" are JSON numbers (doubles); the
// question post sends them as unsigned integers (fullScreenForQuestion).
//
//   LKKDLAPI::askReplyPostWithText("", PictureUpload::fullScreen(picture), askid, ...);
//   imageDicArray.append(PictureUpload::bounded(picture));
//   LKKDLAPI::setFaceWithFace(PictureUpload::avatar(picture), ...);
class PictureUpload
{
public:
    static QJsonObject fullScreen(const QImage &picture);
    static QJsonObject unscaled(const QImage &picture);
    static QJsonObject bounded(const QImage &picture);
    static QString avatar(const QImage &picture);

    // The full-screen recipe as the question composer keeps it until it posts:
    // the two texts, the size as unsigned integers, and the redrawn picture it shows.
    struct QuestionPicture {
        QString max;
        QString min;
        unsigned width = 0;
        unsigned height = 0;
        QImage picture;  // the 1080 x 1920 redraw
        // {"max", "width", "height", "min"}, the sizes as integer numbers.
        QJsonObject dictionary() const;
    };
    static QuestionPicture fullScreenForQuestion(const QImage &picture);

    // ---- the steps, for the recipes' tests and benchmark ----
    // The picture stretched over a new bitmap of size (null for an empty size).
    static QImage redrawn(const QImage &picture, const QSize &size);
    // The bounded recipe's size: the longest side brought down to 1000, in floating point.
    static QSizeF boundedSize(const QSize &size);
    // The whole pixels of the bitmap a fractional size is drawn into.
    static QSize bitmapSize(const QSizeF &size);
    // JPEG bytes at quality on the 0..1 scale; PNG bytes.
    static QByteArray jpeg(const QImage &image, double quality);
    static QByteArray png(const QImage &image);
    // Standard Base64 in lines of 64 characters joined by CR LF.
    static QString base64Lines(const QByteArray &bytes);
};
