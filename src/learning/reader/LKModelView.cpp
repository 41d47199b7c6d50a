#include "LKModelView.h"

#include "LKColor.h"
#include "LKSqlParserPages.h"
#include "Log.h"
#include "PageCommandEngine.h"
#include "PictureLoader.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// The platform's default label font is the system font at 17 points.
constexpr double kDefaultFontSize = 17.0;

double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

double screenDpi()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *s = QGuiApplication::primaryScreen())
            return s->logicalDotsPerInchY();
    return 96.0;
}

// Fonts are sized in points of the page (one point = one item unit).
QFont sized(QFont font, double points)
{
    font.setPointSizeF(qMax(0.01, points) * 72.0 / screenDpi());
    return font;
}

QTextOption textOption(Qt::Alignment alignment)
{
    QTextOption o(alignment);
    o.setWrapMode(QTextOption::WrapAnywhere);  // line break by characters
    return o;
}

// A text laid out from its start in lines of a frame's width (broken anywhere), one
// below the other with the given spacing, until the lines take more height than the
// frame has. A long text is laid out in growing pieces from its start, and only until
// the frame is full: what it costs follows what the frame can hold, not the text's
// length. A piece's lines lie as the whole text's would, except near the piece's end,
// so an overflow is only taken from a line that ends well before it.
class FrameLayout
{
public:
    // firstPiece: how much of the text to lay out first (0: a guess from the font).
    FrameLayout(const QString &text, const QFont &font, double width, double spacing, Qt::Alignment alignment,
                double maxHeight, qsizetype firstPiece = 0)
    {
        if (text.isEmpty())
            return;
        const QTextOption option = textOption(alignment);
        width = qMax(0.0, width);
        qsizetype take = firstPiece > 0 ? qMax(firstPiece, kWholeUpTo)
                                        : guessPiece(text.size(), font, width, spacing, maxHeight);
        for (;;) {
            qsizetype end = qMin(take, text.size());
            if (end < text.size() && text.at(end - 1).isHighSurrogate())
                ++end;  // never half a character
            const bool whole = end >= text.size();
            QString piece = whole ? text : text.left(end);
            piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
            m_layout = std::make_unique<QTextLayout>(piece, font);
            m_layout->setTextOption(option);
            m_layout->beginLayout();
            double y = 0;
            bool first = true;
            bool grow = false;
            m_overflows = false;
            for (;;) {
                QTextLine line = m_layout->createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(width);
                if (!first)
                    y += spacing;
                first = false;
                line.setPosition(QPointF(0, y));
                y += line.height();
                m_used = line.textStart() + line.textLength();
                if (y > maxHeight) {
                    if (whole || m_used + kPieceMargin <= piece.size())
                        m_overflows = true;
                    else
                        grow = true;
                    break;
                }
            }
            m_layout->endLayout();
            m_height = y;
            if (whole || m_overflows)
                return;
            // The piece fitted (or overflowed only near its end): a longer one, as long
            // as the frame seems to need, at least twice this one.
            qsizetype next = take * 2;
            if (!grow && y > 0 && m_used > 0 && std::isfinite(maxHeight))
                next = qMax(next, qsizetype(qMin(double(text.size()), m_used * (maxHeight / y) * 1.25)) + kPieceMargin);
            take = next;
        }
    }

    // The height the lines laid out take (above the frame's when the text overflows).
    double height() const { return m_height; }
    // Whether the text takes more height than the frame has.
    bool overflows() const { return m_overflows; }
    // How many characters the lines laid out hold.
    qsizetype used() const { return m_used; }
    void draw(QPainter *painter, double top) const
    {
        if (m_layout)
            m_layout->draw(painter, QPointF(0, top));
    }

private:
    static constexpr qsizetype kPieceMargin = 32;

public:
    static constexpr qsizetype kWholeUpTo = 4096;  // shorter texts are laid out whole at once

private:
    // The first piece: the whole text when it is short or the frame has no height
    // limit, else somewhat more than the frame seems to hold.
    static qsizetype guessPiece(qsizetype size, const QFont &font, double width, double spacing, double maxHeight)
    {
        if (size <= kWholeUpTo || !std::isfinite(maxHeight))
            return size;
        const QFontMetricsF metrics(font);
        const double lineHeight = qMax(0.5, metrics.height() + qMax(0.0, spacing));
        const double perLine = width / qMax(0.1, metrics.height() / 4) + 2;
        const double lines = maxHeight / lineHeight + 2;
        const double guess = perLine * lines * 1.25 + kPieceMargin;
        return guess >= double(size) ? size : qMax(kWholeUpTo, qsizetype(guess));
    }

    std::unique_ptr<QTextLayout> m_layout;
    double m_height = 0;
    bool m_overflows = false;
    qsizetype m_used = 0;
};

// The characters of a long text that take room on a line (not blanks, marks, format
// or control characters, unassigned or private ones, nor halves of surrogate pairs):
// how many there are, and the few that are narrowest in the font given.
struct RoomTakers {
    qsizetype count = 0;
    QString narrowest;
};
RoomTakers roomTakers(const QString &text, const QFont &font)
{
    RoomTakers out;
    std::vector<quint8> seen(0x10000);  // 0 not seen, 1 takes room, 2 takes none
    QString distinct;
    for (const QChar c : text) {
        quint8 &kind = seen[c.unicode()];
        if (kind == 0) {
            switch (c.category()) {
            case QChar::Mark_NonSpacing:
            case QChar::Mark_Enclosing:
            case QChar::Other_Format:
            case QChar::Other_Control:
            case QChar::Other_Surrogate:
            case QChar::Other_PrivateUse:
            case QChar::Other_NotAssigned:
            case QChar::Separator_Space:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                kind = 2;
                break;
            default:
                kind = c.isSpace() ? 2 : 1;
                if (kind == 1)
                    distinct += c;
            }
        }
        out.count += kind == 1;
    }
    // The narrowest few: widths keep their order from size to size, near enough.
    const QFontMetricsF metrics(font);
    std::vector<std::pair<double, QChar>> widths;
    widths.reserve(size_t(distinct.size()));
    for (const QChar c : std::as_const(distinct))
        widths.emplace_back(metrics.horizontalAdvance(c), c);
    const size_t keep = qMin<size_t>(8, widths.size());
    std::partial_sort(widths.begin(), widths.begin() + keep, widths.end(),
                      [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < keep; ++i)
        out.narrowest += widths[i].second;
    return out;
}

// The height a text takes in lines of the given width; once it is known to be more
// than maxHeight, some height above it.
double textHeight(const QString &text, const QFont &font, double width, double spacing, Qt::Alignment alignment,
                  double maxHeight = std::numeric_limits<double>::infinity())
{
    return FrameLayout(text, font, width, spacing, alignment, maxHeight).height();
}

// The height of "hehe" in a font within a width: the same for many texts of a book,
// so kept (a few hundred at most).
double measureHehe(const QFont &font, double size, double width, Qt::Alignment alignment)
{
    static QHash<QString, double> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(font.key()).arg(size).arg(width).arg(int(alignment));
    const auto it = cache.constFind(key);
    if (it != cache.cend())
        return *it;
    if (cache.size() > 512)
        cache.clear();
    const double h = textHeight(QStringLiteral("hehe"), sized(font, size), width, 0, alignment);
    cache.insert(key, h);
    return h;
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

// The font shrinks by a tenth at a time, from fontPixelSize down to a tenth of a
// point, until the text fits the frame: the first size of that row at which it fits
// is searched for, not walked to. A size whose font has no height takes no room (and
// shows nothing); sizes whose fonts come out the same are laid out once; a frame
// without width or height shows nothing whatever the size, and gets the last one.
double LKElementLayer::fittedPixelSize() const
{
    if (m_kind != Text || !(fontPixelSize > 0) || !std::isfinite(fontPixelSize))
        return 0;
    std::vector<double> sizes{fontPixelSize};
    while (sizes.back() > 0.1)
        sizes.push_back(sizes.back() * 0.9);
    const int last = int(sizes.size()) - 1;
    if (last == 0 || text.isEmpty())
        return sizes.front();
    const double w = width(), h = height();
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return sizes.back();

    // A long text that plainly cannot fit at a size is not laid out at that size: a
    // line holds no more characters that take room than its width over the narrowest
    // of them, and the frame no more lines than its height over the font's; twice
    // each, for what widths the neighbours of a character and the fallback fonts change.
    const RoomTakers room = text.size() > FrameLayout::kWholeUpTo ? roomTakers(text, sized(font, sizes.front()))
                                                                  : RoomTakers{};
    struct Tried {
        bool fits;
        double crowding;  // how many times the frame's room the text seems to need (when it does not fit)
    };
    QHash<double, Tried> byFont;  // by the size of the font the platform gives
    double crowding = 1;
    auto fits = [&](int k) {
        const QFont f = sized(font, sizes[size_t(k)]);
        const double given = QFontInfo(f).pointSizeF();
        auto it = byFont.constFind(given);
        if (it == byFont.cend()) {
            Tried t{true, 1};
            const QFontMetricsF metrics(f);
            if (metrics.height() > 0) {
                double narrowest = std::numeric_limits<double>::infinity();
                for (const QChar c : room.narrowest)
                    narrowest = qMin(narrowest, metrics.horizontalAdvance(c));
                const double lines = h / metrics.height() + 1, perLine = w / narrowest + 1;
                if (room.count > 0 && narrowest > 0 && double(room.count) > 4 * lines * perLine) {
                    t = {false, double(room.count) / (lines * perLine)};
                } else {
                    const qsizetype piece = narrowest > 0 ? qsizetype(qMin(1e12, lines * perLine * 1.25)) : 0;
                    const FrameLayout layout(text, f, w, lineSpacing, alignment, h, piece);
                    t.fits = !layout.overflows();
                    t.crowding = double(text.size()) / double(qMax<qsizetype>(1, layout.used()));
                }
            }
            it = byFont.insert(given, t);
        }
        crowding = it->crowding;
        return it->fits;
    };
    // Steps of a tenth that shrink the text's area by the crowding (area goes with size squared).
    auto stepsFor = [](double c) { return int(std::ceil(std::log(std::sqrt(qMax(1.0, c))) / -std::log(0.9))); };

    if (fits(0))
        return sizes.front();
    int lo = 0, hi = last;  // the text does not fit at lo; it fits at hi, or hi is the last size
    int guess = stepsFor(crowding);
    for (int round = 0; hi - lo > 1; ++round) {
        // Two guesses (from the crowding, then next to the first), then halving.
        const int k = round < 2 && guess > lo && guess < hi ? guess : lo + (hi - lo) / 2;
        if (fits(k)) {
            hi = k;
            guess = k - 1;
        } else {
            lo = k;
            guess = k + qMax(1, stepsFor(crowding));
        }
    }
    return sizes[size_t(hi)];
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
        const QFont f = sized(font, size);
        if (!(QFontMetricsF(f).height() > 0))
            break;  // too small a font to show anything
        painter->setPen(fillColor);
        const FrameLayout layout(text, f, w, lineSpacing, alignment, h);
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

namespace {
QUrl mediaUrl(LKSqlParserPages &parser, int vpic)
{
    const QString path = parser.mediaFilePath(QString::number(vpic));
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}
}

LKPictureCache::LKPictureCache() : LKPictureCache(PictureLoader::shared())
{
}

LKPictureCache::LKPictureCache(std::shared_ptr<PictureLoader> loader)
    : m_loader(std::move(loader)), m_alive(std::make_unique<QObject>())
{
}

// Decodes under way find the guard gone and hand nothing over.
LKPictureCache::~LKPictureCache() = default;

QImage LKPictureCache::picture(LKSqlParserPages &parser, int vpic)
{
    const QUrl url = mediaUrl(parser, vpic);
    if (url.isEmpty())
        return {};
    m_asked.insert(url);
    return m_loader->pictureNow(url);
}

void LKPictureCache::request(LKSqlParserPages &parser, int vpic, QObject *receiver,
                             std::function<void(const QImage &)> show)
{
    const QUrl url = mediaUrl(parser, vpic);
    if (url.isEmpty()) {
        show({});
        return;
    }
    m_asked.insert(url);
    ++m_loading;
    m_loader->load(url, m_alive.get(),
                   [this, receiver = QPointer<QObject>(receiver), show = std::move(show)](const QImage &image) {
                       --m_loading;
                       if (receiver)
                           show(image);
                   });
}

void LKPictureCache::clear()
{
    for (const QUrl &url : std::exchange(m_asked, {}))
        m_loader->forget(url);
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
        const double h0 = textHeight(view.vftext, sized(QFont(), kDefaultFontSize), w, 0, layer->alignment, h);
        const double h1 = measureHehe(font, layer->fontPixelSize, w, layer->alignment);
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
