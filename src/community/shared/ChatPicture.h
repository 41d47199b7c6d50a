#pragma once
#include <QImage>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A picture held in memory (a QImage, as a chat bubble's record carries it),
// stretched over the item: the picture of a picture bubble and of the
// enlarged view. Nothing is drawn while there is no picture.
class ChatPicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // A QImage in a variant (a model role's value); anything else: no picture.
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
    // The picture's own size in pixels (0 x 0 without one), to fit it.
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY imageChanged)
public:
    explicit ChatPicture(QQuickItem *parent = nullptr);

    QVariant image() const { return m_image.isNull() ? QVariant() : QVariant(m_image); }
    void setImage(const QVariant &image);
    const QImage &picture() const { return m_image; }
    QSize pictureSize() const { return m_image.isNull() ? QSize(0, 0) : m_image.size(); }

signals:
    void imageChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QImage m_image;
    bool m_newImage = false;
};
