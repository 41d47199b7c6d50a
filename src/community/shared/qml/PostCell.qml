pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Shared

// The row of one picture post (LKJiaoliuTableViewCell2), as high as the
// list's rowHeight role says: avatar, name, time and category on top, the
// text, the picture grid, and the thumbs-up, favourite and reply buttons at
// the bottom. The text's box is the one its row height was measured with
// (CellText), so the whole text shows; the grid follows right under it. A
// list of posts uses it as its delegate:
//
//   PagedList { list: root.controller.list
//               delegate: PostCell { cellDelegate: root.controller
//                                    onSelected: (row) => root.controller.didSelectRowAtIndex(row) } }
Item {
    id: root

    required property var pic
    required property real rowHeight
    required property int index
    // The screen, an LKJiaoliuTableViewCell2Delegate (opens a user's page).
    property QtObject cellDelegate
    readonly property LKJiaoliuTableViewCell2 postCell: cell

    // The row was tapped outside its buttons.
    signal selected(int row)

    width: ListView.view ? ListView.view.width : 375
    height: rowHeight
    visible: rowHeight > 0
    clip: true

    LKJiaoliuTableViewCell2 {
        id: cell
        pic: root.pic
        delegate: root.cellDelegate
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.selected(root.index)
    }

    Avatar {
        objectName: "userHeaderImageView"
        x: 10; y: 8; width: 40; height: 40
        source: cell.face
        MouseArea {
            anchors.fill: parent
            onClicked: cell.touchedUerHeader()
        }
    }

    Text {
        objectName: "userNameLabel"
        x: 58; y: 9
        width: categoryChip.x - x - 8
        textFormat: Text.PlainText
        text: cell.userName
        font.pixelSize: 15
        color: "#333333"
        elide: Text.ElideRight
    }

    Text {
        objectName: "timeLabel"
        x: 58; y: 31
        text: cell.time
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: "#999999"
    }

    Rectangle {
        id: categoryChip
        objectName: "categoryLabel"
        visible: cell.picategory !== ""
        x: root.width - 10 - width
        y: 12
        width: categoryText.implicitWidth + 16
        height: 22
        radius: 11
        color: "transparent"
        border.width: 1
        border.color: LKColor.systemDefaultColorFoil
        Text {
            id: categoryText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: cell.picategory
            font.pixelSize: 12
            color: LKColor.systemDefaultColorFoil
        }
    }

    Text {
        id: textLabel
        objectName: "textcontentLabel"
        x: 10; y: cell.textTop
        width: cell.textWidth
        height: cell.textHeight
        textFormat: Text.PlainText
        text: cell.text
        font: cell.textFont
        lineHeightMode: Text.FixedHeight
        lineHeight: cell.textLineHeight
        color: "#333333"
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        clip: true
    }

    // The grid: rows of square items, 1 point apart.
    Grid {
        id: grid
        objectName: "imageCollectionVIew"
        x: Math.max(0, (root.width - width) / 2)
        y: textLabel.y + textLabel.height
        width: cell.columns * cell.itemWidth + cell.columns - 1
        height: cell.gridHeight
        columns: cell.columns
        spacing: 1
        clip: true

        Repeater {
            model: cell.images
            delegate: Item {
                id: item
                required property var modelData
                required property int index
                width: cell.itemWidth
                height: cell.itemWidth

                LKJiaoliu2CollectionViewCell {
                    id: itemCell
                    imageDic: item.modelData
                }
                RemoteImage {
                    anchors.fill: parent
                    source: itemCell.minUrl
                    sourceSize.width: cell.itemWidth * 2
                    sourceSize.height: cell.itemWidth * 2
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: cell.collectionViewDidSelectItemAtIndex(item.index)
                }
            }
        }
    }

    component BottomButton: Item {
        id: button
        required property int tag
        property string imageName
        property string title
        width: 72
        height: 40
        Row {
            anchors.centerIn: parent
            spacing: 4
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 20; height: 20
                sourceSize.width: 40; sourceSize.height: 40
                source: Images.named(button.imageName)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.title
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "#8A8A8A"
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: cell.bottomClickedAction(button.tag)
        }
    }

    // The buttons: thumbs-up, favourite, reply.
    Row {
        id: bottomLine
        anchors.right: parent.right
        anchors.rightMargin: 6
        y: root.height - 44
        height: 40

        BottomButton {
            objectName: "goodButton"
            tag: LKJiaoliuTableViewCell2.GoodTag
            imageName: cell.goodImage
            title: cell.goodTitle
        }
        BottomButton {
            objectName: "likeButton"
            tag: LKJiaoliuTableViewCell2.LikeTag
            imageName: cell.likeImage
        }
        BottomButton {
            objectName: "replyButton"
            tag: LKJiaoliuTableViewCell2.ReplyTag
            imageName: "icon_post_reply"
            title: cell.replyTitle
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: "#E5E5E5"
    }
}
