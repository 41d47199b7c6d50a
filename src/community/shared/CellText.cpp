#include "CellText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace CellText {

QFont font(double pixelSize)
{
    QFont f = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::font() : QFont();
    f.setPixelSize(qMax(1, int(std::lround(pixelSize))));
    return f;
}

double wrappedHeight(const QString &text, double pixelSize, double width, double maxHeight)
{
    if (text.isEmpty() || !(width > 0) || !(maxHeight > 0))
        return 0;
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font(pixelSize));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        if (y >= maxHeight)
            break;
        y += line.height();
    }
    layout.endLayout();
    return std::ceil(qMin(y, maxHeight));
}

double lineHeight(const QString &text, double pixelSize)
{
    if (text.isEmpty())
        return 0;
    // One line's height depends on the font alone.
    static QHash<QString, double> heights;
    const QFont f = font(pixelSize);
    const QString key = f.key();
    auto it = heights.constFind(key);
    if (it != heights.constEnd())
        return *it;
    const QFontMetricsF metrics(f);
    const double h = std::ceil(metrics.height() + qMax(0.0, metrics.leading()));
    heights.insert(key, h);
    return h;
}
}
