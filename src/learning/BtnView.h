#pragma once
#include "LKModels.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One tag of the tag cloud: a button titled with a keyword.
class BtnViewButton : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its tag cloud")
    Q_PROPERTY(int tag READ tag CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QRectF frame READ frame CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    Q_PROPERTY(QColor titleColor READ titleColor CONSTANT)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize CONSTANT)
    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT)
public:
    BtnViewButton(int tag, const QString &title, const QRectF &frame, const QColor &background, QObject *parent);

    int tag() const { return m_tag; }
    QString title() const { return m_title; }
    QRectF frame() const { return m_frame; }
    QColor backgroundColor() const { return m_background; }
    static QColor titleColor() { return Qt::black; }
    static int fontPixelSize() { return 13; }
    static double cornerRadius() { return 15; }

    // The view reports a tap that ended on the button.
    Q_INVOKABLE void sendTouchUpInside() { emit touchUpInside(this); }

signals:
    // The touch-up action: whoever connected to it once hears each tap once.
    void touchUpInside(BtnViewButton *button);

private:
    int m_tag;
    QString m_title;
    QRectF m_frame;
    QColor m_background;
};

// The tag cloud of the composition search's hot keywords: one button per
// keyword, rows filled from the left, as wide as the screen. Each tag is the
// keyword's width in the 17-point interface font plus 20 points, 30 high, its
// rows 40 points apart; the running sums are whole points (fractions dropped
// at every step). A tag starts a new row when the row's running width plus
// the tag plus 10 passes the screen's width. On the first row that keeps the
// tag's right edge within the screen; a new row starts its running width with
// the tag alone (no 10 for it), so on later rows a right edge may pass the
// screen by up to 10 points, and a tag too wide for any row begins a row of
// its own, the first one too (which leaves the first row empty). The cloud is
// 50 + 40 × (rows after the first) high; with no keywords 50.
//
//   int h = BtnView::heightWithKeywords(keywords);             // the keyword cell's height
//   BtnView *cloud = BtnView::creatBtnViewWithKeywords(keywords, cell);
//   for (BtnViewButton *b : cloud->buttons()) connect(b, &BtnViewButton::touchUpInside, ...);
class BtnView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made from keywords")
    Q_PROPERTY(double width READ width CONSTANT)
    Q_PROPERTY(double height READ height CONSTANT)
    Q_PROPERTY(QQmlListProperty<BtnViewButton> buttons READ buttonList CONSTANT)
public:
    static constexpr double kMeasureFontPixelSize = 17;
    static constexpr double kMeasureBoxWidth = 999;
    static constexpr double kTagHeight = 30;

    // The frames of tags of the given widths on a screen that wide, and the
    // cloud's height.
    struct Layout {
        QList<QRectF> frames;
        int rows = 0;  // rows after the first (N)
        double height = 50;
    };
    static Layout layoutWithWidths(const QList<double> &widths, double screenWidth);
    // A tag's width for the name: the name in the 17-point interface font
    // (one line, at most 999 points), plus 20.
    static double tagWidth(const QString &name);
    static double screenWidth();

    // The height the cloud of these keywords needs (whole points).
    static int heightWithKeywords(const LKList<article_keyword> &keywords);
    // A new cloud of these keywords: tag 300 + i for the i-th keyword, each
    // with one of the five keyword colours at random.
    static BtnView *creatBtnViewWithKeywords(const LKList<article_keyword> &keywords, QObject *parent = nullptr);

    double width() const { return m_width; }
    double height() const { return m_height; }
    const QList<BtnViewButton *> &buttons() const { return m_buttons; }
    QQmlListProperty<BtnViewButton> buttonList();

private:
    explicit BtnView(QObject *parent) : QObject(parent) {}
    static QList<double> widthsOf(const LKList<article_keyword> &keywords);

    double m_width = 0;
    double m_height = 0;
    QList<BtnViewButton *> m_buttons;
};
