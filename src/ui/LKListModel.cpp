/*
 * Role ids for every list model: the role table's names get ids from Qt::UserRole + 1 in order,
 * and the height role gets the id one past the last name. data maps an id back to the subclass's
 * value or height.
 */
#include "LKListModel.h"

LKListModel::LKListModel(QObject *parent) : QAbstractListModel(parent) {}

QHash<int, QByteArray> LKListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    const QList<QByteArray> table = roleTable();
    for (int i = 0; i < table.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, table.at(i));
    if (hasHeight())
        names.insert(Qt::UserRole + 1 + int(table.size()), kHeightRole);
    return names;
}

QVariant LKListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    // With two roles, Qt::UserRole + 2 gives index 1, a value; Qt::UserRole + 3 gives index 2,
    // which equals the role count, so the height, if there is one.
    const int roleIndex = role - Qt::UserRole - 1;
    const int roles = roleCount();
    if (roleIndex >= 0 && roleIndex < roles)
        return valueAt(index.row(), roleIndex);
    if (roleIndex == roles && hasHeight())
        return heightAt(index.row());
    return {};
}

QVariant LKListModel::roleValue(const QAbstractItemModel *model, int row, const QByteArray &name)
{
    if (!model || row < 0 || row >= model->rowCount())
        return {};
    // Searches the model's role names for the name; an unknown name or row gives an invalid
    // QVariant.
    const QHash<int, QByteArray> names = model->roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it.value() == name)
            return model->data(model->index(row, 0), it.key());
    return {};
}
