#pragma once
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

// "设置": the three switches of the in-app banner ("replyswitch" tag 0,
// "chatswitch" tag 1, "sysswitch" tag 2, booleans in the user defaults that
// the banner gate reads) and, for a signed-in pupil, the sign-out button.
// Signing out clears the stored user (which also cuts the push link until the
// next sign-in), turns the three switches off and pops the screen.
class LKSettingTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(bool replyswitch READ replyswitch NOTIFY switchesChanged)
    Q_PROPERTY(bool chatswitch READ chatswitch NOTIFY switchesChanged)
    Q_PROPERTY(bool sysswitch READ sysswitch NOTIFY switchesChanged)
    Q_PROPERTY(bool quitButtonHidden READ quitButtonHidden NOTIFY quitButtonHiddenChanged)
public:
    explicit LKSettingTableViewController(QObject *parent = nullptr);

    bool replyswitch() const { return m_switches[0]; }
    bool chatswitch() const { return m_switches[1]; }
    bool sysswitch() const { return m_switches[2]; }
    bool quitButtonHidden() const { return m_quitButtonHidden; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Each switch shows the boolean stored under its key.
    void loadSwitches();
    // A switch turned: its state stored under its tag's key at once (other tags: nothing).
    Q_INVOKABLE void switchValueChanged(int tag, bool on);
    // The sign-out button.
    Q_INVOKABLE void quiteCurrentUser();

signals:
    void switchesChanged();
    void quitButtonHiddenChanged();

private:
    bool m_switches[3] = {false, false, false};
    bool m_quitButtonHidden = true;
};
