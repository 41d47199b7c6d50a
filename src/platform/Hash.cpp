/*
 * Computes MD5 digests with QCryptographicHash and writes them as hexadecimal; both forms share
 * one input rule, the text's UTF-8 bytes cut at the first NUL.
 */
#include "Hash.h"
#include <QCryptographicHash>

namespace {
QByteArray digestInput(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    const int nul = utf8.indexOf('\0');
    // Example: "ab\0c" digests only the two bytes of "ab".
    if (nul >= 0)
        utf8.truncate(nul);
    return utf8;
}
QByteArray md5(const QString &text)
{
    return QCryptographicHash::hash(digestInput(text), QCryptographicHash::Md5);
}
}

QString Hash::md5Upper(const QString &text)
{
    return QString::fromLatin1(md5(text).toHex()).toUpper();
}

QString Hash::md5Lower(const QString &text)
{
    const QByteArray d = md5(text);
    return stringFromBytes(reinterpret_cast<const unsigned char *>(d.constData()), d.size());
}

QString Hash::stringFromBytes(const unsigned char *bytes, int length)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), length).toHex());
}
