#pragma once
#include "LKListModel.h"

#include <QHash>
#include <type_traits>
#include <utility>

// The rows of a list whose rows are of more than one kind, each kind in its
// own cell (questions in the question card and picture posts in the post
// cell, a profile's posts and questions): rows of one
// record type M (a feed entry, a profile entry, a std::variant of shared
// records ...), each holding the record of one kind. A kind is declared once
// with its name, how a row hands over its record (a shared pointer, null when
// the row is of another kind), the kind's own role table and its height
// operation, the same tables a one-kind list of that record uses:
//
//   using Feed = LKMixedListModelOf<LKKDLAPI::PostFeedEntry>;
//   auto *rows = new Feed(
//       {Feed::kind("ask", [](const LKKDLAPI::PostFeedEntry &e) { return e.ask; },
//                   LKJiaoliuTableViewCell1::roles(), &LKJiaoliuTableViewCell1::heightOfRowWithAsk),
//        Feed::kind("pic", [](const LKKDLAPI::PostFeedEntry &e) { return e.pic; },
//                   LKJiaoliuTableViewCell2::picRoles(), &LKJiaoliuTableViewCell2::heightForRowWithPic)},
//       {{"name", [](const LKKDLAPI::PostFeedEntry &e) { return QVariant(JsonValue::textForm(e.name)); }}});
//   m_list = new LKPagedListOf<LKKDLAPI::PostFeedEntry>(rows, this);   // or a plain list: rows->setRows(...)
//
// Roles: the row roles (functions of M, for every row), then "kind" (the
// name of the row's kind, "" when no kind takes the row), then the roles of
// every kind (a name two kinds share is one role, answered by the row's kind;
// a role of another kind answers nothing), then "rowHeight" when any kind has
// a height operation (0 for a row whose kind has none). A row's kind is the
// first kind whose record it holds. Rows are set, added, changed and removed
// (by identity) as in any LKListModelOf<M>, heights measured once a row.
//
// The view picks each kind's delegate by the kind role with Qt's
// DelegateChooser; each delegate is the kind's own cell, as in a one-kind list:
//
//   import Qt.labs.qmlmodels
//   PagedList { list: root.controller.list
//       delegate: DelegateChooser { role: "kind"
//           DelegateChoice { roleValue: "ask"; delegate: LKJiaoliuTableViewCell1View { ... } }
//           DelegateChoice { roleValue: "pic"; delegate: PostCell { ... } } } }
template <class M>
class LKMixedListModelOf : public LKListModelOf<M>
{
    using Base = LKListModelOf<M>;

public:
    using typename Base::Ptr;
    using typename Base::Roles;
    static constexpr const char *kKindRole = "kind";

    // One kind of row (made by kind()).
    struct Kind {
        QByteArray name;
        QList<QByteArray> roles;
        std::function<bool(const M &)> holds;
        std::function<QVariant(const M &, int role)> value;  // role: index in roles
        std::function<double(const M &)> height;             // empty: none
    };
    using Kinds = QList<Kind>;

    // The kind name whose rows hold the record record(row) of type K (a
    // std::shared_ptr<K>, null for rows of another kind), shown with K's role
    // table and measured by K's height operation.
    template <class F, class K = typename std::invoke_result_t<F &, const M &>::element_type>
    static Kind kind(QByteArray name, F record, const typename LKListModelOf<K>::Roles &roles,
                     std::type_identity_t<std::function<double(const K &)>> height = {})
    {
        Kind k;
        k.name = std::move(name);
        for (const auto &r : roles)
            k.roles << r.name;
        k.holds = [record](const M &m) { return bool(record(m)); };
        k.value = [record, roles](const M &m, int role) -> QVariant {
            const std::shared_ptr<K> r = record(m);
            if (!r)
                return {};
            const auto &f = roles.at(role);
            return f.shared ? f.shared(r) : f.value(*r);
        };
        if (height)
            k.height = [record, height](const M &m) {
                const std::shared_ptr<K> r = record(m);
                return r ? height(*r) : 0.0;
            };
        return k;
    }

    explicit LKMixedListModelOf(Kinds kinds, Roles rowRoles = {}, QObject *parent = nullptr)
        : Base(rowRoles, {}, parent), m_kinds(std::move(kinds)), m_rowRoleCount(int(rowRoles.size()))
    {
        QHash<QByteArray, int> at;
        for (const auto &r : rowRoles)
            at.insert(r.name, -1);
        at.insert(kKindRole, -1);
        for (int k = 0; k < m_kinds.size(); ++k) {
            const Kind &kind = m_kinds.at(k);
            m_hasHeight = m_hasHeight || bool(kind.height);
            for (int j = 0; j < kind.roles.size(); ++j) {
                const QByteArray &name = kind.roles.at(j);
                if (!at.contains(name)) {
                    at.insert(name, int(m_kindRoles.size()));
                    m_kindRoles << name;
                    m_roleOfKind.push_back(std::vector<int>(size_t(m_kinds.size()), -1));
                }
                const int u = at.value(name);
                if (u >= 0)  // a kind role named as a row role (or "kind") stays the row's
                    m_roleOfKind[size_t(u)][size_t(k)] = j;
            }
        }
    }

    // The kind of row (its index in the kinds; -1: no kind takes it, or no such row).
    int kindAt(int row) const
    {
        const Ptr m = this->at(row);
        if (!m)
            return -1;
        for (int k = 0; k < m_kinds.size(); ++k)
            if (m_kinds.at(k).holds(*m))
                return k;
        return -1;
    }
    const Kinds &kinds() const { return m_kinds; }

protected:
    QList<QByteArray> roleTable() const override
    {
        QList<QByteArray> names = Base::roleTable();
        names << QByteArray(kKindRole);
        names << m_kindRoles;
        return names;
    }
    int roleCount() const override { return m_rowRoleCount + 1 + int(m_kindRoles.size()); }
    bool hasHeight() const override { return m_hasHeight; }
    QVariant valueAt(int row, int roleIndex) const override
    {
        if (roleIndex < m_rowRoleCount)
            return Base::valueAt(row, roleIndex);
        const int k = kindAt(row);
        if (roleIndex == m_rowRoleCount)
            return k < 0 ? QString() : QString::fromUtf8(m_kinds.at(k).name);
        if (k < 0)
            return {};
        const int j = m_roleOfKind[size_t(roleIndex - m_rowRoleCount - 1)][size_t(k)];
        return j < 0 ? QVariant() : m_kinds.at(k).value(*this->rows().at(row), j);
    }
    double heightAt(int row) const override
    {
        double &h = this->m_heights[size_t(row)];
        if (std::isnan(h)) {
            const int k = kindAt(row);
            h = k >= 0 && m_kinds.at(k).height ? m_kinds.at(k).height(*this->rows().at(row)) : 0.0;
        }
        return h;
    }

private:
    Kinds m_kinds;
    int m_rowRoleCount;
    bool m_hasHeight = false;
    QList<QByteArray> m_kindRoles;                // the kinds' roles after "kind", each name once
    std::vector<std::vector<int>> m_roleOfKind;   // [kind role][kind] -> the kind's role index, -1: none
};
