pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App

// The exchange feed's row (LKJiaoliuAskPicTableViewCell), as high as its
// rowHeight role (136): a white card with rounded corners, 10 points in from
// the sides and below the row above. On top the server's label in the yellow
// tag and, for a question, its reward with the coin on the right; below, the
// item's picture (71 wide, the placeholder while it loads; 0 wide without
// one) and beside it the item's text in two lines at most and its time.
// Server text is shown as plain text. A tap anywhere on the row is tapped().
Item {
    id: cell

    required property int index
    required property real rowHeight
    required property string name
    required property string title
    required property string time
    required property bool showsReward
    required property string money
    required property string picture
    required property real pictureWidth

    signal tapped()

    width: ListView.view ? ListView.view.width : 375
    height: rowHeight

    MouseArea {
        anchors.fill: parent
        onClicked: cell.tapped()
    }

    Rectangle {
        id: background
        objectName: "bgView"
        x: 10
        y: 10
        width: cell.width - 20
        height: cell.height - 10
        color: "white"
        radius: 3
        clip: true

        Rectangle {
            objectName: "biaoqianView"
            x: 10
            y: 10
            width: Math.min(labelText.implicitWidth + 16, (reward.visible ? reward.x - 10 : background.width - 10) - x)
            height: 22
            radius: 3
            color: LKColor.secondYellowColor
            Text {
                id: labelText
                objectName: "biaoqianLabel"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                text: cell.name
                font.pixelSize: 12
                color: "white"
                elide: Text.ElideRight
            }
        }

        // The reward: the coin and the question's money.
        Row {
            id: reward
            x: background.width - 10 - width
            y: 10
            height: 22
            spacing: 4
            visible: cell.showsReward
            Image {
                objectName: "goldImageView"
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                sourceSize.width: 32
                sourceSize.height: 32
                source: Images.named("icon_gold.png")
            }
            Text {
                objectName: "goldLabel"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: cell.money
                font.pixelSize: 14
                color: LKColor.systemDefaultColorFoil
            }
        }

        RemoteImage {
            id: picture
            objectName: "picImageView"
            x: 10
            y: 42
            width: cell.pictureWidth
            height: 71
            visible: width > 0
            source: cell.picture
            sourceSize.width: 142
            sourceSize.height: 142
        }

        Text {
            objectName: "TitleLabel"
            x: picture.x + picture.width + (picture.width > 0 ? 10 : 0)
            y: picture.y
            width: background.width - 10 - x
            textFormat: Text.PlainText
            text: cell.title
            font.pixelSize: 16
            color: "#333333"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Text {
            objectName: "dateLabel"
            x: picture.x + picture.width + (picture.width > 0 ? 10 : 0)
            y: picture.y + picture.height - height
            textFormat: Text.PlainText
            text: cell.time
            font.pixelSize: 12
            color: "#999999"
        }
    }
}
