/*
 * Computes where each part of a chat bubble stands in its row. ChatBubbleMetrics wraps text with
 * QTextLayout to a bound taken from the row width and fits pictures into a square. layoutOf then
 * places avatar, bubble and content by side and gives the row height, while ChatMessageFrame
 * formats its time text once.
 */
#include "ChatMessage.h"

#include "LKUtileClass.h"

#include <QGuiApplication>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

QFont ChatBubbleMetrics::defaultFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(16);
    return font;
}

ChatBubbleMetrics::ChatBubbleMetrics(const QFont &font, double width)
    : m_font(font), m_width(std::isfinite(width) ? std::max(0.0, width) : 0.0)
{
}

double ChatBubbleMetrics::maxTextWidth() const
{
    // The bubble may take most of what the two avatar columns leave, so a
    // long text still shows which side it stands on.
    const double between = m_width - 2 * (kMargin + kAvatarSide + kAvatarGap);
    return std::max(40.0, std::floor(between * 0.85) - 2 * kTextPaddingH);
}

std::shared_ptr<QTextLayout> ChatBubbleMetrics::layText(const QString &text, QSizeF *size) const
{
    // As Qt Quick's Text lays out plain text: a line feed breaks the line.
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_shared<QTextLayout>(shown, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(false);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);  // drawn again from the same shaping
    const double limit = maxTextWidth();
    double width = 0, height = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(limit);
        // Lines are stacked from y 0, so the layout can be drawn at the content rect's top left.
        // The width kept is the widest line, not the limit.
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout->endLayout();
    if (size)
        *size = QSizeF(std::ceil(width), std::ceil(height));
    return layout;
}

QSizeF ChatBubbleMetrics::pictureSize(const QImage &picture)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {kPlaceholderSide, kPlaceholderSide};
    const double w = picture.width(), h = picture.height();
    // The longer side becomes kPictureMaxSide: 700 by 70 scales by 0.2 to 140 by 14, then the
    // short side is raised to 40.
    const double scale = kPictureMaxSide / std::max(w, h);
    // Very narrow pictures keep a side that can still be tapped.
    return {std::clamp(std::round(w * scale), kPictureMinSide, kPictureMaxSide),
            std::clamp(std::round(h * scale), kPictureMinSide, kPictureMaxSide)};
}

ChatBubbleLayout ChatBubbleMetrics::layoutOf(const ChatMessage &message, bool showTime) const
{
    ChatBubbleLayout l;
    const double top = showTime ? kTimeHeight : 0;
    if (showTime)
        l.timeRect = QRectF(0, 0, m_width, kTimeHeight);

    QSizeF content, bubble;
    double padH = 0, padV = 0;
    if (message.kind == ChatMessage::Picture) {
        content = pictureSize(message.picture);
        padH = padV = kPicturePadding;
        bubble = content + QSizeF(2 * padH, 2 * padV);
    } else {
        l.text = layText(message.text, &content);
        padH = kTextPaddingH;
        // A text bubble is at least the avatar's height: one 19-point line plus 20 padding gives
        // 39, which is raised to 40, and padV becomes 10.5.
        bubble = QSizeF(content.width() + 2 * padH, std::max(content.height() + 2 * kTextPaddingV, kAvatarSide));
        padV = (bubble.height() - content.height()) / 2;  // one line stands in the middle, beside the avatar
    }

    const double y = top + kMargin;
    const bool own = message.side == ChatMessage::Own;
    l.avatarRect = QRectF(own ? m_width - kMargin - kAvatarSide : kMargin, y, kAvatarSide, kAvatarSide);
    // Own bubbles end kAvatarGap left of the right-hand avatar; others start kAvatarGap right of
    // the left-hand one.
    const double bubbleX = own ? l.avatarRect.left() - kAvatarGap - bubble.width() : l.avatarRect.right() + kAvatarGap;
    l.bubbleRect = QRectF(QPointF(bubbleX, y), bubble);
    l.contentRect = QRectF(QPointF(bubbleX + padH, y + padV), content);
    // The row height is the time line, a margin, the taller of bubble and avatar, and a margin
    // below.
    l.cellHeight = y + std::max(bubble.height(), kAvatarSide) + kMargin;
    return l;
}

QString ChatMessageFrame::timeText() const
{
    // Formatted once and cached; a frame without a time keeps an empty text.
    if (!m_timeText)
        m_timeText = m_time ? LKUtileClass::formateString(QJsonValue(*m_time)) : QString();
    return *m_timeText;
}
