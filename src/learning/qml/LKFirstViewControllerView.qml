pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Learning

// The home tab: the banner of fixed pictures (9:16 of the width) on white.
Rectangle {
    id: root

    required property LKFirstViewController controller

    color: "white"

    Repeater {
        model: root.controller.headerContentView ? [root.controller.headerContentView] : []
        delegate: GLTImageCollectionViewView {
            required property GLTImageCollectionView modelData
            objectName: "banner"
            width: root.width
            height: root.width * 9 / 16
            carousel: modelData
        }
    }
}
