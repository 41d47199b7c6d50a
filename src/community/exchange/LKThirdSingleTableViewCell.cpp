/*
 * Holds the circle menu cell's state for QML. The five icon views are built once, on first use,
 * and their sides are set again from every new width. The centre button's sprite runs on a
 * one-shot timer that schedules itself again until the last frame has been shown. Each tap of the
 * button also appends a ring, which its own chain of delayed scaleBegin calls grows and then
 * removes. Icon taps are passed to the delegate only while the delegate's QObject is still alive.
 */
#include "LKThirdSingleTableViewCell.h"

#include "Clock.h"
#include "Dispatch.h"
#include "Platform.h"

LKThirdSingleTableViewCell::LKThirdSingleTableViewCell(QObject *parent)
    : QObject(parent), m_circleView(new CircleView(this))
{
}

const QStringList &LKThirdSingleTableViewCell::imageNames()
{
    static const QStringList names{
        QStringLiteral("post_icon_art.png"), QStringLiteral("post_icon_ask.png"), QStringLiteral("post_icon_err.png"),
        QStringLiteral("post_icon_pic.png"), QStringLiteral("post_icon_rst.png"),
    };
    return names;
}

void LKThirdSingleTableViewCell::setDelegate(LKThirdSingleTableViewCellDelegate *delegate, QObject *delegateObject)
{
    m_delegate = delegate;
    m_delegateObject = delegateObject;
}

const QList<DragImageView *> &LKThirdSingleTableViewCell::arrImage()
{
    if (m_arrImage.isEmpty()) {
        // Before any layoutWithWidth the width is 0, so the icons start with side 0. With width
        // 400 the side is 400 × (0.9 − 0.62) = 112.
        const double side = m_width * (kCircleViewMultiplier - kCentralLayerMultiplier);
        for (int i = 0; i < imageNames().size(); ++i) {
            // The tag is the icon's index in imageNames, and tapedTheCircleImage hands that same
            // number to the delegate.
            auto *icon = new DragImageView(i, imageNames().at(i), this);
            icon->setSide(side);
            m_arrImage << icon;
        }
    }
    return m_arrImage;
}

void LKThirdSingleTableViewCell::awakeFromNib()
{
    startTimer();
    m_circleView->setArrImages(arrImage());
}

void LKThirdSingleTableViewCell::layoutWithWidth(double width)
{
    // A negative width is clamped to 0, so no derived side can be negative.
    m_width = std::max(0.0, width);
    const double side = m_width * (kCircleViewMultiplier - kCentralLayerMultiplier);
    for (DragImageView *icon : arrImage())
        icon->setSide(side);
    emit layoutChanged();
    // The circle view is a square: with width 400 each side is 360.
    m_circleView->setFrameSize(circleViewSide(), circleViewSide());
}

void LKThirdSingleTableViewCell::tapedTheCircleImage(int tag)
{
    // m_delegateObject is a QPointer and becomes null once its object is destroyed, so the raw
    // delegate pointer is never called after that.
    if (m_delegate && m_delegateObject)
        m_delegate->tapedCircleImageWithIndex(tag);
}

void LKThirdSingleTableViewCell::centralButtonClicked()
{
    // Stopping first cancels any pending tick, so only one timer runs. Resetting m_index makes the
    // next tick show frame 0.
    stopTimer();
    m_index = 0;
    startTimer();
    emit spriteChanged();
    // Ids keep rising, so each ring's scaleBegin chain finds its own entry even after older rings
    // are removed and the positions shift.
    const quint64 ring = m_nextRing++;
    m_rings.append({ring, 1.0});
    emit ringsChanged();
    scaleBegin(ring);
}

void LKThirdSingleTableViewCell::scaleBegin(quint64 ring)
{
    // The ring is found by id, not by position. If the id is no longer in the list, nothing
    // happens and that ring's chain ends.
    for (qsizetype i = 0; i < m_rings.size(); ++i) {
        if (m_rings.at(i).id != ring)
            continue;
        // A ring that starts at 1.0 reaches 1.1^13 ≈ 3.45, which is still below 3.5, so it grows
        // once more to about 3.80. The next call then removes it, about 14 × 50 ms after the tap.
        if (m_rings.at(i).scale < kRingEndScale) {
            m_rings[i].scale *= kRingGrowth;
            Dispatch::after(kRingIntervalMs, this, [this, ring] { scaleBegin(ring); });
        } else {
            m_rings.removeAt(i);
        }
        emit ringsChanged();
        return;
    }
}

void LKThirdSingleTableViewCell::changeBtnImage()
{
    // m_frame is the frame shown now and m_index the frame that comes next. After frame 18,
    // m_index reaches 19, the timer stops and m_index goes back to 0, so frame 18 stays on screen.
    m_frame = m_index;
    m_index += 1;
    if (m_index >= kSpriteFrames) {
        stopTimer();
        m_index = 0;
    }
    emit spriteChanged();
}

QRect LKThirdSingleTableViewCell::spriteTile() const
{
    // Frame 7 is column 7 % 5 = 2 and row 7 / 5 = 1, giving the tile (360, 180, 180, 180).
    return {kSpriteTile * (m_frame % kSpriteColumns), kSpriteTile * (m_frame / kSpriteColumns), kSpriteTile, kSpriteTile};
}

QVariantList LKThirdSingleTableViewCell::rings() const
{
    QVariantList out;
    for (const Ring &r : m_rings)
        out << r.scale;
    return out;
}

void LKThirdSingleTableViewCell::startTimer()
{
    // A repeating timer on the platform clock: each tick schedules the next while it runs.
    m_timerId = Platform::clock().schedule(kSpriteIntervalMs, this, [this] {
        // The id is cleared before changeBtnImage, so its stopTimer does not cancel the tick that
        // is running. It also makes isTimerRunning report false once the last frame is shown.
        m_timerId = 0;
        changeBtnImage();
        if (m_index != 0)  // back to 0: the last frame was shown, the timer is dropped
            startTimer();
        emit spriteChanged();
    });
    emit spriteChanged();
}

void LKThirdSingleTableViewCell::stopTimer()
{
    // An id of 0 means no tick is pending.
    if (m_timerId != 0)
        Platform::clock().cancel(m_timerId);
    m_timerId = 0;
}
