pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// An album's row in a list of albums (the textbook catalogue, the composition
// albums, the lesson albums): the picture on the left, on its right the name
// and below it the lines the list gives the row (its children), one under the
// other, centred on the row; a hairline at the bottom. A tap anywhere reports
// the row.
//
//   delegate: AlbumRow {
//       required property string count
//       width: ListView.view.width
//       onTapped: row => root.controller.didSelectRowAtIndex(row)
//       CountLine { objectName: "albumCount"; value: count; after: "课" }
//   }
Rectangle {
    id: row
    objectName: "albumRow" + index

    required property int index
    required property string image
    required property string name
    property real pictureWidth: 60
    property real pictureHeight: 80
    // Between the picture and the texts.
    property real textGap: 12
    // Between the lines.
    property real lineSpacing: 8
    // The lines under the name.
    default property alias lines: lineColumn.data

    signal tapped(int row)

    height: 100
    color: "white"

    RemoteImage {
        id: picture
        x: 12
        y: 10
        width: row.pictureWidth
        height: row.pictureHeight
        source: row.image
        sourceSize.width: row.pictureWidth * 2
        sourceSize.height: row.pictureHeight * 2
    }
    Column {
        anchors { left: picture.right; leftMargin: row.textGap; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: row.lineSpacing
        Text {
            width: parent.width
            objectName: "albumName"
            text: row.name
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: "#333333"
            elide: Text.ElideRight
        }
        Column {
            id: lineColumn
            width: parent.width
            spacing: row.lineSpacing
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
        onClicked: row.tapped(row.index)
    }
}
