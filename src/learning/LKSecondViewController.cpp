/*
 * Runs the lessons tab: a banner, a grid of textbook classes, a list of lesson albums and
 * composition entries, each under a section title. On load it registers the push alias and makes
 * three requests. The learn-content answer fills the class and album models and the banner's
 * pictures, and the start-up answer refreshes the albums' category labels. Taps on classes and
 * composition entries go through storyboard segues, with prepareForSegue reading a value held only
 * for that segue. Banner taps push a screen chosen by the picture's "parent" kind.
 */
#include "LKSecondViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "Kits.h"
#include "LKColor.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "LKVideoPartTableViewController.h"
#include "LearningLists.h"
#include "Log.h"
#include "Platform.h"
#include "ScreenHelpers.h"
#include "Settings.h"
#include "Storyboard.h"

#include <QJsonDocument>

namespace {
// These titles are both shown and compared against the tapped title or entry, so a change to one
// changes both.
const QString kMoreClasses = QStringLiteral("课本点读");
const QString kMoreLessons = QStringLiteral("名师课堂");
const QString kZuowenSearch = QStringLiteral("搜作文");
const QString kPrimaryZuowen = QStringLiteral("小学作文");

const LKListModelOf<LKDdxx>::Roles &classRoles()
{
    static const LKListModelOf<LKDdxx>::Roles roles{
        {"image", [](const LKDdxx &d) { return JsonValue::textForm(d.image); }},
        {"name", [](const LKDdxx &d) { return JsonValue::textForm(d.name); }},
    };
    return roles;
}

// A lesson album's cell (LKFLCollectionViewCell2): its category label reads the
// start-up answer's video categories each time the row is read.
const LKListModelOf<LKAlbum>::Roles &albumRoles()
{
    static const LKListModelOf<LKAlbum>::Roles roles{
        {"image", [](const LKAlbum &a) { return JsonValue::textForm(a.image); }},
        {"name", [](const LKAlbum &a) { return JsonValue::textForm(a.name); }},
        {"count", [](const LKAlbum &a) { return JsonValue::textForm(a.count); }},
        // "0" in the plain colour when the album has no `learn`.
        {"learn", [](const LKAlbum &a) { return a.learn.isUndefined() ? QString() : JsonValue::textForm(a.learn); }},
        {"category",
         [](const LKAlbum &a) { return LearningLists::nameOf(LKUtileClass::videoDic(), JsonValue::textForm(a.parent)); }},
    };
    return roles;
}
}

LKSecondViewController::LKSecondViewController(QObject *parent)
    : LKViewController(parent),
      m_classes(new LKListModelOf<LKDdxx>(classRoles(), this)),
      m_videos(new LKListModelOf<LKAlbum>(albumRoles(), this))
{
}

void LKSecondViewController::awakeFromNib()
{
    setTabbarItemImageName(QStringLiteral("课程"));
    LKViewController::awakeFromNib();
}

QStringList LKSecondViewController::zuowenList() const
{
    // The third entry opens the search, and the other two open the composition list with "primary"
    // set accordingly.
    return {kPrimaryZuowen, QStringLiteral("中学作文"), kZuowenSearch};
}

QStringList LKSecondViewController::sectionTitles() const
{
    // The first section, the banner's, has no title.
    return {QString(), kMoreClasses, kMoreLessons, QStringLiteral("同步作文")};
}

void LKSecondViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    // The push alias comes from the stored setting, and the result is only logged: the error text,
    // or the compact answer when there is no error.
    Platform::pushKit().setAlias(Settings::instance().text(QStringLiteral("pushAlias")), kPushAliasType,
                                 [](const QJsonObject &response, const QString &error) {
                                     if (!error.isEmpty())
                                         Log::write(QStringLiteral("error====%1").arg(error));
                                     else
                                         Log::write(QStringLiteral("response====%1").arg(QString::fromUtf8(
                                             QJsonDocument(response).toJson(QJsonDocument::Compact))));
                                 });
    LKKDLAPI::appInitLearnWithCallback(
        Dispatch::bound(this, [this](const QJsonObject &answer) { learnContentArrived(answer); }));
    // The start-up answer is stored by the client; the lesson albums' category
    // labels name its video categories, so they are read again once it is.
    LKKDLAPI::appInitCallback(Dispatch::bound(this, [this](const QJsonObject &) {
        // Marks every album row changed so the view reads the category role again against the now
        // stored categories.
        for (int i = 0; i < m_videos->rowCount(); ++i)
            m_videos->rowChanged(i);
    }));
    // The answer to this request is dropped here.
    LKKDLAPI::article_search_initCallback([](const auto &, const auto &, const auto &) {});
}

void LKSecondViewController::learnContentArrived(const QJsonObject &answer)
{
    const LearningLists::LearnContent content = LearningLists::learnContentWithAnswer(answer);
    m_bookclass = content.bookclass;
    m_lunboList = content.lunboList;
    // Uses the current show-more state, so a reload keeps the grid expanded or collapsed.
    showClasses();
    m_videos->setRows(content.videolist);
    // Makes the banner when it does not exist yet and there are pictures, and signals only when a
    // banner exists. An existing banner keeps the pictures it was made with.
    if (imageScrollView())
        emit bannerChanged();
}

GLTImageCollectionView *LKSecondViewController::imageScrollView()
{
    // Returns the cached banner, or null while there are no pictures, in which case nothing is
    // made yet.
    if (m_imageScrollView || m_lunboList.isEmpty())
        return m_imageScrollView;
    QStringList urls;
    for (const QJsonObject &item : std::as_const(m_lunboList))
        urls << JsonValue::textForm(item.value(QStringLiteral("image")));
    m_imageScrollView = new GLTImageCollectionView(urls, GLTImageCollectionView::Horizontal, this);
    connect(m_imageScrollView, &GLTImageCollectionView::didSelectImageWithNumber, this,
            &LKSecondViewController::didSelectImageWithNumber);
    // One picture does not scroll; two or more turn every kBannerSeconds.
    if (urls.size() >= 2)
        m_imageScrollView->openTheTimerAndSetTheDuration(kBannerSeconds);
    else
        m_imageScrollView->closeTheTimer();
    return m_imageScrollView;
}

void LKSecondViewController::showClasses()
{
    // Collapsed, it shows only the first kClassesShown classes, or all of them when there are
    // fewer.
    m_classes->setRows(m_showMore ? m_bookclass : m_bookclass.mid(0, kClassesShown));
}

void LKSecondViewController::didSelectClassAtIndex(int row)
{
    // Held only for the "showdiandu" segue, whose prepareForSegue passes its ddid as "aubumid"; it
    // is cleared right after.
    m_openingClass = m_classes->at(row);
    if (!m_openingClass)
        return;
    performSegueWithIdentifier(QStringLiteral("showdiandu"));
    m_openingClass.reset();
}

void LKSecondViewController::didSelectAlbumAtIndex(int row)
{
    const std::shared_ptr<LKAlbum> album = m_videos->at(row);
    if (!album)
        return;
    auto *lessons = qobject_cast<LKVideoPartTableViewController *>(
        Storyboard::main().instantiateViewControllerWithIdentifier(QStringLiteral("LKVideoPartTableViewController")));
    // An identifier the storyboard cannot make as a lesson list leaves the tap doing nothing.
    if (!lessons)
        return;
    lessons->setAlbum(album);
    showViewController(lessons);
}

void LKSecondViewController::didSelectZuowenAtIndex(int row)
{
    const QStringList entries = zuowenList();
    // A row outside the three entries is ignored.
    if (row < 0 || row >= entries.size())
        return;
    if (entries.at(row) == kZuowenSearch) {
        Log::write(kZuowenSearch);
        performSegueWithIdentifier(QStringLiteral("showSearchZW"));
        return;
    }
    // Held only for the "shouzuowen" segue, where "小学作文" sets primary true and "中学作文" sets it
    // false; cleared right after.
    m_openingZuowen = entries.at(row);
    performSegueWithIdentifier(QStringLiteral("shouzuowen"));
    m_openingZuowen.clear();
}

void LKSecondViewController::moreButtonClickedWithTitle(const QString &title)
{
    // "名师课堂" opens the lessons screen, "课本点读" toggles between the short and the full class grid,
    // and any other title does nothing.
    if (title == kMoreLessons) {
        performSegueWithIdentifier(QStringLiteral("weiketang"));
    } else if (title == kMoreClasses) {
        m_showMore = !m_showMore;
        emit showMoreChanged();
        showClasses();
    }
}

void LKSecondViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    LKViewController::prepareForSegue(segue, sender);
    // A segue without a destination gets no properties.
    if (!segue.destination)
        return;
    if (segue.identifier == QLatin1String("showdiandu") && m_openingClass)
        segue.destination->setProperty("aubumid", JsonValue::textForm(m_openingClass->ddid));
    else if (segue.identifier == QLatin1String("shouzuowen"))
        segue.destination->setProperty("primary", m_openingZuowen == kPrimaryZuowen);
}

void LKSecondViewController::didSelectImageWithNumber(int index)
{
    Log::write(QStringLiteral("点击了第%1张图片").arg(index));
    if (m_lunboList.isEmpty())
        return;
    // Maps any index, even a negative or wrapped one, into the list. For example, with 3 pictures,
    // -1 → 2 and 4 → 1.
    const QJsonObject item = m_lunboList.at(((index % m_lunboList.size()) + m_lunboList.size()) % m_lunboList.size());
    Log::write(QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact)));
    const QString target = JsonValue::textForm(item.value(QStringLiteral("url")));
    // The picture's "parent" picks the screen, and its "url" is passed as that screen's id. Kind 5
    // opens the lessons screen, and any other kind does nothing.
    switch (JsonValue::integerValue(item.value(QStringLiteral("parent")))) {
    case 1: pushIdentifier(QStringLiteral("LKNewsDetailTableViewController"), {{QStringLiteral("newsid"), target}}); break;
    case 2: pushIdentifier(QStringLiteral("LKTushuoDetailTableViewController"), {{QStringLiteral("picid"), target}}); break;
    case 3: pushIdentifier(QStringLiteral("LKWendaDetailTableViewController"), {{QStringLiteral("askid"), target}}); break;
    case 4: pushIdentifier(QStringLiteral("LKBookpartTableViewController"), {{QStringLiteral("albumid"), target}}); break;
    case 5: performSegueWithIdentifier(QStringLiteral("weiketang")); break;
    default: break;
    }
}

void LKSecondViewController::pushIdentifier(const QString &identifier, const QVariantMap &properties)
{
    // A screen the storyboard does not have yet is made as nothing (logged): the tap then does nothing.
    ScreenHelpers::show(this, identifier, properties);
}
