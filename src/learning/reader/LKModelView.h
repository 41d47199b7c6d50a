#pragma once
#include "LKPictureCache.h"
#include "LKView.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QVector>
#include <functional>
#include <memory>

class LKSqlParserPages;
#include <QAbstractAnimation>

// The drawn content of an element (its shape, picture or text), a child of the
// element's item below the element's own children. Painted with QPainter.
class LKElementLayer : public QQuickPaintedItem
{
    Q_OBJECT
public:
    enum Kind { Shape = 1, Picture = 2, Text = 3 };
    Q_ENUM(Kind)

    explicit LKElementLayer(Kind kind, QQuickItem *parent = nullptr);
    Kind kind() const { return m_kind; }
    void paint(QPainter *painter) override;

    // Shape
    QColor fillColor;
    QColor strokeColor;
    double strokeWidth = 0;
    double cornerRadius = 0;
    QVector<double> dashPattern;  // on, off lengths in points; empty: solid
    // Picture
    QImage image;
    void setImage(const QImage &picture);  // and draws it
    // Text
    QString text;
    QFont font;
    bool hasFont = false;  // false: the platform's default font
    Qt::Alignment alignment = Qt::AlignLeft;
    double lineSpacing = 0;
    double fontPixelSize = 0;  // the size the font rules give, before shrinking to fit

    // The font actually drawn: fontPixelSize, shrunk until the text fits the frame.
    double fittedPixelSize() const;

private:
    Kind m_kind;
};

// One page element: the item carrying the element's frame, opacity, rotation,
// visibility, tag (the element id) and command script, holding its drawn layer
// and, above it, the items of its children.
class LKElementItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag CONSTANT)
    Q_PROPERTY(QString vcmd READ vcmd CONSTANT)
public:
    explicit LKElementItem(int tag, QQuickItem *parent = nullptr);
    int tag() const { return m_tag; }
    QString vcmd() const { return m_vcmd; }
    void setVcmd(const QString &vcmd) { m_vcmd = vcmd; }
    bool isHotSpot() const;
    // The element's own shown flag, whatever its parent's: an item inside a hidden
    // parent is not visible but may still be shown.
    bool isShown() const { return m_shown; }
    void setShown(bool shown)
    {
        m_shown = shown;
        setVisible(shown);
    }
    LKElementLayer *layer() const { return m_layer; }
    void setLayer(LKElementLayer *layer) { m_layer = layer; }
    // The endless blink of a blinking shape's layer, while the item lives.
    QAbstractAnimation *blink() const { return m_blink; }
    void setBlink(QAbstractAnimation *blink) { m_blink = blink; }

private:
    int m_tag;
    bool m_shown = true;
    QString m_vcmd;
    LKElementLayer *m_layer = nullptr;
    QPointer<QAbstractAnimation> m_blink;
};

// Builds the items of page elements from their records, and finds the hot spot
// under a tap.
class LKModelView
{
public:
    // The item of one element with its children (as child items, later children
    // above earlier ones), or nullptr for a type that makes no item (and then none
    // of its children appear). Units, pictures: from the parser's current part;
    // pictures through the cache when one is given.
    static LKElementItem *descriptionLKView(const LKView &view, LKSqlParserPages &parser, QQuickItem *parent,
                                            LKPictureCache *pictures = nullptr);

    // The endless blink (opacity 1 -> 0 -> 1, seconds each way) of a layer.
    static QAbstractAnimation *AlphaLight(QQuickItem *layer, double seconds);

    // Posts a tapped hot spot's script: "pageController" for "跳转", else "pageContent".
    static void tapedAview(const QString &vcmd);

    // The element a tap at point (in root's coordinates) lands on: the topmost
    // element under the point that is shown, not nearly transparent (alpha 0.01 or
    // more) and whose parents take the point as well; nullptr for none.
    static LKElementItem *hitTest(QQuickItem *root, const QPointF &point);
    // The script a tap at point runs: that of the element hit, or of the nearest
    // enclosing element with a script of its own; empty when none.
    static QString hotSpotScriptAt(QQuickItem *root, const QPointF &point);

    // Point size of a text element's font: (vswidth / 2, cut toward zero) * W / 500.
    static double fontSize(int vswidth, double screenWidth);
};
