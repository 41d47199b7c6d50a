pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kwendalor.App
import Kwendalor.Community.Questions

// The grade and subject picker over the window while it is shown: below the
// navigation bar (which stays usable: its title button closes the picker)
// the screen is dimmed, the panel covering its top 365 points; a tap on the
// dimmed area below the panel cancels. (An item holding the popup, so that a
// Loader makes it only while the picker is up.)
Item {
    id: root

    required property LKgradesubjectView picker

    Popup {
        id: popup

        readonly property LKgradesubjectView picker: root.picker
        readonly property real panelHeight: 365

        parent: Overlay.overlay
        x: 0
        y: 64
        width: parent ? parent.width : 0
        height: parent ? parent.height - 64 : 0
        padding: 0
        modal: false
        dim: false
        closePolicy: Popup.NoAutoClose
        visible: picker.shown

        background: Rectangle {
            objectName: "dimmedArea"
            color: LKColor.systemHalfAlphaBlackColor
        }

        contentItem: Item {
            GradeSubjectChips {
                objectName: "gradeSubjectPanel"
                width: parent.width
                height: popup.panelHeight
                picker: popup.picker
            }
            // The dimmed area below the panel.
            MouseArea {
                objectName: "dimmedAreaTaps"
                y: popup.panelHeight
                width: parent.width
                height: Math.max(0, parent.height - popup.panelHeight)
                onClicked: popup.picker.tapedFullView()
            }
        }
    }
}
