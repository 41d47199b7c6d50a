#pragma once
#include "AlbumFilters.h"
#include "LKDiandufenleiTableView.h"
#include "LKModels.h"
#include "LKPagedList.h"
#include "LKPaixuTableView.h"
#include "ViewController.h"

#include <QJsonArray>
#include <QtQml/qqmlregistration.h>

// The row of a textbook album: its cover, name, grade, subject and publisher
// names (from the stored lookup lists) and its learners and parts.
class LKDianduAlbumTableViewCell
{
public:
    static const LKListModelOf<LKBookAlbum>::Roles &albumRoles();
    static constexpr double kRowHeight = 100;
};

// The textbook albums of one point-reading class (`aubumid`, set by the
// Courses tab): pulled down for the whole list (a failed request ends the
// pull-down, so the pupil can pull again); three filter buttons (grade,
// subject, publisher) opening the shared chooser with the values that occur
// among the albums; the sort menu from the navigation bar's menu button. A row
// opens the album's parts ("showbookpart").
class LKDianduTableViewController : public ViewController, public LKDiandufenleiTableViewDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString aubumid READ aubumid WRITE setAubumid NOTIFY aubumidChanged)
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    Q_PROPERTY(LKDiandufenleiTableView *chooser READ chooser CONSTANT)
    Q_PROPERTY(LKPaixuTableView *sortMenu READ sortMenu CONSTANT)
    Q_PROPERTY(QStringList headerButtonTitles READ headerButtonTitles CONSTANT)
public:
    static inline const QString kShowBookPart = QStringLiteral("showbookpart");

    explicit LKDianduTableViewController(QObject *parent = nullptr);

    QString aubumid() const { return m_aubumid; }
    void setAubumid(const QString &id);
    LKPagedList *list() const { return m_list; }
    LKDiandufenleiTableView *chooser() const { return LKDiandufenleiTableView::shared(); }
    LKPaixuTableView *sortMenu() const { return LKPaixuTableView::shared(); }
    QStringList headerButtonTitles() const;

    // The albums as the server sent them, and those shown.
    const LKList<LKBookAlbum> &allAlbums() const { return m_filters.all(); }
    const LKList<LKBookAlbum> &albums() const { return m_list->rows()->rows(); }
    QJsonArray bookgrades() const { return m_filters.choices(0); }
    QJsonArray booksubjects() const { return m_filters.choices(1); }
    QJsonArray bookpresses() const { return m_filters.choices(2); }
    QString currentgrade() const { return m_filters.chosen(0); }
    QString currentsubject() const { return m_filters.chosen(1); }
    QString currentpress() const { return m_filters.chosen(2); }

    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

    Q_INVOKABLE void headerRereshing() { m_list->headerRereshing(); }
    // A filter button: tag 0 grade, 1 subject, 2 publisher.
    Q_INVOKABLE void clickedHeaderButton(int tag);
    void selectedFenleiWithFenlei(const QString &fenlei, int tag) override;
    // The navigation bar's menu button.
    Q_INVOKABLE void menuLand();
    Q_INVOKABLE void didSelectRowAtIndex(int row);

signals:
    void aubumidChanged();

private:
    QString m_aubumid;
    LKPagedListOf<LKBookAlbum> *m_list;
    AlbumFilters<LKBookAlbum> m_filters;
    std::shared_ptr<LKBookAlbum> m_opening;  // the album a row opens
};
