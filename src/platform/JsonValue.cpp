/*
 * Reads loosely typed JSON values as numbers or text. Numbers pass through, brought into range;
 * booleans become 1 or 0; strings yield their leading number after blanks, ignoring trailing text.
 * Anything unreadable gives zero or an empty string.
 */
#include "JsonValue.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
// Length of the leading blanks of a text.
qsizetype skipBlanks(const QString &t)
{
    qsizetype i = 0;
    while (i < t.size() && t.at(i).isSpace())
        ++i;
    return i;
}
qint64 clampToInteger(double d)
{
    // NaN maps to 0 because casting it is undefined; infinities fall to the bounds below.
    if (std::isnan(d))
        return 0;
    d = std::trunc(d);
    // The bound is 2^63, the first double outside qint64; 1e19 gives the maximum.
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}
}

qint64 JsonValue::integerValue(const QJsonValue &value)
{
    if (value.isDouble())
        return clampToInteger(value.toDouble());
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (!value.isString())
        return 0;
    const QString t = value.toString();
    // Example: " -42abc" skips the blank, takes the sign, reads 4 and 2, stops at 'a' and returns
    // -42.
    qsizetype i = skipBlanks(t);
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    quint64 magnitude = 0;
    bool overflow = false;
    for (; i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9'; ++i) {
        const unsigned digit = t.at(i).unicode() - u'0';
        // Past quint64's range the magnitude stops growing; the remaining digits are still
        // consumed and the result clamps.
        if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    // A negative limit of 2^63 lets "-9223372036854775808" reach qint64's minimum; the unsigned
    // negation avoids signed overflow.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    if (overflow || magnitude > limit)
        magnitude = limit;
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

double JsonValue::doubleValue(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        return std::isfinite(d) ? d : 0.0;
    }
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    if (!value.isString())
        return 0.0;
    // Leading decimal number: [+-] digits [. digits] [e [+-] digits]
    const QString t = value.toString();
    const qsizetype start = skipBlanks(t);
    qsizetype i = start;
    auto digits = [&]() {
        const qsizetype from = i;
        while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9')
            ++i;
        return i - from;
    };
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    const qsizetype integerStart = i;
    qsizetype mantissa = digits();
    // The usual case, a whole number of at most 15 digits (epoch seconds, byte
    // counts), is exact as a double: read it without the general conversion.
    if (mantissa > 0 && mantissa <= 15
        && (i == t.size() || (t.at(i) != u'.' && t.at(i) != u'e' && t.at(i) != u'E'))) {
        qint64 whole = 0;
        for (qsizetype k = integerStart; k < i; ++k)
            whole = whole * 10 + (t.at(k).unicode() - u'0');
        // The sign is read at start because integerStart is already past it; "+7" gives 7.
        return t.at(start) == u'-' ? -double(whole) : double(whole);
    }
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        mantissa += digits();
    }
    // Texts such as "-", "." or "abc" have no digits and give 0.
    if (mantissa == 0)
        return 0.0;
    qsizetype end = i;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ++i;
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
            ++i;
        // An exponent without digits is left out: "3e+" converts only "3".
        if (digits() > 0)
            end = i;
    }
    bool ok = false;
    const double d = t.mid(start, end - start).toDouble(&ok);
    // An overflowing text such as "1e400" ends as 0 through the ok or finite check.
    return ok && std::isfinite(d) ? d : 0.0;
}

QString JsonValue::textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole values below 2^53 print as integers, so 1e15 gives "1000000000000000" instead of
        // exponent notation.
        if (std::trunc(d) == d && std::fabs(d) < 9.007199254740992e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return {};
    }
}
