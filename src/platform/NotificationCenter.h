#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// In-app notifications by name ("pageContent", "reloadAction", ...). An observer
// is tied to a context object: it is dropped when the context goes away.
class NotificationCenter
{
public:
    static NotificationCenter &defaultCenter();

    using Handler = std::function<void(const QVariant &object)>;
    void addObserver(QObject *context, const QString &name, Handler handler);
    void removeObserver(QObject *context, const QString &name = {});  // empty name: all of its names
    // Delivers synchronously to the observers registered now, on the calling thread.
    void post(const QString &name, const QVariant &object = {});
    int observerCount(const QString &name) const;

private:
    struct Entry {
        quint64 id;
        QPointer<QObject> context;
        QString name;
        Handler handler;
    };
    std::vector<Entry> m_entries;
    quint64 m_next = 1;
};
