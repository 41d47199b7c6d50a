pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The parts of a textbook album: name, size (the number orange), state text and
// the download's progress bar along the row's bottom. A downloaded part's row
// swipes open on "删除文件".
Rectangle {
    id: root

    required property LKBookpartTableViewController controller

    color: "#F0F0F0"

    ListView {
        objectName: "partList"
        anchors.fill: parent
        clip: true
        model: root.controller.parts
        delegate: SwipeDeleteRow {
            id: cell
            required property int index
            required property string name
            required property string sizeNumber
            required property string sizeUnit
            required property real progress
            required property string stateText
            required property bool complete

            objectName: "partRow" + cell.index
            width: ListView.view.width
            height: 64
            deleteText: "删除文件"
            deletable: cell.complete
            onClicked: root.controller.didSelectRowAtIndex(cell.index)
            onDeleteClicked: {
                cell.swipe.close()
                root.controller.deleteFileAtRow(cell.index)
            }

            contentItem: Item {
                Text {
                    // (no ids in a swipe row's content: the state text keeps its own room on the right)
                    anchors { left: parent.left; leftMargin: 15; right: parent.right; rightMargin: 110; top: parent.top; topMargin: 12 }
                    text: cell.name
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: "#333333"
                    elide: Text.ElideRight
                }
                Row {
                    anchors { left: parent.left; leftMargin: 15; bottom: parent.bottom; bottomMargin: 12 }
                    Text {
                        text: cell.sizeNumber
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: LKColor.systemDefaultColorFoil
                    }
                    Text {
                        text: cell.sizeUnit
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: "#888888"
                    }
                }
                Text {
                    objectName: "partState"
                    anchors { right: parent.right; rightMargin: 15; verticalCenter: parent.verticalCenter }
                    text: cell.stateText
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: cell.complete ? LKColor.systemDefaultColorStyle : "#666666"
                }
                Rectangle {
                    objectName: "partProgress"
                    anchors.bottom: parent.bottom
                    height: 3
                    width: cell.width * cell.progress
                    color: LKColor.systemDefaultColorStyle
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: "#EEEEEE"
                    z: -1
                }
            }
        }
    }
}
