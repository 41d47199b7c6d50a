#pragma once
#include "OverlayMenu.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

// Demonstration for the tour (not in the application): an overlay menu, the
// drop-down chooser of a grade, open over the screen when it appears.
class OverlayMenuDemo : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen tour")
    Q_PROPERTY(OverlayMenu *menu READ menu CONSTANT)
    Q_PROPERTY(QString chosenName READ chosenName NOTIFY chosenNameChanged)
public:
    explicit OverlayMenuDemo(QObject *parent = nullptr);
    OverlayMenu *menu() const { return m_menu; }
    QString chosenName() const { return m_menu->chosenEntry().name; }
    Q_INVOKABLE void showMenu() { m_menu->show(); }
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

signals:
    void chosenNameChanged();

private:
    OverlayMenu *m_menu;
};
