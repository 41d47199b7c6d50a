#pragma once
#include "ViewController.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QtQml/qqmlregistration.h>

// Demonstration for the tour (not in the application): the push banner over
// the window with the sample events of sample/push/, the first one when the
// screen appears; a row shows its kind's event when tapped.
class TopNotiDemo : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen tour")
    Q_PROPERTY(QStringList kinds READ kinds CONSTANT)
public:
    explicit TopNotiDemo(const QList<QJsonObject> &events, QObject *parent = nullptr);
    QStringList kinds() const;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    Q_INVOKABLE void show(int index);
    // The banner is down and has finished sliding.
    bool isShowing() const;

private:
    QList<QJsonObject> m_events;
    QElapsedTimer m_shown;
};
