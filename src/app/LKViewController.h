#pragma once
#include "ViewController.h"

// Base of the application's plain screens (tab roots without a table): set tabbarItemImageName to
// the tab title before calling awakeFromNib, and call viewDidLoad first in your
// own. The screen gets its title, its tab item with the two pictures named after
// the title, the "分享" button and the swipes to the neighbouring tabs, also when
// it is pushed rather than shown as a tab. Twin of the other base screen.
class LKViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString tabbarItemImageName READ tabbarItemImageName WRITE setTabbarItemImageName NOTIFY tabbarItemImageNameChanged)
public:
    explicit LKViewController(QObject *parent = nullptr);

    QString tabbarItemImageName() const { return m_tabbarItemImageName; }
    void setTabbarItemImageName(const QString &name);

    void awakeFromNib() override;
    void viewDidLoad() override;

    Q_INVOKABLE void shareAppToSomeWhere();
    Q_INVOKABLE void tappedRightButton();
    Q_INVOKABLE void tappedLeftButton();

signals:
    void tabbarItemImageNameChanged();

private:
    QString m_tabbarItemImageName;
};
