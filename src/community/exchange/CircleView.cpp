/*
 * Turns a ring of pictures with a one-finger drag and snaps them onto fixed slots when the drag
 * ends. setArrImages and then a layout come first: layoutSubviews fixes the centre, radius and
 * spacing and records each picture's first slot, which every later step reads back. Pan moves go
 * through dragPoint. The drag's end goes to reviseCirclePoint, which sets snapFrom, snapTo and
 * step for the view's motion. The view's call to animationDidStop then moves each picture's centre
 * onto its slot and clears snapping.
 */
#include "CircleView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2 * M_PI;
}

DragImageView::DragImageView(int tag, const QString &imageName, QObject *parent)
    : QObject(parent), m_tag(tag), m_imageName(imageName)
{
}

void DragImageView::setSide(double side)
{
    if (m_side == side)
        return;
    m_side = side;
    emit sideChanged();
}

void DragImageView::setCenter(QPointF center)
{
    if (m_center == center)
        return;
    m_center = center;
    emit centerChanged();
}

void DragImageView::setSnap(double from, double to)
{
    m_snapFrom = from;
    m_snapTo = to;
    emit snapChanged();
}

CircleView::CircleView(QObject *parent) : QObject(parent)
{
}

void CircleView::setArrImages(const QList<DragImageView *> &images)
{
    m_arrImages = images;
    emit arrImagesChanged();
}

QQmlListProperty<DragImageView> CircleView::arrImageList()
{
    return QQmlListProperty<DragImageView>(
        this, &m_arrImages, [](QQmlListProperty<DragImageView> *p) { return static_cast<QList<DragImageView *> *>(p->data)->size(); },
        [](QQmlListProperty<DragImageView> *p, qsizetype i) { return static_cast<QList<DragImageView *> *>(p->data)->at(i); });
}

void CircleView::setFrameSize(double width, double height)
{
    m_width = std::max(0.0, width);
    m_height = std::max(0.0, height);
    layoutSubviews();
}

void CircleView::layoutSubviews()
{
    m_center = QPointF(m_width / 2, m_height / 2);
    if (m_arrImages.isEmpty()) {
        emit layoutChanged();
        return;
    }
    const qsizetype n = m_arrImages.size();
    m_averageRadina = kTwoPi / double(n);
    const double side = m_arrImages.first()->side();
    // The first picture's whole side stays inside the smaller dimension: 300 × 200 with side 60
    // gives 0.5 × min(240, 140) = 70, and a side larger than the view gives 0.
    m_radius = std::max(0.0, 0.5 * std::min(m_width - side, m_height - side));
    // A layout places every picture anew on its first slot and ends a snap.
    m_snapping = false;
    for (qsizetype k = 0; k < n; ++k) {
        DragImageView *picture = m_arrImages.at(k);
        const double a = getRadinaByRadian(double(k) * m_averageRadina);
        const QPointF p = pointAtAngle(a);
        picture->setCenter(p);
        picture->radian = picture->current_radian = a;
        picture->view_point = p;
        picture->animation_radian = picture->current_animation_radian = getAnimationRadianByRadian(a);
    }
    emit layoutChanged();
    emit snapChanged();
}

QPointF CircleView::pointAtAngle(double a) const
{
    const float f = float(a);
    return {m_center.x() + m_radius * double(std::sin(f)), m_center.y() + m_radius * double(std::cos(f))};
}

// Angles above 2π lose whole turns (7 → 0.717) and negative ones gain them (−1 → 5.283, −7 →
// 5.566). Angles from 0 to 2π come back unchanged, and −2π comes back as 2π.
double CircleView::getRadinaByRadian(double x)
{
    // The quotient and its rounding in single precision.
    if (x > kTwoPi)
        return x - kTwoPi * double(std::floor(float(x / kTwoPi)));
    if (x < 0)
        return x + kTwoPi - kTwoPi * double(std::ceil(float(x / kTwoPi)));
    return x;
}

double CircleView::getAnimationRadianByRadian(double a)
{
    // Not reduced: a = 0 gives 5π/2, π/2 gives 2π, 2π gives π/2.
    return std::fabs(kTwoPi - a + M_PI / 2);
}

double CircleView::schAtan2f(QPointF p, QPointF c)
{
    // x goes first, matching pointAtAngle: a point right of the centre gives π/2, and one straight
    // below gives 0.
    double a = double(std::atan2(float(p.x() - c.x()), float(p.y() - c.y())));
    // atan2 answers −π … π; the left half (negative x offset) comes back negative and is moved up
    // a turn.
    if (a < 0)
        a += kTwoPi;
    return a;
}

void CircleView::handleSinglePan(int state, double x, double y)
{
    const QPointF point(x, y);
    switch (state) {
    case Began:
        // A drag that catches the pictures while they snap takes them from their slots.
        if (m_snapping)
            animationDidStop();
        m_pointDrag = point;
        break;
    case Changed:
        dragPoint(m_pointDrag, point);
        // Each move turns by the step since the previous point, so the turns add up to the whole
        // drag.
        m_pointDrag = point;
        break;
    case Ended:
    case Failed:
        // Failed ends the drag like Ended: its last move is applied and the snap starts.
        dragPoint(m_pointDrag, point);
        reviseCirclePoint();
        break;
    default:  // Cancelled: the pictures stay where the last move left them.
        break;
    }
}

void CircleView::dragPoint(QPointF from, QPointF to)
{
    // Not normalised: the sum's sine and cosine carry a turn across angle 0 smoothly.
    const double delta = schAtan2f(to, m_center) - schAtan2f(from, m_center);
    for (DragImageView *picture : std::as_const(m_arrImages)) {
        picture->setCenter(pointAtAngle(picture->current_radian + delta));
        picture->current_radian = getRadinaByRadian(picture->current_radian + delta);
        picture->current_animation_radian = getAnimationRadianByRadian(picture->current_radian);
    }
}

void CircleView::reviseCirclePoint()
{
    const qsizetype n = m_arrImages.size();
    // With no pictures, or no layout yet (spacing still 0), there is nothing to snap.
    if (n == 0 || m_averageRadina <= 0)
        return;
    const double A = m_averageRadina;
    // Counts picture 0's slots from angle 0. With A ≈ 1.257 and picture 0 at 2.0: q ≈ 1.59, whole
    // 1, f ≈ 0.59, so the snap goes forward with step 2 and lasts 0.25 × 0.59 ÷ 1.257 ≈ 0.12 s.
    const float q = float(getRadinaByRadian(m_arrImages.first()->current_radian) / A);
    const float whole = std::floor(q);
    const double f = double(q - whole);
    const bool back = f <= 0.5;
    m_step = int(whole) + (back ? 0 : 1);
    m_snapDuration = 0.25 * f / A;
    m_snapClockwise = back;
    for (qsizetype i = 0; i < n; ++i) {
        qsizetype k = i + m_step;
        if (k >= n)
            k -= n;
        // q can reach n when picture 0 sits at 2π, so step may be n + 1 and one subtraction can
        // leave k = n; the clamp keeps k an index.
        k = std::clamp<qsizetype>(k, 0, n - 1);
        DragImageView *picture = m_arrImages.at(i);
        const DragImageView *slot = m_arrImages.at(k);
        // The motion's end as seen from its start: back turns to a smaller
        // angle (clockwise on screen), forward to a larger one.
        double d = slot->radian - picture->current_radian;
        d -= kTwoPi * std::round(d / kTwoPi);
        // (the rounding of single precision may leave a hair on the wrong side)
        if (back && d > 1e-4)
            d -= kTwoPi;
        else if (!back && d < -1e-4)
            d += kTwoPi;
        // The end angle may lie outside 0 … 2π; only the view's motion uses these two angles.
        picture->setSnap(picture->current_radian, picture->current_radian + d);
        picture->current_animation_radian = slot->animation_radian;
        picture->current_radian = slot->radian;
    }
    m_snapping = true;
    emit snapChanged();
}

void CircleView::animationDidStop()
{
    const qsizetype n = m_arrImages.size();
    for (qsizetype i = 0; i < n; ++i)
        m_arrImages.at(i)->setCenter(m_arrImages.at(((m_step + i) % n + n) % n)->view_point);
    if (m_snapping) {
        m_snapping = false;
        emit snapChanged();
    }
}

int CircleView::tagAt(double x, double y) const
{
    // Where pictures overlap, the first one in list order that contains the point wins.
    for (const DragImageView *picture : m_arrImages) {
        const QPointF d = QPointF(x, y) - picture->center();
        if (std::hypot(d.x(), d.y()) <= picture->side() / 2)
            return picture->tag();
    }
    return -1;
}
