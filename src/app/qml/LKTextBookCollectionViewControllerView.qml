pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App

// An empty collection screen: no sections, no items.
Rectangle {
    id: root
    required property LKTextBookCollectionViewController controller
    color: controller.viewBackgroundColor

    GridView {
        anchors.fill: parent
        model: root.controller.numberOfSections()
        delegate: Item {}
    }
}
