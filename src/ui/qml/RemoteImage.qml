pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// A remote picture with the placeholder picture while it loads (or when it
// cannot be loaded). Pictures come through the engine's disk-cached network manager.
Item {
    id: root

    property url source
    property url placeholder: Images.placeHolderImage
    property int fillMode: Image.PreserveAspectCrop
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
        anchors.fill: parent
        visible: status === Image.Ready
        source: root.source
        asynchronous: true
        fillMode: root.fillMode
    }
}
