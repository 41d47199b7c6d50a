pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The composition search: the search field, then the three sections (the tag
// cloud, the topic grid, the genre grid) under their grey headers.
Rectangle {
    id: root

    required property LKSearchZWCollectionViewController controller

    color: LKColor.systemBackgroundColor

    component SectionHeader: Rectangle {
        id: header
        required property int section
        width: parent ? parent.width : 0
        height: 32
        color: LKColor.systemBackgroundColor
        Text {
            objectName: "headerLabel"
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            text: root.controller.headerTextForSection(header.section)
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: "#666666"
        }
    }

    Connections {
        target: root.controller
        function onResignFirstResponderRequested() {
            searchField.focus = false
        }
    }

    // The search field: a green pill (its background picture) around the text field.
    Rectangle {
        id: searchBar
        objectName: "searchBar"
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        height: 33
        radius: 16.5
        color: LKColor.systemDefaultColorStyle
        clip: true

        Rectangle {
            anchors { fill: parent; margins: 4 }
            radius: height / 2
            color: "white"

            Text {
                id: glass
                anchors { left: parent.left; leftMargin: 9; verticalCenter: parent.verticalCenter }
                text: "⌕"
                font.pixelSize: 16
                color: "#8E8E93"
            }
            TextInput {
                id: searchField
                objectName: "searchField"
                anchors { left: glass.right; leftMargin: 6; right: parent.right; rightMargin: 10
                          verticalCenter: parent.verticalCenter }
                font.pixelSize: 14
                color: "#333333"
                selectionColor: LKColor.systemDefaultColorStyle
                clip: true
                onAccepted: root.controller.searchBarSearchButtonClicked(searchField.text)
                onActiveFocusChanged: {
                    if (searchField.activeFocus)
                        root.controller.keyboardWillShow()
                    else
                        root.controller.keyboardWillHide()
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: searchField.text.length === 0
                    text: root.controller.searchPlaceholder
                    textFormat: Text.PlainText
                    font: searchField.font
                    color: "#B2B2B2"
                }
            }
        }
    }

    Flickable {
        id: collection
        objectName: "collectionView"
        anchors { left: parent.left; right: parent.right; top: searchBar.bottom; topMargin: 8; bottom: parent.bottom }
        clip: true
        contentHeight: sections.height
        onMovementStarted: root.controller.scrollViewWillBeginDragging()

        Column {
            id: sections
            width: collection.width

            SectionHeader { section: 0 }
            Rectangle {
                id: keywordCell
                objectName: "keywordCell"
                width: root.controller.sizeForItemAtIndexPath(0, 0, collection.width).width
                // as high as the cloud of the keywords that came
                height: root.controller.keywordCellHeight
                color: "white"
                onHeightChanged: root.controller.keywordCell.layoutSubviews()
                Component.onCompleted: root.controller.keywordCell.layoutSubviews()

                Repeater {
                    model: root.controller.keywordCell.btnView ? root.controller.keywordCell.btnView.buttons : []
                    delegate: Rectangle {
                        id: tag
                        required property BtnViewButton modelData
                        objectName: "tag" + tag.modelData.tag
                        x: tag.modelData.frame.x
                        y: tag.modelData.frame.y
                        width: tag.modelData.frame.width
                        height: tag.modelData.frame.height
                        radius: tag.modelData.cornerRadius
                        color: tag.modelData.backgroundColor
                        clip: true
                        opacity: tagTap.pressed ? 0.6 : 1

                        Text {
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, tag.width)
                            text: tag.modelData.title
                            textFormat: Text.PlainText
                            font.pixelSize: tag.modelData.fontPixelSize
                            color: tag.modelData.titleColor
                            elide: Text.ElideRight
                        }
                        TapHandler {
                            id: tagTap
                            onTapped: tag.modelData.sendTouchUpInside()
                        }
                    }
                }
            }

            SectionHeader { section: 1 }
            Grid {
                width: collection.width
                columns: 5
                spacing: root.controller.minimumSpacingForSection(1)
                Repeater {
                    model: root.controller.topicCells
                    delegate: Rectangle {
                        id: topicCell
                        required property int index
                        required property string name
                        required property string image
                        required property bool filler
                        readonly property size cellSize: root.controller.sizeForItemAtIndexPath(1, index, collection.width)
                        objectName: "topicCell" + index
                        width: topicCell.cellSize.width
                        height: topicCell.cellSize.height
                        color: "white"

                        // A round picture: the shared avatar item, which cuts it to a circle.
                        Avatar {
                            id: topicImage
                            objectName: "topicImageView"
                            visible: !topicCell.filler
                            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 6 }
                            width: topicCell.height - 34
                            height: topicCell.height - 34
                            source: topicCell.image
                        }
                        Text {
                            objectName: "topicNameLabel"
                            anchors { horizontalCenter: parent.horizontalCenter; top: topicImage.bottom; topMargin: 5 }
                            width: Math.min(implicitWidth, topicCell.width - 4)
                            text: topicCell.name
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#333333"
                            elide: Text.ElideRight
                        }
                        TapHandler {
                            onTapped: root.controller.didSelectItemAtIndexPath(1, topicCell.index)
                        }
                    }
                }
            }

            SectionHeader { section: 2 }
            Grid {
                width: collection.width
                columns: 5
                spacing: root.controller.minimumSpacingForSection(2)
                Repeater {
                    model: root.controller.typeCells
                    delegate: Rectangle {
                        id: typeCell
                        required property int index
                        required property string name
                        readonly property size cellSize: root.controller.sizeForItemAtIndexPath(2, index, collection.width)
                        objectName: "typeCell" + index
                        width: typeCell.cellSize.width
                        height: typeCell.cellSize.height
                        color: "white"

                        Text {
                            objectName: "typeNameLabel"
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, typeCell.width - 4)
                            text: typeCell.name
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: "#333333"
                            elide: Text.ElideRight
                        }
                        TapHandler {
                            onTapped: root.controller.didSelectItemAtIndexPath(2, typeCell.index)
                        }
                    }
                }
            }
            Item { width: 1; height: 10 }
        }
    }

    // While the keyboard is up, a tap anywhere (but in the field) only takes it away.
    MouseArea {
        id: keyboardTap
        anchors.fill: parent
        enabled: root.controller.tapRecognizerActive
        visible: enabled
        onPressed: function (mouse) {
            mouse.accepted = !searchBar.contains(keyboardTap.mapToItem(searchBar, mouse.x, mouse.y))
        }
        onClicked: root.controller.tapOnView()
    }
}
