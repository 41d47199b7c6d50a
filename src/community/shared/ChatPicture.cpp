/*
 * Draws an in-memory QImage stretched over the item through the scene graph. setImage stores the
 * picture, marks it new and asks for a repaint. updatePaintNode, which the renderer calls after
 * update(), builds a new node and texture only for a new picture; otherwise it reuses the node and
 * only refits its rect to the item.
 */
#include "ChatPicture.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

ChatPicture::ChatPicture(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void ChatPicture::setImage(const QVariant &image)
{
    // A variant of any other type becomes a null image, so passing it clears the picture.
    const QImage next = image.metaType() == QMetaType::fromType<QImage>() ? image.value<QImage>() : QImage();
    if (next.cacheKey() == m_image.cacheKey() && next.isNull() == m_image.isNull())
        return;
    m_image = next;
    m_newImage = true;
    update();
    emit imageChanged();
}

QSGNode *ChatPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    if (m_image.isNull() || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    // A new picture needs a new texture; because the node owns its texture, deleting the node
    // frees the old one too.
    if (node && m_newImage) {
        delete node;  // with its texture
        node = nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // Mipmaps: a picture is drawn much smaller than it was fetched.
        node->setTexture(window()->createTextureFromImage(m_image, QQuickWindow::TextureHasMipmaps));
        node->setOwnsTexture(true);
        m_newImage = false;
    }
    node->setFiltering(QSGTexture::Linear);
    node->setMipmapFiltering(QSGTexture::Linear);
    node->setRect(boundingRect());
    return node;
}
