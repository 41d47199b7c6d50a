#pragma once
#include "LKKDLAPI.h"
#include "LKPagedList.h"
#include "LKTableViewController.h"

#include <QImage>
#include <QJsonObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class PictureSource;

// One screen, two uses. Without `userid` it is the "我的" tab: the stored
// record of the signed-in pupil (avatar, name, level badge and stars, the four
// counters), the menu row (my posts, favourites, messages, friends, each
// behind the sign-in gate), settings at the top right, and the avatar change;
// nobody signed in, it shows "未登录". With `userid` (set as text by the
// opener before the push) it is that pupil's page: "app_user_info" at every
// appearance fills the head and the timeline (posts and questions, newest
// first, under the timeline head), and the top-right button adds the pupil as
// a friend or, for a friend, opens the chat; one's own page and a signed-out
// reader get no such button. The page's back button is there from the start,
// whatever the answer; the top-right button appears and acts only once the
// page has loaded.
class LKFourthTableViewController : public LKTableViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString userid READ userid WRITE setUserid NOTIFY useridChanged)
    Q_PROPERTY(bool isTab READ isTab NOTIFY useridChanged)
    Q_PROPERTY(bool isFriend READ isFriend NOTIFY headerChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY headerChanged)
    Q_PROPERTY(QString username READ username NOTIFY headerChanged)
    // The avatar's address (empty: the picture faceImageName).
    Q_PROPERTY(QString face READ face NOTIFY headerChanged)
    Q_PROPERTY(QString faceImageName READ faceImageName NOTIFY headerChanged)
    Q_PROPERTY(bool levelShown READ isLevelShown NOTIFY headerChanged)
    Q_PROPERTY(QString levelImageName READ levelImageName NOTIFY headerChanged)
    // One picture name per star view, by tag ("" : no picture).
    Q_PROPERTY(QStringList stars READ stars NOTIFY headerChanged)
    Q_PROPERTY(QString cainashu READ cainashu NOTIFY headerChanged)
    Q_PROPERTY(QString jinghuatie READ jinghuatie NOTIFY headerChanged)
    Q_PROPERTY(QString jingyanzhi READ jingyanzhi NOTIFY headerChanged)
    Q_PROPERTY(QString jinbi READ jinbi NOTIFY headerChanged)
    Q_PROPERTY(bool setUpButtonHidden READ isSetUpButtonHidden NOTIFY headerChanged)
    Q_PROPERTY(QString setUpButtonImageName READ setUpButtonImageName NOTIFY headerChanged)
    Q_PROPERTY(bool backButtonHidden READ isBackButtonHidden NOTIFY headerChanged)
    // The timeline of a pupil's page (rows: its entries in order; the head is the list's table header).
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
public:
    using Entry = LKKDLAPI::ProfileEntry;

    static constexpr int kStarCount = 5;
    static inline const QString kSettingImage = QStringLiteral("icon_user_setting.png");
    static inline const QString kChatImage = QStringLiteral("icon_user_chat.png");
    static inline const QString kAddImage = QStringLiteral("icon_user_add.png");
    static inline const QString kFullStar = QStringLiteral("icon_star_22.png");
    static inline const QString kHalfStar = QStringLiteral("icon_star_11.png");
    static inline const QString kSignedOutFace = QStringLiteral("userheaderimage.png");
    static inline const QString kLoadingFace = QStringLiteral("iuserheaderimage.png");

    explicit LKFourthTableViewController(QObject *parent = nullptr);

    QString userid() const { return m_userid; }
    void setUserid(const QString &userid);
    bool isTab() const { return m_userid.isEmpty(); }
    bool isFriend() const { return m_isFriend; }
    bool isLoaded() const { return m_loaded; }
    QString username() const { return m_username; }
    QString face() const { return m_face; }
    QString faceImageName() const { return m_faceImageName; }
    bool isLevelShown() const { return m_levelShown; }
    QString levelImageName() const { return m_levelImageName; }
    QStringList stars() const { return m_stars; }
    QString cainashu() const { return m_counters[0]; }
    QString jinghuatie() const { return m_counters[1]; }
    QString jingyanzhi() const { return m_counters[2]; }
    QString jinbi() const { return m_counters[3]; }
    bool isSetUpButtonHidden() const { return m_setUpButtonHidden; }
    QString setUpButtonImageName() const { return m_setUpButtonImageName; }
    bool isBackButtonHidden() const { return m_backButtonHidden; }
    LKPagedList *list() const { return m_list; }
    // The timeline entries shown (`list`).
    const QList<std::shared_ptr<Entry>> &entries() const { return m_list->rows()->rows(); }

    // The level badge's picture ("v%d.png" of the integer value) and the
    // picture of each of the star views for a level given as the server sends it.
    static QString levelImageNameFor(const QJsonValue &level);
    static QStringList starsFor(const QJsonValue &level);

    void awakeFromNib() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The head filled from a user record (the stored one, or the page's answer).
    void makeUserInformationWithDic(const QJsonObject &record);

    // The menu row's buttons: 0 my posts, 1 favourites, 2 messages, 3 friends.
    Q_INVOKABLE void touchedMyButtonWithtag(int tag);
    // The top-right button: settings, chat or add friend.
    Q_INVOKABLE void seupButtonClicked();
    Q_INVOKABLE void backbuttonclicked();
    // The avatar (own tab only): sign in, or change it.
    Q_INVOKABLE void headerButtonClicked();
    // A timeline row (its entry's index) tapped: the post's or question's detail.
    Q_INVOKABLE void didSelectRowAtIndex(int row);
    // A timeline row's picture tapped: the photo browser over that one picture.
    Q_INVOKABLE void showPictureOfRow(int row);
    // A picture picked for the avatar: sent as the new face.
    void avatarPicked(const QImage &picture);

signals:
    void useridChanged();
    void headerChanged();

private:
    void showSignedOutLook();
    void showLoadingLook();
    void pageArrived(const LKKDLAPI::UserInfo &info);

    QString m_userid;
    bool m_isFriend = false;
    bool m_loaded = false;
    QString m_username;
    QString m_face;
    QString m_faceImageName = kLoadingFace;
    bool m_levelShown = false;
    QString m_levelImageName;
    QStringList m_stars;
    QString m_counters[4];
    bool m_setUpButtonHidden = false;
    QString m_setUpButtonImageName = kSettingImage;
    bool m_backButtonHidden = true;
    LKPagedListOf<Entry> *m_list;
    PictureSource *m_pictures;
};
