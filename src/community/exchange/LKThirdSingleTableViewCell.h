#pragma once
#include "CircleView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Who hears which icon of the circle was tapped.
class LKThirdSingleTableViewCellDelegate
{
public:
    virtual ~LKThirdSingleTableViewCellDelegate() = default;
    virtual void tapedCircleImageWithIndex(int index) = 0;
};

// The circle menu's one screen-high cell: five icons on a turning circle
// (CircleView), and in its middle a green button inside a green ring that
// plays a sprite of 19 frames ("ani_photo.png", 5 tiles of 180 × 180 pixels a
// row), 0.05 s apart, when the cell wakes and after every tap; a tap also sends
// out a ring that grows by 1.1 every 0.05 s until it is 3.5 times its size.
// Sizes follow the cell's width: the circle view is kCircleViewMultiplier of
// it, the ring around the button kCentralLayerMultiplier, the button
// kCentralButtonMultiplier, an icon the difference of the first two.
class LKThirdSingleTableViewCell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the circle menu")
    Q_PROPERTY(CircleView *circleView READ circleView CONSTANT)
    Q_PROPERTY(double width READ width NOTIFY layoutChanged)
    Q_PROPERTY(double circleViewSide READ circleViewSide NOTIFY layoutChanged)
    Q_PROPERTY(double centralLayerSide READ centralLayerSide NOTIFY layoutChanged)
    Q_PROPERTY(double centralButtonSide READ centralButtonSide NOTIFY layoutChanged)
    // The sprite: the frame the button shows, its tile in the sheet, the next frame.
    Q_PROPERTY(int frame READ frame NOTIFY spriteChanged)
    Q_PROPERTY(QRect spriteTile READ spriteTile NOTIFY spriteChanged)
    Q_PROPERTY(int index READ index NOTIFY spriteChanged)
    Q_PROPERTY(bool timerRunning READ isTimerRunning NOTIFY spriteChanged)
    // The growing rings, oldest first: the scale of each.
    Q_PROPERTY(QVariantList rings READ rings NOTIFY ringsChanged)
    // The sheet's picture name and size in pixels (5 × 4 tiles).
    Q_PROPERTY(QString spriteSheet READ spriteSheet CONSTANT)
    Q_PROPERTY(QSize spriteSheetSize READ spriteSheetSize CONSTANT)
    Q_PROPERTY(int spriteTileSide READ spriteTileSide CONSTANT)
public:
    static constexpr double kCircleViewMultiplier = 0.9;
    static constexpr double kCentralLayerMultiplier = 0.62;
    static constexpr double kCentralButtonMultiplier = 0.3;
    static constexpr qint64 kSpriteIntervalMs = 50;
    static constexpr int kSpriteFrames = 19;
    static constexpr int kSpriteTile = 180;
    static constexpr int kSpriteColumns = 5;
    static constexpr qint64 kRingIntervalMs = 50;
    static constexpr double kRingGrowth = 1.1;
    static constexpr double kRingEndScale = 3.5;
    static inline const QString kSpriteSheet = QStringLiteral("ani_photo.png");

    explicit LKThirdSingleTableViewCell(QObject *parent = nullptr);

    // "post_icon_art.png", "post_icon_ask.png", "post_icon_err.png",
    // "post_icon_pic.png", "post_icon_rst.png".
    static const QStringList &imageNames();

    void setDelegate(LKThirdSingleTableViewCellDelegate *delegate, QObject *delegateObject);
    CircleView *circleView() const { return m_circleView; }
    // The five icons in the order of imageNames, each tagged with its index.
    const QList<DragImageView *> &arrImage();

    // Starts the sprite and hands the circle its icons.
    void awakeFromNib();
    // The cell's width changed: the sizes of the circle, ring, button and icons.
    Q_INVOKABLE void layoutWithWidth(double width);
    double width() const { return m_width; }
    double circleViewSide() const { return m_width * kCircleViewMultiplier; }
    double centralLayerSide() const { return m_width * kCentralLayerMultiplier; }
    double centralButtonSide() const { return m_width * kCentralButtonMultiplier; }

    // An icon's tap, by the icon's tag.
    Q_INVOKABLE void tapedTheCircleImage(int tag);
    // The centre button: the sprite from frame 0 again and a new ring.
    Q_INVOKABLE void centralButtonClicked();
    // One tick of the sprite.
    void changeBtnImage();

    int frame() const { return m_frame; }
    QRect spriteTile() const;
    int index() const { return m_index; }
    bool isTimerRunning() const { return m_timerId != 0; }
    QVariantList rings() const;
    static QString spriteSheet() { return kSpriteSheet; }
    static QSize spriteSheetSize() { return {kSpriteTile * kSpriteColumns, kSpriteTile * 4}; }
    static int spriteTileSide() { return kSpriteTile; }

signals:
    void layoutChanged();
    void spriteChanged();
    void ringsChanged();

private:
    void startTimer();
    void stopTimer();
    void scaleBegin(quint64 ring);

    CircleView *m_circleView;
    QList<DragImageView *> m_arrImage;
    LKThirdSingleTableViewCellDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    double m_width = 0;
    quint64 m_timerId = 0;
    int m_index = 0;
    int m_frame = 0;
    struct Ring {
        quint64 id;
        double scale;
    };
    QList<Ring> m_rings;
    quint64 m_nextRing = 1;
};
