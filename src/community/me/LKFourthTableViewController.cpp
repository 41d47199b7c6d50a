/*
 * Drives the me tab and, when it is not the tab, any pupil's page. Its header fields (name, face,
 * level badge, stars, four counters and button states) are read by QML after headerChanged. Below
 * them is a timeline of posts and questions in a list of one page. On a pupil's page, each
 * viewWillAppear refreshes that list, whose request fetches the user info for m_userid;
 * pageArrived fills the header and the entries become rows. On the tab, the header comes from the
 * stored user record, or shows the signed-out look. The tab's avatar picks and uploads a new face.
 */
#include "LKFourthTableViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKColor.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "PhotoBrowser.h"
#include "PictureSource.h"
#include "PictureUpload.h"
#include "ScreenHelpers.h"
#include "Ui.h"

#include <QJsonArray>

namespace {
QString text(const QJsonObject &o, const char *key)
{
    // Every header field is read through this, as text.
    return JsonValue::textForm(o.value(QLatin1String(key)));
}

// The first picture object of a post's "image" array (empty without one).
QJsonObject firstImage(const LKPic &pic)
{
    // A missing or non-array "image" gives an empty array, and so an empty object.
    const QJsonArray images = pic.images.toArray();
    return images.isEmpty() ? QJsonObject() : images.first().toObject();
}

// A timeline row: what it says, its picture and full picture, and whether it
// has a picture area at all (a question without a picture has none).
using Entry = LKFourthTableViewController::Entry;
QString kindText(const Entry &e)
{
    // Types other than "pic" and "ask" get an empty text, time, title and pictures.
    if (e.type == QLatin1String("pic"))
        return QStringLiteral("发表了一篇图说");
    if (e.type == QLatin1String("ask"))
        return QStringLiteral("发表了一篇问答");
    return {};
}
QString minPicture(const Entry &e)
{
    // A post's thumbnail is its first image's "min"; a question's is its image_min.
    if (e.type == QLatin1String("pic") && e.pic)
        return text(firstImage(*e.pic), "min");
    if (e.type == QLatin1String("ask") && e.ask)
        return JsonValue::textForm(e.ask->image_min);
    return {};
}
QString maxPicture(const Entry &e)
{
    if (e.type == QLatin1String("pic") && e.pic)
        return text(firstImage(*e.pic), "max");
    if (e.type == QLatin1String("ask") && e.ask)
        return JsonValue::textForm(e.ask->image);
    return {};
}

const LKListModelOf<Entry>::Roles &entryRoles()
{
    static const LKListModelOf<Entry>::Roles roles{
        {"type", [](const Entry &e) { return e.type; }},
        {"kindText", [](const Entry &e) { return kindText(e); }},
        {"time", [](const Entry &e) -> QVariant {
             if (e.type == QLatin1String("pic") && e.pic)
                 return e.pic->time;
             if (e.type == QLatin1String("ask") && e.ask)
                 return e.ask->time;
             return QString();
         }},
        {"title", [](const Entry &e) -> QVariant {
             if (e.type == QLatin1String("pic") && e.pic)
                 return JsonValue::textForm(e.pic->text);
             if (e.type == QLatin1String("ask") && e.ask)
                 return JsonValue::textForm(e.ask->text);
             return QString();
         }},
        {"picture", [](const Entry &e) { return minPicture(e); }},
        {"fullPicture", [](const Entry &e) { return maxPicture(e); }},
        // A post's row always has its picture area; a question's only with a picture.
        {"hasPicture", [](const Entry &e) {
             return e.type == QLatin1String("pic") || (e.type == QLatin1String("ask") && !minPicture(e).isEmpty());
         }},
    };
    return roles;
}
}

LKFourthTableViewController::LKFourthTableViewController(QObject *parent)
    : LKTableViewController(parent),
      m_list(new LKPagedListOf<Entry>(entryRoles(), [](const Entry &) { return 130.0; }, this)),
      m_pictures(new PictureSource(this,
                                   [this](const QList<QImage> &pictures) {
                                       // Only the first picked picture is used; an empty pick does
                                       // nothing.
                                       if (!pictures.isEmpty())
                                           avatarPicked(pictures.first());
                                   }))
{
    // The star list gets its full length of empty slots before any level arrives.
    for (int i = 0; i < kStarCount; ++i)
        m_stars << QString();
    m_pictures->setSheetTitle(QStringLiteral("更换头像图片"));

    // The page is one answer: no load-more, and no probe before it.
    m_list->setHasFooter(false);
    m_list->setProbesReachability(false);
    m_list->setHeaderTexts({QStringLiteral("下拉可以刷新"), QStringLiteral("松开开始刷新"),
                            QStringLiteral("正在刷新数据中...")});
    // The page argument is ignored, so each refresh asks for the whole timeline again.
    m_list->setRequest([this](const LKPagedList::Page &, auto done, auto failed) {
        // failed is bound to the list, a child of this screen; the answer to the screen itself.
        LKKDLAPI::appuserinfoWithId(
            m_userid,
            Dispatch::bound(this, [this, done](const LKKDLAPI::UserInfo &info) {
                // The header is filled before the rows are handed over, and this also sets
                // m_loaded.
                pageArrived(info);
                QList<std::shared_ptr<Entry>> rows;
                for (const Entry &e : info.list)
                    rows << std::make_shared<Entry>(e);
                done(rows);
            }),
            failed);
    });
}

void LKFourthTableViewController::setUserid(const QString &userid)
{
    if (m_userid == userid)
        return;
    m_userid = userid;
    emit useridChanged();
}

QString LKFourthTableViewController::levelImageNameFor(const QJsonValue &level)
{
    // A level of 3 gives "v3.png", one of the badges the library registers.
    return QStringLiteral("v%1.png").arg(JsonValue::integerValue(level));
}

QStringList LKFourthTableViewController::starsFor(const QJsonValue &level)
{
    const qint64 l = JsonValue::integerValue(level);
    QStringList out;
    // Level 5 gives full stars at tags 0 and 1, a half star at tag 2 (5 is odd) and empty slots
    // after. Level 4 gives two full stars and no half star.
    for (int tag = 0; tag < kStarCount; ++tag) {
        if (tag < l / 2)
            out << kFullStar;
        else if (l % 2 != 0 && tag == l / 2)
            out << kHalfStar;
        else
            out << QString();
    }
    return out;
}

void LKFourthTableViewController::awakeFromNib()
{
    setTabbarItemImageName(QStringLiteral("我的"));
    LKTableViewController::awakeFromNib();
}

void LKFourthTableViewController::viewDidLoad()
{
    LKTableViewController::viewDidLoad();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    showLoadingLook();
    if (!isTab()) {
        // A pupil's page can always be left, and its top-right button waits for the page.
        m_backButtonHidden = false;
        m_setUpButtonHidden = true;
    }
    emit headerChanged();
}

void LKFourthTableViewController::showLoadingLook()
{
    // Only when nobody is signed in does the header show the loading face and "HELLO"; the emit in
    // viewDidLoad then publishes it.
    if (LKUtileClass::userInformationExits())
        return;
    m_faceImageName = kLoadingFace;
    m_face.clear();
    m_username = QStringLiteral("HELLO");
}

void LKFourthTableViewController::viewWillAppear(bool animated)
{
    LKTableViewController::viewWillAppear(animated);
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    // A pupil's page reloads from the server on every appearance. The tab instead reads the stored
    // record.
    if (!isTab()) {
        m_list->headerRereshing();
        return;
    }
    const std::optional<QJsonObject> record = LKUtileClass::UserInformation();
    // The signed-in flag and a stored record are both needed. If either is missing, the signed-out
    // look is shown.
    if (LKUtileClass::userInformationExits() && record) {
        m_levelShown = true;
        makeUserInformationWithDic(*record);
    } else {
        showSignedOutLook();
    }
}

void LKFourthTableViewController::viewWillDisappear(bool animated)
{
    LKTableViewController::viewWillDisappear(animated);
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void LKFourthTableViewController::showSignedOutLook()
{
    m_backButtonHidden = true;
    m_setUpButtonHidden = false;
    m_face.clear();
    m_faceImageName = kSignedOutFace;
    m_username = QStringLiteral("未登录");
    m_levelShown = false;
    for (QString &c : m_counters)
        c = QStringLiteral("0");
    emit headerChanged();
}

void LKFourthTableViewController::pageArrived(const LKKDLAPI::UserInfo &info)
{
    m_levelShown = true;
    m_loaded = true;
    // An answer without a user record still marks the page as loaded, and only announces the
    // header.
    if (info.user)
        makeUserInformationWithDic(*info.user);
    else
        emit headerChanged();
}

void LKFourthTableViewController::makeUserInformationWithDic(const QJsonObject &record)
{
    // The tab has no back button; a pupil's page keeps its own from the start.
    m_backButtonHidden = isTab();
    m_username = text(record, "username");
    m_face = text(record, "face");
    m_faceImageName = kSignedOutFace;
    // The counter order is adopt, good, exp and money.
    m_counters[0] = text(record, "adopt_count");
    m_counters[1] = text(record, "good_count");
    m_counters[2] = text(record, "exp_count");
    m_counters[3] = text(record, "money_count");
    const QJsonValue level = record.value(QStringLiteral("level"));
    m_levelImageName = levelImageNameFor(level);
    m_stars = starsFor(level);

    if (!isTab()) {
        const QString me = LKUtileClass::signedInUserId();
        // When nobody is signed in, or the page is the viewer's own, the top-right button is
        // hidden.
        if (me.isEmpty() || m_userid == me) {
            m_setUpButtonHidden = true;
        } else {
            // Only a "friend" value of 1 counts as a friend. Any other value shows the add button.
            m_isFriend = JsonValue::integerValue(record.value(QStringLiteral("friend"))) == 1;
            m_setUpButtonHidden = false;
            m_setUpButtonImageName = m_isFriend ? kChatImage : kAddImage;
        }
    }
    emit headerChanged();
}

void LKFourthTableViewController::touchedMyButtonWithtag(int tag)
{
    // Every tag needs sign-in first. Tags outside 0 to 3 do nothing.
    if (!ScreenHelpers::requireSignIn())
        return;
    switch (tag) {
    case 0:
        // The posts and likes screens are pushed with the tab bar hidden; messages and friends go
        // through the segues that the library registers.
        ScreenHelpers::show(this, QStringLiteral("LKMyTiezTableViewController"), {}, ScreenHelpers::HidesTabBar);
        break;
    case 1:
        ScreenHelpers::show(this, QStringLiteral("LKMyLikeListTableViewController"), {}, ScreenHelpers::HidesTabBar);
        break;
    case 2:
        performSegueWithIdentifier(QStringLiteral("showmyMessage"));
        break;
    case 3:
        performSegueWithIdentifier(QStringLiteral("showmyFriends"));
        break;
    default:
        break;
    }
}

void LKFourthTableViewController::seupButtonClicked()
{
    if (isTab()) {
        performSegueWithIdentifier(QStringLiteral("showsetting"));
        return;
    }
    // Until the page has answered nobody knows whether this pupil is a friend.
    if (!m_loaded || m_setUpButtonHidden)
        return;
    if (m_isFriend) {
        ScreenHelpers::show(this, QStringLiteral("LKFriendDiscussTableViewController"),
                            {{QStringLiteral("friendid"), m_userid}}, ScreenHelpers::HidesTabBar);
        return;
    }
    if (!ScreenHelpers::requireSignIn())
        return;
    // No callback is passed, so m_isFriend and the button image stay as they are until the next
    // load.
    LKKDLAPI::myfriendPostWithUserid(m_userid);
}

void LKFourthTableViewController::backbuttonclicked()
{
    // The pop happens only when this screen is on top and is not the root.
    if (NavigationController *nav = navigationController())
        if (nav->topViewController() == this && nav->depth() > 1)
            nav->popViewControllerAnimated(true);
}

void LKFourthTableViewController::didSelectRowAtIndex(int row)
{
    // A row without an entry does nothing.
    const std::shared_ptr<Entry> entry = m_list->rows()->at(row);
    if (!entry)
        return;
    if (entry->type == QLatin1String("pic") && entry->pic)
        ScreenHelpers::show(this, QStringLiteral("LKTushuoDetailTableViewController"),
                            {{QStringLiteral("picid"), JsonValue::textForm(entry->pic->picid)}},
                            ScreenHelpers::HidesTabBar);
    else if (entry->type == QLatin1String("ask") && entry->ask)
        ScreenHelpers::show(this, QStringLiteral("LKWendaDetailTableViewController"),
                            {{QStringLiteral("askid"), JsonValue::textForm(entry->ask->askid)}});
}

void LKFourthTableViewController::showPictureOfRow(int row)
{
    const std::shared_ptr<Entry> entry = m_list->rows()->at(row);
    // Rows without a thumbnail open nothing. Otherwise the browser gets one photo, the full
    // picture with its thumbnail, opened at index 0.
    if (!entry || minPicture(*entry).isEmpty())
        return;
    PhotoBrowser::show({{QUrl(maxPicture(*entry)), QUrl(minPicture(*entry))}}, 0, this);
}

// ---- the avatar ------------------------------------------------------------------

void LKFourthTableViewController::headerButtonClicked()
{
    // Only the tab's avatar can be changed.
    if (!isTab())
        return;
    if (!ScreenHelpers::requireSignIn())
        return;
    m_pictures->showSheet();
}

void LKFourthTableViewController::avatarPicked(const QImage &picture)
{
    if (picture.isNull())
        return;
    // The id is captured now, to compare with whoever is signed in when the answer arrives.
    const QString starterId = LKUtileClass::signedInUserId();
    if (starterId.isEmpty())
        return;
    LKKDLAPI::setFaceWithFace(
        PictureUpload::avatar(picture), Dispatch::bound(this, [this, starterId](const std::optional<QJsonObject> &answer) {
            // A missing or unsuccessful answer changes nothing.
            if (!answer || !LKKDLAPI::isSuccess(*answer))
                return;
            // The face belongs to the pupil who changed it: after a sign-out (and
            // perhaps another pupil's sign-in) the answer is not stored.
            const std::optional<QJsonObject> current = LKUtileClass::UserInformation();
            if (LKUtileClass::signedInUserId() != starterId || !current)
                return;
            QJsonObject record = *current;
            // Only the stored record's "face" is replaced, with the value the server returned.
            record.insert(QStringLiteral("face"), answer->value(QStringLiteral("face")));
            LKUtileClass::saveUserInformationWithUserDic(record);
            // Only the tab redraws its header from the updated record.
            if (isTab())
                makeUserInformationWithDic(record);
        }));
}
