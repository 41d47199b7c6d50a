#pragma once
#include "LKModels.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The question above a list (the table header of the question detail and of
// an answer's discussion): the asker's avatar, name and time, the grade and
// subject ("%@-%@", green), the reward, the question's text and its picture
// (the thumbnail, `image_min`, shown stretched over the picture's place; a
// tap opens the full picture). Its view is AskHeader.qml; the screen rebuilds
// it after every load (setAsk) and gives it the picture's height by its own
// rule.
//
// Heights: the text is measured wrapped at the title's own width (the screen
// width less 20) in the title's font; the title's box is that height + 16 at
// y 56. The picture lies below it, and the whole header is
//   baseHeight + text height + picture height
// (the question detail: base 85, the picture as high as its proportions give
// at the screen's width, at most 9/16 of it; the discussion: base 80, the
// picture 9/16 of the screen width whatever its proportions).
class AskTableHeader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its screen")
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY changed)
    Q_PROPERTY(QUrl face READ face NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString time READ time NOTIFY changed)
    Q_PROPERTY(QString categoryText READ categoryText NOTIFY changed)
    Q_PROPERTY(QString money READ money NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QUrl thumbnail READ thumbnail NOTIFY changed)
    Q_PROPERTY(double titleY READ titleY CONSTANT)
    Q_PROPERTY(double titleWidth READ titleWidth CONSTANT)
    Q_PROPERTY(double titleHeight READ titleHeight NOTIFY changed)
    Q_PROPERTY(int titlePixelSize READ titlePixelSize CONSTANT)
    Q_PROPERTY(double pictureY READ pictureY NOTIFY changed)
    Q_PROPERTY(double pictureHeight READ pictureHeight NOTIFY changed)
    Q_PROPERTY(double height READ height NOTIFY changed)
public:
    static constexpr double kTitleY = 56;
    static constexpr int kTitlePixelSize = 16;

    // baseHeight: 85 (the detail) or 80 (the discussion); pictureGap: room
    // between the title's box and the picture (the rest is below the picture).
    AskTableHeader(double baseHeight, double pictureGap, QObject *parent = nullptr);

    // The question shown (null: none yet); the picture's height goes back to 0.
    void setAsk(const std::shared_ptr<LKAsk> &ask);
    const std::shared_ptr<LKAsk> &ask() const { return m_ask; }
    bool isLoaded() const { return bool(m_ask); }
    void setPictureHeight(double height);

    QUrl face() const;
    QString name() const;
    QString time() const;
    QString categoryText() const;
    QString money() const;
    QString title() const;
    QUrl thumbnail() const;
    // Whether the question has a picture (`image`, its "max", not empty).
    bool hasPicture() const;
    QString authorid() const;

    double titleY() const { return kTitleY; }
    double titleWidth() const;
    int titlePixelSize() const { return kTitlePixelSize; }
    // The text's height (0 without a text) + 16.
    double titleHeight() const { return m_textHeight + 16; }
    double textHeight() const { return m_textHeight; }
    double pictureY() const;
    double pictureHeight() const { return m_pictureHeight; }
    double height() const;

    // The height of a question's text wrapped at the title's width in its font.
    static double textHeightOfAsk(const LKAsk &ask);
    static QFont titleFont();
    static double screenWidth();

signals:
    void changed();

private:
    double m_baseHeight;
    double m_pictureGap;
    std::shared_ptr<LKAsk> m_ask;
    double m_textHeight = 0;
    double m_pictureHeight = 0;
};
