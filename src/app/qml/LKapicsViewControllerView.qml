pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App

// An empty plain screen.
Rectangle {
    required property LKapicsViewController controller
    color: controller.viewBackgroundColor
}
