pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Me

// The me tab's menu row: four buttons by tag (0 my posts, 1 favourites,
// 2 messages, 3 friends), each with a pop when the row is made: buttons at
// even positions swell first, odd ones shrink first, all together.
Rectangle {
    id: cell

    required property LKFourthTableViewController controller

    color: "white"

    Row {
        anchors.fill: parent
        Repeater {
            model: [
                { title: "我的帖子", icon: "icon_me_posts", tint: "#F39800" },
                { title: "我的收藏", icon: "icon_me_likes", tint: "#E4007F" },
                { title: "我的消息", icon: "icon_me_messages", tint: "#00A0E9" },
                { title: "我的好友", icon: "icon_me_friends", tint: "#1CAE49" }
            ]
            delegate: Item {
                id: button
                required property var modelData
                required property int index
                objectName: "myIcon" + index
                width: cell.width / 4
                height: cell.height

                Rectangle {
                    id: disc
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: Math.max(6, (parent.height - height - 24) / 2)
                    width: Math.min(56, parent.width - 24); height: width
                    radius: width / 2
                    color: button.modelData.tint
                    Image {
                        anchors.centerIn: parent
                        width: parent.width * 0.55; height: width
                        source: Images.named(button.modelData.icon)
                        sourceSize.width: 64
                        sourceSize.height: 64
                    }
                    SequentialAnimation on scale {
                        running: true
                        NumberAnimation { to: button.index % 2 === 0 ? 1.1 : 0.9; duration: 100 }
                        NumberAnimation { to: button.index % 2 === 0 ? 0.9 : 1.1; duration: 250 }
                        NumberAnimation { to: 1.0; duration: 300 }
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: disc.bottom
                    anchors.topMargin: 6
                    text: button.modelData.title
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: "#333333"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: cell.controller.touchedMyButtonWithtag(button.index)
                }
            }
        }
    }
}
