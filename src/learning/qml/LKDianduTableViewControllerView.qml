pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The textbook albums of a class: the three filter buttons over the pulled-down
// list; the shared chooser and the sort menu over the window while they are up
// for this screen.
Rectangle {
    id: root

    required property LKDianduTableViewController controller

    color: "#F0F0F0"

    AlbumFilterBar {
        id: filters
        width: parent.width
        titles: root.controller.headerButtonTitles
        onClicked: tag => root.controller.clickedHeaderButton(tag)
    }

    PagedList {
        objectName: "albumList"
        anchors { top: filters.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        list: root.controller.list
        // A textbook album: the grade, subject and publisher names as tags,
        // the learners and the number of parts.
        delegate: AlbumRow {
            id: album
            required property string grade
            required property string subject
            required property string press
            required property string learn
            required property string count
            width: ListView.view.width
            onTapped: row => root.controller.didSelectRowAtIndex(row)

            Row {
                spacing: 6
                Repeater {
                    model: [album.grade, album.subject, album.press]
                    delegate: Rectangle {
                        id: tag
                        required property string modelData
                        visible: modelData !== ""
                        width: tagText.implicitWidth + 10
                        height: 20
                        radius: 3
                        border.color: LKColor.systemDefaultColorStyle
                        Text {
                            id: tagText
                            anchors.centerIn: parent
                            text: tag.modelData
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: LKColor.systemDefaultColorStyle
                        }
                    }
                }
            }
            Row {
                spacing: 12
                CountLine {
                    objectName: "albumLearners"
                    value: album.learn
                    after: "人学习"
                }
                CountLine {
                    objectName: "albumCount"
                    before: "共"
                    value: album.count
                    after: "课"
                }
            }
        }
    }

    // The shared chooser and the sort menu, made while they are up (the chooser: for this screen).
    Loader {
        active: root.controller.chooser.shown && root.controller.chooser.delegateObject === root.controller
        Component.onCompleted: setSource("LKDiandufenleiTableViewView.qml", {chooser: root.controller.chooser})
    }
    Loader {
        active: root.controller.sortMenu.shown
        Component.onCompleted: setSource("LKPaixuTableViewView.qml", {sortMenu: root.controller.sortMenu})
    }
}
