pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kwendalor.Ui

// A menu over the window, in its overlay: the window dimmed from dimTop down
// (clear above it) and the menu's panel at panelX, panelY, panelWidth x
// panelHeight holding what is put in this item (its rows or chips). A tap
// anywhere outside the panel is a tap on the dimmed area: the menu closes
// without choosing. Open while its OverlayMenu is. The popup covers the
// window unless its x, y, width and height say otherwise; dimColor is the
// palette's half-alpha black (views pass LKColor's).
//
//   OverlayMenuPopup {
//       menu: root.controller.chooser
//       dimColor: LKColor.systemHalfAlphaBlackColor
//       panelY: 64; panelHeight: Math.min(rows.contentHeight, height - 64)
//       OverlayMenuList { id: rows; anchors.fill: parent; menu: root.controller.chooser }
//   }
Popup {
    id: popup

    required property OverlayMenu menu
    property real dimTop: 64
    property color dimColor: Qt.rgba(0, 0, 0, 0.5)
    property real panelX: 0
    property real panelY: 64
    property real panelWidth: width
    property real panelHeight: 0
    default property alias panelData: panel.data

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    visible: menu.open

    // A modal popup takes the whole window's input: while it is on screen the
    // window's screens take none (a drag or a tap on them would otherwise still
    // reach their pointer handlers). A popup made not modal covers only its
    // own area and leaves the rest of the window to the screens.
    readonly property bool coversWindow: visible && modal
    onCoversWindowChanged: popup.menu.popupCoversWindow(coversWindow)
    Component.onDestruction: {
        if (popup.menu)
            popup.menu.popupCoversWindow(false)
    }

    background: Item {}

    contentData: [
        Rectangle {
            objectName: "dimmedArea"
            y: popup.dimTop
            width: popup.width
            height: Math.max(0, popup.height - popup.dimTop)
            color: popup.dimColor
        },
        // Takes every tap, drag and turn of the wheel on the dimmed area.
        MouseArea {
            objectName: "dimmedAreaTaps"
            width: popup.width
            height: popup.height
            preventStealing: true
            onClicked: popup.menu.tapDimmedArea()
            onWheel: wheel => wheel.accepted = true
        },
        Item {
            id: panel
            objectName: "panel"
            x: popup.panelX
            y: popup.panelY
            width: popup.panelWidth
            height: popup.panelHeight
            // Taps, drags and the wheel on the panel stay in it.
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onWheel: wheel => wheel.accepted = true
            }
        }
    ]
}
