pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// The rows of one section of an overlay menu, one entry's name a row; the
// chosen row's name in chosenColor (the palette's orange); a tap chooses it.
ListView {
    id: list

    required property OverlayMenu menu
    property int section: 0
    property real rowHeight: 44
    property color rowColor: "white"
    property color textColor: "#555555"
    property color chosenColor: "#FF9933"
    property int fontPixelSize: 15

    readonly property int chosenRow: menu.chosenIndexes.length > section ? menu.chosenIndexes[section] : -1

    implicitHeight: contentHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: menu.sections.length > section ? menu.sections[section].entries : []

    delegate: Rectangle {
        id: row
        required property var modelData
        required property int index
        readonly property bool chosen: index === list.chosenRow
        objectName: "menuRow" + index
        width: list.width
        height: list.rowHeight
        color: list.rowColor
        Text {
            anchors { left: parent.left; leftMargin: 15; right: parent.right; rightMargin: 15; verticalCenter: parent.verticalCenter }
            text: row.modelData.name
            textFormat: Text.PlainText
            color: row.chosen ? list.chosenColor : list.textColor
            font.pixelSize: list.fontPixelSize
            elide: Text.ElideRight
        }
        MouseArea {
            anchors.fill: parent
            onClicked: list.menu.choose(list.section, row.index)
        }
    }
}
