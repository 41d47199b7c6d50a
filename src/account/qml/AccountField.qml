import QtQuick

// One row of an account form: a label, the text field (a placeholder while
// empty) and room for a button at the right; 48 points high on white, a
// hairline below. The row reports what the pupil types (edited).
Rectangle {
    id: row

    property alias label: caption.text
    property alias placeholder: hint.text
    property string text: ""
    property bool secret: false
    property int inputHints: Qt.ImhNone
    property alias input: field
    default property alias trailing: trailingArea.data
    property real trailingWidth: 0

    signal edited(string text)

    width: parent ? parent.width : 0
    height: 48
    color: "white"

    Text {
        id: caption
        anchors { left: parent.left; leftMargin: 15; verticalCenter: parent.verticalCenter }
        width: 70
        font.pixelSize: 16
        color: "#333333"
    }

    TextInput {
        id: field
        anchors {
            left: caption.right; right: trailingArea.left; rightMargin: 8
            verticalCenter: parent.verticalCenter
        }
        text: row.text
        echoMode: row.secret ? TextInput.Password : TextInput.Normal
        inputMethodHints: row.inputHints
        font.pixelSize: 16
        color: "#333333"
        clip: true
        selectByMouse: true
        onTextEdited: row.edited(text)

        Text {
            id: hint
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            visible: field.text.length === 0
            font.pixelSize: 16
            color: "#B4B4B4"
            elide: Text.ElideRight
        }
    }

    Item {
        id: trailingArea
        anchors { right: parent.right; rightMargin: 10; top: parent.top; bottom: parent.bottom }
        width: row.trailingWidth
    }

    Rectangle {
        anchors { left: parent.left; leftMargin: 15; right: parent.right; bottom: parent.bottom }
        height: 1
        color: "#E5E5E5"
    }
}
