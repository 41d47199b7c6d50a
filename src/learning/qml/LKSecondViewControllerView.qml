pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The Courses tab: the banner (4:9 of the width, absent while there is none),
// then "课本点读" (classes three a row), "名师课堂" (lesson albums two a row with
// their category ribbons) and "同步作文" (the three composition entries).
Rectangle {
    id: root

    required property LKSecondViewController controller
    readonly property real w: width

    color: root.controller.viewBackgroundColor

    Flickable {
        objectName: "coursesContent"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds

        Column {
            id: content
            width: root.w

            // The banner, once there is one.
            Item {
                objectName: "banner"
                width: root.w
                height: root.controller.imageScrollView ? root.w * 4 / 9 : 0
                Repeater {
                    model: root.controller.imageScrollView ? [root.controller.imageScrollView] : []
                    delegate: GLTImageCollectionViewView {
                        required property GLTImageCollectionView modelData
                        width: root.w
                        height: root.w * 4 / 9
                        carousel: modelData
                    }
                }
            }

            // 课本点读
            RecipeCollectionHeaderView {
                width: root.w
                title: root.controller.sectionTitles[1]
                onMoreButtonClicked: title => root.controller.moreButtonClickedWithTitle(title)
            }
            Grid {
                objectName: "classGrid"
                columns: 3
                spacing: 1
                Repeater {
                    model: root.controller.bookclass
                    delegate: Rectangle {
                        id: classCell
                        required property int index
                        required property string image
                        required property string name
                        width: (root.w - 2) / 3
                        height: width * 9 / 16
                        color: "white"
                        // The class picture, without a placeholder.
                        RemoteImage {
                            id: classPicture
                            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 7 }
                            width: parent.width * 0.62
                            height: parent.height - 34
                            placeholder: ""
                            fillMode: Image.PreserveAspectFit
                            source: classCell.image
                            sourceSize.width: 192; sourceSize.height: 108
                        }
                        Text {
                            anchors { horizontalCenter: parent.horizontalCenter; top: classPicture.bottom; topMargin: 4 }
                            text: classCell.name
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#444444"
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.controller.didSelectClassAtIndex(classCell.index)
                        }
                    }
                }
            }

            // 名师课堂
            Item { width: root.w; height: 8 }
            RecipeCollectionHeaderView {
                width: root.w
                title: root.controller.sectionTitles[2]
                onMoreButtonClicked: title => root.controller.moreButtonClickedWithTitle(title)
            }
            Grid {
                objectName: "albumGrid"
                columns: 2
                Repeater {
                    model: root.controller.videolist
                    delegate: Rectangle {
                        id: albumCell
                        objectName: "albumRow" + index
                        required property int index
                        required property string image
                        required property string name
                        required property string count
                        required property string learn
                        required property string category
                        width: root.w / 2
                        height: width * 3 / 4
                        color: "white"
                        clip: true
                        RemoteImage {
                            id: albumPicture
                            x: 6
                            y: 6
                            width: parent.width - 12
                            height: parent.height - 52
                            source: albumCell.image
                            sourceSize.width: 360; sourceSize.height: 200
                        }
                        Text {
                            x: 8
                            anchors { top: albumPicture.bottom; topMargin: 4 }
                            width: parent.width - 16
                            objectName: "albumName"
                            text: albumCell.name
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: "#333333"
                            elide: Text.ElideRight
                        }
                        CountLine {
                            objectName: "albumCount"
                            x: 8
                            anchors { bottom: parent.bottom; bottomMargin: 6 }
                            value: albumCell.count
                            after: "课时全"
                            pixelSize: 12
                        }
                        // Without a number of learners: "0" in the line's colour.
                        CountLine {
                            objectName: "albumLearners"
                            anchors { right: parent.right; rightMargin: 8; bottom: parent.bottom; bottomMargin: 6 }
                            value: albumCell.learn === "" ? "0" : albumCell.learn
                            valueHighlighted: albumCell.learn !== ""
                            after: "人学习"
                            pixelSize: 12
                        }
                        // The category ribbon across the top-left corner, turned by -45 degrees.
                        Rectangle {
                            objectName: "categoryLabel"
                            visible: albumCell.category !== ""
                            x: -22
                            y: 14
                            width: 90
                            height: 18
                            rotation: -45
                            color: LKColor.systemDefaultColorStyle
                            Text {
                                anchors.centerIn: parent
                                text: albumCell.category
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                color: "white"
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.controller.didSelectAlbumAtIndex(albumCell.index)
                        }
                    }
                }
            }

            // 同步作文
            Item { width: root.w; height: 8 }
            RecipeCollectionHeaderView {
                width: root.w
                title: root.controller.sectionTitles[3]
                moreHidden: true
            }
            Grid {
                objectName: "zuowenGrid"
                columns: 3
                spacing: 1
                Repeater {
                    model: root.controller.zuowenList
                    delegate: Rectangle {
                        id: entryCell
                        required property int index
                        required property string modelData
                        width: (root.w - 2) / 3
                        height: width * 9 / 16
                        color: "white"
                        Image {
                            id: entryPicture
                            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 6 }
                            width: parent.height * 0.55
                            height: width
                            source: Images.named(entryCell.modelData)
                            sourceSize.width: 128; sourceSize.height: 128
                        }
                        Text {
                            anchors { horizontalCenter: parent.horizontalCenter; top: entryPicture.bottom; topMargin: 2 }
                            text: entryCell.modelData
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#444444"
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.controller.didSelectZuowenAtIndex(entryCell.index)
                        }
                    }
                }
            }
            Item { width: root.w; height: 12 }
        }
    }
}
