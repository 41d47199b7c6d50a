pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Me

// One timeline entry (130 high): the circle on the timeline's line, what the
// pupil did ("发表了一篇图说" / "发表了一篇问答") and when, the text, and the
// picture (a question without one has no picture area); a tap on the picture
// opens the photo browser, a tap elsewhere the post or question.
Rectangle {
    id: row

    required property LKFourthTableViewController controller
    required property int index
    required property string kindText
    required property string time
    required property string title
    required property string picture
    required property bool hasPicture
    required property real rowHeight

    height: rowHeight
    color: "white"

    MouseArea {
        anchors.fill: parent
        onClicked: row.controller.didSelectRowAtIndex(row.index)
    }

    Rectangle {
        objectName: "line1Label"
        x: 29; y: 0; width: 2; height: circle.y
        color: LKColor.systemDefaultColorFoil
    }
    Rectangle {
        id: circle
        objectName: "circleLabel"
        x: 22; y: 14; width: 16; height: 16
        radius: 8
        color: "white"
        border.color: LKColor.systemDefaultColorFoil
        border.width: 2
    }
    Rectangle {
        objectName: "line2Label"
        x: 29; y: circle.y + circle.height; width: 2; height: row.height - y
        color: LKColor.systemDefaultColorFoil
    }

    Text {
        objectName: "picofaskLabel"
        x: 50; y: 12
        text: row.kindText
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: LKColor.systemDefaultColorFoil
    }
    Text {
        objectName: "timeLabel"
        x: row.width - width - 12; y: 14
        text: row.time
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: "#999999"
    }
    // The picture area: 102 wide, or none.
    Item {
        id: pictureArea
        objectName: "iamgeImageView"
        x: 50; y: 38
        width: row.hasPicture ? 102 : 0
        height: 80
        visible: row.hasPicture
        clip: true
        RemoteImage {
            anchors.fill: parent
            source: row.picture
            sourceSize.width: 204
            sourceSize.height: 160
        }
        MouseArea {
            anchors.fill: parent
            onClicked: row.controller.showPictureOfRow(row.index)
        }
    }
    Text {
        objectName: "titleLabel"
        x: pictureArea.x + pictureArea.width + (row.hasPicture ? 10 : 0)
        y: 38
        width: row.width - x - 12
        height: 80
        textFormat: Text.PlainText
        text: row.title
        font.pixelSize: 15
        color: "#333333"
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 4
    }
}
