/*
 * Keeps the alerts on screen as AlertEntry objects for the QML alert layer. present() wraps each
 * AlertView once, and presenting it again only refreshes its buttons. dismiss() or the alert's
 * destruction removes the entry. Each change to the list emits alertsChanged and recomputes
 * takesInput.
 */
#include "QmlAlertPresenter.h"

#include "QmlList.h"

AlertEntry::AlertEntry(AlertView *alert, QObject *parent)
    : QObject(parent), m_alert(alert)
{
    // Rebuilding on every change keeps the titles and roles in step with the alert.
    connect(alert, &AlertView::changed, this, &AlertEntry::refresh);
    refresh();
}

void AlertEntry::refresh()
{
    // Cleared first, so an alert that is gone leaves both lists empty.
    m_buttons.clear();
    m_roles.clear();
    if (!m_alert)
        return;
    // roles is kept parallel to buttons, so index i of one names the role of index i of the other.
    // For example, destructive "Delete", one other "Share" and cancel "Cancel" give buttons
    // [Delete, Share, Cancel] and roles [destructive, default, cancel].
    if (m_alert->isActionSheet()) {
        // Destructive first, then the others, the cancel button last.
        if (!m_alert->destructiveButtonTitle().isEmpty()) {
            m_buttons << m_alert->destructiveButtonTitle();
            m_roles << QStringLiteral("destructive");
        }
        for (const QString &b : m_alert->buttonTitles()) {
            m_buttons << b;
            m_roles << QStringLiteral("default");
        }
        if (!m_alert->cancelButtonTitle().isEmpty()) {
            m_buttons << m_alert->cancelButtonTitle();
            m_roles << QStringLiteral("cancel");
        }
    } else {
        // A plain alert keeps the platform's titles as they are. With no titles it is the fading
        // alert.
        m_buttons = m_alert->buttonTitles();
        for (int i = 0; i < m_buttons.size(); ++i)
            m_roles << QStringLiteral("default");
    }
    emit changed();
}

void AlertEntry::tap(int index)
{
    // Out-of-range indexes and a vanished alert are ignored.
    if (m_alert && index >= 0 && index < m_buttons.size())
        m_alert->clickButton(index);
}

void QmlAlertPresenter::present(AlertView *alert)
{
    if (!alert)
        return;
    for (const auto &e : m_entries)
        if (e && e->alert() == alert) {
            e->refresh();
            return;
        }
    auto *entry = new AlertEntry(alert, this);
    connect(entry, &AlertEntry::changed, this, &QmlAlertPresenter::updateTakesInput);
    // When the alert is destroyed without dismiss(), its entry leaves the list and is deleted
    // later.
    connect(alert, &QObject::destroyed, this, [this, entry] {
        m_entries.removeAll(entry);
        entry->deleteLater();
        emit alertsChanged();
        updateTakesInput();
    });
    m_entries << entry;
    emit alertsChanged();
    updateTakesInput();
}

void QmlAlertPresenter::dismiss(AlertView *alert)
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i) && m_entries.at(i)->alert() == alert) {
            AlertEntry *entry = m_entries.takeAt(i);
            // Both connections are cut so the destroyed handler cannot remove an entry that is
            // already gone.
            disconnect(alert, &QObject::destroyed, this, nullptr);
            disconnect(entry, nullptr, this, nullptr);
            entry->deleteLater();
            emit alertsChanged();
            updateTakesInput();
            return;
        }
}

QList<AlertEntry *> QmlAlertPresenter::entries() const
{
    QList<AlertEntry *> out;
    // Entries already deleted read as null in the QPointer and are skipped.
    for (const auto &e : m_entries)
        if (e)
            out << e.data();
    return out;
}

void QmlAlertPresenter::updateTakesInput()
{
    bool takes = false;
    // Any action sheet, or any alert with at least one button, takes input. The signal fires only
    // when the value flips.
    for (const auto &e : m_entries)
        if (e && (e->isActionSheet() || !e->buttons().isEmpty()))
            takes = true;
    if (takes == m_takesInput)
        return;
    m_takesInput = takes;
    emit takesInputChanged();
}

QQmlListProperty<AlertEntry> QmlAlertPresenter::alertList()
{
    // The list property reads m_shown, which stays valid until the view reads the list again.
    m_shown = entries();
    return qmlList(this, &m_shown);
}
