pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Exchange

// The exchange feed: the five category buttons above the list (the question
// list on the left, the four picture-post categories in a square on the
// right), then the feed's rows (LKJiaoliuAskPicTableViewCellView), each
// opening its question or post when tapped.
Rectangle {
    id: root

    required property LKJiaoLiuTableViewController controller

    color: root.controller.viewBackgroundColor

    // One header button: its picture over its title.
    component HeaderButton: Rectangle {
        id: button
        required property var modelData
        objectName: "headerButton" + button.modelData.tag
        color: tap.pressed ? "#F2F2F2" : "white"
        radius: 4
        Column {
            anchors.centerIn: parent
            spacing: 6
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: button.modelData.tag === 0 ? 72 : 44
                height: width
                sourceSize.width: width * 2
                sourceSize.height: height * 2
                source: Images.named(button.modelData.imageName)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: button.modelData.title
                font.pixelSize: button.modelData.tag === 0 ? 17 : 14
                color: "#333333"
            }
        }
        TapHandler {
            id: tap
            onTapped: root.controller.headerButtonClicked(button.modelData.tag)
        }
    }

    PagedList {
        id: feed
        objectName: "feedList"
        anchors.fill: parent
        list: root.controller.list

        tableHeader: Item {
            height: root.controller.headerHeight
            Row {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 10
                HeaderButton {
                    width: (parent.width - 10) / 3
                    height: parent.height
                    modelData: root.controller.questionButton
                }
                Grid {
                    columns: 2
                    spacing: 10
                    width: parent.width - 10 - (parent.width - 10) / 3
                    height: parent.height
                    Repeater {
                        model: root.controller.categoryButtons
                        delegate: HeaderButton {
                            width: (parent.width - 10) / 2
                            height: (parent.height - 10) / 2
                        }
                    }
                }
            }
        }

        delegate: LKJiaoliuAskPicTableViewCellView {
            id: row
            onTapped: root.controller.didSelectRowAtIndexPath(row.index)
        }
    }
}
