pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Shared
import Kwendalor.Community.Questions

// The question above a list (AskTableHeader): the asker's avatar, name and
// time, the grade and subject and the reward on the right, the question's
// text wrapped in its measured box, the picture below it. Nothing shows
// before the question is in.
Rectangle {
    id: root

    required property AskTableHeader header

    signal avatarTapped()
    signal pictureTapped()

    height: root.header.loaded ? root.header.height : 0
    visible: root.header.loaded
    color: "white"

    Avatar {
        objectName: "headerImageView"
        x: 10; y: 8; width: 40; height: 40
        source: root.header.face
        MouseArea {
            anchors.fill: parent
            onClicked: root.avatarTapped()
        }
    }
    Text {
        objectName: "headerNameLabel"
        x: 60; y: 8
        width: root.width - 200
        text: root.header.name
        textFormat: Text.PlainText
        color: "#333333"
        font.pixelSize: 15
        elide: Text.ElideRight
    }
    Text {
        objectName: "headerDatelineLabel"
        x: 60; y: 30
        text: root.header.time
        textFormat: Text.PlainText
        color: "#999999"
        font.pixelSize: 12
    }
    Text {
        objectName: "headerFenleiLabel"
        anchors { right: parent.right; rightMargin: 10 }
        y: 8
        text: root.header.categoryText
        textFormat: Text.PlainText
        color: LKColor.systemDefaultColorStyle
        font.pixelSize: 13
    }
    Text {
        objectName: "headerMoneyLabel"
        anchors { right: parent.right; rightMargin: 10 }
        y: 30
        text: "悬赏 " + root.header.money
        textFormat: Text.PlainText
        color: LKColor.systemDefaultColorFoil
        font.pixelSize: 12
    }
    Text {
        objectName: "headerTitleLabel"
        x: 10
        y: root.header.titleY
        width: root.header.titleWidth
        height: root.header.titleHeight
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        text: root.header.title
        color: "#333333"
        // In the font and line height its box was measured with.
        font: CellText.font(root.header.titlePixelSize)
        lineHeightMode: Text.FixedHeight
        lineHeight: CellText.lineSpacing(root.header.titlePixelSize)
        wrapMode: Text.Wrap
    }
    RemoteImage {
        objectName: "headercontentImageView"
        y: root.header.pictureY
        width: root.width
        height: root.header.pictureHeight
        visible: height > 0
        // Asked for only once its size is known (a picture that cannot be had has no height).
        source: height > 0 ? root.header.thumbnail : ""
        placeholder: ""
        MouseArea {
            anchors.fill: parent
            onClicked: root.pictureTapped()
        }
    }
}
