#pragma once
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The banner carousel: n pictures in a paging strip that turns on its own.
//
// The strip holds n + 2 slots, the last picture, all n in order, then the first
// (the extended list), and starts on slot 1. Its timer ticks every second on the
// platform clock; every `duration` ticks the strip moves one slot forward in a
// one-second animation. After each such move, and when a drag has come to rest,
// a copy slot gives way to the picture it copies (the last slot jumps to slot 1,
// slot 0 to slot n) without animation, and the lit dot is the shown slot less 1.
// Ticks while the pupil drags do nothing; the end of a drag restarts the
// countdown. A tap on slot k reports the picture's index in the given list
// (k - 1; slot 0 reports n - 1, slot n + 1 reports 0) with didSelectImageWithNumber.
//
// The view (GLTImageCollectionViewView) shows the slots, follows scrollRequested
// and reports drags and taps.
class GLTImageCollectionView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its screen")
    Q_PROPERTY(QStringList imageUrls READ imageUrls CONSTANT)
    Q_PROPERTY(QStringList extendedUrls READ extendedUrls CONSTANT)
    Q_PROPERTY(int scrollDirection READ scrollDirection CONSTANT)
    Q_PROPERTY(int currentSlot READ currentSlot NOTIFY currentSlotChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentSlotChanged)
    Q_PROPERTY(bool isTimerOpen READ isTimerOpen NOTIFY timerChanged)
public:
    enum Direction { Vertical = 0, Horizontal = 1 };
    Q_ENUM(Direction)
    static constexpr qint64 kTickMs = 1000;
    static constexpr qint64 kMoveMs = 1000;

    // urls: at least one picture address.
    GLTImageCollectionView(const QStringList &urls, int scrollDirection, QObject *parent = nullptr);
    ~GLTImageCollectionView() override;

    QStringList imageUrls() const { return m_urls; }
    QStringList extendedUrls() const { return m_extended; }
    int scrollDirection() const { return m_direction; }
    int currentSlot() const { return m_slot; }
    int currentPage() const;
    bool isTimerOpen() const { return m_timerOpen; }
    int duration() const { return m_duration; }
    int changetime() const { return m_changetime; }
    bool isMoving() const { return m_moving; }

    // Starts the automatic advance every `seconds` seconds (logs and changes
    // nothing when it runs already).
    void openTheTimerAndSetTheDuration(int seconds);
    // Stops it (logs when none runs).
    void closeTheTimer();

    // The index in the given list of the picture a slot shows.
    int indexOfSlot(int slot) const;

    // The view: a drag began; a drag came to rest on a slot; a slot was tapped.
    Q_INVOKABLE void scrollViewWillBeginDragging();
    Q_INVOKABLE void scrollViewDidEndDecelerating(int slot);
    Q_INVOKABLE void didSelectItemAtIndex(int slot);

signals:
    void currentSlotChanged();
    void timerChanged();
    // The view shows slot, moving there in a one-second animation or at once.
    void scrollRequested(int slot, bool animated);
    void didSelectImageWithNumber(int index);

private:
    void tick();
    void scheduleTick();
    void moveForward();
    void wrap();
    void setSlot(int slot, bool animated);

    QStringList m_urls;
    QStringList m_extended;
    int m_direction;
    int m_slot = 1;
    bool m_timerOpen = false;
    int m_duration = 0;
    int m_changetime = 0;
    bool m_dragging = false;
    bool m_moving = false;
    quint64 m_tickTimer = 0;
    quint64 m_moveTimer = 0;
};
