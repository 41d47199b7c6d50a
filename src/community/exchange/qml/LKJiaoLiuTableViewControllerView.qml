pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Exchange
import Kwendalor.Community.Shared

// The exchange feed: the five category buttons above the list (the question
// list on the left, the four picture-post categories in a square on the
// right), then the feed's rows 10 points apart, each the server's label over
// the shared question card or post cell, picked by the row's kind.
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

    // The row's label from the server, in the feed's yellow.
    component FeedLabel: Item {
        id: label
        property string text
        height: 30
        Rectangle {
            x: 10
            y: 6
            width: labelText.implicitWidth + 16
            height: 22
            radius: 3
            color: LKColor.secondYellowColor
            Text {
                id: labelText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: label.text
                font.pixelSize: 12
                color: "white"
            }
        }
    }

    PagedList {
        id: feed
        objectName: "feedList"
        anchors.fill: parent
        list: root.controller.list
        spacing: 10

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

        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice {
                roleValue: "ask"
                delegate: Column {
                    id: askRow
                    required property int index
                    required property real rowHeight
                    required property string message
                    required property string name
                    width: ListView.view.width
                    FeedLabel {
                        width: askRow.width
                        text: askRow.name
                    }
                    LKJiaoliuTableViewCell1View {
                        width: askRow.width
                        index: askRow.index
                        rowHeight: askRow.rowHeight
                        message: askRow.message
                        asks: root.controller.list.model
                        onTapped: root.controller.didSelectRowAtIndexPath(askRow.index)
                        onUserHeaderTapped: userid => root.controller.touchedUserheaderImageWithUserid(userid)
                        onThumbnailTapped: root.controller.touchImageVIew(askRow.index)
                    }
                }
            }
            DelegateChoice {
                roleValue: "pic"
                delegate: Column {
                    id: picRow
                    required property int index
                    required property real rowHeight
                    required property var pic
                    required property string name
                    width: ListView.view.width
                    // A post without pictures has no row (as in every post list).
                    visible: picRow.rowHeight > 0
                    height: picRow.rowHeight > 0 ? implicitHeight : 0
                    FeedLabel {
                        width: picRow.width
                        text: picRow.name
                    }
                    PostCell {
                        width: picRow.width
                        index: picRow.index
                        rowHeight: picRow.rowHeight
                        pic: picRow.pic
                        cellDelegate: root.controller
                        onSelected: row => root.controller.didSelectRowAtIndexPath(row)
                    }
                }
            }
        }
    }
}
