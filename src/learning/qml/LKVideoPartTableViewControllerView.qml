pragma ComponentBehavior: Bound
import QtQuick
import QtMultimedia
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The lessons of an album under the embedded player: the player 16:9 at the
// top with its controls (play and pause, the time, full screen), the album's
// info under it in a 41-point strip, then one row a lesson; the selected row
// is orange with the play marker.
Rectangle {
    id: root

    required property LKVideoPartTableViewController controller
    readonly property LessonPlayer player: controller.playerController

    color: "#F0F0F0"

    function timeText(ms) {
        const s = Math.max(0, Math.floor(ms / 1000))
        const m = Math.floor(s / 60)
        return (m < 10 ? "0" : "") + m + ":" + (s % 60 < 10 ? "0" : "") + (s % 60)
    }

    Rectangle {
        id: header
        objectName: "lessonHeader"
        width: parent.width
        height: root.controller.fullScreen ? root.height : width * 9 / 16 + 41
        z: 1
        color: "white"

        Rectangle {
            id: screen
            width: parent.width
            height: root.controller.fullScreen ? root.height : width * 9 / 16
            color: "black"

            VideoOutput {
                id: video
                objectName: "lessonVideo"
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectFit
                Component.onCompleted: root.player.setVideoOutput(video)
            }
            Rectangle {
                objectName: "playerControls"
                anchors.bottom: parent.bottom
                width: parent.width
                height: 32
                color: Qt.rgba(0, 0, 0, 0.4)
                Text {
                    objectName: "playButton"
                    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    text: root.player.playing ? "❚❚" : "▶"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 18
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        onClicked: root.player.togglePlaying()
                    }
                }
                Text {
                    anchors.centerIn: parent
                    text: root.timeText(root.player.position) + " / " + root.timeText(root.player.duration)
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 12
                }
                Text {
                    objectName: "fullScreenButton"
                    anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    text: root.controller.fullScreen ? "退出全屏" : "全屏"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 13
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        onClicked: root.controller.setFullScreen(!root.controller.fullScreen)
                    }
                }
            }
        }
        Text {
            objectName: "albumInfo"
            visible: !root.controller.fullScreen
            anchors { top: screen.bottom; left: parent.left; right: parent.right; leftMargin: 8; rightMargin: 8 }
            height: 41
            text: root.controller.info
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: "#333333"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    ListView {
        objectName: "lessonList"
        visible: !root.controller.fullScreen
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; topMargin: 8 }
        clip: true
        spacing: 8
        model: root.controller.videos
        delegate: Item {
            id: row
            required property int index
            required property string name
            required property string time
            readonly property bool chosen: index === root.controller.selectedRow

            width: ListView.view.width
            height: 56

            // The card: its left end rounded (half its height), its right side square.
            Rectangle {
                id: card
                objectName: "lessonCard"
                x: 16
                width: parent.width - 16
                height: parent.height
                radius: height / 2
                color: row.chosen ? LKColor.systemDefaultColorFoil : "white"
                Rectangle {
                    anchors.right: parent.right
                    width: parent.width / 2
                    height: parent.height
                    color: parent.color
                }
            }
            Rectangle {
                id: marker
                x: 28
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                radius: width / 2
                color: row.chosen ? "white" : "#F0F0F0"
                border.width: 1
                border.color: row.chosen ? LKColor.systemDefaultColorFoil : "white"
                Image {
                    anchors.centerIn: parent
                    visible: row.chosen
                    width: 22
                    height: 22
                    source: Images.named("icon_video_select.png")
                    sourceSize.width: 44; sourceSize.height: 44
                }
            }
            Text {
                anchors { left: marker.right; leftMargin: 12; right: duration.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: row.name
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: row.chosen ? "white" : "#555555"
                elide: Text.ElideRight
            }
            Row {
                id: duration
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                spacing: 2
                Text {
                    text: "时长 "
                    font.pixelSize: 12
                    color: row.chosen ? "white" : "#555555"
                }
                Text {
                    text: row.time
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: row.chosen ? "white" : "#555555"
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.didSelectRowAtIndex(row.index)
            }
        }
    }
}
