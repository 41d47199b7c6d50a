pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Questions

// The title button: its title and, right of it, the picture of its state.
Item {
    id: root

    required property LKButton button

    objectName: "titleButton"
    implicitWidth: label.implicitWidth + 4 + 14
    implicitHeight: 44

    Text {
        id: label
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        text: root.button.title
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 17
        font.bold: true
    }
    Image {
        anchors { left: label.right; leftMargin: 4; verticalCenter: parent.verticalCenter }
        width: 14
        height: 14
        sourceSize.width: 28
        sourceSize.height: 28
        source: root.button.imageName !== "" ? Images.named(root.button.imageName) : ""
    }
    TapHandler { onTapped: root.button.tap() }
}
