#include "LKModelView.h"

#include "LKColor.h"
#include "LKSqlParserPages.h"
#include "Log.h"
#include "PageCommandEngine.h"
#include "PageTextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <cmath>

namespace {
// The platform's default label font is the system font at 17 points.
constexpr double kDefaultFontSize = 17.0;

double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

QColor elementColor(const QString &text)
{
    return LKColor::colorWithHexString(text);
}
}

// ---------------------------------------------------------------------------

LKElementLayer::LKElementLayer(Kind kind, QQuickItem *parent) : QQuickPaintedItem(parent), m_kind(kind)
{
    setAntialiasing(true);
}

// The font shrinks until the text fits the frame (PageText::fittedPixelSize).
double LKElementLayer::fittedPixelSize() const
{
    if (m_kind != Text)
        return 0;
    return PageText::fittedPixelSize(text, font, fontPixelSize, width(), height(), lineSpacing, alignment);
}

void LKElementLayer::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    switch (m_kind) {
    case Shape: {
        QPainterPath path;
        path.addRoundedRect(bounds, cornerRadius, cornerRadius);
        painter->fillPath(path, fillColor);
        if (strokeWidth > 0 && strokeColor.alpha() > 0) {
            QPen pen(strokeColor, strokeWidth);
            if (!dashPattern.isEmpty()) {
                // Qt measures dashes in pen widths.
                QList<qreal> dashes;
                for (double d : dashPattern)
                    dashes << d / strokeWidth;
                pen.setDashPattern(dashes);
            }
            painter->strokePath(path, pen);
        }
        break;
    }
    case Picture:
        if (!image.isNull())
            painter->drawImage(bounds, image);  // stretched to fill the frame
        break;
    case Text: {
        const double w = width(), h = height();
        if (text.isEmpty() || !(w > 0) || !(h > 0))
            break;  // nothing to show, or no room to show it
        const double size = fittedPixelSize();
        if (size <= 0)
            break;
        const QFont f = PageText::sized(font, size);
        if (!(QFontMetricsF(f).height() > 0))
            break;  // too small a font to show anything
        painter->setPen(fillColor);
        const PageText::FrameLayout layout(text, f, w, lineSpacing, alignment, h);
        // A label centres its text vertically; a text that does not fit even at the
        // smallest size shows the lines the frame holds from its top.
        layout.draw(painter, layout.overflows() ? 0 : (h - layout.height()) / 2);
        break;
    }
    }
}

void LKElementLayer::setImage(const QImage &picture)
{
    image = picture;
    update();
}

LKElementItem::LKElementItem(int tag, QQuickItem *parent) : QQuickItem(parent), m_tag(tag)
{
}

bool LKElementItem::isHotSpot() const
{
    return PageScript::isHotSpotScript(m_vcmd);
}

// ---------------------------------------------------------------------------

double LKModelView::fontSize(int vswidth, double screenWidth)
{
    const int s = vswidth / 2;  // cut toward zero
    return s * screenWidth / 500.0;
}

LKElementItem *LKModelView::descriptionLKView(const LKView &view, LKSqlParserPages &parser, QQuickItem *parent,
                                              LKPictureCache *pictures)
{
    if (view.vtype < 1 || view.vtype > 3)
        return nullptr;
    auto *item = new LKElementItem(view.viewId, parent);
    const double x = finiteOrZero(parser.floatValueWithAnotherInt(view.vleft, false));
    const double y = finiteOrZero(parser.floatValueWithAnotherInt(view.vtop, true));
    const double w = qMax(0.0, finiteOrZero(parser.floatValueWithAnotherInt(view.vwidth, false)));
    const double h = qMax(0.0, finiteOrZero(parser.floatValueWithAnotherInt(view.vheight, true)));
    item->setPosition(QPointF(x, y));
    item->setSize(QSizeF(w, h));
    const QColor fill = elementColor(view.vfcolor);
    const QColor stroke = elementColor(view.vscolor);

    auto *layer = new LKElementLayer(LKElementLayer::Kind(view.vtype), item);
    layer->setSize(QSizeF(w, h));
    item->setLayer(layer);
    if (view.vtype != LKElementLayer::Shape) {
        // Pictures and texts follow their element's size; a shape's layer keeps the
        // size it was made with.
        QObject::connect(item, &QQuickItem::widthChanged, layer, [item, layer] { layer->setWidth(item->width()); });
        QObject::connect(item, &QQuickItem::heightChanged, layer, [item, layer] { layer->setHeight(item->height()); });
    }
    switch (view.vtype) {
    case LKElementLayer::Shape:
        item->setClip(true);
        layer->fillColor = fill;
        layer->strokeColor = stroke;
        layer->strokeWidth = view.vswidth;
        layer->cornerRadius = qMax(0, view.vradius);
        if (view.vstype == 2)
            layer->dashPattern = {8, 8};
        // 1, 0 ("0, 0", which draws as a solid line here) and any other style: solid.
        if (view.vetype == 1)
            item->setBlink(AlphaLight(layer, 0.5));
        break;
    case LKElementLayer::Picture:
        if (pictures)
            pictures->request(parser, view.vpic, layer, [layer](const QImage &image) { layer->setImage(image); });
        else
            layer->image = parser.imageWithVpic(view.vpic);
        break;
    case LKElementLayer::Text: {
        layer->text = view.vftext;
        layer->fillColor = fill;
        switch (view.vstype) {
        case 1:
            layer->alignment = Qt::AlignHCenter;
            break;
        case 2:
            layer->alignment = Qt::AlignRight;
            break;
        default:
            layer->alignment = Qt::AlignLeft;  // 0 and the platform default
        }
        const double size = fontSize(view.vswidth, parser.screenSize().width());
        QFont font;
        layer->hasFont = view.vetype >= 0 && view.vetype <= 4;
        if (layer->hasFont) {
            font.setBold(view.vetype == 1);
            font.setItalic(view.vetype == 2);
            font.setStrikeOut(view.vetype == 3);
            font.setUnderline(view.vetype == 4);
        }
        // A negative size draws nothing.
        layer->fontPixelSize = layer->hasFont ? qMax(0.0, size) : kDefaultFontSize;
        layer->font = font;
        // Line spacing: (h - h0) / (h0 / h1), h0 the text in the default font, h1 one
        // line ("hehe") in the element's font; none for an empty text, never below 0.
        // (Any h0 above h gives no spacing, so the text is laid out only while it fits.)
        const double h0 =
            PageText::textHeight(view.vftext, PageText::sized(QFont(), kDefaultFontSize), w, 0, layer->alignment, h);
        const double h1 = PageText::measureHehe(font, layer->fontPixelSize, w, layer->alignment);
        if (h0 > 0 && h1 > 0)
            layer->lineSpacing = qMax(0.0, finiteOrZero((h - h0) / (h0 / h1)));
        break;
    }
    }

    item->setOpacity(qBound(0.0, finiteOrZero(view.vopacity), 1.0));
    item->setRotation(view.vrogate);  // degrees, clockwise, about the centre
    item->setShown(view.vvisible != 0);
    if (view.vcmd.size() >= 4) {
        Log::write(QStringLiteral("vcmd::::::::%1").arg(view.vcmd));
        item->setVcmd(view.vcmd);
    }
    for (const LKViewPtr &child : view.subLKViews)
        if (child)
            descriptionLKView(*child, parser, item, pictures);
    return item;
}

QAbstractAnimation *LKModelView::AlphaLight(QQuickItem *layer, double seconds)
{
    auto *group = new QSequentialAnimationGroup(layer);
    const int ms = int(seconds * 1000);
    auto *out = new QPropertyAnimation(layer, "opacity", group);
    out->setDuration(ms);
    out->setStartValue(1.0);
    out->setEndValue(0.0);
    out->setEasingCurve(QEasingCurve::InQuad);
    auto *back = new QPropertyAnimation(layer, "opacity", group);
    back->setDuration(ms);
    back->setStartValue(0.0);
    back->setEndValue(1.0);
    back->setEasingCurve(QEasingCurve::OutQuad);  // the ease-in played backwards
    group->addAnimation(out);
    group->addAnimation(back);
    group->setLoopCount(-1);
    group->start();
    return group;
}

void LKModelView::tapedAview(const QString &vcmd)
{
    PageScript::postTapped(vcmd);
}

namespace {
LKElementItem *hit(QQuickItem *item, const QPointF &p)
{
    if (!item->isVisible() || item->opacity() < 0.01)
        return nullptr;
    if (!QRectF(0, 0, item->width(), item->height()).contains(p))
        return nullptr;
    const QList<QQuickItem *> children = item->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *child = qobject_cast<LKElementItem *>(*it);
        if (!child)
            continue;  // drawn layers and pictures take no taps
        if (LKElementItem *found = hit(child, child->mapFromItem(item, p)))
            return found;
    }
    return qobject_cast<LKElementItem *>(item);
}
}

LKElementItem *LKModelView::hitTest(QQuickItem *root, const QPointF &point)
{
    if (!root)
        return nullptr;
    return hit(root, point);
}

QString LKModelView::hotSpotScriptAt(QQuickItem *root, const QPointF &point)
{
    for (QQuickItem *i = hitTest(root, point); i && i != root; i = i->parentItem())
        if (auto *e = qobject_cast<LKElementItem *>(i); e && e->isHotSpot())
            return e->vcmd();
    return {};
}
