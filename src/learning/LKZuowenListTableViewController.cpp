/*
 * Shows the units of one composition album as an expandable list. The rows model keeps the units
 * plus a flat list of records. A unit row is kMainCell, with indexpath holding the unit index. An
 * entry row is kAttachedCell, with fatherIndex holding the unit index and indexpath the entry
 * index within that unit. The controller keeps at most one unit open: it inserts that unit's entry
 * records right after it and removes them on close, while m_selected holds the open unit's row or
 * -1. Entry rows open the composition page; a unit's detail button opens its writing guidance.
 */
#include "LKZuowenListTableViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "ScreenHelpers.h"

namespace {
// Values start after Qt::UserRole so they never clash with Qt's own roles; roleNames gives the
// names the views use.
enum Role { CellRole = Qt::UserRole + 1, AttachedRole, TitleRole, CountRole, TypeRole, HeightRole };
}

LKZuowenRowsModel::LKZuowenRowsModel(QObject *parent) : QAbstractListModel(parent) {}

void LKZuowenRowsModel::setUnits(const LKList<Article_unit> &units)
{
    // Every unit starts closed, with one record per unit in unit order, so row i is unit i until a
    // unit opens.
    beginResetModel();
    m_units = units;
    m_records.clear();
    for (int i = 0; i < m_units.size(); ++i)
        m_records.append({LKZuowenListTableViewController::kMainCell, false, 0, i});
    endResetModel();
    emit countChanged();
}

void LKZuowenRowsModel::replaceRecord(int row, const LKZuowenRowRecord &record)
{
    if (row < 0 || row >= m_records.size())
        return;
    m_records[row] = record;
    emit dataChanged(index(row), index(row));
}

void LKZuowenRowsModel::insertRecords(int row, const QList<LKZuowenRowRecord> &records)
{
    if (records.isEmpty() || row < 0 || row > m_records.size())
        return;
    // row may equal the record count, which appends; n records fill rows row through row+n-1.
    beginInsertRows({}, row, row + int(records.size()) - 1);
    for (int i = 0; i < records.size(); ++i)
        m_records.insert(row + i, records.at(i));
    endInsertRows();
    emit countChanged();
}

void LKZuowenRowsModel::removeRecords(int row, int count)
{
    // count is clipped to the records after row. For example, with 10 records, row 8 and count 5,
    // only 2 are removed.
    count = qMin(count, int(m_records.size()) - row);
    if (count <= 0 || row < 0)
        return;
    beginRemoveRows({}, row, row + count - 1);
    m_records.remove(row, count);
    endRemoveRows();
    emit countChanged();
}

std::shared_ptr<Article_unit> LKZuowenRowsModel::unitAt(int row) const
{
    if (row < 0 || row >= m_records.size())
        return nullptr;
    const LKZuowenRowRecord &r = m_records.at(row);
    // Unit rows carry their unit index in indexpath, entry rows in fatherIndex.
    const int unit = r.cell == LKZuowenListTableViewController::kMainCell ? r.indexpath : r.fatherIndex;
    return unit >= 0 && unit < m_units.size() ? m_units.at(unit) : nullptr;
}

std::shared_ptr<Article_unit_list> LKZuowenRowsModel::entryAt(int row) const
{
    if (row < 0 || row >= m_records.size())
        return nullptr;
    const LKZuowenRowRecord &r = m_records.at(row);
    if (r.cell != LKZuowenListTableViewController::kAttachedCell)
        return nullptr;
    const std::shared_ptr<Article_unit> unit = unitAt(row);
    // Null when the row is not an entry, its unit is missing, or the entry index falls outside
    // that unit's list.
    return unit && r.indexpath >= 0 && r.indexpath < unit->list.size() ? unit->list.at(r.indexpath) : nullptr;
}

int LKZuowenRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant LKZuowenRowsModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_records.size())
        return {};
    const LKZuowenRowRecord &r = m_records.at(row);
    const bool unitRow = r.cell == LKZuowenListTableViewController::kMainCell;
    switch (role) {
    case CellRole:
        return r.cell;
    case AttachedRole:
        return r.isAttached;
    case HeightRole:
        return unitRow ? kUnitRowHeight : kCompositionRowHeight;
    case TitleRole: {
        if (unitRow) {
            const auto unit = unitAt(row);
            return unit ? JsonValue::textForm(unit->name) : QString();
        }
        const auto entry = entryAt(row);
        return entry ? JsonValue::textForm(entry->name) : QString();
    }
    case CountRole: {
        const auto entry = entryAt(row);
        // For example, a count of 12 shows as "(浏览12)"; unit rows get an empty string.
        return entry ? QStringLiteral("(浏览%1)").arg(entry->count) : QString();
    }
    case TypeRole: {
        const auto entry = entryAt(row);
        if (!entry)
            return QString();
        // A topic or genre the lookups do not name shows as an empty name.
        return QStringLiteral("%1、%2")
            .arg(LKUtileClass::topicWithTopicId(entry->topic_id).value_or(QString()),
                 LKUtileClass::typeWithTypeId(entry->type_id).value_or(QString()));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> LKZuowenRowsModel::roleNames() const
{
    return {{CellRole, "cell"},   {AttachedRole, "isAttached"}, {TitleRole, "title"},
            {CountRole, "countText"}, {TypeRole, "typeText"},   {HeightRole, "rowHeight"}};
}

LKZuowenListTableViewController::LKZuowenListTableViewController(QObject *parent)
    : ViewController(parent), m_rows(new LKZuowenRowsModel(this))
{
}

void LKZuowenListTableViewController::setAlbumid(const QString &albumid)
{
    if (albumid == m_albumid)
        return;
    m_albumid = albumid;
    emit albumidChanged();
}

void LKZuowenListTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    LKKDLAPI::zuowenListWithAlbumId(QJsonValue(m_albumid), Dispatch::bound(this, [this](const LKList<Article_unit> &units) {
                                        unitsArrived(units);
                                    }));
}

void LKZuowenListTableViewController::unitsArrived(const LKList<Article_unit> &units)
{
    // Null units are dropped before the model sees them, so entryCountOfUnit can dereference every
    // unit it finds.
    LKList<Article_unit> kept = units;
    kept.removeAll(nullptr);
    m_rows->setUnits(kept);
    // A new list arrives with every unit closed, so an old open row must not survive it.
    if (m_selected != -1) {
        m_selected = -1;
        emit selectedIndexpathChanged();
    }
}

int LKZuowenListTableViewController::entryCountOfUnit(int unitIndex) const
{
    const LKList<Article_unit> &all = m_rows->units();
    // An out-of-range index counts as 0 entries, so open and close then insert or remove nothing.
    return unitIndex >= 0 && unitIndex < all.size() ? int(all.at(unitIndex)->list.size()) : 0;
}

void LKZuowenListTableViewController::didSelectRowAtIndex(int row)
{
    if (row < 0 || row >= m_rows->rowCount())
        return;
    // Copied because opening and closing below change the records.
    const LKZuowenRowRecord record = m_rows->records().at(row);
    if (record.cell == kAttachedCell) {
        const std::shared_ptr<Article_unit_list> entry = m_rows->entryAt(row);
        if (!entry)
            return;
        Log::write(QStringLiteral("显示作文页"));
        Log::write(entry->listid);
        ScreenHelpers::show(this, kDetailIdentifier, {{QStringLiteral("partid"), entry->listid}});
        return;
    }
    // Three cases: nothing open opens the tapped unit, the open unit tapped again closes it, and
    // any other unit switches the open one.
    if (m_selected < 0) {
        openUnitAtRow(row);
    } else if (m_selected == row) {
        closeUnitAtRow(row);
    } else {
        // The open unit closes; the tapped one then stands at its index in the units.
        closeUnitAtRow(m_selected);
        // Once every unit is closed, row equals unit index. For example, with units A, B and C
        // where A is open with entries in rows 1 and 2, C sits at row 4. Closing A removes rows 1
        // and 2, and C moves to row 2, its indexpath.
        openUnitAtRow(record.indexpath);
    }
}

void LKZuowenListTableViewController::openUnitAtRow(int row)
{
    // The unit row is marked open first. Then one entry record per entry of the unit is inserted
    // after it, each pointing back to the unit through fatherIndex.
    LKZuowenRowRecord record = m_rows->records().value(row);
    record.isAttached = true;
    m_rows->replaceRecord(row, record);
    QList<LKZuowenRowRecord> entries;
    for (int j = 0; j < entryCountOfUnit(record.indexpath); ++j)
        entries.append({kAttachedCell, true, record.indexpath, j});
    m_rows->insertRecords(row + 1, entries);
    m_selected = row;
    emit selectedIndexpathChanged();
}

void LKZuowenListTableViewController::closeUnitAtRow(int row)
{
    LKZuowenRowRecord record = m_rows->records().value(row);
    record.isAttached = false;
    m_rows->replaceRecord(row, record);
    // This relies on the unit's entries directly following its row, as openUnitAtRow placed them.
    m_rows->removeRecords(row + 1, entryCountOfUnit(record.indexpath));
    m_selected = -1;
    emit selectedIndexpathChanged();
}

void LKZuowenListTableViewController::touchedDetailButtonAtIndex(int row)
{
    const LKZuowenRowRecord record = m_rows->records().value(row);
    // Only unit rows open guidance; entry rows are ignored.
    if (record.cell != kMainCell)
        return;
    touchedDetailButtonWithUnit(m_rows->unitAt(row));
}

void LKZuowenListTableViewController::touchedDetailButtonWithUnit(const std::shared_ptr<Article_unit> &unit)
{
    if (!unit)
        return;
    Log::write(QStringLiteral("显示习作指导界面"));
    ScreenHelpers::show(this, kGuidanceIdentifier, {{QStringLiteral("unitid"), JsonValue::textForm(unit->unitid)}});
}

void LKZuowenListTableViewController::rowShown(int row)
{
    // Logs the cell kind of each row as it comes into view; out-of-range rows are skipped.
    if (row >= 0 && row < m_rows->rowCount())
        Log::write(m_rows->records().at(row).cell);
}
