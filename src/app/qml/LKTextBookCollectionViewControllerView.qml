pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App

// An empty collection screen: plain cells, none of them.
Rectangle {
    id: root
    required property LKTextBookCollectionViewController controller
    color: controller.viewBackgroundColor

    GridView {
        anchors.fill: parent
        model: root.controller.items
        delegate: Item {}
    }
}
