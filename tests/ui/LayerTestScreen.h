#pragma once
// A screen that counts what reaches it: taps on its button and on its rows,
// the scrolling of its list (read from the list item), the wheel's turns over
// the list and swipes sideways; with two menus of its own: one over the whole
// window (modal), one over the list only (not modal, as the question list's
// picker leaves its bar free), each with its panel at the bottom.
#include "OverlayMenu.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

class LayerTestScreen : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tests")
    Q_PROPERTY(OverlayMenu *menu READ menu CONSTANT)
    Q_PROPERTY(OverlayMenu *listMenu READ listMenu CONSTANT)
public:
    explicit LayerTestScreen(QObject *parent = nullptr)
        : ViewController(parent), m_menu(new OverlayMenu(this)), m_listMenu(new OverlayMenu(this))
    {
        for (OverlayMenu *menu : {m_menu, m_listMenu})
            menu->setEntries({{QStringLiteral("1"), QStringLiteral("一年级")}, {QStringLiteral("2"), QStringLiteral("二年级")}});
        addSwipeGestureRecognizer(SwipeLeft, [this] { ++swipes; });
        addSwipeGestureRecognizer(SwipeRight, [this] { ++swipes; });
    }
    OverlayMenu *menu() const { return m_menu; }
    OverlayMenu *listMenu() const { return m_listMenu; }
    Q_INVOKABLE void buttonTapped() { ++taps; }
    Q_INVOKABLE void rowTapped() { ++taps; }
    Q_INVOKABLE void wheeled() { ++wheels; }

    int taps = 0;
    int swipes = 0;
    int wheels = 0;

private:
    OverlayMenu *m_menu;
    OverlayMenu *m_listMenu;
};
