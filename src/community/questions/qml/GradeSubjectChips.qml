pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App
import Kwendalor.Community.Questions

// The picker's panel: the grade chips under "年级", the subject chips under
// "科目" (four to a row), the highlighted chip of each orange, and the
// confirm button "确定" at the bottom.
Rectangle {
    id: root

    required property LKgradesubjectView picker

    color: "white"

    // Touches on the panel stay in it (the list below never sees them).
    MouseArea { anchors.fill: parent }

    // One section: its grey header and its chips.
    component Section: Column {
        id: section
        required property int sectionIndex
        required property string title
        required property var entries
        required property int highlightedRow
        width: parent ? parent.width : 0

        Rectangle {
            width: section.width
            height: 40
            color: LKColor.systemBackgroundColor
            Text {
                anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                text: section.title
                textFormat: Text.PlainText
                color: "#333333"
                font.pixelSize: 15
            }
        }
        Flow {
            x: 5
            width: section.width - 10
            topPadding: 5
            bottomPadding: 5
            spacing: 1
            Repeater {
                model: section.entries
                delegate: GradeSubjectChip {
                    id: chip
                    required property var modelData
                    required property int index
                    objectName: "chip" + section.sectionIndex + "_" + index
                    width: section.width * 0.25 - 5
                    name: chip.modelData.name !== undefined ? chip.modelData.name : ""
                    highlighted: chip.index === section.highlightedRow
                    onTapped: root.picker.menu.choose(section.sectionIndex, chip.index)
                }
            }
        }
    }

    Flickable {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: confirm.top }
        clip: true
        contentHeight: sections.height
        Column {
            id: sections
            width: parent.width
            Section {
                sectionIndex: 0
                title: "年级"
                entries: root.picker.grades
                highlightedRow: root.picker.highlightedGradeRow
            }
            Section {
                sectionIndex: 1
                title: "科目"
                entries: root.picker.subjects
                highlightedRow: root.picker.highlightedSubjectRow
            }
        }
    }

    Rectangle {
        id: confirm
        objectName: "confirmButton"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
        height: 40
        radius: 4
        color: confirmArea.pressed ? Qt.darker(LKColor.systemDefaultColorFoil, 1.1) : LKColor.systemDefaultColorFoil
        Text {
            anchors.centerIn: parent
            text: "确定"
            color: "white"
            font.pixelSize: 17
        }
        MouseArea {
            id: confirmArea
            anchors.fill: parent
            onClicked: root.picker.suresendTo()
        }
    }
}
