#pragma once
#include "PlaceholderText.h"
#include "ViewController.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class PictureSource;

// The composer of a picture post ("编辑内容"): a text, one to nine pictures
// from the camera or the photo library's multi-picture chooser (each brought
// down to 1000 pixels on its longest side: PictureUpload::bounded), and one
// category among chips made from the start-up answer's "pic_class"; the
// category of the list that opened it (`parentid`, 1 ... number of
// categories) is chosen at start. Send posts "pic_post" and tells how it went
// in the status-bar message view ("正在发送...", then "发布成功！",
// "发帖失败！！" or the server's `result`).
//
// What the pupil wrote is never lost: the composer stays open with its text,
// pictures and category until the post has succeeded (then it closes), and a
// second tap on send while a post is under way sends nothing. With a
// `parentid` outside the categories no chip is chosen and nothing can be sent
// until one is tapped.
class LKPicPostViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(uint parentid READ parentid WRITE setParentid NOTIFY parentidChanged)
    // The text view: its text (the placeholder while nothing is written) and its height.
    Q_PROPERTY(PlaceholderText *textView READ textView CONSTANT)
    // The picture area: its height and one frame per tile (the add tile last, unless nine are chosen).
    Q_PROPERTY(double imageContentViewConstraint READ imageContentViewConstraint NOTIFY imagesChanged)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY imagesChanged)
    Q_PROPERTY(int pictureCount READ pictureCount NOTIFY imagesChanged)
    // The chips: one {id, name} per category; the chosen row (-1: none).
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged)
    Q_PROPERTY(QString sendToParent READ sendToParent NOTIFY selectionChanged)
    Q_PROPERTY(bool sending READ isSending NOTIFY sendingChanged)
    Q_PROPERTY(BarButtonItem *rightBarItem READ rightBarItem CONSTANT)
public:
    static inline const QString kPlaceholder = QStringLiteral("这一刻的想法...");
    static constexpr int kMaxPictures = 9;
    static constexpr double kChipWidth = 78;
    static constexpr double kChipHeight = 30;

    explicit LKPicPostViewController(QObject *parent = nullptr);
    ~LKPicPostViewController() override;

    uint parentid() const { return m_parentid; }
    void setParentid(uint parentid);

    PlaceholderText *textView() const { return m_textView; }
    QString text() const;
    bool showsPlaceholder() const;
    double textViewConstraint() const;
    double imageContentViewConstraint() const;
    QVariantList tiles() const;
    int pictureCount() const { return int(m_imageArray.size()); }
    const QList<QImage> &imageArray() const { return m_imageArray; }
    const QJsonArray &imageDicArray() const { return m_imageDicArray; }
    QVariantList categories() const;
    int selectedRow();
    QString sendToParent();
    bool isSending() const { return m_sending; }
    BarButtonItem *rightBarItem() const { return m_rightBarItem; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- the text view (textView: its view reports to it) ----
    // Did begin / did end editing (the send button is updated after), and
    // each change. The page does not move when editing begins: the text view
    // is in sight when it is tapped, and a scroll there would only push the
    // pictures' row under the navigation bar.
    void textViewDidBeginEditing();
    void textViewDidEndEditing();
    void textViewDidChange(const QString &text, double contentHeight);

    // ---- pictures ----
    // The add tile: the picture-source sheet (camera, photo library).
    Q_INVOKABLE void callActionSheet();
    // Sheet button 0: the camera, or "这设备没有相机" without one.
    void openCamera();
    // Sheet button 1: the photo library's chooser, for up to 9 - n pictures.
    void chooseMorePhotos();
    // One picked picture: its upload (the bounded recipe) and the picture for its tile.
    void resizeImageWithImage(const QImage &image);
    void reloadImageContentView();
    // The picture of tile index (for the tiles' view).
    QImage pictureAt(int index) const { return index >= 0 && index < m_imageArray.size() ? m_imageArray.at(index) : QImage(); }

    // ---- category and send ----
    Q_INVOKABLE void didSelectCategoryAtRow(int row);
    Q_INVOKABLE void rightFabuItemClicked();

    // The picture area's height and tile frames for n pictures, W the screen width.
    static double imageContentHeight(int n, double screenWidth);
    static QRectF tileFrame(int i, double screenWidth);

signals:
    void parentidChanged();
    void imagesChanged();
    void selectionChanged();
    void sendingChanged();
    // The view takes the keyboard away from the text view.
    void resignFirstResponderRequested();

private:
    void picked(const QList<QImage> &pictures);
    void ensureSelection();
    void updateSendItem();
    void setSending(bool sending);
    void close();

    uint m_parentid = 0;
    PlaceholderText *m_textView;
    QList<QImage> m_imageArray;
    QJsonArray m_imageDicArray;
    QJsonArray m_categories;
    bool m_selectionRead = false;
    int m_selectedRow = -1;
    QString m_sendToParent;
    bool m_sending = false;
    BarButtonItem *m_rightBarItem;
    PictureSource *m_pictures;
};

// One tile of the composer's picture area: the chosen picture of its index
// drawn whole within the tile (scaled to fit).
class LKPicPostTile : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LKPicPostViewController *composer READ composer WRITE setComposer NOTIFY composerChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
public:
    explicit LKPicPostTile(QQuickItem *parent = nullptr);
    LKPicPostViewController *composer() const { return m_composer; }
    void setComposer(LKPicPostViewController *composer);
    int index() const { return m_index; }
    void setIndex(int index);
    void paint(QPainter *painter) override;

signals:
    void composerChanged();
    void indexChanged();

private:
    void refresh();
    QPointer<LKPicPostViewController> m_composer;
    int m_index = -1;
    QImage m_scaled;
};
