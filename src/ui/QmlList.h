#pragma once
#include <QList>
#include <QQmlListProperty>

// A read-only QML list property over a list of object pointers that the owner
// keeps (and announces with the property's change signal):
//   Q_PROPERTY(QQmlListProperty<TabBarItem> tabBarItems READ tabBarItemList NOTIFY ...)
//   QQmlListProperty<TabBarItem> tabBarItemList() { return qmlList(this, &m_items); }
template <class T>
QQmlListProperty<T> qmlList(QObject *owner, const QList<T *> *list)
{
    return QQmlListProperty<T>(
        owner, const_cast<QList<T *> *>(list),
        [](QQmlListProperty<T> *p) -> qsizetype { return static_cast<const QList<T *> *>(p->data)->size(); },
        [](QQmlListProperty<T> *p, qsizetype i) -> T * { return static_cast<const QList<T *> *>(p->data)->value(i); });
}
