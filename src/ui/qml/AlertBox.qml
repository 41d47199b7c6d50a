pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// An alert with a title, a message and its buttons (two side by side, more stacked).
Rectangle {
    id: box

    // Null once the alert's entry is gone (the box goes soon after).
    required property AlertEntry entry
    readonly property AlertView alert: entry ? entry.alert : null
    readonly property var buttons: entry ? entry.buttons : []
    readonly property bool sideBySide: buttons.length === 2

    width: 270
    height: texts.height + 40 + buttonArea.height
    radius: 12
    color: "#F7F7F7"

    Column {
        id: texts
        anchors { top: parent.top; topMargin: 20; left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
        spacing: 4
        Text {
            width: parent.width
            visible: text !== ""
            text: box.alert ? box.alert.title : ""
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: box.alert ? box.alert.message : ""
            textFormat: Text.PlainText
            font.pixelSize: 13
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Grid {
        id: buttonArea
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        columns: box.sideBySide ? 2 : 1
        Repeater {
            model: box.buttons
            delegate: Item {
                id: button
                required property string modelData
                required property int index
                width: box.sideBySide ? box.width / 2 : box.width
                height: 44
                Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: "#DBDBDB" }
                Rectangle {
                    visible: box.sideBySide && button.index === 1
                    anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                    width: 1
                    color: "#DBDBDB"
                }
                Text {
                    anchors.centerIn: parent
                    text: button.modelData
                    textFormat: Text.PlainText
                    color: "#007AFF"
                    font.pixelSize: 17
                    font.bold: box.sideBySide && button.index === 0
                }
                TapHandler {
                    onTapped: {
                        if (box.entry)
                            box.entry.tap(button.index)
                    }
                }
            }
        }
    }
}
