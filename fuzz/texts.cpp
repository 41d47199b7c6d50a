// Colour, size and time texts from the server and the page database: an element's
// colour, a size in bytes, a time in seconds since 1970, each as a number and as a
// text, and the readings of loosely typed values behind them. Every text keeps its
// form: a colour or the clear colour; "x.xxKB", "x.xxMB" or nothing; "刚刚", whole
// minutes, hours or days "前", or a date "yyyy年MM月dd日" with a year of four digits.
// A link of a unit's writing guidance, decoded, names no composition or one of
// digits that follow its first "#open-"; a tag cloud of tags that wide is finite.
//
// Input: eight bytes read as a double, then the text (UTF-8).
#include "FuzzSupport.h"

#include "BtnView.h"
#include "JsonValue.h"
#include "LKColor.h"
#include "LKModelView.h"
#include "LKUtileClass.h"
#include "LKWebView.h"
#include "PageCommandEngine.h"

#include <QRegularExpression>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Core);
    Fuzz::environment().clock->setNowMs(qint64(1'700'000'000) * 1000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    double number = 0;
    if (size >= sizeof number) {
        std::memcpy(&number, data, sizeof number);
        data += sizeof number;
        size -= sizeof number;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QRegularExpression timeForm(
        QStringLiteral("^(刚刚|\\d+分钟前|\\d+小时前|\\d+天前|\\d{4}年\\d{2}月\\d{2}日)$"));
    static const QRegularExpression sizeForm(QStringLiteral("^\\d+\\.\\d\\d(KB|MB)$"));

    LKColor::colorWithHexString(text);
    for (const QJsonValue &v : {QJsonValue(number), QJsonValue(text)}) {
        const QString time = LKUtileClass::formateString(v);
        FUZZ_CHECK(timeForm.match(time).hasMatch(), time);
        if (const std::optional<QString> s = LKUtileClass::formateKMGwithByte(v))
            FUZZ_CHECK(sizeForm.match(*s).hasMatch(), *s);
        JsonValue::integerValue(v);
        JsonValue::textForm(v);
        const double d = JsonValue::doubleValue(v);
        FUZZ_CHECK(std::isfinite(d), QString::number(d));
    }
    const QString decoded = LKUtileClass::decodeFromPercentEscapeString(text);
    const QString target = LKWebView::openTargetOfLink(decoded);
    FUZZ_CHECK(target.isEmpty() || decoded.contains(QStringLiteral("#open-") + target), target);
    for (const QChar c : target)
        FUZZ_CHECK(c >= QLatin1Char('0') && c <= QLatin1Char('9'), target);
    const BtnView::Layout cloud = BtnView::layoutWithWidths({number, number, 100}, 375);
    FUZZ_CHECK(std::isfinite(cloud.height) && cloud.height >= 50 && cloud.height <= 170, QString::number(cloud.height));
    PageScript::leadingInt(text);
    FUZZ_CHECK(std::isfinite(PageScript::decimalValue(text)), text);
    LKModelView::fontSize(PageScript::leadingInt(text), number);
    return 0;
}
