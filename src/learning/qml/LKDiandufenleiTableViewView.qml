pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The shared chooser over the window: its rows below the navigation bar, the
// window below them dimmed; the strip over the bars stays clear and closes it.
// (An item holding the popup, so that a screen's view makes it only while the
// chooser is up for that screen.)
Item {
    id: root

    required property LKDiandufenleiTableView chooser

    OverlayMenuPopup {
        id: popup

        readonly property LKDiandufenleiTableView chooser: root.chooser

        menu: chooser.menu
        dimTop: 64
        dimColor: LKColor.systemHalfAlphaBlackColor
        panelY: 64
        panelHeight: Math.min(rows.contentHeight, height - 64)

        OverlayMenuList {
            id: rows
            objectName: "chooserRows"
            anchors.fill: parent
            menu: popup.chooser.menu
            rowHeight: 40
            textColor: "#555555"
            chosenColor: LKColor.systemDefaultColorFoil
        }
    }
}
