/*
 * Backs the QML row of a picture post. setPic caches what the post alone decides (category name,
 * grid item side, text height), while the other properties read the shared post on each access.
 * The static helpers measure a post without any cell, so the list model's row heights use the same
 * formulas the cell draws with. Thumbs-up and favourite write the server's answer into the shared
 * post and refresh only a cell still showing that post. Reply, avatar and grid taps go to a
 * notification, the delegate screen and the photo browser.
 */
#include "LKJiaoliuTableViewCell2.h"

#include "CellText.h"
#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "NotificationCenter.h"
#include "ViewController.h"
#include "Window.h"

#include <QJsonArray>
#include <cmath>

LKJiaoliuTableViewCell2::LKJiaoliuTableViewCell2(QObject *parent) : QObject(parent) {}

double LKJiaoliuTableViewCell2::screenWidth()
{
    return Window::kWidth;
}

QJsonArray LKJiaoliuTableViewCell2::imagesOf(const LKPic &pic)
{
    return pic.images.isArray() ? pic.images.toArray() : QJsonArray();
}

int LKJiaoliuTableViewCell2::itemWidthForCount(int count, double screenWidth)
{
    const double width = qMax(0.0, screenWidth - 20);
    if (count <= 0)
        return 0;
    if (count == 1)
        return int(width);
    if (count == 2 || count == 4)
        return int(width / 2);
    return int(width / 3);
}

double LKJiaoliuTableViewCell2::gridHeightForCount(int count, double screenWidth)
{
    const double width = qMax(0.0, screenWidth - 20);
    if (count <= 0)
        return 0;
    switch (count) {
    case 1:
    case 4:
        return width;
    case 2:
        return width / 2;
    case 3:
        return width / 3;
    case 5:
    case 6:
        return 2 * width / 3;
    default:
        return width;
    }
}

double LKJiaoliuTableViewCell2::textHeightWithPic(const LKPic &pic)
{
    return CellText::wrappedHeight(JsonValue::textForm(pic.text), kTextPixelSize, kTextWidth, kTextMaxHeight);
}

double LKJiaoliuTableViewCell2::heightForRowWithPic(const LKPic &pic)
{
    const int count = int(imagesOf(pic).size());
    if (count == 0)
        return 0;
    // Example with W = 375, three pictures and a text measuring 40: 40 + 100 + 118.33 = 258.33.
    return textHeightWithPic(pic) + kFixedHeight + gridHeightForCount(count, screenWidth());
}

QFont LKJiaoliuTableViewCell2::textFont()
{
    return CellText::font(kTextPixelSize);
}

double LKJiaoliuTableViewCell2::textLineHeight()
{
    return CellText::lineSpacing(kTextPixelSize);
}

const LKListModelOf<LKPic>::Roles &LKJiaoliuTableViewCell2::picRoles()
{
    // Built once on first call; the returned reference stays valid for the program's lifetime.
    static const LKListModelOf<LKPic>::Roles roles{
        {"pic", [](const std::shared_ptr<LKPic> &pic) { return QVariant::fromValue(pic); }},
        {"picid", [](const LKPic &pic) { return QVariant(JsonValue::textForm(pic.picid)); }},
    };
    return roles;
}

void LKJiaoliuTableViewCell2::setPic(const std::shared_ptr<LKPic> &pic)
{
    m_pic = pic;
    // A null post clears the category, item width and text height to empty and zero.
    m_picategory = pic ? LKUtileClass::picWithId(JsonValue::textForm(pic->parent)) : QString();
    m_itemWidth = pic ? itemWidthForCount(int(imagesOf(*pic).size()), screenWidth()) : 0;
    m_textHeight = pic ? textHeightWithPic(*pic) : 0;
    // Both signals are needed: the button images and counts notify only on stateChanged, so
    // picChanged alone would leave them showing the previous post.
    emit picChanged();
    emit stateChanged();
}

QVariant LKJiaoliuTableViewCell2::picVariant() const
{
    return QVariant::fromValue(m_pic);
}

void LKJiaoliuTableViewCell2::setPicVariant(const QVariant &pic)
{
    setPic(pic.value<std::shared_ptr<LKPic>>());
}

LKJiaoliuTableViewCell2Delegate *LKJiaoliuTableViewCell2::delegate() const
{
    // Null when no delegate is set, when it was destroyed (the QPointer clears itself), or when
    // the object does not implement the delegate interface.
    return dynamic_cast<LKJiaoliuTableViewCell2Delegate *>(m_delegate.data());
}

void LKJiaoliuTableViewCell2::setDelegateObject(QObject *delegate)
{
    // The guard keeps a rewrite of the same object from emitting delegateChanged again.
    if (m_delegate == delegate)
        return;
    m_delegate = delegate;
    emit delegateChanged();
}

QUrl LKJiaoliuTableViewCell2::face() const
{
    return m_pic && m_pic->author ? QUrl(JsonValue::textForm(m_pic->author->face)) : QUrl();
}

QString LKJiaoliuTableViewCell2::userName() const
{
    return m_pic && m_pic->author ? JsonValue::textForm(m_pic->author->name) : QString();
}

QString LKJiaoliuTableViewCell2::time() const
{
    return m_pic ? m_pic->time : QString();
}

QString LKJiaoliuTableViewCell2::text() const
{
    return m_pic ? JsonValue::textForm(m_pic->text) : QString();
}

QVariantList LKJiaoliuTableViewCell2::images() const
{
    return m_pic ? imagesOf(*m_pic).toVariantList() : QVariantList();
}

int LKJiaoliuTableViewCell2::columns() const
{
    const int count = m_pic ? int(imagesOf(*m_pic).size()) : 0;
    if (count <= 1)
        return 1;
    return count == 2 || count == 4 ? 2 : 3;
}

double LKJiaoliuTableViewCell2::gridHeight() const
{
    return m_pic ? gridHeightForCount(int(imagesOf(*m_pic).size()), screenWidth()) : 0;
}

QString LKJiaoliuTableViewCell2::goodImage() const
{
    // Only an integer of exactly 1 picks the highlighted "_s" icon; any other value, or no post,
    // gives the plain one.
    return m_pic && JsonValue::integerValue(m_pic->good) == 1 ? QStringLiteral("icon_post_good_s")
                                                              : QStringLiteral("icon_post_good");
}

QString LKJiaoliuTableViewCell2::likeImage() const
{
    return m_pic && JsonValue::integerValue(m_pic->like) == 1 ? QStringLiteral("icon_post_like_s")
                                                              : QStringLiteral("icon_post_like");
}

QString LKJiaoliuTableViewCell2::goodTitle() const
{
    // A count reading as 0 shows "0" and a negative one is shown as its own text, whereas
    // replyTitle shows "0" for anything below 1.
    if (m_pic && JsonValue::integerValue(m_pic->good_count) != 0)
        return JsonValue::textForm(m_pic->good_count);
    return QStringLiteral("0");
}

QString LKJiaoliuTableViewCell2::replyTitle() const
{
    if (m_pic && JsonValue::integerValue(m_pic->reply_count) >= 1)
        return JsonValue::textForm(m_pic->reply_count);
    return QStringLiteral("0");
}

void LKJiaoliuTableViewCell2::bottomClickedAction(int tag)
{
    if (!m_pic)
        return;
    // Replying skips the sign-in check: its notification is posted before the login test below.
    if (tag == ReplyTag) {
        NotificationCenter::defaultCenter().post(kReplyPicNoti, QVariant::fromValue(m_pic));
        return;
    }
    if (tag != GoodTag && tag != LikeTag)
        return;
    if (!LKUtileClass::userInformationExits()) {
        LKUtileClass::showLoginView();
        return;
    }
    // The answer goes into the post itself, which the list holds, also when
    // this cell has meanwhile gone or shows another post; the cell follows
    // the post it shows.
    const std::shared_ptr<LKPic> pic = m_pic;
    // Becomes null if the cell is destroyed before the server answers, so the callback never
    // touches a deleted cell.
    QPointer<LKJiaoliuTableViewCell2> cell(this);
    if (tag == GoodTag) {
        LKKDLAPI::zanPicWithParent(pic->picid, [pic, cell](const QJsonObject &answer) {
            pic->good = answer.value(QStringLiteral("good"));
            pic->good_count = answer.value(QStringLiteral("good_count"));
            // A cell reused for another post by then has a different m_pic and is skipped.
            if (cell && cell->m_pic == pic)
                emit cell->stateChanged();
        });
    } else {
        LKKDLAPI::picLikePostWithParent(pic->picid, [pic, cell](const QJsonObject &answer) {
            pic->like = answer.value(QStringLiteral("like"));
            if (cell && cell->m_pic == pic)
                emit cell->stateChanged();
            NotificationCenter::defaultCenter().post(kLikePicNoti, QVariant::fromValue(pic));
        });
    }
}

void LKJiaoliuTableViewCell2::touchedUerHeader()
{
    if (!m_pic)
        return;
    // With no author the delegate is still called, with an empty id; without a usable delegate
    // nothing happens.
    if (LKJiaoliuTableViewCell2Delegate *d = delegate())
        d->touchedUserheaderImageWithUserid(m_pic->author ? m_pic->author->authorid : QString());
}

QList<PhotoBrowser::Picture> LKJiaoliuTableViewCell2::browserPictures(const LKPic &pic)
{
    QList<PhotoBrowser::Picture> out;
    // An element that is not an object turns into an empty object, so it still takes a slot and
    // the browser's indices stay aligned with the grid items.
    for (const QJsonValue &element : imagesOf(pic)) {
        const QJsonObject o = element.toObject();
        out.append({QUrl(JsonValue::textForm(o.value(QStringLiteral("max")))),
                    QUrl(JsonValue::textForm(o.value(QStringLiteral("min"))))});
    }
    return out;
}

void LKJiaoliuTableViewCell2::collectionViewDidSelectItemAtIndex(int index)
{
    if (!m_pic)
        return;
    // The delegate doubles as the presenting controller; if it is not a ViewController, null is
    // passed instead.
    PhotoBrowser::show(browserPictures(*m_pic), index, qobject_cast<ViewController *>(m_delegate.data()));
}

void LKJiaoliu2CollectionViewCell::setImageDic(const QVariantMap &imageDic)
{
    m_imageDic = imageDic;
    emit imageDicChanged();
}

QUrl LKJiaoliu2CollectionViewCell::minUrl() const
{
    return QUrl(JsonValue::textForm(QJsonValue::fromVariant(m_imageDic.value(QStringLiteral("min")))));
}
