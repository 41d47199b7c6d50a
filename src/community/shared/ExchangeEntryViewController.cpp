/*
 * Lists the community screens as rows and opens the one that is tapped. entryRows is one static
 * table. rowsForView turns it into the titles the view shows, and didSelectRowAtIndexPath looks up
 * the same table by index, so a row's position in the view is its index here.
 */
#include "ExchangeEntryViewController.h"

#include "LKColor.h"

const QList<ExchangeEntryViewController::Row> &ExchangeEntryViewController::entryRows()
{
    static const QList<Row> rows{
        {QStringLiteral("问答"), QStringLiteral("LKWendaTableViewController")},
        {QStringLiteral("随手拍"), QStringLiteral("LKTuShuoTableViewController"), {{"parentid", 1}, {"title", QStringLiteral("随手拍")}}, ScreenHelpers::HidesTabBar},
    };
    return rows;
}

ExchangeEntryViewController::ExchangeEntryViewController(QObject *parent) : LKTableViewController(parent)
{
}

void ExchangeEntryViewController::awakeFromNib()
{
    setTabbarItemImageName(QStringLiteral("交流"));
    LKTableViewController::awakeFromNib();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
}

QVariantList ExchangeEntryViewController::rowsForView() const
{
    QVariantList out;
    for (const Row &r : entryRows())
        out << QVariantMap{{QStringLiteral("title"), r.title}};
    return out;
}

void ExchangeEntryViewController::didSelectRowAtIndexPath(int row)
{
    // An index outside the table, such as -1, is ignored.
    if (row < 0 || row >= entryRows().size())
        return;
    const Row &r = entryRows().at(row);
    // The row's properties and tab-bar choice are handed on as they are; the 随手拍 row, for example,
    // passes parentid 1 and hides the tab bar.
    ScreenHelpers::show(this, r.identifier, r.properties, r.tabBar);
}
