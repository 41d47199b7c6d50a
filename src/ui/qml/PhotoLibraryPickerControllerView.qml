pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// The photo library's chooser: the pictures as thumbnails, four a row, under
// a bar with "取消", the title and, when several may be chosen, "完成" with
// the count. A chosen picture is framed and numbered in the order chosen.
Rectangle {
    id: root

    required property PhotoLibraryPickerController controller

    color: "white"

    Rectangle {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        color: "#F7F7F7"
        z: 1

        Item {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 44

            Text {
                objectName: "cancelButton"
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                text: "取消"
                color: "#007AFF"
                font.pixelSize: 17
                TapHandler { onTapped: root.controller.cancel() }
            }
            Text {
                anchors.centerIn: parent
                text: root.controller.title
                textFormat: Text.PlainText
                color: "black"
                font.pixelSize: 17
                font.bold: true
            }
            Text {
                objectName: "doneButton"
                visible: root.controller.multiple
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: "完成(" + root.controller.countText + ")"
                textFormat: Text.PlainText
                color: "#007AFF"
                opacity: root.controller.chosenCount > 0 ? 1 : 0.4
                font.pixelSize: 17
                TapHandler { onTapped: root.controller.done() }
            }
        }

        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: "#B2B2B2"
        }
    }

    GridView {
        id: grid
        objectName: "grid"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        cellWidth: Math.floor(width / 4)
        cellHeight: cellWidth
        clip: true
        model: root.controller.pictures

        delegate: Item {
            id: tile

            required property int index
            required property url url
            required property int order

            width: grid.cellWidth
            height: grid.cellHeight

            RemoteImage {
                anchors { fill: parent; margins: 1 }
                source: tile.url
                sourceSize.width: tile.width * 2
                sourceSize.height: tile.height * 2
            }
            Rectangle {
                anchors { fill: parent; margins: 1 }
                visible: tile.order > 0
                color: "#30000000"
                border.color: "#1CAE49"
                border.width: 3
            }
            Rectangle {
                visible: root.controller.multiple
                anchors { right: parent.right; top: parent.top; margins: 5 }
                width: 24
                height: 24
                radius: 12
                color: tile.order > 0 ? "#1CAE49" : "#40000000"
                border.color: "white"
                border.width: 1.5

                Text {
                    anchors.centerIn: parent
                    text: tile.order > 0 ? String(tile.order) : ""
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 13
                    font.bold: true
                }
            }
            TapHandler { onTapped: root.controller.tapPicture(tile.index) }
        }
    }

    Text {
        anchors.centerIn: grid
        visible: grid.count === 0
        text: "没有照片"
        color: "#999999"
        font.pixelSize: 16
    }

    // While the chosen pictures are read.
    Rectangle {
        anchors.fill: parent
        visible: root.controller.reading
        color: "#40000000"
        z: 2
    }
}
