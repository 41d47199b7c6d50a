#include "PageTextLayout.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace PageText {

namespace {
double screenDpi()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *s = QGuiApplication::primaryScreen())
            return s->logicalDotsPerInchY();
    return 96.0;
}

QTextOption textOption(Qt::Alignment alignment)
{
    QTextOption o(alignment);
    o.setWrapMode(QTextOption::WrapAnywhere);  // line break by characters
    return o;
}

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

}

QFont sized(QFont font, double points)
{
    font.setPointSizeF(qMax(0.01, points) * 72.0 / screenDpi());
    return font;
}

FrameLayout::FrameLayout(const QString &text, const QFont &font, double width, double spacing, Qt::Alignment alignment,
                         double maxHeight, qsizetype firstPiece)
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

void FrameLayout::draw(QPainter *painter, double top) const
{
    if (m_layout)
        m_layout->draw(painter, QPointF(0, top));
}

// The first piece: the whole text when it is short or the frame has no height
// limit, else somewhat more than the frame seems to hold.
qsizetype FrameLayout::guessPiece(qsizetype size, const QFont &font, double width, double spacing, double maxHeight)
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

double textHeight(const QString &text, const QFont &font, double width, double spacing, Qt::Alignment alignment,
                  double maxHeight)
{
    return FrameLayout(text, font, width, spacing, alignment, maxHeight).height();
}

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

// The font shrinks by a tenth at a time, from fontPixelSize down to a tenth of a
// point, until the text fits the frame: the first size of that row at which it fits
// is searched for, not walked to. A size whose font has no height takes no room (and
// shows nothing); sizes whose fonts come out the same are laid out once; a frame
// without width or height shows nothing whatever the size, and gets the last one.
double fittedPixelSize(const QString &text, const QFont &font, double fontPixelSize, double width, double height,
                       double lineSpacing, Qt::Alignment alignment)
{
    if (!(fontPixelSize > 0) || !std::isfinite(fontPixelSize))
        return 0;
    std::vector<double> sizes{fontPixelSize};
    while (sizes.back() > 0.1)
        sizes.push_back(sizes.back() * 0.9);
    const int last = int(sizes.size()) - 1;
    if (last == 0 || text.isEmpty())
        return sizes.front();
    const double w = width, h = height;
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
}
