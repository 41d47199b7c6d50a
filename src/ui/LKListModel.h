#pragma once
#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

// The rows of a list screen: a QAbstractListModel over shared response models
// (std::shared_ptr records, e.g. LKList<LKAsk> from the server client), with a
// role table per model kind: each role a name and a function of the model.
// A view's delegate reads the roles as required properties.
//
// The rows change in four ways, each announced so a ListView keeps what it
// can: replaced (a reset: the first page), appended or prepended (inserted
// rows: a further page, older chats), one row changed in place (its record
// was changed through the shared pointer: a thumbs-up, an adopted answer),
// one row removed (a deletion the server agreed to).
//
// A row is removed by its record, never by its index: a screen takes the
// record when the pupil asks to delete it and hands the same shared pointer
// back when the server has agreed, so an answer that comes late removes its
// own row even when rows above it went first, and removes nothing when the
// record is no longer listed (a refresh replaced the rows meanwhile):
//
//   void deleteRow(int row) {                         // the view's swipe button
//       const auto friendRecord = m_friends->at(row);
//       if (!friendRecord) return;
//       LKKDLAPI::myfriendDeleteWithUserId(friendRecord->userid,
//           Dispatch::bound(this, [this, friendRecord](const QJsonObject &) {
//               m_friends->removeRow(friendRecord); }));
//   }
//
// A row height role "rowHeight" is there when the screen gives a height
// operation (a cell's static height operation, text measured once a row and
// kept until the row changes):
//
//   // the roles of a question row, once for every screen that lists questions
//   const LKListModelOf<LKAsk>::Roles askRoles{
//       {"text", [](const LKAsk &a) { return JsonValue::textForm(a.text); }},
//       {"time", [](const LKAsk &a) { return a.time; }},
//   };
//   m_asks = new LKListModelOf<LKAsk>(askRoles, &LKJiaoliuTableViewCell1::heightOfRowWithAsk, this);
//   m_asks->setRows(page);          // first page
//   m_asks->appendRows(nextPage);   // further page
//   ask->adopt = replyid; m_asks->rowChanged(ask);
//
//   // the view
//   ListView { model: root.controller.asks
//              delegate: LKJiaoliuTableViewCell1View { required property string text; required property real rowHeight
//                                  height: rowHeight } }
//
// Tests read a role by name: LKListModel::roleValue(model, 0, "text").
class LKListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens make their lists")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    static constexpr const char *kHeightRole = "rowHeight";

    explicit LKListModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The value of the role named name at row (invalid when either is unknown).
    QVariant value(int row, const QByteArray &name) const { return roleValue(this, row, name); }
    // The same for any list model (the helper of tests).
    static QVariant roleValue(const QAbstractItemModel *model, int row, const QByteArray &name);

signals:
    void countChanged();

protected:
    // The subclass's role table: names in order (Qt::UserRole + 1 onwards),
    // whether a height operation is given, and the values.
    virtual QList<QByteArray> roleTable() const = 0;
    virtual int roleCount() const = 0;
    virtual bool hasHeight() const = 0;
    virtual QVariant valueAt(int row, int roleIndex) const = 0;
    virtual double heightAt(int row) const = 0;

    // One per row, kept by the subclass's row changes; NaN: not measured yet.
    mutable std::vector<double> m_heights;
};

// The model of one kind of record M.
template <class M>
class LKListModelOf : public LKListModel
{
public:
    using Ptr = std::shared_ptr<M>;
    using Rows = QList<Ptr>;
    // A role: a name and a function of the record, or of the shared record
    // itself (a row handing its record on, as a cell that changes it in place).
    struct Role {
        template <class F>
        Role(QByteArray roleName, F fn) : name(std::move(roleName))
        {
            if constexpr (std::is_invocable_v<F &, const Ptr &> && !std::is_invocable_v<F &, const M &>)
                shared = std::move(fn);
            else
                value = std::move(fn);
        }
        QByteArray name;
        std::function<QVariant(const M &)> value;
        std::function<QVariant(const Ptr &)> shared;
    };
    using Roles = QList<Role>;
    using Height = std::function<double(const M &)>;

    explicit LKListModelOf(Roles roles, Height height = {}, QObject *parent = nullptr)
        : LKListModel(parent), m_roles(std::move(roles)), m_height(std::move(height))
    {
    }
    explicit LKListModelOf(Roles roles, QObject *parent) : LKListModelOf(std::move(roles), {}, parent) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    const Rows &rows() const { return m_rows; }
    Ptr at(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : Ptr(); }
    int indexOf(const Ptr &model) const { return int(m_rows.indexOf(model)); }

    // Replaces every row (a reset of the view).
    void setRows(const Rows &rows)
    {
        beginResetModel();
        m_rows = rows;
        m_heights.assign(size_t(m_rows.size()), kUnmeasured);
        endResetModel();
        emit countChanged();
    }
    // Adds rows at the end, without resetting the view.
    void appendRows(const Rows &rows) { insertAt(int(m_rows.size()), rows); }
    // Adds rows before the first one, without resetting the view.
    void prependRows(const Rows &rows) { insertAt(0, rows); }
    // The record of row was changed in place: its roles and height are read again.
    void rowChanged(int row)
    {
        if (row < 0 || row >= m_rows.size())
            return;
        m_heights[size_t(row)] = kUnmeasured;
        emit dataChanged(index(row), index(row));
    }
    void rowChanged(const Ptr &model) { rowChanged(indexOf(model)); }
    // Removes the row of model (the same shared record, not an equal one);
    // false, and nothing changes, when it is not listed. The other rows keep
    // their measured heights.
    bool removeRow(const Ptr &model)
    {
        const int row = indexOf(model);
        if (row < 0 || !model)
            return false;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        m_heights.erase(m_heights.begin() + row);
        endRemoveRows();
        emit countChanged();
        return true;
    }
    // Puts another record in the place of row.
    void replaceRow(int row, const Ptr &model)
    {
        if (row < 0 || row >= m_rows.size())
            return;
        m_rows[row] = model;
        rowChanged(row);
    }

protected:
    QList<QByteArray> roleTable() const override
    {
        QList<QByteArray> names;
        for (const Role &r : m_roles)
            names << r.name;
        return names;
    }
    int roleCount() const override { return int(m_roles.size()); }
    bool hasHeight() const override { return bool(m_height); }
    QVariant valueAt(int row, int roleIndex) const override
    {
        const Ptr &m = m_rows.at(row);
        if (!m)
            return {};
        const Role &r = m_roles.at(roleIndex);
        return r.shared ? r.shared(m) : r.value(*m);
    }
    double heightAt(int row) const override
    {
        double &h = m_heights[size_t(row)];
        if (std::isnan(h)) {
            const Ptr &m = m_rows.at(row);
            h = m ? m_height(*m) : 0.0;
        }
        return h;
    }

private:
    static constexpr double kUnmeasured = std::numeric_limits<double>::quiet_NaN();
    void insertAt(int at, const Rows &rows)
    {
        if (rows.isEmpty())
            return;
        beginInsertRows({}, at, at + int(rows.size()) - 1);
        for (int i = 0; i < rows.size(); ++i)
            m_rows.insert(at + i, rows.at(i));
        m_heights.insert(m_heights.begin() + at, size_t(rows.size()), kUnmeasured);
        endInsertRows();
        emit countChanged();
    }
    Roles m_roles;
    Height m_height;
    Rows m_rows;
};
