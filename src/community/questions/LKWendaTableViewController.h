#pragma once
#include "LKButton.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKPagedList.h"
#include "LKgradesubjectView.h"
#include "ViewController.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The question list: pupils' questions ten a page, filtered by the grade and
// subject of the picker, pulled down for the first page and up for more. The
// title button opens the picker; the right button opens the question composer
// ("postask"), a row the question's detail ("showaskDetail", `askid`), an
// avatar the asker's page.
class LKWendaTableViewController : public ViewController, public LKJiaoliuTableViewCell1Delegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    Q_PROPERTY(LKButton *titleButton READ titleButton CONSTANT)
    Q_PROPERTY(LKgradesubjectView *picker READ picker CONSTANT)
public:
    explicit LKWendaTableViewController(QObject *parent = nullptr);
    ~LKWendaTableViewController() override;

    LKPagedList *list() const { return m_list; }
    // The rows (`asklist`).
    LKListModelOf<LKAsk> *asklist() const { return m_list->rows(); }
    // `start` of the last page asked.
    int start() const { return m_list->start(); }
    LKButton *titleButton() const { return m_titleButton; }
    LKgradesubjectView *picker() const;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

    // The pull-down: shows the picker's choice in the title, puts the picker
    // away and asks for the first page of that grade and subject.
    Q_INVOKABLE void headerRereshing();
    // The load-more.
    Q_INVOKABLE void footerRereshing();
    // The title button: opens the picker over the tab bar, or closes it again.
    Q_INVOKABLE void titlebuttonClicked();
    // The post button.
    Q_INVOKABLE void rightBarbuttonitemClicked();
    // A tap on the question of row.
    Q_INVOKABLE void didSelectRowAtIndexPath(int row);
    // A tap on the thumbnail of row.
    Q_INVOKABLE void touchImageVIew(int row);
    // A tap on a cell's avatar.
    Q_INVOKABLE void touchedUserheaderImageWithUserid(const QString &userid) override;
    // The observer of "sendgradesubjectto" (the choice confirmed: its first
    // page, also in place of a pull-down under way) and "lkbuttonselected".
    void sendgradesubjectto(const QString &name);

private:
    void showChoiceInTitle();

    LKPagedListOf<LKAsk> *m_list;
    LKButton *m_titleButton;
    QPointer<LKgradesubjectView> m_picker;
    std::shared_ptr<LKAsk> m_segueAsk;  // the question a row tap opens
};
