#pragma once
#include <QJsonValue>
#include <QString>

// Readings of JSON values the way the server's loosely typed answers are read:
// numbers may come as text and ids as numbers.
namespace JsonValue {
// The integer value: a number cut toward zero (NaN reads 0, out of range clamps),
// true as 1, text read as a leading decimal integer after blanks ("01", " 1", "1x"
// read 1; "x1" reads 0); anything else 0.
qint64 integerValue(const QJsonValue &value);
// The floating-point value: a number, true as 1, text read as a leading decimal
// number (anything unreadable, NaN and infinities read 0); anything else 0.
double doubleValue(const QJsonValue &value);
// The text form: text as it is, a number as its shortest decimal form ("12", "1.5"),
// true/false as "1"/"0"; null, undefined, arrays and objects give an empty text.
QString textForm(const QJsonValue &value);
}
