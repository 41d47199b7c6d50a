#pragma once
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QTextLayout>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "Avatar.h"
#include "ChatModel.h"

// Draws a chat row in one item so a long chat stays light: the time line
// (when shown), the sender's avatar (as Avatar draws it everywhere), the
// bubble with its arrow towards the avatar (green on the own side, white on
// the other), and in it the text (white on the own side, dark grey on the
// other) or the picture (until it is there, a grey placeholder). Everything is
// read from row of chatModel in C++ (ChatBubbleLayout, in the row's
// coordinates), again when that row changes; the text is drawn from the very
// layout the model measured it with. Painted in C++ for bench_chat (docs/MAINTAINING.md,
// "Screens": when a row may be painted).
class ChatBubbleItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatModel *chatModel READ chatModel WRITE setChatModel NOTIFY changed)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY changed)
    // The picture of a picture bubble that is there (a QImage in a variant;
    // none otherwise), for the enlarged view.
    Q_PROPERTY(QVariant picture READ picture NOTIFY changed)
    // Where the avatar stands in the row (for taps on it).
    Q_PROPERTY(QRectF avatarRect READ avatarRect NOTIFY changed)
    // Where the text or picture stands in the row, and the bubble's kind (for taps on a picture).
    Q_PROPERTY(QRectF contentRect READ contentRect NOTIFY changed)
    Q_PROPERTY(int kind READ kind NOTIFY changed)
    // The text the bubble draws (empty for a picture bubble), for whatever
    // reads the window's texts: accessibility, the journey test.
    Q_PROPERTY(QString text READ text NOTIFY changed)
public:
    explicit ChatBubbleItem(QQuickItem *parent = nullptr);

    ChatModel *chatModel() const { return m_model; }
    void setChatModel(ChatModel *model);
    int row() const { return m_row; }
    void setRow(int row);

    QVariant picture() const { return m_picture.isNull() ? QVariant() : QVariant(m_picture); }
    const QRectF &timeRect() const { return m_timeRect; }
    const QRectF &avatarRect() const { return m_avatarRect; }
    const QRectF &bubbleRect() const { return m_bubbleRect; }
    const QRectF &contentRect() const { return m_contentRect; }
    int kind() const { return m_kind; }
    // The text as drawn at contentRect's top left (null for a picture bubble).
    const QTextLayout *textLayout() const { return m_text.get(); }
    QString text() const { return m_text ? m_text->text() : QString(); }
    const QString &face() const { return m_face.source(); }
    // The sender's picture as drawn (null until it is there).
    const QImage &facePicture() const { return m_face.image(); }

    // The size the sender's pictures are fetched at, in pixels.
    static constexpr int kFaceFetchSide = 80;

    // The bubble's colour and its text's on a side.
    static QColor bubbleColor(int side);
    static QColor textColor(int side);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    // Reads the row again from the model.
    void refresh();

    QPointer<ChatModel> m_model;
    QMetaObject::Connection m_rowChanged;
    int m_row = -1;

    QRectF m_timeRect, m_avatarRect, m_bubbleRect, m_contentRect;
    QString m_timeText;
    int m_side = 0;
    int m_kind = 0;
    QImage m_picture;
    std::shared_ptr<const QTextLayout> m_text;
    Avatar::Picture m_face;
};
