#pragma once
#include "Ui.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

// One alert or action sheet on screen, as the QML alert layer draws it:
// its buttons in index order with their roles ("default", "cancel",
// "destructive"). A title-only alert without buttons is the fading alert.
class AlertEntry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *alert READ alertObject CONSTANT)
    Q_PROPERTY(QStringList buttons READ buttons NOTIFY changed)
    Q_PROPERTY(QStringList roles READ roles NOTIFY changed)
    Q_PROPERTY(bool actionSheet READ isActionSheet CONSTANT)
public:
    explicit AlertEntry(AlertView *alert, QObject *parent = nullptr);
    AlertView *alert() const { return m_alert; }
    QStringList buttons() const { return m_buttons; }
    QStringList roles() const { return m_roles; }
    bool isActionSheet() const { return m_alert && m_alert->isActionSheet(); }
    // Rebuilds the buttons from the alert (index order of the platform).
    void refresh();
    // The user tapped the button at index.
    Q_INVOKABLE void tap(int index);

signals:
    void changed();

private:
    QObject *alertObject() const { return m_alert; }
    QPointer<AlertView> m_alert;
    QStringList m_buttons, m_roles;
};

// The production AlertPresenter: keeps the alerts on screen for the window's
// QML alert layer, which draws the shared alert, the fading title-only alert
// and the action sheet.
class QmlAlertPresenter : public QObject, public AlertPresenter
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> alerts READ alertObjects NOTIFY alertsChanged)
public:
    using QObject::QObject;
    void present(AlertView *alert) override;
    void dismiss(AlertView *alert) override;
    QList<AlertEntry *> entries() const;

signals:
    void alertsChanged();

private:
    QList<QObject *> alertObjects() const;
    QList<QPointer<AlertEntry>> m_entries;
};
