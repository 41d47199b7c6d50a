#pragma once
#include <QFont>
#include <QString>

// The measuring of the question screens' texts (the question header, the
// answer rows), as their QML Text draws them with `wrapMode: Text.Wrap`.
namespace QuestionText {
// The interface font at pixelSize.
QFont font(double pixelSize);
// The height of text wrapped to width (0 for an empty text).
double wrappedHeight(const QString &text, double pixelSize, double width);
}
