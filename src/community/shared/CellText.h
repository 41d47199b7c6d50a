#pragma once
#include <QFont>
#include <QString>

// Text measuring for the heights of the post and reply rows, from the texts
// alone (no cell is made): the interface font at a pixel size, wrapped as a
// QML Text with `wrapMode: Text.Wrap` wraps it (at word boundaries, or
// anywhere where a word does not fit; Chinese breaks between characters),
// line spacing included.
namespace CellText {
// The interface font (the application's font) at pixelSize.
QFont font(double pixelSize);
// The height of text wrapped to width; lines that would end below maxHeight
// are left out, the last one that starts above it counts whole (the last
// visible line truncated). An empty text is 0 high.
double wrappedHeight(const QString &text, double pixelSize, double width, double maxHeight = 1e9);
// The height of one line of text (0 for an empty text).
double lineHeight(const QString &text, double pixelSize);
}
