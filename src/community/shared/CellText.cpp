/*
 * Measures cell texts for row heights: the application font at a pixel size, a line spacing cached
 * per font key, and line counts from QTextLayout with design metrics. A height is whole lines
 * times that spacing, capped at a maximum.
 */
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

double lineSpacing(double pixelSize)
{
    // Depends on the font alone.
    static QHash<QString, double> spacings;
    const QFont f = font(pixelSize);
    const QString key = f.key();
    auto it = spacings.constFind(key);
    if (it != spacings.constEnd())
        return *it;
    const QFontMetricsF metrics(f);
    // Leading counts only when positive, and the sum is rounded up: a height of 17.3 with leading
    // 0 gives 18.
    const double spacing = std::ceil(metrics.height() + qMax(0.0, metrics.leading()));
    spacings.insert(key, spacing);
    return spacing;
}

int lineCount(const QString &text, double pixelSize, double width, int maxLines)
{
    if (text.isEmpty() || !(width > 0) || maxLines <= 0)
        return 0;
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font(pixelSize));
    // The options of a QML Text drawn with Qt's own text rendering.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

double wrappedHeight(const QString &text, double pixelSize, double width, double maxHeight)
{
    if (!(maxHeight > 0))
        return 0;
    // No line is laid out past the first that reaches maxHeight.
    const double spacing = lineSpacing(pixelSize);
    // These are the lines needed to reach maxHeight: 50 at spacing 18 gives 3, so a long text's 54
    // is cut back to 50, while a two-line text gives 36.
    const int enough = int(qMin(std::ceil(maxHeight / spacing), double(INT_MAX)));
    return qMin(lineCount(text, pixelSize, width, enough) * spacing, maxHeight);
}

double lineHeight(const QString &text, double pixelSize)
{
    return text.isEmpty() ? 0 : lineSpacing(pixelSize);
}
}
