pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// An action sheet: its title and buttons (destructive in red) in one group,
// the cancel button in its own group below.
Item {
    id: sheet

    // Null once the sheet's entry is gone (the sheet goes soon after).
    required property AlertEntry entry
    readonly property AlertView alert: entry ? entry.alert : null
    readonly property var buttons: entry ? entry.buttons : []
    readonly property var roles: entry ? entry.roles : []

    function roleAt(index) {
        return index < roles.length ? roles[index] : ""
    }
    function tap(index) {
        if (entry)
            entry.tap(index)
    }

    height: column.height + 8

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
        spacing: 8

        Rectangle {
            width: parent.width
            height: group.height
            radius: 12
            color: "#F7F7F7"
            Column {
                id: group
                width: parent.width
                Text {
                    width: parent.width
                    height: visible ? 44 : 0
                    visible: text !== ""
                    text: sheet.alert ? sheet.alert.title : ""
                    textFormat: Text.PlainText
                    color: "#8F8F8F"
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Repeater {
                    model: sheet.buttons
                    delegate: Item {
                        id: row
                        required property string modelData
                        required property int index
                        readonly property string role: sheet.roleAt(index)
                        visible: role !== "cancel"
                        width: group.width
                        height: visible ? 57 : 0
                        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: "#DBDBDB" }
                        Text {
                            anchors.centerIn: parent
                            text: row.modelData
                            textFormat: Text.PlainText
                            color: row.role === "destructive" ? "#FF3B30" : "#007AFF"
                            font.pixelSize: 20
                        }
                        TapHandler { onTapped: sheet.tap(row.index) }
                    }
                }
            }
        }

        Repeater {
            model: sheet.buttons
            delegate: Rectangle {
                id: cancel
                required property string modelData
                required property int index
                visible: sheet.roleAt(index) === "cancel"
                width: column.width
                height: visible ? 57 : 0
                radius: 12
                color: "white"
                Text {
                    anchors.centerIn: parent
                    text: cancel.modelData
                    textFormat: Text.PlainText
                    color: "#007AFF"
                    font.pixelSize: 20
                    font.bold: true
                }
                TapHandler { onTapped: sheet.tap(cancel.index) }
            }
        }
    }
}
