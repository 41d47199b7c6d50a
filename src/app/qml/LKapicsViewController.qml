import QtQuick

// An empty plain screen.
Rectangle {
    required property QtObject controller
    color: controller.viewBackgroundColor
}
