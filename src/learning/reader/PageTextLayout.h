#pragma once
#include <QFont>
#include <QString>
#include <QTextLayout>
#include <limits>
#include <memory>

class QPainter;

// The text of a page's text elements: fonts sized in page points, a text laid out
// in a frame, and the font size a text is shrunk to until it fits its frame.
namespace PageText {

// The font at a size in points of the page (one point = one item unit).
QFont sized(QFont font, double points);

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
                double maxHeight, qsizetype firstPiece = 0);

    // The height the lines laid out take (above the frame's when the text overflows).
    double height() const { return m_height; }
    // Whether the text takes more height than the frame has.
    bool overflows() const { return m_overflows; }
    // How many characters the lines laid out hold.
    qsizetype used() const { return m_used; }
    // Draws the lines laid out, their first at top.
    void draw(QPainter *painter, double top) const;

    static constexpr qsizetype kWholeUpTo = 4096;  // shorter texts are laid out whole at once

private:
    static constexpr qsizetype kPieceMargin = 32;
    static qsizetype guessPiece(qsizetype size, const QFont &font, double width, double spacing, double maxHeight);

    std::unique_ptr<QTextLayout> m_layout;
    double m_height = 0;
    bool m_overflows = false;
    qsizetype m_used = 0;
};

// The height a text takes in lines of the given width; once it is known to be more
// than maxHeight, some height above it.
double textHeight(const QString &text, const QFont &font, double width, double spacing, Qt::Alignment alignment,
                  double maxHeight = std::numeric_limits<double>::infinity());

// The height of "hehe" in a font at a size within a width: the same for many
// texts of a book, so kept (a few hundred at most).
double measureHehe(const QFont &font, double size, double width, Qt::Alignment alignment);

// The size a text is drawn at in a frame: fontPixelSize, shrunk by a tenth at a
// time down to a tenth of a point until the text fits (see the definition).
double fittedPixelSize(const QString &text, const QFont &font, double fontPixelSize, double width, double height,
                       double lineSpacing, Qt::Alignment alignment);
}
