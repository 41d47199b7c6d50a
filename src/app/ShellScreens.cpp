/*
 * Paints the triangle item: the polygon from trianglePath, closed and filled in the palette's dark
 * yellow with antialiasing.
 */
#include "ShellScreens.h"

#include "LKColor.h"

#include <QPainter>
#include <QPainterPath>

LKSanjiaoxingView::LKSanjiaoxingView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QPolygonF LKSanjiaoxingView::trianglePath(double w, double h)
{
    // The apex sits 3 past the width: w = 20, h = 8 gives (0, 8), (20, 8), (23, 0).
    return QPolygonF({QPointF(0, h), QPointF(w, h), QPointF(w + 3, 0)});
}

void LKSanjiaoxingView::paint(QPainter *painter)
{
    QPainterPath path;
    path.addPolygon(trianglePath(width(), height()));
    path.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, LKColor::darkYellowColor());
    painter->strokePath(path, QPen(Qt::transparent));
}
