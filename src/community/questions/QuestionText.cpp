/*
 * Measures how tall a plain text runs when wrapped to a width, in the application font at a given
 * pixel size, by laying it out line by line with QTextLayout.
 */
#include "QuestionText.h"

#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace QuestionText {

QFont font(double pixelSize)
{
    // Without a QGuiApplication instance, a default QFont is used instead.
    QFont f = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::font() : QFont();
    f.setPixelSize(qMax(1, int(std::lround(pixelSize))));
    return f;
}

double wrappedHeight(const QString &text, double pixelSize, double width)
{
    if (text.isEmpty() || !(width > 0))
        return 0;
    QString t = text;
    // Line feeds become line separators, so each starts a new line within one paragraph.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font(pixelSize));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        y += line.height();
    }
    layout.endLayout();
    // Rounded up to whole pixels.
    return std::ceil(y);
}
}
