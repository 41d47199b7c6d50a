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
        delegate: Rectangle {
            id: cell
            objectName: "albumRow" + index
            required property int index
            required property string image
            required property string name
            required property string version
            required property string grade
            required property string volume
            required property string count
            required property string learn

            width: ListView.view.width
            height: 100
            color: "white"

            RemoteImage {
                id: picture
                x: 12
                y: 10
                width: 60
                height: 80
                source: cell.image
                sourceSize.width: 120; sourceSize.height: 160
            }
            Column {
                anchors { left: picture.right; leftMargin: 12; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 8
                Text {
                    width: parent.width
                    objectName: "albumName"
                    text: cell.name
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: "#333333"
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: cell.version + "  " + cell.grade + "  " + cell.volume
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
                        value: cell.count
                        after: "篇"
                    }
                    CountLine {
                        objectName: "albumLearners"
                        value: cell.learn
                        after: "人学习"
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: 12
                width: parent.width - 12
                height: 1
                color: "#EEEEEE"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.didSelectRowAtIndex(cell.index)
            }
        }
    }

    // The shared chooser, made while it is up for this screen.
    Loader {
        active: root.controller.chooser.shown && root.controller.chooser.delegateObject === root.controller
        Component.onCompleted: setSource("LKDiandufenleiTableViewView.qml", {chooser: root.controller.chooser})
    }
}
