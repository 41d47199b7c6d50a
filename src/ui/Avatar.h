#pragma once
#include <QImage>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QPainter;

// A user's avatar, drawn one way everywhere: the picture cut to a square from
// its middle, in a circle with a smooth edge (nothing drawn outside it, so any
// background shows around it), and the placeholder picture while the picture
// loads or when it cannot be had. A QML row shows it with this item:
//
//   Avatar { x: 10; y: 8; width: 40; height: 40; source: cell.face
//            MouseArea { anchors.fill: parent; onClicked: cell.touchedUerHeader() } }
//
// A row painted in C++ (the question card, the chat bubble) keeps an
// Avatar::Picture for the address it shows and draws with Avatar::draw:
//
//   m_face.setSource(face, 64, this, [this] { update(); });   // the row's data changed
//   Avatar::draw(painter, avatarRect(), m_face.image());      // in paint()
class Avatar : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The picture's address (empty: the placeholder).
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
public:
    // One avatar's picture, fetched through the picture loader to fit within
    // side x side pixels: null until it is there. A new address drops the
    // picture shown; a picture that arrives for an address no longer shown is
    // dropped. arrived runs on the main thread, never once context has gone
    // (the object that holds this Picture).
    class Picture
    {
    public:
        void setSource(const QString &url, int side, QObject *context, std::function<void()> arrived);
        const QString &source() const { return m_source; }
        const QImage &image() const { return m_image; }

    private:
        QString m_source;
        int m_side = 0;
        QImage m_image;
    };

    explicit Avatar(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    // The picture drawn (null while the placeholder shows).
    const QImage &picture() const { return m_picture.image(); }

    // Draws picture as an avatar filling rect (a circle in a square rect);
    // the placeholder picture when picture is null.
    static void draw(QPainter *painter, const QRectF &rect, const QImage &picture);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Asks for the picture at twice the item's side (sharp on dense screens).
    void fetch();

    QUrl m_source;
    Picture m_picture;
};
