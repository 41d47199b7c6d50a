#pragma once
#include "LKModels.h"
#include "LKPagedList.h"
#include "LKTableViewController.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

// The news tab ("资讯"): the server's articles ten at a time through the
// shared paged list (pull-down for the first page, load-more for the next),
// each row laid out by its pictures (LKNewsTableViewCell). A row opens the
// article's detail (segue "shownewsDetail", `newsid`); a row's picture opens
// the photo browser.
class LKNewsTableViewController : public LKTableViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
public:
    static inline const QString kDetailSegue = QStringLiteral("shownewsDetail");
    static inline const QString kDetailIdentifier = QStringLiteral("LKNewsDetailTableViewController");

    explicit LKNewsTableViewController(QObject *parent = nullptr);

    LKPagedList *list() const { return m_list; }
    // The rows (`newslist`).
    LKListModelOf<LKNews> *newslist() const { return m_list->rows(); }
    // `start` of the last page asked.
    int start() const { return m_list->start(); }

    void awakeFromNib() override;
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

    // A row tapped: the article's detail.
    Q_INVOKABLE void didSelectRowAtIndexPath(int row);
    // A row's picture tapped (its position in the row).
    Q_INVOKABLE void touchImageAtIndex(int row, int index);

private:
    LKPagedListOf<LKNews> *m_list;
    std::shared_ptr<LKNews> m_segueNews;
};
