/*
 * Derives everything a question row shows from an LKAsk. Static helpers turn the JSON fields into
 * texts, flags and a text height. roles() binds them by name for the list model, and
 * heightOfRowWithAsk builds the row height from the same text measurement, so the drawn text and
 * the row agree. touchImageVIew opens the full picture.
 */
#include "LKJiaoliuTableViewCell1.h"

#include "CellText.h"
#include "JsonValue.h"
#include "LKUtileClass.h"
#include "PhotoBrowser.h"

QFont LKJiaoliuTableViewCell1::textFont()
{
    return CellText::font(kTextPixelSize);
}

double LKJiaoliuTableViewCell1::textLineHeight()
{
    return CellText::lineSpacing(kTextPixelSize);
}

double LKJiaoliuTableViewCell1::textHeightOfAsk(const LKAsk &ask)
{
    // With a thumbnail the text box is fixed at 64, so the row is 175.
    if (hasThumbnail(ask))
        return kTextMaxHeight;
    // Laid out no further than a line past the box: a longer text gets 64 too.
    const double h = CellText::wrappedHeight(JsonValue::textForm(ask.text), kTextPixelSize, kTextWidth,
                                             kTextMaxHeight + textLineHeight());
    return h > kTextMaxHeight ? kTextMaxHeight : h;
}

double LKJiaoliuTableViewCell1::heightOfRowWithAsk(const LKAsk &ask)
{
    return textHeightOfAsk(ask) + kFixedHeight;
}

bool LKJiaoliuTableViewCell1::hasThumbnail(const LKAsk &ask)
{
    return !JsonValue::textForm(ask.image_min).isEmpty();
}

QString LKJiaoliuTableViewCell1::gradeName(const QJsonValue &grade)
{
    const QString id = JsonValue::textForm(grade);
    // Only the id "0" means every grade; any other id is looked up, and whatever the lookup
    // returns, even an empty string, is shown.
    return id == QLatin1String("0") ? QStringLiteral("全年级") : LKUtileClass::gradeWithId(id);
}

QString LKJiaoliuTableViewCell1::subjectName(const QJsonValue &subject)
{
    const QString id = JsonValue::textForm(subject);
    return id == QLatin1String("0") ? QStringLiteral("全科目") : LKUtileClass::subjectWithId(id);
}

QString LKJiaoliuTableViewCell1::categoryText(const LKAsk &ask)
{
    return gradeName(ask.grade) + QLatin1Char('-') + subjectName(ask.subject);
}

QString LKJiaoliuTableViewCell1::answerText(const LKAsk &ask)
{
    // A count that is missing or null reads "0回答"; a count of 5 reads "5回答".
    const bool missing = ask.count.isUndefined() || ask.count.isNull();
    return (missing ? QStringLiteral("0") : JsonValue::textForm(ask.count)) + QStringLiteral("回答");
}

bool LKJiaoliuTableViewCell1::isAdopted(const LKAsk &ask)
{
    // An adopt value of 0 or below means the question is still open, and 未解决 is shown.
    return JsonValue::integerValue(ask.adopt) >= 1;
}

const LKListModelOf<LKAsk>::Roles &LKJiaoliuTableViewCell1::roles()
{
    using T = LKJiaoliuTableViewCell1;
    // The helper is copied into each role that captures it, so the static table never refers back
    // to this local.
    auto text = [](const QJsonValue &v) { return QVariant(JsonValue::textForm(v)); };
    static const LKListModelOf<LKAsk>::Roles table{
        {"grade", [](const LKAsk &a) { return QVariant(T::gradeName(a.grade)); }},
        {"subject", [](const LKAsk &a) { return QVariant(T::subjectName(a.subject)); }},
        {"categoryText", [](const LKAsk &a) { return QVariant(T::categoryText(a)); }},
        {"time", [](const LKAsk &a) { return QVariant(a.time); }},
        {"money", [text](const LKAsk &a) { return text(a.money); }},
        {"face", [text](const LKAsk &a) { return a.author ? text(a.author->face) : QVariant(QString()); }},
        {"userName", [text](const LKAsk &a) { return a.author ? text(a.author->name) : QVariant(QString()); }},
        {"authorid", [](const LKAsk &a) { return QVariant(a.author ? a.author->authorid : QString()); }},
        {"answerText", [](const LKAsk &a) { return QVariant(T::answerText(a)); }},
        {"adopted", [](const LKAsk &a) { return QVariant(T::isAdopted(a)); }},
        {"answerTitle", [](const LKAsk &a) { return QVariant(T::isAdopted(a) ? QStringLiteral("已采纳") : QStringLiteral("未解决")); }},
        {"message", [text](const LKAsk &a) { return text(a.text); }},
        {"textHeight", [](const LKAsk &a) { return QVariant(T::textHeightOfAsk(a)); }},
        {"thumbnail", [text](const LKAsk &a) { return text(a.image_min); }},
        {"hasThumbnail", [](const LKAsk &a) { return QVariant(T::hasThumbnail(a)); }},
        {"image", [text](const LKAsk &a) { return text(a.image); }},
    };
    return table;
}

void LKJiaoliuTableViewCell1::touchImageVIew(const LKAsk &ask, ViewController *from)
{
    if (!hasThumbnail(ask))
        return;
    // The browser gets a single entry at index 0, with the full image URL first and the thumbnail
    // URL second.
    PhotoBrowser::show({{QUrl(JsonValue::textForm(ask.image)), QUrl(JsonValue::textForm(ask.image_min))}}, 0, from);
}
