pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// One button of a navigation bar (a BarButtonItem): picture and/or title in
// the bar's tint, or a fixed space.
Item {
    id: button

    required property BarButtonItem item
    property color tint: "white"

    width: item.fixedSpace ? Math.max(0, item.width)
                           : (item.width > 0 ? item.width : content.implicitWidth + 8)
    height: 44
    opacity: item.enabled ? 1 : 0.5

    Row {
        id: content
        visible: !button.item.fixedSpace
        anchors.centerIn: parent
        spacing: 2

        Image {
            visible: button.item.imageName !== ""
            source: button.item.imageName !== "" ? Images.named(button.item.imageName) : ""
            height: button.item.height > 0 ? button.item.height : 22
            width: height
            sourceSize.height: height * 2
            fillMode: Image.PreserveAspectFit
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            visible: text !== ""
            text: button.item.title
            textFormat: Text.PlainText
            color: button.tint
            font.pixelSize: button.item.fontPixelSize
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    TapHandler {
        enabled: !button.item.fixedSpace && button.item.enabled
        onTapped: button.item.trigger()
    }
}
