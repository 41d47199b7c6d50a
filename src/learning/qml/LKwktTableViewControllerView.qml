pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The lesson albums, 90 points a row: picture, name, info, lessons and learners.
Rectangle {
    id: root

    required property LKwktTableViewController controller

    color: "#F0F0F0"

    ListView {
        objectName: "albumList"
        anchors.fill: parent
        clip: true
        model: root.controller.albums
        delegate: AlbumRow {
            id: album
            required property string info
            required property string count
            required property string learn
            width: ListView.view.width
            height: 90
            pictureWidth: 112
            pictureHeight: 70
            textGap: 10
            lineSpacing: 6
            onTapped: row => root.controller.didSelectRowAtIndex(row)

            Text {
                width: parent.width
                text: album.info
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "#888888"
                elide: Text.ElideRight
            }
            Row {
                spacing: 12
                CountLine {
                    objectName: "albumCount"
                    value: album.count
                    after: "课时"
                    // the whole line in orange
                    color: LKColor.systemDefaultColorFoil
                    pixelSize: 12
                }
                CountLine {
                    objectName: "albumLearners"
                    value: album.learn
                    after: "人学习"
                    valueHighlighted: false
                    pixelSize: 12
                }
            }
        }
    }
}
