import QtQuick

// An empty collection screen: no sections, no items.
Rectangle {
    id: root
    required property QtObject controller
    color: controller.viewBackgroundColor

    GridView {
        anchors.fill: parent
        model: root.controller.numberOfSections()
        delegate: Item {}
    }
}
