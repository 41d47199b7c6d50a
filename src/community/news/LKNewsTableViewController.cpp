/*
 * The news list screen: a paged list of LKNews fed by newslistWithStart, whose first page is asked
 * when the view loads. A row tap stores that row's article in m_segueNews only for the length of
 * performSegueWithIdentifier, and prepareForSegue reads it to give the destination its newsid.
 */
#include "LKNewsTableViewController.h"

#include "JsonValue.h"
#include "LKColor.h"
#include "LKKDLAPI.h"
#include "LKNewsTableViewCell.h"

LKNewsTableViewController::LKNewsTableViewController(QObject *parent)
    : LKTableViewController(parent),
      m_list(new LKPagedListOf<LKNews>(LKNewsTableViewCell::roles(), &LKNewsTableViewCell::heightForRowWithNews, this))
{
    m_list->setHeaderTexts({QStringLiteral("下拉加载更多"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据...")});
    m_list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据中。。。")});
    m_list->setRequest([](const LKPagedList::Page &page, auto done, auto failed) {
        LKKDLAPI::newslistWithStart(page.start, page.length, done, failed);
    });
}

void LKNewsTableViewController::awakeFromNib()
{
    setTabbarItemImageName(QStringLiteral("资讯"));
    LKTableViewController::awakeFromNib();
}

void LKNewsTableViewController::viewDidLoad()
{
    LKTableViewController::viewDidLoad();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    m_list->headerRereshing();
}

void LKNewsTableViewController::didSelectRowAtIndexPath(int row)
{
    m_segueNews = newslist()->at(row);
    // A row with no article, as at() may give, performs no segue.
    if (!m_segueNews)
        return;
    performSegueWithIdentifier(kDetailSegue);
    // Cleared afterwards so a later segue not started by a row tap finds no article and sets no
    // newsid.
    m_segueNews.reset();
}

void LKNewsTableViewController::prepareForSegue(StoryboardSegue &segue, QObject *)
{
    // The destination's newsid is set through its property, so any destination with a newsid
    // property works; one without gets a dynamic property.
    if (segue.identifier == kDetailSegue && m_segueNews && segue.destination)
        segue.destination->setProperty("newsid", JsonValue::textForm(m_segueNews->newsid));
}

void LKNewsTableViewController::touchImageAtIndex(int row, int index)
{
    if (const std::shared_ptr<LKNews> news = newslist()->at(row))
        LKNewsTableViewCell::touchImageAtIndex(*news, index, this);
}
