/*
 * Paints one question card for a row of a list model using QPainter. refresh copies the row's
 * roles into fields and starts loading the avatar and thumbnail, and paint reads only those
 * fields. setAsks resolves role names once per model into a map from name to role, and a
 * dataChanged range covering the row triggers refresh again. A press and release decide whether
 * the avatar, the thumbnail or the rest of the card was tapped. geometryChanged tells listeners
 * when the size or the presence of a thumbnail changes.
 */
#include "QuestionCardItem.h"

#include "LKColor.h"
#include "PictureLoader.h"
#include "UIImage.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QPainter>
#include <QUrl>
#include <cmath>

namespace {
const QColor kGrey(0x99, 0x99, 0x99);
const QColor kDark(0x33, 0x33, 0x33);
const QColor kAdopted(0xAA, 0xAA, 0xAA);

QFont fontOfSize(int pixels)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixels);
    return font;
}

// The part of a picture of that size that fills target's shape, cut evenly
// from both sides of the longer one.
QRectF cropped(const QSize &size, const QRectF &target)
{
    // With nothing to crop against, the whole picture is used.
    if (size.isEmpty() || target.isEmpty())
        return QRectF(QPointF(0, 0), size);
    // The larger factor makes the picture cover the target, so the source rect stays inside the
    // picture: a 400 x 200 picture for a 100 x 100 target gives scale 0.5 and a 200 x 200 source
    // at (100, 0).
    const double scale = std::max(target.width() / size.width(), target.height() / size.height());
    const double w = target.width() / scale;
    const double h = target.height() / scale;
    return QRectF((size.width() - w) / 2, (size.height() - h) / 2, w, h);
}

// A picture filling target, cropped to its shape; the placeholder while none is there.
void drawPicture(QPainter *painter, const QRectF &target, const QImage &picture)
{
    // The address is resolved once; if the loader hands back a null image, nothing is drawn.
    static const QUrl placeholderUrl = UIImageView::placeHolderImage();
    const QImage shown = picture.isNull() ? PictureLoader::shared()->pictureNow(placeholderUrl) : picture;
    if (!shown.isNull())
        painter->drawImage(target, shown, cropped(shown.size(), target));
}
}

QuestionCardItem::QuestionCardItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Without an accepted button the item receives no press or release events.
    setAcceptedMouseButtons(Qt::LeftButton);
}

void QuestionCardItem::setAsks(LKListModel *asks)
{
    if (asks == m_asks)
        return;
    disconnect(m_rowChanged);
    m_asks = asks;
    // Roles are looked up by name, so the map is rebuilt for each model; where a model repeats a
    // name, only one of its roles is kept.
    m_roles.clear();
    if (asks) {
        const QHash<int, QByteArray> names = asks->roleNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            m_roles.insert(it.value(), it.key());
        m_rowChanged = connect(asks, &QAbstractItemModel::dataChanged, this,
                               [this](const QModelIndex &first, const QModelIndex &last) {
                                   // The row range is inclusive, and columns are ignored.
                                   if (m_row >= first.row() && m_row <= last.row())
                                       refresh();
                               });
    }
    // refresh runs even with a null model, which clears every field.
    refresh();
    emit asksChanged();
}

void QuestionCardItem::setRow(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    refresh();
    emit rowChanged();
}

QVariant QuestionCardItem::value(const char *role) const
{
    // An unknown role name gives an invalid QVariant, which reads as empty text, false or 0.
    const auto id = m_roles.constFind(QByteArray(role));
    if (id == m_roles.cend())
        return {};
    return m_asks->data(m_asks->index(m_row, 0), *id);
}

void QuestionCardItem::refresh()
{
    // With no model, or a row outside it, every field becomes empty and the thumbnail is hidden.
    const bool valid = m_asks && m_row >= 0 && m_row < m_asks->rowCount();
    auto text = [&](const char *role) { return valid ? value(role).toString() : QString(); };
    m_category = text("categoryText");
    m_time = text("time");
    m_money = text("money");
    m_userName = text("userName");
    m_authorid = text("authorid");
    m_answerText = text("answerText");
    m_answerTitle = text("answerTitle");
    m_adopted = valid && value("adopted").toBool();
    m_textHeight = valid ? value("textHeight").toDouble() : 0;
    // The old flag is compared below, so a card that gains or loses its thumbnail raises
    // geometryChanged, just as a size change does.
    const bool hadThumbnail = m_hasThumbnail;
    m_hasThumbnail = valid && value("hasThumbnail").toBool();
    m_face.setSource(text("face"), 64, this, [this] { update(); });
    // The member pointers choose which address field and which image field loadPicture updates.
    loadPicture(m_hasThumbnail ? text("thumbnail") : QString(), 128, &QuestionCardItem::m_thumbnail,
                &QuestionCardItem::m_thumbnailPicture);
    update();
    emit changed();
    if (hadThumbnail != m_hasThumbnail)
        emit geometryChanged();
}

void QuestionCardItem::loadPicture(const QString &url, int side, QString QuestionCardItem::*current,
                                   QImage QuestionCardItem::*target)
{
    // For the same address the loaded picture is kept and no request is made, so refresh can run
    // often.
    if (url == this->*current)
        return;
    this->*current = url;
    this->*target = QImage();
    if (url.isEmpty())
        return;
    PictureLoader::shared()->load(QUrl(url), this, [this, url, current, target](const QImage &picture) {
        // A reply for an address that has since been replaced is dropped, so a slow load cannot
        // overwrite a newer row's picture.
        if (url != this->*current || picture.isNull())
            return;
        this->*target = picture;
        update();
    }, QSize(side, side));
}

void QuestionCardItem::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    // The press position is kept so the release can tell a tap from a drag.
    m_pressedAt = event->position();
    event->accept();
}

void QuestionCardItem::mouseReleaseEvent(QMouseEvent *event)
{
    const bool pressed = m_pressed;
    m_pressed = false;
    const QPointF at = event->position();
    const double moved = (at - m_pressedAt).manhattanLength();
    // A release counts as a tap only after a press on this item, within the drag distance measured
    // as Manhattan length, and inside the item; a move of 3 + 4 = 7 is a tap when that distance is
    // 10.
    if (!pressed || moved > QGuiApplication::styleHints()->startDragDistance() || !contains(at))
        return;
    // The avatar is tested first, so it wins wherever it overlaps the thumbnail.
    if (avatarRect().contains(at))
        emit userHeaderTapped(m_authorid);
    else if (m_hasThumbnail && thumbnailRect().contains(at))
        emit thumbnailTapped();
    else
        emit tapped();
}

void QuestionCardItem::mouseUngrabEvent()
{
    // When the grab is taken away, the pending tap is cancelled.
    m_pressed = false;
}

void QuestionCardItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Moves that change only the position are not reported.
    if (newGeometry.size() != oldGeometry.size())
        emit geometryChanged();
}

void QuestionCardItem::paint(QPainter *painter)
{
    const QRectF card = cardRect();
    if (card.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(card, 5, 5);

    const double left = card.left() + 10;
    const double right = card.right() - 10;
    // Fonts and metrics are made on the first paint and shared by every card.
    static const QFont font14 = fontOfSize(14);
    static const QFont font12 = fontOfSize(12);
    static const QFontMetricsF metrics14(font14);
    static const QFontMetricsF metrics12(font12);

    // Grade and subject, time and reward on one baseline.
    const double baseline = 10 + metrics14.ascent();
    painter->setFont(font14);
    painter->setPen(LKColor::systemDefaultColorStyle());
    // The category is elided to 150 pixels and the time starts at 166, so the two do not overlap;
    // the money is right-aligned to the inner edge.
    painter->drawText(QPointF(left, baseline), metrics14.elidedText(m_category, Qt::ElideRight, 150));
    painter->setPen(LKColor::systemDefaultColorFoil());
    painter->drawText(QPointF(right - metrics14.horizontalAdvance(m_money), baseline), m_money);
    painter->setFont(font12);
    painter->setPen(kGrey);
    painter->drawText(QPointF(card.left() + 166, baseline), m_time);

    // The asker.
    Avatar::draw(painter, avatarRect(), m_face.image());
    painter->setFont(font14);
    painter->setPen(kDark);
    const double nameWidth = std::max(0.0, card.width() - 60);
    // The name is centred vertically in a 32-pixel band that starts at 34, and it is elided to the
    // card width minus 60.
    painter->drawText(QPointF(card.left() + 50, 34 + (32 - metrics14.height()) / 2 + metrics14.ascent()),
                      metrics14.elidedText(m_userName, Qt::ElideRight, nameWidth));

    if (m_hasThumbnail)
        drawPicture(painter, thumbnailRect(), m_thumbnailPicture);

    // The answers, and the state framed in its colour.
    const QColor stateColor = m_adopted ? kAdopted : LKColor::systemDefaultColorFoil();
    // The frame is 52 x 22 at the lower right, with its bottom 6 above the card's bottom.
    const QRectF frame(right - 52, card.bottom() - 6 - 22, 52, 22);
    // Four 1-pixel rects drawn without antialiasing give a sharp outline on whole pixels.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(stateColor);
    painter->drawRect(QRectF(frame.left(), frame.top(), frame.width(), 1));
    painter->drawRect(QRectF(frame.left(), frame.bottom() - 1, frame.width(), 1));
    painter->drawRect(QRectF(frame.left(), frame.top() + 1, 1, frame.height() - 2));
    painter->drawRect(QRectF(frame.right() - 1, frame.top() + 1, 1, frame.height() - 2));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(font12);
    // The top is rounded so the answer text and the title share one whole-pixel top, centred on
    // the frame.
    const double textTop = std::round(frame.center().y() - metrics12.height() / 2);
    painter->setPen(kGrey);
    painter->drawText(QPointF(left, textTop + metrics12.ascent()), m_answerText);
    painter->setPen(stateColor);
    const double titleWidth = metrics12.horizontalAdvance(m_answerTitle);
    // The title is centred horizontally in the frame, rounded to a whole pixel.
    painter->drawText(QPointF(std::round(frame.center().x() - titleWidth / 2), textTop + metrics12.ascent()),
                      m_answerTitle);
}
