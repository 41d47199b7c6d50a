pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Community.Shared

// One nested reply-to-reply line (LKReplyView) at its frame in the reply
// row: "<author> 回复 <replied-to>: <short text>", a longer text on one line
// below. Each name is a button aiming the answer at that person.
Rectangle {
    id: line

    required property LKReplyView modelData

    x: modelData.frame.x
    y: modelData.frame.y
    width: modelData.frame.width
    height: modelData.frame.height
    color: "#F3F3F3"

    component NameButton: Text {
        id: name
        required property int tag
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: "#4A7CB8"
        MouseArea {
            anchors.fill: parent
            onClicked: line.modelData.replyButtonClicked(name.tag)
        }
    }

    Row {
        x: 6
        height: 32
        spacing: 2
        NameButton {
            objectName: "replyButton"
            anchors.verticalCenter: parent.verticalCenter
            tag: LKReplyView.ReplyButtonTag
            text: line.modelData.replyButtonTitle
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "回复"
            font.pixelSize: 13
            color: "#666666"
        }
        NameButton {
            objectName: "replytoButton"
            anchors.verticalCenter: parent.verticalCenter
            tag: LKReplyView.ReplytoButtonTag
            text: line.modelData.replytoButtonTitle
        }
        Text {
            objectName: "replytextLabel"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: "：" + line.modelData.replyText
            font.pixelSize: 13
            color: "#333333"
        }
    }

    Text {
        objectName: "replyLongTextLabel"
        x: 6; y: 28
        width: line.width - 12
        textFormat: Text.PlainText
        text: line.modelData.replyLongText
        font.pixelSize: 13
        color: "#333333"
        elide: Text.ElideRight
    }
}
