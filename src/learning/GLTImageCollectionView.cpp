/*
 * Drives the carousel's position as a slot index into the extended list. A clock tick counts down
 * to an animated forward move. A short move timer then wraps copy slots back onto real pictures.
 * Drags pause the countdown and settle the slot. currentPage and indexOfSlot map a slot back to
 * the given list.
 */
#include "GLTImageCollectionView.h"

#include "Clock.h"
#include "Log.h"
#include "Platform.h"

GLTImageCollectionView::GLTImageCollectionView(const QStringList &urls, int scrollDirection, QObject *parent)
    : QObject(parent), m_urls(urls), m_direction(scrollDirection)
{
    // With urls a, b, c the extended list is c, a, b, c, a; an empty list stays empty, and then
    // moveForward and wrap do nothing.
    if (!m_urls.isEmpty())
        m_extended << m_urls.last() << m_urls << m_urls.first();
}

GLTImageCollectionView::~GLTImageCollectionView()
{
    // Teardown stops the timer (the clock drops it with this object anyway).
    if (m_tickTimer)
        Platform::clock().cancel(m_tickTimer);
    if (m_moveTimer)
        Platform::clock().cancel(m_moveTimer);
}

int GLTImageCollectionView::currentPage() const
{
    // Slot 1 shows page 0, and copy slots clamp: with n = 3, slot 0 reads as page 0 and slot 4 as
    // page 2 until wrap runs.
    return qBound(0, m_slot - 1, qMax(0, int(m_urls.size()) - 1));
}

void GLTImageCollectionView::openTheTimerAndSetTheDuration(int seconds)
{
    if (m_timerOpen) {
        Log::write(QStringLiteral("计时器之前已经打开"));
        return;
    }
    m_timerOpen = true;
    // Durations below one second become one tick.
    m_duration = qMax(1, seconds);
    m_changetime = m_duration;
    scheduleTick();
    emit timerChanged();
}

void GLTImageCollectionView::closeTheTimer()
{
    if (!m_timerOpen) {
        Log::write(QStringLiteral("计时器之前没有打开"));
        return;
    }
    m_timerOpen = false;
    Platform::clock().cancel(m_tickTimer);
    m_tickTimer = 0;
    emit timerChanged();
}

void GLTImageCollectionView::scheduleTick()
{
    // The timer fires once; tick schedules the next one, and the stored id lets closeTheTimer and
    // the destructor cancel it.
    m_tickTimer = Platform::clock().schedule(kTickMs, this, [this] { tick(); });
}

void GLTImageCollectionView::tick()
{
    m_tickTimer = 0;
    if (!m_timerOpen)
        return;
    // A tick while the pupil drags does nothing (the timer waits for the drag).
    if (!m_dragging && --m_changetime <= 0) {
        m_changetime = m_duration;
        moveForward();
    }
    scheduleTick();
}

void GLTImageCollectionView::moveForward()
{
    if (m_extended.isEmpty())
        return;
    if (m_moving)
        wrap();  // the last move has not come to rest yet
    // The clamp keeps the target within the n + 2 slots.
    setSlot(qMin(m_slot + 1, int(m_extended.size()) - 1), true);
    m_moving = true;
    m_moveTimer = Platform::clock().schedule(kMoveMs, this, [this] {
        m_moveTimer = 0;
        m_moving = false;
        wrap();
    });
}

void GLTImageCollectionView::wrap()
{
    const int n = int(m_urls.size());
    if (n == 0)
        return;
    // With n = 3, slot 4 jumps to 1 and slot 0 to 3, both without animation.
    if (m_slot >= n + 1)
        setSlot(1, false);
    else if (m_slot <= 0)
        setSlot(n, false);
}

void GLTImageCollectionView::setSlot(int slot, bool animated)
{
    const bool changed = slot != m_slot;
    m_slot = slot;
    // scrollRequested goes out even when the slot is unchanged, so the view is re-aligned to it.
    emit scrollRequested(slot, animated);
    if (changed)
        emit currentSlotChanged();
}

int GLTImageCollectionView::indexOfSlot(int slot) const
{
    const int n = int(m_urls.size());
    if (n == 0)
        return -1;
    if (slot <= 0)
        return n - 1;
    if (slot >= n + 1)
        return 0;
    return slot - 1;
}

void GLTImageCollectionView::scrollViewWillBeginDragging()
{
    m_dragging = true;
    if (m_moveTimer) {
        // The drag takes over from an automatic move.
        Platform::clock().cancel(m_moveTimer);
        m_moveTimer = 0;
        m_moving = false;
    }
}

void GLTImageCollectionView::scrollViewDidEndDecelerating(int slot)
{
    m_dragging = false;
    m_changetime = m_duration;
    if (!m_extended.isEmpty()) {
        // The view's slot is clamped to 0...n + 1 and stored without a scroll request, since the
        // view already rests there.
        const int rest = qBound(0, slot, int(m_extended.size()) - 1);
        if (rest != m_slot) {
            m_slot = rest;
            emit currentSlotChanged();
        }
    }
    wrap();
}

void GLTImageCollectionView::didSelectItemAtIndex(int slot)
{
    const int index = indexOfSlot(slot);
    if (index >= 0)
        emit didSelectImageWithNumber(index);
}
