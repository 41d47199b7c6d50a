/*
 * Base of the screens listing the pupil's picture posts. The constructor wraps the subclass's
 * ListRequest in the shared paged list and forwards the list's start and row-count changes as
 * startChanged and emptyChanged. A tapped row and a replyPicNoti notification both go through
 * gotoPicDetailWithPic, which opens the detail screen by identifier with the post's picid.
 */
#include "MyPicListViewController.h"

#include "JsonValue.h"
#include "NavigationController.h"
#include "NotificationNames.h"
#include "ScreenHelpers.h"

MyPicListViewController::MyPicListViewController(const QString &title, ListRequest request, QObject *parent)
    : ViewController(parent),
      m_list(new LKPagedListOf<LKPic>(LKJiaoliuTableViewCell2::picRoles(),
                                      &LKJiaoliuTableViewCell2::heightForRowWithPic, this)),
      m_title(title)
{
    m_list->setHeaderTexts({QStringLiteral("下拉加载更多"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据...")});
    m_list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据中。。。")});
    // The paged list's start and length are narrowed to uint for the request, and its done and
    // failed callbacks are passed on unchanged.
    m_list->setRequest([request](const LKPagedList::Page &page, auto done, auto failed) {
        request(uint(page.start), uint(page.length), done, failed);
    });
    connect(m_list, &LKPagedList::startChanged, this, &MyPicListViewController::startChanged);
    // Any change in the row count may flip isEmpty, so each one re-notifies empty.
    connect(m_list->rows(), &LKListModel::countChanged, this, &MyPicListViewController::emptyChanged);
}

void MyPicListViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(m_title);
    setViewBackgroundColor(QColor(245, 245, 245));
    // Observed only while this screen is on screen, so a reply button in a covered list opens
    // nothing from here.
    observeWhileOnScreen(Notifications::replyPicNoti, [this](const QVariant &object) {
        gotoPicDetailWithPic(object.value<std::shared_ptr<LKPic>>());
    });
}

void MyPicListViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false);
}

void MyPicListViewController::didSelectRowAtIndex(int row)
{
    gotoPicDetailWithPic(m_list->rows()->at(row));
}

void MyPicListViewController::gotoPicDetailWithPic(const std::shared_ptr<LKPic> &pic)
{
    // A null post, which is what the notification's object gives if it holds no LKPic, opens
    // nothing.
    if (pic)
        ScreenHelpers::show(this, kDetailIdentifier, {{QStringLiteral("picid"), JsonValue::textForm(pic->picid)}},
                            ScreenHelpers::HidesTabBar);
}

void MyPicListViewController::touchedUserheaderImageWithUserid(const QString &userid)
{
    ScreenHelpers::showUserPage(this, userid);
}
