/*
 * Paints one chat row of a ChatModel. refresh copies the row's layout rects, time text, picture,
 * text layout and sender face into members, and paint draws the time pill, avatar, bubble with
 * arrow, and text or picture from those copies. A dataChanged range covering the row, a new model
 * or a new row triggers another refresh. The avatar arrives asynchronously and repaints.
 */
#include "ChatBubbleItem.h"

#include "Avatar.h"
#include "ChatMessage.h"
#include "ChatModel.h"
#include "LKColor.h"

#include <QPainter>
#include <QPainterPath>

ChatBubbleItem::ChatBubbleItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ChatBubbleItem::setChatModel(ChatModel *model)
{
    if (model == m_model)
        return;
    // The old model's connection is dropped first, so a replaced model no longer refreshes this
    // item.
    disconnect(m_rowChanged);
    m_model = model;
    if (model)
        m_rowChanged = connect(model, &QAbstractItemModel::dataChanged, this,
                               [this](const QModelIndex &first, const QModelIndex &last) {
                                   // Only a change whose row range includes this row refreshes,
                                   // e.g. rows 3 to 7 for row 5.
                                   if (m_row >= first.row() && m_row <= last.row())
                                       refresh();
                               });
    refresh();
}

void ChatBubbleItem::setRow(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    refresh();
}

void ChatBubbleItem::refresh()
{
    // Without a model, or for a row out of range, every rect is emptied below, so paint draws
    // nothing.
    if (m_model && m_row >= 0 && m_row < m_model->count()) {
        const ChatMessage &m = m_model->messageAt(m_row);
        const ChatMessageFrame &f = m_model->frameAt(m_row);
        const ChatBubbleLayout &l = f.layout(m_model->metrics());
        m_timeRect = f.showTime() ? l.timeRect : QRectF();
        m_timeText = f.showTime() ? f.timeText() : QString();
        m_avatarRect = l.avatarRect;
        m_bubbleRect = l.bubbleRect;
        m_contentRect = l.contentRect;
        m_side = m.side;
        m_kind = m.kind;
        m_picture = m.kind == ChatMessage::Picture ? m.picture : QImage();
        // This is the shared layout the model measured with, so the drawn lines match the computed
        // height.
        m_text = m.kind == ChatMessage::Text ? l.text : nullptr;
        // The callback repaints once the avatar, fetched at kFaceFetchSide pixels, arrives.
        m_face.setSource(m.senderFace, kFaceFetchSide, this, [this] { update(); });
    } else {
        m_timeRect = m_avatarRect = m_bubbleRect = m_contentRect = QRectF();
        m_timeText.clear();
        m_picture = QImage();
        m_text.reset();
        m_face.setSource({}, kFaceFetchSide, this, {});
    }
    update();
    emit changed();
}

QColor ChatBubbleItem::bubbleColor(int side)
{
    return side == ChatMessage::Own ? LKColor::systemDefaultColorStyle() : QColor(Qt::white);
}

QColor ChatBubbleItem::textColor(int side)
{
    return side == ChatMessage::Own ? QColor(Qt::white) : QColor(0x33, 0x33, 0x33);
}

void ChatBubbleItem::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);

    if (!m_timeRect.isEmpty() && !m_timeText.isEmpty()) {
        QFont font = painter->font();
        font.setPixelSize(12);
        painter->setFont(font);
        const QFontMetricsF metrics(font);
        // The pill is the text's width plus 6 on each side and 18 high, centred in the time rect:
        // text 60 wide gives a 72 by 18 pill.
        const double w = metrics.horizontalAdvance(m_timeText) + 12;
        const QRectF pill(m_timeRect.center().x() - w / 2, m_timeRect.center().y() - 9, w, 18);
        painter->setBrush(QColor(0xDA, 0xDA, 0xDA));
        painter->drawRoundedRect(pill, 4, 4);
        painter->setPen(QColor(0x55, 0x55, 0x55));
        painter->drawText(pill, Qt::AlignCenter, m_timeText);
        painter->setPen(Qt::NoPen);
    }

    if (!m_avatarRect.isEmpty())
        Avatar::draw(painter, m_avatarRect, m_face.image());

    if (m_bubbleRect.isEmpty())
        return;
    // The bubble, and the arrow: a triangle from its edge halfway to the avatar.
    const bool own = m_side == ChatMessage::Own;
    // The arrow's base is 1 point inside the bubble's edge and its tip 6 points out, 20 points
    // below the bubble's top. Own bubbles put it on the right, towards the right-hand avatar.
    const double edge = own ? m_bubbleRect.right() - 1 : m_bubbleRect.left() + 1;
    const double tip = own ? m_bubbleRect.right() + 6 : m_bubbleRect.left() - 6;
    const double y = m_bubbleRect.top() + 20;
    QPainterPath shape;
    shape.addRoundedRect(m_bubbleRect, 6, 6);
    QPainterPath arrow;
    arrow.moveTo(edge, y - 6);
    arrow.lineTo(tip, y);
    arrow.lineTo(edge, y + 6);
    arrow.closeSubpath();
    painter->setBrush(bubbleColor(m_side));
    // Bubble and arrow are united into one path, so a single fill draws both.
    painter->drawPath(shape.united(arrow));

    if (m_text) {
        painter->setPen(textColor(m_side));
        m_text->draw(painter, m_contentRect.topLeft());
    } else if (m_kind == ChatMessage::Picture && !m_contentRect.isEmpty()) {
        QPainterPath corners;
        corners.addRoundedRect(m_contentRect, 4, 4);
        // Until the picture arrives, a grey rounded rectangle fills the content rect. After that,
        // the image is clipped to the same 4-point corners.
        if (m_picture.isNull()) {
            painter->setBrush(QColor(0xDD, 0xDD, 0xDD));
            painter->drawPath(corners);
        } else {
            painter->save();
            painter->setClipPath(corners);
            painter->drawImage(m_contentRect, m_picture);
            painter->restore();
        }
    }
}
