pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Community.Shared
import Kwendalor.Tour

// The sample post in its row, then its replies in reply rows, shown from
// the end (the last reply has nested lines).
Rectangle {
    id: root

    required property PostRepliesDemoViewController controller

    color: "#F0F0F0"

    Flickable {
        anchors.fill: parent
        clip: true
        contentHeight: column.height
        contentY: Math.max(0, contentHeight - height)

        Column {
            id: column
            width: parent.width

            PostCell {
                pic: root.controller.pic
                rowHeight: root.controller.picHeight
                index: 0
                cellDelegate: root.controller
            }
            Repeater {
                model: root.controller.replies
                delegate: ReplyCell {
                    cellDelegate: root.controller
                }
            }
        }
    }
}
