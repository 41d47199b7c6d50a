pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// A remote picture with the placeholder picture while it loads (or when it
// cannot be loaded). Pictures come through the picture loader (the image
// provider "remote"), which keeps them in memory and on disk; sourceSize, when
// set, is the size the picture is decoded to fit within.
Item {
    id: root

    property url source
    property url placeholder: Images.placeHolderImage
    property int fillMode: Image.PreserveAspectCrop
    property alias sourceSize: remote.sourceSize
    readonly property int status: remote.status

    clip: true

    Image {
        anchors.fill: parent
        visible: remote.status !== Image.Ready
        source: root.placeholder
        fillMode: root.fillMode
    }
    Image {
        id: remote
        objectName: "picture"
        anchors.fill: parent
        visible: status === Image.Ready
        source: {
            const address = String(root.source);
            return address === "" ? "" : "image://remote/" + encodeURIComponent(address);
        }
        asynchronous: true
        fillMode: root.fillMode
    }
}
