/*
 * Shows the picture posts of one category through a paged list. Its request calls picListWithStart
 * with the page's start and length and the current parentid, and viewDidLoad fills the list with a
 * pull-down refresh. Rows, the reply notification and the compose button open other screens
 * through ScreenHelpers: the detail gets the post's picid as text, and the composer gets this
 * list's category.
 */
#include "LKTuShuoTableViewController.h"

#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "NotificationNames.h"
#include "ScreenHelpers.h"

LKTuShuoTableViewController::LKTuShuoTableViewController(QObject *parent)
    : ViewController(parent),
      m_list(new LKPagedListOf<LKPic>(LKJiaoliuTableViewCell2::picRoles(),
                                      &LKJiaoliuTableViewCell2::heightForRowWithPic, this))
{
    m_list->setHeaderTexts({QStringLiteral("下拉加载更多"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据...")});
    m_list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据中。。。")});
    // The lambda reads m_parentid each time a page is asked for, not when the request is set here,
    // so the first page fetches the category in place when viewDidLoad refreshes.
    m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
        LKKDLAPI::picListWithStart(page.start, page.length, m_parentid, done, failed);
    });
    connect(m_list, &LKPagedList::startChanged, this, &LKTuShuoTableViewController::startChanged);
}

void LKTuShuoTableViewController::setParentid(uint parentid)
{
    if (m_parentid == parentid)
        return;
    m_parentid = parentid;
    emit parentidChanged();
}

void LKTuShuoTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    auto *compose = new BarButtonItem(QString(), this);
    compose->setImageName(QStringLiteral("icon_post_add"));
    compose->setWidth(40);
    compose->setHeight(40);
    compose->setAction([this] { rightBarButtonItemClicked(); });
    navigationItem()->setRightBarButtonItem(compose);
    observeWhileOnScreen(Notifications::replyPicNoti, [this](const QVariant &object) { replyPicNoti(object); });
    m_list->headerRereshing();
}

void LKTuShuoTableViewController::rightBarButtonItemClicked()
{
    // The composer opens only when requireSignIn returns true, and it gets this list's category as
    // its parentid.
    if (ScreenHelpers::requireSignIn())
        ScreenHelpers::show(this, kComposerIdentifier, {{QStringLiteral("parentid"), m_parentid}});
}

void LKTuShuoTableViewController::didSelectRowAtIndex(int row)
{
    // The row's shared post is passed on as it is; openDetail does nothing with a null one.
    openDetail(m_list->rows()->at(row));
}

void LKTuShuoTableViewController::replyPicNoti(const QVariant &object)
{
    // A notification object that does not hold a shared LKPic gives an empty pointer, so nothing
    // opens.
    openDetail(object.value<std::shared_ptr<LKPic>>());
}

void LKTuShuoTableViewController::openDetail(const std::shared_ptr<LKPic> &pic)
{
    if (pic)
        ScreenHelpers::show(this, kDetailIdentifier, {{QStringLiteral("picid"), JsonValue::textForm(pic->picid)}},
                            ScreenHelpers::HidesTabBar);
}

void LKTuShuoTableViewController::touchedUserheaderImageWithUserid(const QString &userid)
{
    ScreenHelpers::showUserPage(this, userid);
}
