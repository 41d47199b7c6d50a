pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Posts
import Kwendalor.Community.Shared

// One category's posts: the paged list of post rows.
Rectangle {
    id: root

    required property LKTuShuoTableViewController controller

    color: "#F0F0F0"

    PagedList {
        anchors.fill: parent
        list: root.controller.list
        spacing: 0
        delegate: PostCell {
            cellDelegate: root.controller
            onSelected: (row) => root.controller.didSelectRowAtIndex(row)
        }
    }
}
