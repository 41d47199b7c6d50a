#pragma once
#include "ViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QUrl>
#include <QVector>

// The full-screen photo browser over the pictures of one cell (a picture
// grid, a news row, a timeline row, a question's picture): presented over
// everything at a start index; a swipe moves between the pictures, a pinch
// zooms the picture in front (1 to 4 times), a tap closes it.
//
// Each picture has its full address and the address of a picture that stands
// in while the full one loads (the thumbnail the cell shows). The stand-in is
// what the picture loader has in memory for it at the moment the browser
// shows the index (the thumbnail's, else the full address's), never waited
// for; the full picture is loaded through the loader (memory, disk, network)
// for the picture in front and its neighbours.
//
//   PhotoBrowser::show({{pic->maxUrl, pic->minUrl}, ...}, tappedIndex, this);
class PhotoBrowser : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with PhotoBrowser::show")
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    // "3/4": the picture in front of how many.
    Q_PROPERTY(QString indexText READ indexText NOTIFY currentIndexChanged)
public:
    struct Picture {
        QUrl full;         // the full picture
        QUrl placeholder;  // the picture shown while the full one loads (a thumbnail)
    };
    static constexpr double kMaximumZoom = 4.0;

    explicit PhotoBrowser(const QList<Picture> &pictures = {}, int index = 0, QObject *parent = nullptr);

    // Opens the browser at index over everything, presented from the hierarchy
    // of from (the key window's root screen when none is given). Nothing opens
    // (nullptr) without pictures, with an index out of range, or when that
    // hierarchy presents a screen already.
    static PhotoBrowser *show(const QList<Picture> &pictures, int index, ViewController *from = nullptr);

    int count() const { return int(m_pictures.size()); }
    int currentIndex() const { return m_index; }
    // A swipe to another picture: its zoom starts at 1 (out of range: ignored).
    void setCurrentIndex(int index);
    double zoom() const { return m_zoom; }
    // Clamped to 1 ... kMaximumZoom.
    void setZoom(double zoom);
    QString indexText() const;

    // What index shows now: the full picture once loaded, else its stand-in
    // (null when there is neither).
    QImage pictureAt(int index);
    bool isFullPictureAt(int index) const;

    // A tap on the picture: closes the browser.
    Q_INVOKABLE void tap();

    void viewDidLoad() override;

signals:
    void currentIndexChanged();
    void zoomChanged();
    // What index shows has changed.
    void pictureChanged(int index);

private:
    struct Slot {
        Picture picture;
        QImage shown;
        bool full = false;
        bool loading = false;
    };
    void loadAround(int index);
    void loadFull(int index);

    QVector<Slot> m_pictures;
    int m_index = 0;
    double m_zoom = 1.0;
    bool m_closing = false;
};

// One picture of the browser, drawn whole within the item (aspect kept,
// centred), whatever the browser shows for its index.
class PhotoBrowserPicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PhotoBrowser *browser READ browser WRITE setBrowser NOTIFY browserChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    // Whether there is anything to draw (a stand-in or the full picture).
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
    Q_PROPERTY(bool full READ isFull NOTIFY pictureChanged)
public:
    explicit PhotoBrowserPicture(QQuickItem *parent = nullptr);

    PhotoBrowser *browser() const { return m_browser; }
    void setBrowser(PhotoBrowser *browser);
    int index() const { return m_index; }
    void setIndex(int index);
    bool hasPicture() const { return !m_image.isNull(); }
    bool isFull() const { return m_full; }

signals:
    void browserChanged();
    void indexChanged();
    void pictureChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void refresh();

    QPointer<PhotoBrowser> m_browser;
    QMetaObject::Connection m_watch;
    int m_index = -1;
    QImage m_image;
    bool m_full = false;
    bool m_imageChanged = false;
};
