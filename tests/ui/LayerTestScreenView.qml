pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Tests.Layers

// The view of the screen that counts what reaches it: a button over its top,
// a list of tappable rows below, its two menus with their panels at the bottom.
Rectangle {
    id: root
    required property LayerTestScreen controller
    color: "white"

    Rectangle {
        objectName: "button"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 120
        color: "#DDDDDD"
        TapHandler { onTapped: root.controller.buttonTapped() }
    }

    ListView {
        objectName: "list"
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 120; bottom: parent.bottom }
        clip: true
        model: 200
        delegate: Text {
            id: row
            required property int index
            width: ListView.view.width
            height: 30
            text: "第" + row.index + "行"
            TapHandler { onTapped: root.controller.rowTapped() }
        }
        // Counts the wheel's turns that reach the list, and leaves them to it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: wheel => {
                root.controller.wheeled()
                wheel.accepted = false
            }
        }
    }

    OverlayMenuPopup {
        menu: root.controller.menu
        dimTop: 0
        panelY: height - 100
        panelHeight: 88
        OverlayMenuList { anchors.fill: parent; menu: root.controller.menu }
    }

    OverlayMenuPopup {
        id: listMenu
        menu: root.controller.listMenu
        modal: false
        y: 64 + 120  // under the navigation bar and the button: over the list
        height: parent ? parent.height - y : 0
        dimTop: 0
        panelY: height - 100
        panelHeight: 88
        OverlayMenuList { anchors.fill: parent; menu: root.controller.listMenu }
    }
}
