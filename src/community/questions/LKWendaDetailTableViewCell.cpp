/*
 * Computes the layout and QML roles of one answer row in the question detail. A row's height is
 * the wrapped text height plus a fixed part plus the picture's height. The picture's height is
 * scaled from the picture's real size to the window width less 20. roles() exposes each LKAskReply
 * as text values and computed heights. Its optional sizeOf callback maps a picture URL to the
 * picture's known size.
 */
#include "LKWendaDetailTableViewCell.h"

#include "CellText.h"
#include "JsonValue.h"
#include "ViewController.h"
#include "Window.h"

#include <QJsonObject>

QString LKWendaDetailTableViewCell::pictureUrl(const LKAskReply &reply)
{
    // The URL is taken only from a string "max" inside an image object. Any other form gives no
    // picture.
    if (!reply.image.isObject())
        return {};
    const QJsonValue max = reply.image.toObject().value(QStringLiteral("max"));
    return max.isString() ? max.toString() : QString();
}

double LKWendaDetailTableViewCell::textHeightOfReply(const LKAskReply &reply)
{
    return CellText::wrappedHeight(JsonValue::textForm(reply.text), kTextPixelSize, kTextWidth);
}

double LKWendaDetailTableViewCell::pictureHeight(const LKAskReply &reply, const QSize &pictureSize)
{
    // With no URL, an unknown size or a zero width, the height is 0, which also avoids dividing by
    // zero.
    if (pictureUrl(reply).isEmpty() || !pictureSize.isValid() || pictureSize.width() <= 0)
        return 0;
    // In a window 375 wide, a picture of 710×400 gets 355 × 400 / 710 = 200.
    return (double(Window::kWidth) - 20) * pictureSize.height() / pictureSize.width();
}

double LKWendaDetailTableViewCell::heightOfrowWithReply(const LKAskReply &reply, const QSize &pictureSize)
{
    return textHeightOfReply(reply) + kFixedHeight + pictureHeight(reply, pictureSize);
}

LKListModelOf<LKAskReply>::Roles LKWendaDetailTableViewCell::roles(SizeOf sizeOf)
{
    using T = LKWendaDetailTableViewCell;
    auto text = [](const QJsonValue &v) { return QVariant(JsonValue::textForm(v)); };
    return {
        {"replyid", [text](const LKAskReply &r) { return text(r.replyid); }},
        {"authorid", [](const LKAskReply &r) { return QVariant(r.author ? r.author->authorid : QString()); }},
        {"face", [text](const LKAskReply &r) { return r.author ? text(r.author->face) : QVariant(QString()); }},
        {"name", [text](const LKAskReply &r) { return r.author ? text(r.author->name) : QVariant(QString()); }},
        {"time", [](const LKAskReply &r) { return QVariant(r.time); }},
        {"text", [text](const LKAskReply &r) { return text(r.text); }},
        {"textHeight", [](const LKAskReply &r) { return QVariant(T::textHeightOfReply(r)); }},
        {"picture", [](const LKAskReply &r) { return QVariant(T::pictureUrl(r)); }},
        {"pictureHeight",
         [sizeOf](const LKAskReply &r) { return QVariant(T::pictureHeight(r, sizeOf ? sizeOf(T::pictureUrl(r)) : QSize())); }},
        {"count", [text](const LKAskReply &r) { return text(r.count); }},
        {"adopt", [](const LKAskReply &r) { return QVariant(r.adopt); }},
    };
}
