/*
 * Runs the question list. A paged list asks the server for questions page by page, filtered by the
 * shared picker's current grade and subject ids, and the title button shows that choice. The
 * picker talks back through notifications heard only while this screen is on screen: a confirmed
 * choice reloads the first page, and a dismissal only unselects the title. A row tap passes its
 * question to prepareForSegue through m_segueAsk.
 */
#include "LKWendaTableViewController.h"

#include "JsonValue.h"
#include "LKButton.h"
#include "LKColor.h"
#include "LKKDLAPI.h"
#include "LKgradesubjectView.h"
#include "Log.h"
#include "NotificationNames.h"
#include "ScreenHelpers.h"
#include "TabBarController.h"

LKWendaTableViewController::LKWendaTableViewController(QObject *parent)
    : ViewController(parent),
      m_list(new LKPagedListOf<LKAsk>(LKJiaoliuTableViewCell1::roles(), &LKJiaoliuTableViewCell1::heightOfRowWithAsk,
                                      this)),
      m_titleButton(new LKButton(this)),
      m_picker(LKgradesubjectView::sharegradesubjectView())
{
    m_list->setHeaderTexts({QStringLiteral("下拉可以刷新"), QStringLiteral("松开开始刷新"),
                            QStringLiteral("正在刷新数据中...")});
    m_list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"),
                            QStringLiteral("正在加载数据中。。。")});
    // The picker's ids are read each time a page is asked for, so load-more pages follow whatever
    // choice is in force then; the first chip of each section passes its id "0".
    m_list->setRequest([this](const LKPagedList::Page &page, auto done, auto failed) {
        const LKgradesubjectView *p = picker();
        LKKDLAPI::askListWithStart(page.start, page.length, p->grade().value(QStringLiteral("id")),
                                   p->subject().value(QStringLiteral("id")), done, failed);
    });
    // A pull-down in the view starts the list's header directly.
    connect(m_list, &LKPagedList::headerRefreshingChanged, this, [this] {
        if (m_list->isHeaderRefreshing())
            showChoiceInTitle();
    });
    connect(m_titleButton, &LKButton::clicked, this, &LKWendaTableViewController::titlebuttonClicked);
}

LKWendaTableViewController::~LKWendaTableViewController() = default;

LKgradesubjectView *LKWendaTableViewController::picker() const
{
    // Falls back to the shared picker if the one held has been destroyed.
    return m_picker ? m_picker.data() : LKgradesubjectView::sharegradesubjectView();
}

void LKWendaTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    // Both notifications go to sendgradesubjectto with their own name, and are heard only while
    // this screen is on screen.
    for (const QString &name : {Notifications::sendgradesubjectto, Notifications::lkbuttonselected})
        observeWhileOnScreen(name, [this, name](const QVariant &) { sendgradesubjectto(name); });
    headerRereshing();

    auto *post = new BarButtonItem(QString(), navigationItem());
    post->setImageName(QStringLiteral("icon_post.png"));
    post->setWidth(30);
    post->setHeight(30);
    post->setAction([this] { rightBarbuttonitemClicked(); });
    navigationItem()->setRightBarButtonItem(post);
}

void LKWendaTableViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    picker()->hide();
}

void LKWendaTableViewController::showChoiceInTitle()
{
    LKgradesubjectView *p = picker();
    // The title joins the two names, e.g. 全年级-全科目 before any choice.
    m_titleButton->setTitle(p->grade().value(QStringLiteral("name")).toString() + QLatin1Char('-')
                            + p->subject().value(QStringLiteral("name")).toString());
    m_titleButton->setSelected(false);
    p->hide();
}

void LKWendaTableViewController::headerRereshing()
{
    showChoiceInTitle();
    m_list->headerRereshing();
}

void LKWendaTableViewController::footerRereshing()
{
    m_list->footerRereshing();
}

void LKWendaTableViewController::titlebuttonClicked()
{
    // The title button's selected state follows the picker: it is selected while the picker is
    // open and flips after each tap.
    if (m_titleButton->isSelected())
        picker()->hide();
    else
        picker()->showinView(tabBarController());
    m_titleButton->setSelected(!m_titleButton->isSelected());
}

void LKWendaTableViewController::sendgradesubjectto(const QString &name)
{
    // lkbuttonselected comes from a dismissal, where the picker has already put its choice back
    // and hidden itself, so only the title needs unselecting.
    if (name == Notifications::lkbuttonselected) {
        m_titleButton->setSelected(false);
        return;
    }
    // A confirmed choice is asked for also while a pull-down is under way: the
    // newest choice's page is the one shown, matching the title.
    showChoiceInTitle();
    m_list->headerRereshingAnew();
}

void LKWendaTableViewController::rightBarbuttonitemClicked()
{
    performSegueWithIdentifier(QStringLiteral("postask"));
}

void LKWendaTableViewController::didSelectRowAtIndexPath(int row)
{
    // m_segueAsk lives only across performSegueWithIdentifier, so prepareForSegue can read it; a
    // row without a question opens nothing.
    m_segueAsk = asklist()->at(row);
    if (!m_segueAsk)
        return;
    performSegueWithIdentifier(QStringLiteral("showaskDetail"));
    m_segueAsk.reset();
}

void LKWendaTableViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    if (segue.identifier == QLatin1String("showaskDetail") && m_segueAsk && segue.destination)
        segue.destination->setProperty("askid", JsonValue::textForm(m_segueAsk->askid));
}

void LKWendaTableViewController::touchImageVIew(int row)
{
    if (const std::shared_ptr<LKAsk> ask = asklist()->at(row))
        LKJiaoliuTableViewCell1::touchImageVIew(*ask, this);
}

void LKWendaTableViewController::touchedUserheaderImageWithUserid(const QString &userid)
{
    ScreenHelpers::showUserPage(this, userid);
}
