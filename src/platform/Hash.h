#pragma once
#include <QByteArray>
#include <QString>

// MD5 digests of texts, in the two hexadecimal forms the application uses.
// The digest covers the UTF-8 bytes of the text up to the first NUL byte.
namespace Hash {
QString md5Upper(const QString &text);   // "%02X" per byte
QString md5Lower(const QString &text);   // "%02x" per byte (md5String)
QString stringFromBytes(const unsigned char *bytes, int length);  // lower-case hexadecimal
}
