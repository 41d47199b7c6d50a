pragma ComponentBehavior: Bound
import QtQuick
import QtMultimedia
import Kwendalor.Ui

// The camera: the live preview over the whole screen, the shutter at the
// bottom and "取消" beside it.
Rectangle {
    id: root

    required property CameraPickerController controller

    color: "black"

    VideoOutput {
        id: preview
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }

    Component.onCompleted: root.controller.videoOutput = preview

    Text {
        anchors.centerIn: parent
        visible: root.controller.errorText !== ""
        text: root.controller.errorText
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 16
    }

    Rectangle {
        id: controls
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 110
        color: "#80000000"

        Text {
            objectName: "cancelButton"
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            text: "取消"
            color: "white"
            font.pixelSize: 17
            TapHandler { onTapped: root.controller.cancel() }
        }

        Rectangle {
            objectName: "shutter"
            anchors.centerIn: parent
            width: 66
            height: 66
            radius: 33
            color: "white"
            opacity: root.controller.readyForCapture ? 1 : 0.4
            border.color: "#C0C0C0"
            border.width: 4
            TapHandler { onTapped: root.controller.takePicture() }
        }
    }
}
