/*
 * Lists the composition albums of one school level and narrows them with three filters. A
 * pull-down runs the request set in the constructor. That request asks for the albums of
 * m_primary, hands all of them to m_filters and then shows them. A choice from the shared chooser
 * goes to m_filters.choose, and the list then shows m_filters.shown(). A tapped row is held in
 * m_opening only while performSegueWithIdentifier runs; during that time prepareForSegue passes
 * the row's name and id to the units screen.
 */
#include "LKZuoWenTableViewController.h"

#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "LearningLists.h"

const LKListModelOf<Article_album>::Roles &LKZuoWenAlbumTableViewCell::albumRoles()
{
    // Version, grade and volume show the names found for their ids in the composition lookup
    // lists, not the ids themselves.
    static const LKListModelOf<Article_album>::Roles roles{
        {"image", [](const Article_album &a) { return JsonValue::textForm(a.image); }},
        {"name", [](const Article_album &a) { return JsonValue::textForm(a.name); }},
        {"version",
         [](const Article_album &a) { return LKUtileClass::article_versionWithId(JsonValue::textForm(a.version_id)); }},
        {"grade", [](const Article_album &a) { return LKUtileClass::article_gradeWithId(JsonValue::textForm(a.grade_id)); }},
        {"volume",
         [](const Article_album &a) { return LKUtileClass::article_volumeWithId(JsonValue::textForm(a.volume_id)); }},
        {"count", [](const Article_album &a) { return JsonValue::textForm(a.count); }},
        {"learn", [](const Article_album &a) { return JsonValue::textForm(a.learn); }},
    };
    return roles;
}

LKZuoWenTableViewController::LKZuoWenTableViewController(QObject *parent)
    : ViewController(parent),
      m_list(new LKPagedListOf<Article_album>(LKZuoWenAlbumTableViewCell::albumRoles(), this)),
      m_filters({[](const Article_album &a) { return JsonValue::textForm(a.grade_id); },
                 [](const Article_album &a) { return JsonValue::textForm(a.version_id); },
                 [](const Article_album &a) { return JsonValue::textForm(a.volume_id); }},
                {&LKUtileClass::article_grade_class, &LKUtileClass::article_version_class,
                 &LKUtileClass::article_volume_class})
{
    // With no footer the list is never extended page by page; each pull-down replaces it whole.
    m_list->setHasFooter(false);
    m_list->setProbesReachability(false);
    m_list->setHeaderTexts({QStringLiteral("下拉可以刷新"), QStringLiteral("松开开始刷新"), QStringLiteral("正在刷新数据中...")});
    // The page argument is ignored, since every request returns the full list. Failures go
    // straight to failed, which ends the pull-down.
    m_list->setRequest([this](const LKPagedList::Page &, auto done, auto failed) {
        LKKDLAPI::zuowenAlbumWithPrimary(m_primary, Dispatch::bound(this, [this, done](const LKList<Article_album> &albums) {
                                             // Every album again, in the server's order.
                                             m_filters.setAlbums(albums);
                                             done(albums);
                                         }),
                                         failed);
    });
}

QStringList LKZuoWenTableViewController::headerButtonTitles() const
{
    // The order must match the filter tags 0, 1 and 2 given to m_filters.
    return {QStringLiteral("年级"), QStringLiteral("版本"), QStringLiteral("册别")};
}

void LKZuoWenTableViewController::setPrimary(bool primary)
{
    if (primary == m_primary)
        return;
    // A change does not reload the list by itself; the new level is used by the next pull-down.
    m_primary = primary;
    emit primaryChanged();
}

void LKZuoWenTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The menu button has no action.
    auto *menu = new BarButtonItem(QString(), this);
    menu->setImageName(QStringLiteral("ic_sysbar_menu_land"));
    menu->setWidth(44);
    menu->setHeight(44);
    navigationItem()->setRightBarButtonItem(menu);
    // The first load starts as soon as the view loads, through the same path a pull-down uses.
    m_list->headerRereshing();
}

void LKZuoWenTableViewController::clickedHeaderButton(int tag)
{
    m_filters.openChooser(tag, this);
}

void LKZuoWenTableViewController::selectedFenleiWithFenlei(const QString &fenlei, int tag)
{
    m_filters.choose(tag, fenlei);
    // Filtering works on the albums already loaded and sends no request; the rows become the
    // subset that matches the current choices.
    m_list->rows()->setRows(m_filters.shown());
}

void LKZuoWenTableViewController::didSelectRowAtIndex(int row)
{
    // prepareForSegue reads m_opening while the segue is performed.
    m_opening = m_list->rows()->at(row);
    if (!m_opening)
        return;
    performSegueWithIdentifier(kShowZuowenList);
    // Cleared so that a later segue with this identifier that does not come from a row tap passes
    // nothing.
    m_opening.reset();
}

void LKZuoWenTableViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    ViewController::prepareForSegue(segue, sender);
    // Other segues, segues started without a tapped row, and segues with no destination get only
    // the base handling.
    if (segue.identifier != kShowZuowenList || !m_opening || !segue.destination)
        return;
    segue.destination->setTitle(JsonValue::textForm(m_opening->name));
    // Set through the dynamic property name, so the destination must expose a property called
    // albumid to receive it.
    segue.destination->setProperty("albumid", JsonValue::textForm(m_opening->albumId));
}
