pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// The application window: the root screen, the screens presented over it, the
// window's own views over them (the push banner), the status-bar message and
// the alerts over everything. Phone-sized
// portrait (375 x 667 points).
Window {
    id: window

    required property UIWindow app
    required property QmlAlertPresenter alertPresenter
    required property StatusBarMessageView statusBarMessage

    width: 375
    height: 667
    minimumWidth: 375
    minimumHeight: 667
    maximumWidth: 375
    maximumHeight: 667
    color: "white"
    title: "Kwendalor"

    // Input goes only to what is in front. A screen under a presented screen,
    // a menu's modal popup or an alert with buttons takes none: no tap, drag,
    // wheel or key reaches its buttons and lists (a disabled item's pointer
    // handlers are not asked either, which covering it with a mouse area or a
    // modal popup would not do).
    readonly property bool screensCovered: window.app.menuOpen || window.alertPresenter.takesInput

    ScreenSlot {
        anchors.fill: parent
        screen: window.app.rootViewController
        enabled: !window.screensCovered && presented.count === 0
    }

    Repeater {
        id: presented
        model: window.app.presentedViewControllers
        delegate: ScreenSlot {
            required property ViewController modelData
            required property int index
            width: window.width
            height: window.height
            screen: modelData
            enabled: !window.screensCovered && index === presented.count - 1
        }
    }

    Repeater {
        model: window.app.subviews
        delegate: ScreenSlot {
            required property ViewController modelData
            width: window.width
            height: window.height
            screen: modelData
        }
    }

    StatusBarMessageBar {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        message: window.statusBarMessage
    }

    AlertLayer {
        anchors.fill: parent
        presenter: window.alertPresenter
    }
}
