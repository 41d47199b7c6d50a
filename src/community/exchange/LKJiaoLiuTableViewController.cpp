/*
 * Runs the exchange feed screen. One paged list asks app_init_post again on load and on each
 * pull-down, and the header buttons are described from picArray and kButtonImages. Buttons, rows,
 * the replyPicNoti notification and avatar taps each open another screen through ScreenHelpers or
 * the storyboard's "showWenda" segue.
 */
#include "LKJiaoLiuTableViewController.h"

#include "JsonValue.h"
#include "LKColor.h"
#include "NotificationNames.h"
#include "NavigationController.h"
#include "ScreenHelpers.h"

namespace {
using Entry = LKJiaoLiuTableViewController::Entry;

// The picture of each header button, by tag.
const QString kButtonImages[] = {
    QStringLiteral("post_icon_ask.png"), QStringLiteral("post_icon_pic.png"), QStringLiteral("post_icon_rst.png"),
    QStringLiteral("post_icon_err.png"), QStringLiteral("post_icon_art.png"),
};
}

LKJiaoLiuTableViewController::LKJiaoLiuTableViewController(QObject *parent)
    : LKTableViewController(parent),
      m_list(new LKPagedListOf<Entry>(LKJiaoliuAskPicTableViewCell::roles(), &LKJiaoliuAskPicTableViewCell::heightForRow,
                                      this))
{
    // One list, no load-more; the request goes out as it is (no reachability
    // probe first), and its failure ends the pull-down like its answer does.
    m_list->setHasFooter(false);
    m_list->setProbesReachability(false);
    m_list->setHeaderTexts({QStringLiteral("下拉可以刷新"), QStringLiteral("松开开始刷新"), QStringLiteral("正在刷新数据中...")});
    // The page is ignored: every request asks for the whole feed, and failed is handed on as it
    // is.
    m_list->setRequest([](const LKPagedList::Page &, auto done, auto failed) {
        LKKDLAPI::appInitPostWithCallback(
            [done](const QList<Entry> &entries) {
                LKPagedListOf<Entry>::Rows rows;
                for (const Entry &e : entries)
                    rows << std::make_shared<Entry>(e);
                done(rows);
            },
            failed);
    });
}

const QMap<int, QString> &LKJiaoLiuTableViewController::picArray()
{
    static const QMap<int, QString> titles{
        {0, QStringLiteral("问作业")}, {1, QStringLiteral("随手拍")}, {2, QStringLiteral("晒考卷")},
        {3, QStringLiteral("错题本")}, {4, QStringLiteral("才艺秀")},
    };
    return titles;
}

QVariantMap LKJiaoLiuTableViewController::headerButton(int tag)
{
    // A tag outside picArray gets an empty title.
    return {{QStringLiteral("tag"), tag},
            {QStringLiteral("title"), picArray().value(tag)},
            {QStringLiteral("imageName"), kButtonImages[tag]}};
}

QVariantList LKJiaoLiuTableViewController::categoryButtons() const
{
    QVariantList out;
    // Tag 0 is left out; it is questionButton's.
    for (int tag = 1; tag <= 4; ++tag)
        out << headerButton(tag);
    return out;
}

void LKJiaoLiuTableViewController::awakeFromNib()
{
    setTabbarItemImageName(QStringLiteral("交流"));
    LKTableViewController::awakeFromNib();
}

void LKJiaoLiuTableViewController::viewDidLoad()
{
    LKTableViewController::viewDidLoad();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    // The observer is set up in viewDidLoad, once per loaded view.
    observeWhileOnScreen(Notifications::replyPicNoti, [this](const QVariant &object) { replyPicNoti(object); });
    // The first load is the same request as a pull-down.
    refreshStateChange();
}

void LKJiaoLiuTableViewController::viewWillAppear(bool animated)
{
    LKTableViewController::viewWillAppear(animated);
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void LKJiaoLiuTableViewController::headerButtonClicked(int tag)
{
    // Tag 0 goes by the storyboard segue; the other tags must be in picArray, so an unknown one
    // does nothing.
    if (tag == 0) {
        performSegueWithIdentifier(QStringLiteral("showWenda"));
        return;
    }
    if (!picArray().contains(tag))
        return;
    // The category is passed as a parentid equal to the tag: tag 2 opens the post list with
    // parentid 2 and the title "晒考卷".
    ScreenHelpers::show(this, kPostListIdentifier,
                        {{QStringLiteral("parentid"), tag}, {QStringLiteral("title"), picArray().value(tag)}},
                        ScreenHelpers::HidesTabBar);
}

void LKJiaoLiuTableViewController::refreshStateChange()
{
    m_list->headerRereshing();
}

void LKJiaoLiuTableViewController::didSelectRowAtIndexPath(int row)
{
    const std::shared_ptr<Entry> entry = postArray()->at(row);
    if (!entry)
        return;
    // The question is checked first, so an entry carrying both opens the question.
    if (entry->ask)
        gotoAskDetailWithAsk(entry->ask);
    else if (entry->pic)
        gotoPicDetailWithPic(entry->pic);
}

void LKJiaoLiuTableViewController::replyPicNoti(const QVariant &object)
{
    // A QVariant that does not hold a post pointer gives an empty one, which gotoPicDetailWithPic
    // ignores.
    gotoPicDetailWithPic(object.value<std::shared_ptr<LKPic>>());
}

void LKJiaoLiuTableViewController::gotoAskDetailWithAsk(const std::shared_ptr<LKAsk> &ask)
{
    if (ask)
        ScreenHelpers::show(this, kQuestionDetailIdentifier, {{QStringLiteral("askid"), JsonValue::textForm(ask->askid)}});
}

void LKJiaoLiuTableViewController::gotoPicDetailWithPic(const std::shared_ptr<LKPic> &pic)
{
    if (pic)
        ScreenHelpers::show(this, kPostDetailIdentifier, {{QStringLiteral("picid"), JsonValue::textForm(pic->picid)}},
                            ScreenHelpers::HidesTabBar);
}

void LKJiaoLiuTableViewController::touchedUserheaderImageWithUserid(const QString &userid)
{
    ScreenHelpers::showUserPage(this, userid);
}
