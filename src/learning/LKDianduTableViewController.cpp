/*
 * Sets up the album list screen: a paged list filled by one request, AlbumFilters holding the full
 * answer, the shared filter chooser and sort menu, and the segue to an album's parts. Each fetch
 * hands the albums to the filters before the rows are shown. Choosing a filter or closing the sort
 * menu replaces the shown rows directly, while the filters keep the full list.
 */
#include "LKDianduTableViewController.h"

#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "LearningLists.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"

const LKListModelOf<LKBookAlbum>::Roles &LKDianduAlbumTableViewCell::albumRoles()
{
    // Grade, subject and publisher ids become names through LKUtileClass lookups; the other fields
    // show their text form.
    static const LKListModelOf<LKBookAlbum>::Roles roles{
        {"image", [](const LKBookAlbum &a) { return JsonValue::textForm(a.image); }},
        {"name", [](const LKBookAlbum &a) { return JsonValue::textForm(a.name); }},
        {"grade", [](const LKBookAlbum &a) { return LKUtileClass::gradeWithId(a.grade_id); }},
        {"subject", [](const LKBookAlbum &a) { return LKUtileClass::subjectWithId(a.subjects_id); }},
        {"press", [](const LKBookAlbum &a) { return LKUtileClass::pressWithId(a.press_id); }},
        {"learn", [](const LKBookAlbum &a) { return JsonValue::textForm(a.learn); }},
        {"count", [](const LKBookAlbum &a) { return JsonValue::textForm(a.count); }},
    };
    return roles;
}

LKDianduTableViewController::LKDianduTableViewController(QObject *parent)
    : ViewController(parent),
      m_list(new LKPagedListOf<LKBookAlbum>(LKDianduAlbumTableViewCell::albumRoles(), this)),
      m_filters({[](const LKBookAlbum &a) { return a.grade_id; }, [](const LKBookAlbum &a) { return a.subjects_id; },
                 [](const LKBookAlbum &a) { return a.press_id; }},
                // The filters offer the textbook lists of the start-up answer.
                {[] { return LearningLists::storedList(QStringLiteral("book_grade")); },
                 [] { return LearningLists::storedList(QStringLiteral("book_subject")); },
                 [] { return LearningLists::storedList(QStringLiteral("book_press")); }})
{
    // The whole list in one answer: a pull-down, no load-more, no network probe.
    m_list->setHasFooter(false);
    m_list->setProbesReachability(false);
    m_list->setHeaderTexts({QStringLiteral("下拉可以刷新"), QStringLiteral("松开开始刷新"), QStringLiteral("正在刷新数据中...")});
    // The page argument is ignored because one answer holds every album; failed is passed straight
    // to the request.
    m_list->setRequest([this](const LKPagedList::Page &, auto done, auto failed) {
        LKKDLAPI::bookalbumWithAlbumid(QJsonValue(m_aubumid),
                                      Dispatch::bound(this, [this, done](const LKList<LKBookAlbum> &albums) {
                                          // Every album again, in the server's order.
                                          m_filters.setAlbums(albums);
                                          done(albums);
                                      }),
                                      failed);
    });
}

QStringList LKDianduTableViewController::headerButtonTitles() const
{
    return {QStringLiteral("年级"), QStringLiteral("科目"), QStringLiteral("版本")};
}

void LKDianduTableViewController::setAubumid(const QString &id)
{
    if (id == m_aubumid)
        return;
    m_aubumid = id;
    emit aubumidChanged();
}

void LKDianduTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    auto *menu = new BarButtonItem(QString(), this);
    menu->setImageName(QStringLiteral("ic_sysbar_menu_land"));
    menu->setWidth(44);
    menu->setHeight(44);
    menu->setAction([this] { menuLand(); });
    navigationItem()->setRightBarButtonItem(menu);
    // The sorted albums come back when the sort menu closes.
    observeWhileOnScreen(Notifications::paixuhide, [this](const QVariant &) {
        LKPaixuTableView *menu = sortMenu();
        // Only a chosen sort, index 0 or more, replaces the shown rows with the menu's albums.
        if (menu->chosenSort() >= 0)
            m_list->rows()->setRows(menu->albums());
    });
    // Starts the first fetch as a pull-down refresh.
    m_list->headerRereshing();
}

void LKDianduTableViewController::clickedHeaderButton(int tag)
{
    m_filters.openChooser(tag, this);
}

void LKDianduTableViewController::selectedFenleiWithFenlei(const QString &fenlei, int tag)
{
    m_filters.choose(tag, fenlei);
    // The rows become the filters' shown list once this tag's choice is applied.
    m_list->rows()->setRows(m_filters.shown());
}

void LKDianduTableViewController::menuLand()
{
    // The sort menu starts from the rows now shown, so it sorts the filtered albums.
    LKPaixuTableView *menu = LKPaixuTableView::shareParxuTableViewWithBookAlbums(albums());
    menu->show();
}

void LKDianduTableViewController::didSelectRowAtIndex(int row)
{
    // m_opening holds the album only while performSegueWithIdentifier runs, so prepareForSegue can
    // read it.
    m_opening = m_list->rows()->at(row);
    if (!m_opening)
        return;
    performSegueWithIdentifier(kShowBookPart);
    m_opening.reset();
}

void LKDianduTableViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    ViewController::prepareForSegue(segue, sender);
    // Other segues, and calls with no album pending, get only the base preparation.
    if (segue.identifier != kShowBookPart || !m_opening || !segue.destination)
        return;
    segue.destination->setTitle(JsonValue::textForm(m_opening->name));
    // The destination's albumid property is set by name, so any screen with that property receives
    // it.
    segue.destination->setProperty("albumid", JsonValue::textForm(m_opening->albumid));
}
