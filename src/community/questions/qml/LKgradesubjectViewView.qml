pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Questions

// The grade and subject picker over the window while it is shown: the
// picker's overlay menu below the navigation bar (which stays usable: its
// title button closes the picker), the screen dimmed and the panel covering
// its top 365 points; a tap on the dimmed area below the panel cancels.
// (An item holding the popup, so that the list's view makes it only while
// the picker is up.)
Item {
    id: root

    required property LKgradesubjectView picker

    OverlayMenuPopup {
        id: popup

        readonly property LKgradesubjectView picker: root.picker

        menu: picker.menu
        y: 64
        height: parent ? parent.height - 64 : 0
        modal: false
        dimTop: 0
        dimColor: LKColor.systemHalfAlphaBlackColor
        panelY: 0
        panelHeight: 365

        GradeSubjectChips {
            objectName: "gradeSubjectPanel"
            anchors.fill: parent
            picker: popup.picker
        }
    }
}
