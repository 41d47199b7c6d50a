pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App

// One row of the news list, laid out by the article's pictures (the role
// reuseIdentifier): "noImagesNewsCell" the title in up to three lines with
// the category name under it in orange; "LKNewsTableViewCell1" the first
// picture on the left, the title, the category and the reply count beside
// it; "LKNewsTableViewCell2" the title, the three pictures side by side, the
// category and the count under them. A tap on a picture reports its place in
// the row (pictureTapped), any other tap the row (selected).
Rectangle {
    id: root

    required property int index
    required property string reuseIdentifier
    required property string title
    required property string parentName
    required property string count
    required property var pictures
    required property real rowHeight

    signal selected(int row)
    signal pictureTapped(int row, int picture)

    readonly property bool noImages: reuseIdentifier === "noImagesNewsCell"
    readonly property bool onePicture: reuseIdentifier === "LKNewsTableViewCell1"
    readonly property bool threePictures: reuseIdentifier === "LKNewsTableViewCell2"
    readonly property real margin: 10

    width: ListView.view ? ListView.view.width : 375
    height: rowHeight
    color: "white"

    MouseArea {
        anchors.fill: parent
        onClicked: root.selected(root.index)
    }

    // The category name with rounded ends (the picture rows).
    component CategoryLabel: Rectangle {
        id: label
        property string text
        visible: text !== ""
        width: labelText.implicitWidth + height
        height: 18
        radius: height / 2
        color: LKColor.systemDefaultColorFoil
        Text {
            id: labelText
            anchors.centerIn: parent
            text: label.text
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: "white"
        }
    }

    component CountLabel: Row {
        id: countRow
        property string text
        spacing: 3
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 14; height: 14
            sourceSize.width: 28; sourceSize.height: 28
            source: Images.named("icon_news_count")
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: countRow.text
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: "#9A9A9A"
        }
    }

    component NewsPicture: RemoteImage {
        id: picture
        property int place: 0
        objectName: "newsImageView" + place
        source: root.pictures.length > place ? root.pictures[place] : ""
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        MouseArea {
            anchors.fill: parent
            onClicked: root.pictureTapped(root.index, picture.place)
        }
    }

    // ---- no pictures: the subtitle row ----
    Column {
        visible: root.noImages
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 15 }
        spacing: 10
        Text {
            objectName: "noImagesTitleLabel"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.pixelSize: 15
            color: "#555555"
        }
        Text {
            objectName: "noImagesParentLabel"
            width: parent.width
            text: root.parentName
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: LKColor.systemDefaultColorFoil
        }
    }

    // ---- one picture (the first one, also for two) ----
    Item {
        visible: root.onePicture
        anchors.fill: parent
        anchors.margins: root.margin

        NewsPicture {
            id: onePicture
            place: 0
            visible: root.onePicture
            width: 100
            height: 70
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "titleLabel"
            anchors { left: onePicture.right; leftMargin: 10; right: parent.right; top: onePicture.top }
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 15
            color: "#333333"
        }
        CategoryLabel {
            objectName: "parentLabel"
            anchors { left: onePicture.right; leftMargin: 10; bottom: onePicture.bottom }
            text: root.parentName
        }
        CountLabel {
            objectName: "newscountLabel"
            anchors { right: parent.right; bottom: onePicture.bottom }
            text: root.count
        }
    }

    // ---- three pictures ----
    Column {
        visible: root.threePictures
        anchors.fill: parent
        anchors.margins: root.margin
        spacing: 8

        Text {
            objectName: "titleLabel2"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 15
            color: "#333333"
        }
        Row {
            spacing: 5
            Repeater {
                model: root.threePictures ? 3 : 0
                delegate: NewsPicture {
                    required property int index
                    place: index
                    width: (root.width - 2 * root.margin - 10) / 3
                    height: 80
                }
            }
        }
        Item {
            width: parent.width
            height: 18
            CategoryLabel {
                objectName: "parentLabel2"
                anchors.left: parent.left
                text: root.parentName
            }
            CountLabel {
                objectName: "countLabel"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.count
            }
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: "#E5E5E5"
    }
}
