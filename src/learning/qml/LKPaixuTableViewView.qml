pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The sort menu: a column 200 points wide at the window's right edge below the
// navigation bar; a tap anywhere else closes it. (An item holding the popup.)
Item {
    id: root

    required property LKPaixuTableView sortMenu

    OverlayMenuPopup {
        id: popup

        readonly property LKPaixuTableView sortMenu: root.sortMenu

        menu: sortMenu.menu
        dimTop: 64
        dimColor: "transparent"
        panelX: width - 200
        panelY: 64
        panelWidth: 200
        panelHeight: Math.min(rows.contentHeight, height - 64)

        Rectangle {
            anchors.fill: parent
            color: "white"
            border.color: "#DDDDDD"
        }
        OverlayMenuList {
            id: rows
            objectName: "sortRows"
            anchors.fill: parent
            menu: popup.sortMenu.menu
            rowHeight: 44
            textColor: "#555555"
            chosenColor: LKColor.systemDefaultColorFoil
        }
    }
}
