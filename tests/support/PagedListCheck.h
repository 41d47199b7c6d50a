#pragma once
#include "LKPagedList.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class ScreenHarness;

// A screen's paged list, as its test declares it once: how the screen is
// opened, the server action of its pages and what every page request carries
// besides `start` and `length`, how a row is told from the answer, and the
// texts of its two ends.
struct PagedScreen {
    QString identifier;               // storyboard identifier
    QVariantMap properties = {};      // key properties set before the push
    QString action;                   // the action its pages are asked with ("ask_list")
    QJsonObject members = {};         // members of every page request ({"parent": 3})
    QByteArray rowRole;               // a role of the list's model that names a row ...
    QString rowMember = QStringLiteral("id");  // ... as this member of the answer's record (as text)
    LKPagedList::Texts header = {};   // pull, release, refreshing (empty: not compared)
    LKPagedList::Texts footer = {};
    std::function<void(ScreenHarness &)> prepare = {};  // before the screen is opened
    const char *listProperty = "list";  // the screen's LKPagedList property
};

// One table-driven check that a screen's paged list follows the paged-list
// convention (LKPagedList's header says it in full; tests/ui/tst_pagedlist
// tests it) through the screen's own request, in the real window against the
// sample answers (ScreenHarness): its first page, the next page, an empty
// page, failures (transport, HTTP 500, refused) of a pull-down and of a
// load-more, and no network for each. Pages by start (0, 10, 20 ...); a
// list of head-item pages or pages by id is not for it (yet). The sample
// answers must have the screen's first two pages; the check answers the
// empty and the failed pages itself. A screen's test:
//
//   void pagedList_data() { PagedListCheck::addCases(); }
//   void pagedList()
//   {
//       PagedListCheck::run({.identifier = "LKTuShuoTableViewController",
//                            .properties = {{"parentid", 3}},
//                            .action = "pic_list",
//                            .members = {{"parent", 3}},
//                            .rowRole = "picid",
//                            .header = {"下拉加载更多", "松开开始加载", "正在加载数据..."},
//                            .footer = {"上拉可以加载", "松开开始加载", "正在加载数据中。。。"}});
//   }
//
// and tests beside it only what is the screen's own (its rows' contents,
// where rows lead, its own buttons).
namespace PagedListCheck {
// The table, in the test's <name>_data().
void addCases();
// The case of the current row against screen, in the test's <name>().
void run(const PagedScreen &screen);
}
