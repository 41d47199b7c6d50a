#pragma once
#include "AlbumFilters.h"
#include "LKDiandufenleiTableView.h"
#include "LKModels.h"
#include "LKPagedList.h"
#include "ViewController.h"

#include <QJsonArray>
#include <QtQml/qqmlregistration.h>

// The row of a composition album: picture, name, the version, grade and volume
// names (from the composition lookup lists), and its count and learners in orange.
class LKZuoWenAlbumTableViewCell
{
public:
    static const LKListModelOf<Article_album>::Roles &albumRoles();
    static constexpr double kRowHeight = 100;
};

// The composition albums of primary school or of middle school (`primary`, set
// by the Courses tab), pulled down for the whole list (a failed request ends the
// pull-down), with three filter buttons (grade, version, volume) on the shared
// chooser of the textbook catalogue. A row opens the album's units
// ("showZuowenList").
class LKZuoWenTableViewController : public ViewController, public LKDiandufenleiTableViewDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(bool primary READ primary WRITE setPrimary NOTIFY primaryChanged)
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    Q_PROPERTY(LKDiandufenleiTableView *chooser READ chooser CONSTANT)
    Q_PROPERTY(QStringList headerButtonTitles READ headerButtonTitles CONSTANT)
public:
    static inline const QString kShowZuowenList = QStringLiteral("showZuowenList");

    explicit LKZuoWenTableViewController(QObject *parent = nullptr);

    bool primary() const { return m_primary; }
    void setPrimary(bool primary);
    LKPagedList *list() const { return m_list; }
    LKDiandufenleiTableView *chooser() const { return LKDiandufenleiTableView::shared(); }
    QStringList headerButtonTitles() const;

    const LKList<Article_album> &allAlbums() const { return m_filters.all(); }
    const LKList<Article_album> &albums() const { return m_list->rows()->rows(); }
    QJsonArray articlegrades() const { return m_filters.choices(0); }
    QJsonArray articleversions() const { return m_filters.choices(1); }
    QJsonArray articlevolumes() const { return m_filters.choices(2); }
    QString currentgrade() const { return m_filters.chosen(0); }
    QString currentversion() const { return m_filters.chosen(1); }
    QString currentvolume() const { return m_filters.chosen(2); }

    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

    Q_INVOKABLE void headerRereshing() { m_list->headerRereshing(); }
    // A filter button: tag 0 grade, 1 version, 2 volume.
    Q_INVOKABLE void clickedHeaderButton(int tag);
    void selectedFenleiWithFenlei(const QString &fenlei, int tag) override;
    Q_INVOKABLE void didSelectRowAtIndex(int row);

signals:
    void primaryChanged();

private:
    bool m_primary = false;
    LKPagedListOf<Article_album> *m_list;
    AlbumFilters<Article_album> m_filters;
    std::shared_ptr<Article_album> m_opening;
};
