#pragma once
#include <QList>
#include <QObject>
#include <QPointF>
#include <QQmlListProperty>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One picture on the circle: where it sits now and the slot it was placed on
// first (the slot never changes). Angles are circle angles (see CircleView);
// the "animation" angles are the same positions measured from the positive x
// axis, as arc paths measure them.
class DragImageView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the circle cell")
    Q_PROPERTY(int tag READ tag CONSTANT)
    Q_PROPERTY(QString imageName READ imageName CONSTANT)
    Q_PROPERTY(double side READ side NOTIFY sideChanged)
    Q_PROPERTY(QPointF center READ center NOTIFY centerChanged)
    // While a snap runs: the circle angles it moves between (see CircleView::snapping).
    Q_PROPERTY(double snapFrom READ snapFrom NOTIFY snapChanged)
    Q_PROPERTY(double snapTo READ snapTo NOTIFY snapChanged)
public:
    DragImageView(int tag, const QString &imageName, QObject *parent = nullptr);

    int tag() const { return m_tag; }
    QString imageName() const { return m_imageName; }
    double side() const { return m_side; }
    void setSide(double side);
    QPointF center() const { return m_center; }
    void setCenter(QPointF center);
    double snapFrom() const { return m_snapFrom; }
    double snapTo() const { return m_snapTo; }
    void setSnap(double from, double to);

    double radian = 0;                    // the first slot's angle
    double current_radian = 0;            // the present angle
    double animation_radian = 0;          // the first slot's path angle
    double current_animation_radian = 0;  // the present path angle
    QPointF view_point;                   // the first slot's centre

signals:
    void sideChanged();
    void centerChanged();
    void snapChanged();

private:
    int m_tag;
    QString m_imageName;
    double m_side = 0;
    QPointF m_center;
    double m_snapFrom = 0, m_snapTo = 0;
};

// Pictures on a circle that a one-finger drag turns and that snap onto their
// n slots when the drag ends. A point at circle angle a lies at
// (c.x + r·sin a, c.y + r·cos a), y growing downwards: angle 0 is straight
// below the centre, π/2 right of it, so angles grow counter-clockwise on
// screen. The pictures are placed on their first slots at every layout
// (picture k on slot k); a drag moves them all by the angle the finger turned
// about the centre; a snap sends picture i to slot (i + step) mod n, back
// (clockwise on screen) when picture 0 is at most half a slot past its slot,
// forward otherwise, in 0.25 × f ÷ A seconds (f: the part of a slot past it).
// The view runs the snap's motion (snapping, each picture from snapFrom to
// snapTo in snapDuration) and reports its end with animationDidStop.
class CircleView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the circle cell")
    Q_PROPERTY(QQmlListProperty<DragImageView> arrImages READ arrImageList NOTIFY arrImagesChanged)
    Q_PROPERTY(QPointF center READ center NOTIFY layoutChanged)
    Q_PROPERTY(double radius READ radius NOTIFY layoutChanged)
    Q_PROPERTY(int step READ step NOTIFY snapChanged)
    Q_PROPERTY(bool snapping READ isSnapping NOTIFY snapChanged)
    // Seconds.
    Q_PROPERTY(double snapDuration READ snapDuration NOTIFY snapChanged)
    Q_PROPERTY(bool snapClockwise READ isSnapClockwise NOTIFY snapChanged)
public:
    enum PanState { Began, Changed, Ended, Failed, Cancelled };
    Q_ENUM(PanState)

    explicit CircleView(QObject *parent = nullptr);

    // Hands the circle its pictures (before its first layout).
    void setArrImages(const QList<DragImageView *> &images);
    const QList<DragImageView *> &arrImages() const { return m_arrImages; }
    QQmlListProperty<DragImageView> arrImageList();

    // The view's size changed: recomputes the centre and places the pictures
    // on their first slots.
    Q_INVOKABLE void setFrameSize(double width, double height);
    void layoutSubviews();

    QPointF center() const { return m_center; }
    double radius() const { return m_radius; }
    double average_radina() const { return m_averageRadina; }
    int step() const { return m_step; }
    bool isSnapping() const { return m_snapping; }
    double snapDuration() const { return m_snapDuration; }
    bool isSnapClockwise() const { return m_snapClockwise; }

    // The pan recogniser's states, with the touch point in the view.
    Q_INVOKABLE void handleSinglePan(int state, double x, double y);
    // Turns every picture by the angle from `from` to `to` about the centre.
    void dragPoint(QPointF from, QPointF to);
    // Sends every picture to its slot (see above).
    void reviseCirclePoint();
    // The snap's motion ended (finished or not): every picture on its slot.
    Q_INVOKABLE void animationDidStop();
    // The tag of the picture under the point (pictures are round), -1 for none.
    Q_INVOKABLE int tagAt(double x, double y) const;

    // ---- the geometry ----
    // x in 0 … 2π (see the normalising rule in the .cpp).
    static double getRadinaByRadian(double x);
    // |2π − a + π/2|: the angle measured from the positive x axis.
    static double getAnimationRadianByRadian(double a);
    // The circle angle of point p about c, in 0 … 2π.
    static double schAtan2f(QPointF p, QPointF c);
    QPointF pointAtAngle(double a) const;

signals:
    void arrImagesChanged();
    void layoutChanged();
    void snapChanged();

private:
    QList<DragImageView *> m_arrImages;
    double m_width = 0, m_height = 0;
    QPointF m_center;
    double m_radius = 0;
    double m_averageRadina = 0;
    QPointF m_pointDrag;
    int m_step = 0;
    bool m_snapping = false;
    double m_snapDuration = 0;
    bool m_snapClockwise = false;
};
