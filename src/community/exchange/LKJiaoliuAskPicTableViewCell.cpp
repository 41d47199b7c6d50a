/*
 * Derives a feed row's shown values from one feed entry. Each accessor answers from whichever of
 * question or post the cell holds, falling back to empty text or zero width. roles() builds a
 * fresh cell from the entry for every role it reads, so nothing is kept between roles.
 */
#include "LKJiaoliuAskPicTableViewCell.h"

#include "JsonValue.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKJiaoliuTableViewCell2.h"

#include <QJsonArray>
#include <QJsonObject>

LKJiaoliuAskPicTableViewCell::LKJiaoliuAskPicTableViewCell(const Entry &entry)
{
    setName(JsonValue::textForm(entry.name));
    // The question wins when an entry carries both.
    if (entry.ask)
        setAsk(entry.ask);
    else if (entry.pic)
        setPic(entry.pic);
}

void LKJiaoliuAskPicTableViewCell::setAsk(const std::shared_ptr<LKAsk> &ask)
{
    m_ask = ask;
    m_pic.reset();
}

void LKJiaoliuAskPicTableViewCell::setPic(const std::shared_ptr<LKPic> &pic)
{
    m_pic = pic;
    m_ask.reset();
}

QString LKJiaoliuAskPicTableViewCell::kind() const
{
    if (m_ask)
        return QStringLiteral("ask");
    // With neither set, the kind is empty.
    return m_pic ? QStringLiteral("pic") : QString();
}

QString LKJiaoliuAskPicTableViewCell::title() const
{
    if (m_ask)
        return JsonValue::textForm(m_ask->text);
    return m_pic ? JsonValue::textForm(m_pic->text) : QString();
}

QString LKJiaoliuAskPicTableViewCell::time() const
{
    // The time is passed on as the item holds it, not through textForm.
    if (m_ask)
        return m_ask->time;
    return m_pic ? m_pic->time : QString();
}

QString LKJiaoliuAskPicTableViewCell::money() const
{
    return m_ask ? JsonValue::textForm(m_ask->money) : QString();
}

QString LKJiaoliuAskPicTableViewCell::pictureAddress() const
{
    if (m_ask)
        return JsonValue::textForm(m_ask->image_min);
    if (!m_pic)
        return {};
    const QJsonArray images = LKJiaoliuTableViewCell2::imagesOf(*m_pic);
    // A first picture without "min" gives the empty text.
    return images.isEmpty() ? QString() : JsonValue::textForm(images.first().toObject().value(QStringLiteral("min")));
}

double LKJiaoliuAskPicTableViewCell::pictureWidth() const
{
    // The width follows hasThumbnail, not whether image_min has text.
    if (m_ask)
        return LKJiaoliuTableViewCell1::hasThumbnail(*m_ask) ? kPictureWidth : 0;
    return m_pic && !LKJiaoliuTableViewCell2::imagesOf(*m_pic).isEmpty() ? kPictureWidth : 0;
}

double LKJiaoliuAskPicTableViewCell::heightForRow(const Entry &)
{
    // The height is fixed; the entry is not read.
    return kRowHeight;
}

const LKListModelOf<LKJiaoliuAskPicTableViewCell::Entry>::Roles &LKJiaoliuAskPicTableViewCell::roles()
{
    using Cell = LKJiaoliuAskPicTableViewCell;
    // Built once; each role makes a temporary cell from the entry and reads one value from it.
    static const LKListModelOf<Entry>::Roles table{
        {"name", [](const Entry &e) { return QVariant(JsonValue::textForm(e.name)); }},
        {"kind", [](const Entry &e) { return QVariant(Cell(e).kind()); }},
        {"title", [](const Entry &e) { return QVariant(Cell(e).title()); }},
        {"time", [](const Entry &e) { return QVariant(Cell(e).time()); }},
        {"showsReward", [](const Entry &e) { return QVariant(Cell(e).showsReward()); }},
        {"money", [](const Entry &e) { return QVariant(Cell(e).money()); }},
        {"picture", [](const Entry &e) { return QVariant(Cell(e).pictureAddress()); }},
        {"pictureWidth", [](const Entry &e) { return QVariant(Cell(e).pictureWidth()); }},
    };
    return table;
}
