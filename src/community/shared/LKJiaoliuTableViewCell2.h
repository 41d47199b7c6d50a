#pragma once
#include "LKListModel.h"
#include "LKModels.h"
#include "NotificationNames.h"
#include "PhotoBrowser.h"

#include <QFont>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The screen of a post row: it opens the page of a user whose avatar was tapped.
class LKJiaoliuTableViewCell2Delegate
{
public:
    virtual ~LKJiaoliuTableViewCell2Delegate() = default;
    virtual void touchedUserheaderImageWithUserid(const QString &userid) = 0;
};

// One picture post in a row: the author's avatar, name and time, the
// category, the text, a grid of up to nine pictures, and the thumbs-up,
// favourite and reply buttons. The rows of every list of posts (a category,
// my posts, my favourites, a post's detail) share it: their model is an
// LKListModelOf<LKPic> with picRoles() and heightForRowWithPic, and their
// delegate is the QML component PostCell (Kwendalor.Community.Shared), which
// makes one of these for its row:
//
//   m_list = new LKPagedListOf<LKPic>(LKJiaoliuTableViewCell2::picRoles(),
//                                     &LKJiaoliuTableViewCell2::heightForRowWithPic, this);
//   PagedList { delegate: PostCell { cellDelegate: root.controller } }
//
// The buttons: thumbs-up and favourite ask the server (signed in only: the
// login screen otherwise) and take the new state from its answer into the
// shared post, so every holder of the post sees it; the favourite then posts
// "likePicNoti" with the post. The reply button posts "replyPicNoti" with the
// post. A failed or refused answer changes nothing. A tapped grid item opens
// the photo browser over the post's pictures at that index.
class LKJiaoliuTableViewCell2 : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The row's post (the role "pic": a std::shared_ptr<LKPic> in a QVariant).
    Q_PROPERTY(QVariant pic READ picVariant WRITE setPicVariant NOTIFY picChanged)
    // The screen (an LKJiaoliuTableViewCell2Delegate), not owned.
    Q_PROPERTY(QObject *delegate READ delegateObject WRITE setDelegateObject NOTIFY delegateChanged)
    Q_PROPERTY(QUrl face READ face NOTIFY picChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY picChanged)
    Q_PROPERTY(QString time READ time NOTIFY picChanged)
    Q_PROPERTY(QString picategory READ picategory NOTIFY picChanged)
    Q_PROPERTY(QString text READ text NOTIFY picChanged)
    // The text's box, from the measurement its row height was made of
    // (CellText): its top, width and height, its font and line height.
    Q_PROPERTY(double textTop READ textTop CONSTANT)
    Q_PROPERTY(double textWidth READ textWidth CONSTANT)
    Q_PROPERTY(double textHeight READ textHeight NOTIFY picChanged)
    Q_PROPERTY(QFont textFont READ textFont CONSTANT)
    Q_PROPERTY(double textLineHeight READ textLineHeight CONSTANT)
    // The grid's items: one element of the post's pictures each ({max, min, width, height}).
    Q_PROPERTY(QVariantList images READ images NOTIFY picChanged)
    Q_PROPERTY(int itemWidth READ itemWidth NOTIFY picChanged)
    // Items a grid row holds: one for one picture, two for two and four, else three.
    Q_PROPERTY(int columns READ columns NOTIFY picChanged)
    // The grid's height in the row (rows of items, spacing left out).
    Q_PROPERTY(double gridHeight READ gridHeight NOTIFY picChanged)
    Q_PROPERTY(QString goodImage READ goodImage NOTIFY stateChanged)
    Q_PROPERTY(QString likeImage READ likeImage NOTIFY stateChanged)
    Q_PROPERTY(QString goodTitle READ goodTitle NOTIFY stateChanged)
    Q_PROPERTY(QString replyTitle READ replyTitle NOTIFY stateChanged)
public:
    // The buttons' tags.
    enum Tag { GoodTag = 0, LikeTag = 1, ReplyTag = 3 };
    Q_ENUM(Tag)

    static inline const QString &kReplyPicNoti = Notifications::replyPicNoti;
    static inline const QString &kLikePicNoti = Notifications::likePicNoti;
    // The text's font size and the box it is measured in.
    static constexpr double kTextPixelSize = 15;
    static constexpr double kTextWidth = 320;
    static constexpr double kTextMaxHeight = 999;
    // The row besides its text and grid: the author's line above, the buttons below.
    static constexpr double kFixedHeight = 100;
    // Above the text: avatar, name, time and category.
    static constexpr double kTextTop = 56;
    // Between the grid and the buttons' line.
    static constexpr double kSpacing = 1;

    explicit LKJiaoliuTableViewCell2(QObject *parent = nullptr);

    // setPic: the post shown, its category name, the grid's item side, its text's height.
    void setPic(const std::shared_ptr<LKPic> &pic);
    std::shared_ptr<LKPic> pic() const { return m_pic; }
    QVariant picVariant() const;
    void setPicVariant(const QVariant &pic);

    LKJiaoliuTableViewCell2Delegate *delegate() const;
    QObject *delegateObject() const { return m_delegate; }
    void setDelegateObject(QObject *delegate);

    QUrl face() const;
    QString userName() const;
    QString time() const;
    QString picategory() const { return m_picategory; }
    QString text() const;
    double textTop() const { return kTextTop; }
    double textWidth() const { return kTextWidth; }
    double textHeight() const { return m_textHeight; }
    static QFont textFont();
    static double textLineHeight();
    QVariantList images() const;
    int itemWidth() const { return m_itemWidth; }
    int columns() const;
    double gridHeight() const;
    QString goodImage() const;
    QString likeImage() const;
    QString goodTitle() const;
    QString replyTitle() const;

    // The three buttons, told apart by tag (another tag does nothing).
    Q_INVOKABLE void bottomClickedAction(int tag);
    // The avatar: the screen opens the author's page.
    Q_INVOKABLE void touchedUerHeader();
    // Grid item index tapped: the photo browser over the post's pictures, at
    // index (each picture's "max", with its "min" standing in while it loads).
    Q_INVOKABLE void collectionViewDidSelectItemAtIndex(int index);

    // ---- from the post alone ----
    // The pictures of a post (its `images` when that is an array).
    static QJsonArray imagesOf(const LKPic &pic);
    // The photo browser's pictures of a post: {"max", "min"} of each element.
    static QList<PhotoBrowser::Picture> browserPictures(const LKPic &pic);
    // The side of one square grid item for count pictures, W the screen width:
    // W - 20 for one, (W - 20) / 2 for two and four, (W - 20) / 3 otherwise;
    // 0 for none; truncated to whole points.
    static int itemWidthForCount(int count, double screenWidth);
    // The grid's height for count pictures, not truncated: one row of W - 20,
    // (W - 20) / 2 or (W - 20) / 3 for one, two and three; two rows of
    // (W - 20) / 2 for four, of (W - 20) / 3 for five and six; three rows of
    // (W - 20) / 3 from seven on.
    static double gridHeightForCount(int count, double screenWidth);
    // The height of a post's text: 15 px wrapped in a box 320 wide, at most
    // 999 high (CellText::wrappedHeight). The row and its drawn text both use it.
    static double textHeightWithPic(const LKPic &pic);
    // The row height of a post: 0 without pictures; otherwise its text's
    // height + 100 + the grid's height.
    static double heightForRowWithPic(const LKPic &pic);
    // The roles of a post row: "pic" (the post), for PostCell.
    static const LKListModelOf<LKPic>::Roles &picRoles();
    // The screen's width (W) the cells lay out for.
    static double screenWidth();

signals:
    void picChanged();
    void delegateChanged();
    // The thumbs-up or favourite state or a count shown changed.
    void stateChanged();

private:
    std::shared_ptr<LKPic> m_pic;
    QPointer<QObject> m_delegate;
    QString m_picategory;
    int m_itemWidth = 0;
    double m_textHeight = 0;
};

// One item of a post's picture grid: one element of the post's pictures,
// showing its small ("min") picture.
class LKJiaoliu2CollectionViewCell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap imageDic READ imageDic WRITE setImageDic NOTIFY imageDicChanged)
    // The address of the picture shown: the element's "min".
    Q_PROPERTY(QUrl minUrl READ minUrl NOTIFY imageDicChanged)
public:
    using QObject::QObject;
    QVariantMap imageDic() const { return m_imageDic; }
    void setImageDic(const QVariantMap &imageDic);
    QUrl minUrl() const;

signals:
    void imageDicChanged();

private:
    QVariantMap m_imageDic;
};

Q_DECLARE_METATYPE(std::shared_ptr<LKPic>)
