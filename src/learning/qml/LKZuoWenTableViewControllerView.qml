pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The composition albums: the three filter buttons over the pulled-down list;
// the shared chooser over the window while it is up for this screen.
Rectangle {
    id: root

    required property LKZuoWenTableViewController controller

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
        // A composition album: its version, grade and volume, the number of
        // compositions and the learners.
        delegate: AlbumRow {
            id: album
            required property string version
            required property string grade
            required property string volume
            required property string count
            required property string learn
            width: ListView.view.width
            onTapped: row => root.controller.didSelectRowAtIndex(row)

            Text {
                width: parent.width
                text: album.version + "  " + album.grade + "  " + album.volume
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "#666666"
                elide: Text.ElideRight
            }
            Row {
                spacing: 14
                CountLine {
                    objectName: "albumCount"
                    before: "共"
                    value: album.count
                    after: "篇"
                }
                CountLine {
                    objectName: "albumLearners"
                    value: album.learn
                    after: "人学习"
                }
            }
        }
    }

    // The shared chooser, made while it is up for this screen.
    Loader {
        active: root.controller.chooser.shown && root.controller.chooser.delegateObject === root.controller
        Component.onCompleted: setSource("LKDiandufenleiTableViewView.qml", {chooser: root.controller.chooser})
    }
}
