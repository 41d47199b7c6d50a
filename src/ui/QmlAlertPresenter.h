#pragma once
#include "Ui.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QStringList>
#include <QtQml/qqml.h>

// The platform's alert as QML views see it.
struct AlertViewForeign {
    Q_GADGET
    QML_FOREIGN(AlertView)
    QML_NAMED_ELEMENT(AlertView)
    QML_UNCREATABLE("alerts are made in C++")
};

// One alert or action sheet on screen, as the QML alert layer draws it:
// its buttons in index order with their roles ("default", "cancel",
// "destructive"). A title-only alert without buttons is the fading alert.
class AlertEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the presenter")
    Q_PROPERTY(AlertView *alert READ alert CONSTANT)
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
    QPointer<AlertView> m_alert;
    QStringList m_buttons, m_roles;
};

// The production AlertPresenter: keeps the alerts on screen for the window's
// QML alert layer, which draws the shared alert, the fading title-only alert
// and the action sheet.
class QmlAlertPresenter : public QObject, public AlertPresenter
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application makes its presenter")
    Q_PROPERTY(QQmlListProperty<AlertEntry> alerts READ alertList NOTIFY alertsChanged)
    // Whether an alert with buttons or an action sheet is on screen: it takes
    // the whole window's input (the screens under it take none). The fading
    // alert takes only what falls on it.
    Q_PROPERTY(bool takesInput READ takesInput NOTIFY takesInputChanged)
public:
    using QObject::QObject;
    void present(AlertView *alert) override;
    void dismiss(AlertView *alert) override;
    QList<AlertEntry *> entries() const;
    bool takesInput() const { return m_takesInput; }

signals:
    void alertsChanged();
    void takesInputChanged();

private:
    QQmlListProperty<AlertEntry> alertList();
    void updateTakesInput();
    bool m_takesInput = false;
    QList<QPointer<AlertEntry>> m_entries;
    QList<AlertEntry *> m_shown;  // entries() as the view last read them
};
