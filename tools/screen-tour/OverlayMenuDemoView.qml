pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Tour

Rectangle {
    id: root
    required property OverlayMenuDemo controller
    color: LKColor.systemBackgroundColor

    Rectangle {
        width: parent.width
        height: 44
        color: "white"
        Text {
            anchors.centerIn: parent
            text: "年级：" + root.controller.chosenName + " ▾"
            font.pixelSize: 15
            color: "#555555"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.showMenu()
        }
    }

    OverlayMenuPopup {
        menu: root.controller.menu
        dimColor: LKColor.systemHalfAlphaBlackColor
        panelY: 64
        panelHeight: Math.min(rows.contentHeight, height - 64)
        OverlayMenuList {
            id: rows
            anchors.fill: parent
            menu: root.controller.menu
            chosenColor: LKColor.systemDefaultColorFoil
        }
    }
}
