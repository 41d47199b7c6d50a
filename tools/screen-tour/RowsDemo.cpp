/*
 * Shows the exchange feed as a paged list of mixed rows. The constructor builds a model with two
 * row kinds, "ask" and "pic", each reading the entry's field of that name with its own roles and
 * height function, plus a shared "name" role. viewDidLoad starts a header refresh through the
 * request, and deleteRow drops a row from the local model only.
 */
#include "RowsDemo.h"

#include "JsonValue.h"
#include "LKColor.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKJiaoliuTableViewCell2.h"
#include "LKMixedListModel.h"

using Entry = LKKDLAPI::PostFeedEntry;
using FeedRows = LKMixedListModelOf<Entry>;

RowsDemo::RowsDemo(QObject *parent)
    : ViewController(parent),
      m_list(new LKPagedListOf<Entry>(
          new FeedRows({FeedRows::kind("ask", [](const Entry &e) { return e.ask; }, LKJiaoliuTableViewCell1::roles(),
                                       &LKJiaoliuTableViewCell1::heightOfRowWithAsk),
                        FeedRows::kind("pic", [](const Entry &e) { return e.pic; }, LKJiaoliuTableViewCell2::picRoles(),
                                       &LKJiaoliuTableViewCell2::heightForRowWithPic)},
                       {{"name", [](const Entry &e) { return QVariant(JsonValue::textForm(e.name)); }}}),
          this))
{
    setTitle(QStringLiteral("交流"));
    m_list->setHasFooter(false);
    m_list->setHeaderTexts({QStringLiteral("下拉可以刷新"), QStringLiteral("松开开始刷新"), QStringLiteral("正在刷新数据中...")});
    // The page argument is ignored, so every refresh asks for the same whole feed. Each entry is
    // wrapped in a shared pointer to become a row.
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

void RowsDemo::viewDidLoad()
{
    ViewController::viewDidLoad();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    m_list->headerRereshing();
}

void RowsDemo::deleteRow(int row)
{
    m_list->rows()->removeRow(m_list->rows()->at(row));
}
