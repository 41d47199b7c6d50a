pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Shared

// The row of one reply (LKTushuoReplyTableViewCell), as high as the list's
// rowHeight role says: the author's avatar, name and time, the reply button,
// the text on one line, the picture over the full width and the nested lines
// of the replies to it, each at the frame the cell gives it.
Item {
    id: root

    required property var reply
    required property real rowHeight
    // The screen, an LKTushuoReplyTableViewCellDelegate (opens a user's page).
    property QtObject cellDelegate
    readonly property LKTushuoReplyTableViewCell replyCell: cell

    width: ListView.view ? ListView.view.width : 375
    height: rowHeight
    clip: true

    LKTushuoReplyTableViewCell {
        id: cell
        reply: root.reply
        delegate: root.cellDelegate
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    Avatar {
        objectName: "replyHeaderImageView"
        x: 8; y: 8; width: 40; height: 40
        source: cell.face
        MouseArea {
            anchors.fill: parent
            onClicked: cell.touchedheaderView()
        }
    }

    Text {
        objectName: "replyNameLabel"
        x: 56; y: 9
        width: root.width - 56 - 56
        textFormat: Text.PlainText
        text: cell.replyName
        font.pixelSize: 14
        color: "#333333"
        elide: Text.ElideRight
    }

    Text {
        objectName: "replyTimeLabel"
        x: 56; y: 30
        text: cell.replyTime
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: "#999999"
    }

    Item {
        objectName: "replyButton"
        x: root.width - 48; y: 4
        width: 44; height: 40
        Image {
            anchors.centerIn: parent
            width: 20; height: 20
            sourceSize.width: 40; sourceSize.height: 40
            source: Images.named("icon_post_reply")
        }
        MouseArea {
            anchors.fill: parent
            onClicked: cell.replyButtonClicked()
        }
    }

    Text {
        objectName: "replyTextLabel"
        x: 56; y: 52
        width: root.width - 64
        height: cell.textLineHeight
        textFormat: Text.PlainText
        text: cell.replyText
        font: cell.textFont
        lineHeightMode: Text.FixedHeight
        lineHeight: cell.textLineHeight
        color: "#333333"
        elide: Text.ElideRight
    }

    RemoteImage {
        objectName: "replyImageView"
        visible: cell.replyImageConstraint > 0
        x: 0
        y: cell.replyImageY
        width: root.width
        height: cell.replyImageConstraint
        fillMode: Image.PreserveAspectFit
        source: cell.replyImage
        sourceSize.width: root.width * 2
    }

    Repeater {
        model: cell.replyViews
        delegate: ReplyLine {}
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: "#E5E5E5"
    }
}
