/*
 * The palette's colours, all built from 0xAARRGGBB values through colorWithHex. colorWithHexString
 * parses text into the same form and falls back to the transparent colour on any bad input. The
 * five-colour picker draws from a fixed table, either with a given number or with the global
 * random generator.
 */
#include "LKColor.h"

#include <QRandomGenerator>

QColor LKColor::colorWithHex(quint32 hex)
{
    // Alpha is the top byte: 0x80FF0000 gives red 255, green 0, blue 0, alpha 128.
    return QColor((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, (hex >> 24) & 0xFF);
}

QColor LKColor::systemDefaultColorStyle() { return colorWithHex(0xFF1CAE49); }
QColor LKColor::systemDarkGreenColor() { return colorWithHex(0xFF1CAE49); }
QColor LKColor::systemDefaultColorFoil() { return colorWithHex(0xFFFF9933); }
QColor LKColor::systemBackgroundColor() { return colorWithHex(0xFFEDEDED); }
QColor LKColor::secondYellowColor() { return colorWithHex(0xFFFE8333); }
QColor LKColor::darkYellowColor() { return colorWithHex(0xFFE06515); }
QColor LKColor::systemHalfAlphaBlackColor() { return QColor::fromRgbF(0, 0, 0, 0.5f); }

QColor LKColor::randomColorInFiveColor(quint32 randomNumber)
{
    static const quint32 kFive[] = {0xFFBDDEDE, 0xFFE6A5BD, 0xFFFFA5BD, 0xFFD6E6B5, 0xFFF7ADAD};
    // Any number works: 7 % 5 picks the third entry.
    return colorWithHex(kFive[randomNumber % 5]);
}

QColor LKColor::randomColorInFiveColor()
{
    return randomColorInFiveColor(QRandomGenerator::global()->generate());
}

QColor LKColor::colorWithHexString(const QString &text)
{
    const QColor clear(0, 0, 0, 0);
    QString s = text.trimmed().toUpper();
    // Five characters or fewer cannot hold eight digits, whatever the prefix.
    if (s.size() <= 5)
        return clear;
    // "0X" is stripped before "#", so "0X#AARRGGBB" is read but "#0XAARRGGBB" is not.
    if (s.startsWith(QLatin1String("0X")))
        s = s.mid(2);
    if (s.startsWith(QLatin1Char('#')))
        s = s.mid(1);
    if (s.size() != 8)
        return clear;  // six digits included: the reading takes four pairs
    bool ok = false;
    const quint32 value = s.toUInt(&ok, 16);
    // A pair that is not hexadecimal gives the clear colour as a whole.
    for (QChar c : s)
        if (!c.isDigit() && (c < QLatin1Char('A') || c > QLatin1Char('F')))
            ok = false;
    return ok ? colorWithHex(value) : clear;
}
