#pragma once
#include "LKModels.h"
#include "ViewController.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// One row of the unit accordion, as the table holds it: a unit row ("MainCell",
// `indexpath` the unit's index, `isAttached` while it is open) or one of the
// open unit's compositions ("AttachedCell", `fatherIndex` its unit, `indexpath`
// its index in the unit's list).
struct LKZuowenRowRecord {
    QString cell;
    bool isAttached = false;
    int fatherIndex = 0;
    int indexpath = 0;
    bool operator==(const LKZuowenRowRecord &) const = default;
};

// The rows of the accordion (dataArray) with their texts; rows are inserted
// and removed where a unit opens and closes, so the list moves only there.
class LKZuowenRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the unit list makes its rows")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    static constexpr double kUnitRowHeight = 40;
    static constexpr double kCompositionRowHeight = 30;

    explicit LKZuowenRowsModel(QObject *parent = nullptr);

    void setUnits(const LKList<Article_unit> &units);
    const LKList<Article_unit> &units() const { return m_units; }
    const QList<LKZuowenRowRecord> &records() const { return m_records; }

    void replaceRecord(int row, const LKZuowenRowRecord &record);
    void insertRecords(int row, const QList<LKZuowenRowRecord> &records);
    void removeRecords(int row, int count);

    // The entry a composition row shows (null for a unit row or out of range).
    std::shared_ptr<Article_unit_list> entryAt(int row) const;
    std::shared_ptr<Article_unit> unitAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    LKList<Article_unit> m_units;
    QList<LKZuowenRowRecord> m_records;
};

// The units of one composition album (`albumid`, set with the title by the
// opener) as an accordion: a tap on a unit opens it, showing its compositions
// below it, and closes the unit that was open; a tap on the open unit closes
// it. A composition opens its page; a unit's detail button opens the unit's
// writing guidance.
class LKZuowenListTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString albumid READ albumid WRITE setAlbumid NOTIFY albumidChanged)
    Q_PROPERTY(LKZuowenRowsModel *dataArray READ dataArray CONSTANT)
    // The open unit's row (-1: none).
    Q_PROPERTY(int selectedIndexpath READ selectedIndexpath NOTIFY selectedIndexpathChanged)
public:
    static inline const QString kMainCell = QStringLiteral("MainCell");
    static inline const QString kAttachedCell = QStringLiteral("AttachedCell");
    static inline const QString kDetailIdentifier = QStringLiteral("LKZuoWenDetailViewController");
    static inline const QString kGuidanceIdentifier = QStringLiteral("LKZuoWenZhiDaoViewController");

    explicit LKZuowenListTableViewController(QObject *parent = nullptr);

    QString albumid() const { return m_albumid; }
    void setAlbumid(const QString &albumid);
    LKZuowenRowsModel *dataArray() const { return m_rows; }
    const LKList<Article_unit> &units() const { return m_rows->units(); }
    int selectedIndexpath() const { return m_selected; }

    void viewDidLoad() override;
    void unitsArrived(const LKList<Article_unit> &units);

    // A tap on a row (a unit opens or closes; a composition opens its page).
    Q_INVOKABLE void didSelectRowAtIndex(int row);
    // A unit row's detail button.
    Q_INVOKABLE void touchedDetailButtonAtIndex(int row);
    void touchedDetailButtonWithUnit(const std::shared_ptr<Article_unit> &unit);
    // The view shows a row (its cell kind goes to the log).
    Q_INVOKABLE void rowShown(int row);

signals:
    void albumidChanged();
    void selectedIndexpathChanged();

private:
    void openUnitAtRow(int row);
    void closeUnitAtRow(int row);
    int entryCountOfUnit(int unitIndex) const;

    QString m_albumid;
    LKZuowenRowsModel *m_rows;
    int m_selected = -1;
};
