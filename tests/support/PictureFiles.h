#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>

// Pictures for the tests of the picture loader, the recipes, the pickers and
// the photo browser.
namespace PictureFiles {
// A picture whose left half is red and right half blue.
QImage halves(int width, int height);
// The picture encoded in format ("png", "jpeg") at quality 95.
QByteArray encoded(const QImage &image, const char *format);
// A JPEG with an EXIF segment (APP1) that holds only the orientation tag
// (1 to 8), put right after the start-of-image marker.
QByteArray withOrientation(const QByteArray &jpeg, int orientation);
// Whether a colour is clearly red, clearly blue.
bool reddish(const QColor &c);
bool bluish(const QColor &c);
}
