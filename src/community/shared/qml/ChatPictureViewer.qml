pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kwendalor.Community.Shared

// A bubble's picture enlarged over the whole window, on black; a tap closes it.
Popup {
    id: viewer

    property var picture

    function show(picture) {
        viewer.picture = picture
        viewer.open()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    closePolicy: Popup.CloseOnEscape
    onClosed: viewer.picture = undefined

    background: Rectangle { color: "black" }

    contentItem: Item {
        ChatPicture {
            objectName: "enlargedPicture"
            readonly property real scale: pictureSize.width > 0 && pictureSize.height > 0
                ? Math.min(parent.width / pictureSize.width, parent.height / pictureSize.height) : 0
            anchors.centerIn: parent
            width: pictureSize.width * scale
            height: pictureSize.height * scale
            image: viewer.picture
        }
        TapHandler { onTapped: viewer.close() }
    }
}
