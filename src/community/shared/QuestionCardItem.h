#pragma once
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Avatar.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKListModel.h"

// Draws a question card but for its text, in one item so the list stays light:
// the white rounded card (8 points in from the row's sides), the grade and
// subject, the time and the reward on the top line, the asker's avatar (as
// Avatar draws it everywhere) and name, the thumbnail when the question has
// one, and on the last line the number of answers and the framed "未解决" /
// "已采纳". Everything is read from row of asks through the
// question roles (LKJiaoliuTableViewCell1::roles()), again when that row
// changes. Rectangles are in the item's coordinates (the row's). A tap (a
// press and release without a drag, which the list takes over) on the avatar
// or on the thumbnail reports itself, any other tap the row.
//
// Painted in C++, not plain QML, because bench_questions showed the card made
// of QML items too slow for the list (docs/MAINTAINING.md, "Screens": when a row may be
// painted).
class QuestionCardItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LKListModel *asks READ asks WRITE setAsks NOTIFY asksChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(QString authorid READ authorid NOTIFY changed)
    Q_PROPERTY(bool hasThumbnail READ hasThumbnail NOTIFY changed)
    // How far the card is in from the row's sides.
    Q_PROPERTY(double sideInset READ sideInset CONSTANT)
    // The text's box (the role "textHeight"), font, line height and width
    // (without a thumbnail): what the row height was measured with.
    Q_PROPERTY(double textHeight READ textHeight NOTIFY changed)
    Q_PROPERTY(QFont textFont READ textFont CONSTANT)
    Q_PROPERTY(double textLineHeight READ textLineHeight CONSTANT)
    Q_PROPERTY(double textWidth READ textWidth CONSTANT)
    Q_PROPERTY(QRectF avatarRect READ avatarRect NOTIFY geometryChanged)
    Q_PROPERTY(QRectF thumbnailRect READ thumbnailRect NOTIFY geometryChanged)
public:
    explicit QuestionCardItem(QQuickItem *parent = nullptr);

    LKListModel *asks() const { return m_asks; }
    void setAsks(LKListModel *asks);
    int row() const { return m_row; }
    void setRow(int row);

    const QString &authorid() const { return m_authorid; }
    bool hasThumbnail() const { return m_hasThumbnail; }
    // The card, within the row.
    QRectF cardRect() const { return QRectF(kSideInset, 0, std::max(0.0, width() - 2 * kSideInset), height()); }
    QRectF avatarRect() const { return QRectF(kSideInset + 10, 34, 32, 32); }
    // Empty when the question has no thumbnail.
    QRectF thumbnailRect() const { return m_hasThumbnail ? QRectF(kSideInset + 10, 76, 64, 64) : QRectF(); }
    const QImage &facePicture() const { return m_face.image(); }
    const QImage &thumbnailPicture() const { return m_thumbnailPicture; }

    static constexpr double kSideInset = 8;
    double sideInset() const { return kSideInset; }
    double textHeight() const { return m_textHeight; }
    static QFont textFont() { return LKJiaoliuTableViewCell1::textFont(); }
    static double textLineHeight() { return LKJiaoliuTableViewCell1::textLineHeight(); }
    static double textWidth() { return LKJiaoliuTableViewCell1::kTextWidth; }

    void paint(QPainter *painter) override;

signals:
    void tapped();
    void userHeaderTapped(const QString &authorid);
    void thumbnailTapped();
    void asksChanged();
    void rowChanged();
    void changed();
    void geometryChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Reads the row again from the model.
    void refresh();
    QVariant value(const char *role) const;
    // Asks the picture loader for url's picture (fitted within side x side)
    // into target, unless the row shows another picture by then.
    void loadPicture(const QString &url, int side, QString QuestionCardItem::*current, QImage QuestionCardItem::*target);

    QPointer<LKListModel> m_asks;
    QMetaObject::Connection m_rowChanged;
    QHash<QByteArray, int> m_roles;
    int m_row = -1;
    bool m_pressed = false;
    QPointF m_pressedAt;

    QString m_category, m_time, m_money, m_userName, m_answerText, m_answerTitle, m_authorid;
    bool m_adopted = false;
    double m_textHeight = 0;
    bool m_hasThumbnail = false;
    Avatar::Picture m_face;
    QString m_thumbnail;
    QImage m_thumbnailPicture;
};
