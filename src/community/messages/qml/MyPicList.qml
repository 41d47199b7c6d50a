pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Shared
import Kwendalor.Community.Messages

// The list of my posts or my favourites: post rows, and the empty-list
// picture in the middle (a little above it) while there are no posts.
Rectangle {
    id: root

    required property MyPicListViewController controller

    color: Qt.rgba(245 / 255, 245 / 255, 245 / 255, 1)

    PagedList {
        objectName: "picList"
        anchors.fill: parent
        list: root.controller.list
        spacing: 0
        delegate: PostCell {
            cellDelegate: root.controller
            onSelected: (row) => root.controller.didSelectRowAtIndex(row)
        }
    }

    Image {
        objectName: "img_enpty"
        visible: root.controller.empty
        x: (root.width - width) / 2
        y: root.height / 2 - 32 - height / 2
        source: Images.named("img_enpty")
    }
}
