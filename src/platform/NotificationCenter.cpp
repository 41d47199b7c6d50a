/*
 * Keeps observers in one vector in registration order, each with a rising id. Post delivers to the
 * matching observers in that order and finds each one again by id, so handlers may change the list
 * during delivery. Entries whose context object has been destroyed are pruned on each post.
 */
#include "NotificationCenter.h"
#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *context, const QString &name, Handler handler)
{
    m_entries.push_back(Entry{m_next++, context, name, std::move(handler)});
}

void NotificationCenter::removeObserver(QObject *context, const QString &name)
{
    std::erase_if(m_entries, [&](const Entry &e) {
        return e.context == context && (name.isEmpty() || e.name == name);
    });
}

void NotificationCenter::post(const QString &name, const QVariant &object)
{
    std::erase_if(m_entries, [](const Entry &e) { return !e.context; });
    // Copy the matching ids first: a handler may add or remove observers.
    std::vector<quint64> ids;
    for (const Entry &e : m_entries)
        if (e.name == name)
            ids.push_back(e.id);
    for (quint64 id : ids) {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == id; });
        if (it == m_entries.end() || !it->context)
            continue;
        // Copied before the call: a handler that removes its own observer erases this entry, and
        // the copy keeps the running function alive.
        Handler h = it->handler;
        h(object);
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [&](const Entry &e) { return e.context && e.name == name; }));
}
