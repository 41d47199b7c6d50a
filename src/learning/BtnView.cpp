/*
 * Measures keyword tags in the interface font, lays them out in rows across the screen width, and
 * builds one button per keyword with those frames. heightWithKeywords and creatBtnViewWithKeywords
 * run the same layout, so a cell's height matches its cloud.
 */
#include "BtnView.h"

#include "JsonValue.h"
#include "LKColor.h"
#include "ViewController.h"
#include "Window.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>

BtnViewButton::BtnViewButton(int tag, const QString &title, const QRectF &frame, const QColor &background,
                             QObject *parent)
    : QObject(parent), m_tag(tag), m_title(title), m_frame(frame), m_background(background)
{
}

double BtnView::screenWidth()
{
    return Window::kWidth;
}

// The metrics are made once, on the first call, so a later change to the application font is not
// seen.
double BtnView::tagWidth(const QString &name)
{
    // The interface font, as the tags' titles are drawn in (QGuiApplication's
    // font once there is one).
    static const QFontMetricsF metrics = [] {
        // qobject_cast checks that the application really is a QGuiApplication; otherwise a
        // default QFont is measured.
        QFont font = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::font() : QFont();
        font.setPixelSize(int(kMeasureFontPixelSize));
        return QFontMetricsF(font);
    }();
    // One line within the 999-point box: a longer name is cut there.
    return std::min(metrics.horizontalAdvance(name), kMeasureBoxWidth) + 20;
}

BtnView::Layout BtnView::layoutWithWidths(const QList<double> &widths, double screenWidth)
{
    Layout layout;
    layout.frames.reserve(widths.size());
    int n = 0;       // row
    double l = 0;    // running width
    double x = 0;    // sum of the widths on the row
    int k = 0;       // tags on the row
    for (double w : widths) {
        // Non-finite or negative widths count as 0, so the floored running sums stay finite.
        if (!std::isfinite(w) || w < 0)
            w = 0;
        // Worked on a 375-wide screen: a 100 tag gives c 110, frame x 10, then l 110, x 100, k 1;
        // a 200 tag gives c 320, frame x 120; a 60 tag gives c 390 > 375, so row 1 starts at (10,
        // 50), and the height is 90.
        const double c = std::floor(l + w + 10);
        if (c > screenWidth) {
            ++n;
            layout.frames.append(QRectF(10, 10 + 40.0 * n, w, kTagHeight));
            l = std::floor(w);
            x = std::floor(w);
            k = 1;
        } else {
            // Each earlier tag on the row adds 10 points of gap after the 10-point left margin.
            layout.frames.append(QRectF(10 + x + 10.0 * k, 10 + 40.0 * n, w, kTagHeight));
            l = c;
            x = std::floor(x + w);
            ++k;
        }
    }
    layout.rows = n;
    layout.height = 50 + 40.0 * n;
    return layout;
}

QList<double> BtnView::widthsOf(const LKList<article_keyword> &keywords)
{
    QList<double> widths;
    widths.reserve(keywords.size());
    for (const auto &keyword : keywords)
        widths.append(tagWidth(keyword ? JsonValue::textForm(keyword->name) : QString()));
    return widths;
}

int BtnView::heightWithKeywords(const LKList<article_keyword> &keywords)
{
    return int(layoutWithWidths(widthsOf(keywords), screenWidth()).height);
}

BtnView *BtnView::creatBtnViewWithKeywords(const LKList<article_keyword> &keywords, QObject *parent)
{
    auto *view = new BtnView(parent);
    const Layout layout = layoutWithWidths(widthsOf(keywords), screenWidth());
    view->m_width = screenWidth();
    view->m_height = layout.height;
    view->m_buttons.reserve(keywords.size());
    for (int i = 0; i < keywords.size(); ++i) {
        const auto &keyword = keywords.at(i);
        // widthsOf gives one width for each keyword, null ones too (with an empty title), so frame
        // i belongs to keyword i.
        view->m_buttons.append(new BtnViewButton(300 + i, keyword ? JsonValue::textForm(keyword->name) : QString(),
                                                 layout.frames.at(i), LKColor::randomColorInFiveColor(), view));
    }
    return view;
}

QQmlListProperty<BtnViewButton> BtnView::buttonList()
{
    // The list property reads m_buttons through its data pointer and offers only count and at, so
    // QML cannot append to it.
    return QQmlListProperty<BtnViewButton>(
        this, &m_buttons, [](QQmlListProperty<BtnViewButton> *p) { return static_cast<QList<BtnViewButton *> *>(p->data)->size(); },
        [](QQmlListProperty<BtnViewButton> *p, qsizetype i) { return static_cast<QList<BtnViewButton *> *>(p->data)->at(i); });
}
