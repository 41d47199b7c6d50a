#pragma once
#include "LKListModel.h"
#include "LKViewController.h"

#include <QJsonObject>
#include <QQuickPaintedItem>

// Empty screens that only the storyboard could show; they carry no behaviour.
// The collection's items are plain cells ("Cell") that show nothing of a
// record, and there are none.
class LKTextBookCollectionViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString cellReuseIdentifier READ cellReuseIdentifier CONSTANT)
    Q_PROPERTY(LKListModel *items READ items CONSTANT)
public:
    explicit LKTextBookCollectionViewController(QObject *parent = nullptr)
        : ViewController(parent), m_items(new LKListModelOf<QJsonObject>({}, this))
    {
    }
    QString cellReuseIdentifier() const { return QStringLiteral("Cell"); }
    LKListModel *items() const { return m_items; }

private:
    LKListModelOf<QJsonObject> *m_items;
};

class LKapicsViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
public:
    using ViewController::ViewController;
};

// A small triangle: one closed path through (0, h), (w, h) and (w + 3, 0),
// filled with the dark yellow of the palette, stroked with the clear colour.
class LKSanjiaoxingView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LKSanjiaoxingView(QQuickItem *parent = nullptr);
    static QPolygonF trianglePath(double width, double height);
    void paint(QPainter *painter) override;
};
