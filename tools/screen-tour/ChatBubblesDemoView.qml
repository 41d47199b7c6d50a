pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Community.Shared
import Kwendalor.Tour

Rectangle {
    id: root
    required property ChatBubblesDemo controller
    color: controller.viewBackgroundColor

    ChatList {
        anchors.fill: parent
        list: root.controller.list
    }
}
