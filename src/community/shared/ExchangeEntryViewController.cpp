#include "ExchangeEntryViewController.h"

#include "LKColor.h"
#include "NavigationController.h"
#include "Storyboard.h"

const QList<ExchangeEntryViewController::Row> &ExchangeEntryViewController::entryRows()
{
    static const QList<Row> rows{
        {QStringLiteral("问答"), QStringLiteral("LKWendaTableViewController")},
        {QStringLiteral("随手拍"), QStringLiteral("LKTuShuoTableViewController"), {{"parentid", 1}, {"title", QStringLiteral("随手拍")}}, true},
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
    if (row < 0 || row >= entryRows().size())
        return;
    const Row &r = entryRows().at(row);
    ViewController *screen = Storyboard::main().instantiate(r.identifier, r.properties);
    if (!screen)
        return;
    screen->setHidesBottomBarWhenPushed(r.hidesBottomBar);
    if (NavigationController *nav = navigationController())
        nav->pushViewController(screen, true);
    else
        showViewController(screen);
}
