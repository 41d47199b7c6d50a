#pragma once
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <climits>

// The one measurement of the cells' texts. A row's height is computed from its
// model alone (no cell is made), and its QML Text must then draw the text in
// exactly the room it was given: both take the font, the width and the line
// height from here, and the Text's box is the measured height itself:
//
//   // C++: the row height, and the same number for the view
//   const double text = CellText::wrappedHeight(pic.text, 15, 320, 999);
//   // QML: the cell hands the measurement over
//   Text { width: cell.textWidth; height: cell.textHeight; font: cell.textFont
//          lineHeightMode: Text.FixedHeight; lineHeight: cell.textLineHeight
//          wrapMode: Text.Wrap; textFormat: Text.PlainText; elide: Text.ElideRight }
//
// A view whose cell hands over no font and line height asks `CellText` (the
// QML singleton below) for them: `font: CellText.font(17)`,
// `lineHeight: CellText.lineSpacing(17)`.
//
// Never give the Text what is left of the row after its other parts: a
// difference of fractional heights (a picture grid of (W - 20) / 3) comes out a
// hair short, and a Text that elides then leaves its last line out.
namespace CellText {
// The interface font (the application's font) at pixelSize.
QFont font(double pixelSize);
// The height of every line in font(pixelSize), in whole pixels.
double lineSpacing(double pixelSize);
// How many lines text takes wrapped to width, broken as a QML Text with
// `wrapMode: Text.Wrap` breaks it (at word boundaries, or anywhere where a word
// does not fit; Chinese between characters; a line break starts a line).
// An empty text takes none. Counting stops at maxLines.
int lineCount(const QString &text, double pixelSize, double width, int maxLines = INT_MAX);
// The lines of text wrapped to width times lineSpacing, at most maxHeight
// (the Text then shows the lines that fit, the last visible one truncated).
double wrappedHeight(const QString &text, double pixelSize, double width, double maxHeight = 1e9);
// The height of one line of text (0 for an empty text).
double lineHeight(const QString &text, double pixelSize);
}

// The measurement's font and line height for the views (the QML singleton `CellText`).
class CellTextMetrics : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CellText)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QFont font(double pixelSize) const { return CellText::font(pixelSize); }
    Q_INVOKABLE double lineSpacing(double pixelSize) const { return CellText::lineSpacing(pixelSize); }
};
