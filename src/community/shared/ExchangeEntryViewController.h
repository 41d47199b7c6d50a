#pragma once
#include "LKTableViewController.h"
#include "ScreenHelpers.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The exchange tab's root until the exchange feed is built: a plain list of
// the community's screens, each row opening one by its storyboard identifier
// (and key properties). A screen adds its row to entryRows() in the .cpp.
class ExchangeEntryViewController : public LKTableViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    // [{title}, ...] for the view.
    Q_PROPERTY(QVariantList rows READ rowsForView CONSTANT)
public:
    struct Row {
        QString title;
        QString identifier;          // storyboard identifier
        QVariantMap properties = {}; // key properties set before the push
        ScreenHelpers::TabBar tabBar = ScreenHelpers::KeepsTabBar;
    };
    static const QList<Row> &entryRows();

    explicit ExchangeEntryViewController(QObject *parent = nullptr);
    void awakeFromNib() override;

    QVariantList rowsForView() const;
    // A tap on row: its screen pushed onto this tab (ScreenHelpers::show).
    Q_INVOKABLE void didSelectRowAtIndexPath(int row);
};
