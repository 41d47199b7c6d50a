/*
 * Holds one question and works out the header's layout from it. setAsk measures the question's
 * text once and sets the picture's height back to 0; the screen then gives the picture's height
 * through setPictureHeight. Each change emits `changed`, the notify signal of every non-constant
 * property. The text getters return empty values while no question, or no author, is set.
 */
#include "AskTableHeader.h"

#include "CellText.h"
#include "JsonValue.h"
#include "LKJiaoliuTableViewCell1.h"
#include "ViewController.h"
#include "Window.h"

AskTableHeader::AskTableHeader(double baseHeight, double pictureGap, QObject *parent)
    : QObject(parent), m_baseHeight(baseHeight), m_pictureGap(pictureGap)
{
}

double AskTableHeader::screenWidth()
{
    return Window::kWidth;
}

QFont AskTableHeader::titleFont()
{
    return CellText::font(kTitlePixelSize);
}

double AskTableHeader::titleWidth() const
{
    // This is the width textHeightOfAsk measures at, so the title wraps where it was measured; a
    // screen 375 wide gives 355.
    return screenWidth() - 20;
}

double AskTableHeader::textHeightOfAsk(const LKAsk &ask)
{
    // The method is static, so it repeats the `screenWidth() - 20` of titleWidth instead of
    // calling it; the two must stay equal.
    return CellText::wrappedHeight(JsonValue::textForm(ask.text), kTitlePixelSize, screenWidth() - 20);
}

void AskTableHeader::setAsk(const std::shared_ptr<LKAsk> &ask)
{
    m_ask = ask;
    m_textHeight = ask ? textHeightOfAsk(*ask) : 0;
    // Each new question starts with no picture height, so the last question's height is not kept
    // until the screen gives a new one.
    m_pictureHeight = 0;
    emit changed();
}

void AskTableHeader::setPictureHeight(double height)
{
    // A negative height is taken as 0, and an unchanged height emits nothing.
    height = qMax(0.0, height);
    if (height == m_pictureHeight)
        return;
    m_pictureHeight = height;
    emit changed();
}

QUrl AskTableHeader::face() const
{
    return m_ask && m_ask->author ? QUrl(JsonValue::textForm(m_ask->author->face)) : QUrl();
}

QString AskTableHeader::name() const
{
    return m_ask && m_ask->author ? JsonValue::textForm(m_ask->author->name) : QString();
}

QString AskTableHeader::authorid() const
{
    return m_ask && m_ask->author ? m_ask->author->authorid : QString();
}

QString AskTableHeader::time() const
{
    return m_ask ? m_ask->time : QString();
}

QString AskTableHeader::categoryText() const
{
    return m_ask ? LKJiaoliuTableViewCell1::categoryText(*m_ask) : QString();
}

QString AskTableHeader::money() const
{
    return m_ask ? JsonValue::textForm(m_ask->money) : QString();
}

QString AskTableHeader::title() const
{
    return m_ask ? JsonValue::textForm(m_ask->text) : QString();
}

QUrl AskTableHeader::thumbnail() const
{
    return m_ask ? QUrl(JsonValue::textForm(m_ask->image_min)) : QUrl();
}

bool AskTableHeader::hasPicture() const
{
    // hasPicture tests the full picture `image`, while the thumbnail comes from `image_min`. A
    // question with only `image_min` therefore reports no picture.
    return m_ask && !JsonValue::textForm(m_ask->image).isEmpty();
}

double AskTableHeader::pictureY() const
{
    // For example, a text height of 40 gives a title box of 56 placed at 56; with a gap of 10 the
    // picture starts at 56 + 56 + 10 = 122.
    return kTitleY + titleHeight() + m_pictureGap;
}

double AskTableHeader::height() const
{
    // For example, base 85, text 40 and picture 200 give 325; with no question and no picture it
    // is just the base.
    return m_baseHeight + m_textHeight + m_pictureHeight;
}
