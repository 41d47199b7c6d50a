pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Shared
import Kwendalor.Community.Posts

// The composer: a scrolling page with the picture tiles (the add tile last),
// the text view with its placeholder, and the category chips.
Rectangle {
    id: root

    required property LKPicPostViewController controller

    color: LKColor.systemBackgroundColor

    Connections {
        target: root.controller
        function onResignFirstResponderRequested() {
            textView.focus = false
        }
    }

    Flickable {
        id: page
        objectName: "MyScrollView"
        anchors.fill: parent
        clip: true
        // The page always scrolls a little.
        contentHeight: Math.max(content.height, height + 10)
        onMovementStarted: textView.focus = false

        MouseArea {
            width: page.width
            height: page.contentHeight
            onClicked: textView.focus = false
        }

        Column {
            id: content
            width: page.width
            spacing: 10

            Rectangle {
                objectName: "imageCollectionView"
                width: parent.width
                height: root.controller.imageContentViewConstraint
                color: "white"

                Repeater {
                    model: root.controller.tiles
                    delegate: Item {
                        id: tile
                        required property var modelData
                        x: tile.modelData.frame.x
                        y: tile.modelData.frame.y
                        width: tile.modelData.frame.width
                        height: tile.modelData.frame.height

                        LKPicPostTile {
                            anchors.fill: parent
                            visible: !tile.modelData.add
                            composer: root.controller
                            index: tile.modelData.index
                        }
                        Image {
                            objectName: "addTile"
                            anchors.fill: parent
                            visible: tile.modelData.add
                            source: Images.named("img_post_add")
                            sourceSize.width: width * 2
                            sourceSize.height: height * 2
                            MouseArea {
                                anchors.fill: parent
                                enabled: tile.modelData.add
                                onClicked: root.controller.callActionSheet()
                            }
                        }
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: Math.max(root.controller.textView.height, 100)
                color: "white"

                PlaceholderTextView {
                    id: textView
                    objectName: "textView"
                    anchors.fill: parent
                    anchors.margins: 10
                    composerText: root.controller.textView
                    writtenColor: "#505050"
                }
            }

            Rectangle {
                width: parent.width
                height: chips.height + 16
                color: "white"

                // The chips' frames (drawn 3 points inside each 78 x 30
                // item) keep the screen's margin of 10 from its edges.
                Flow {
                    id: chips
                    objectName: "categoryCollectionView"
                    x: 7; y: 8
                    width: parent.width - 14
                    spacing: 1

                    Repeater {
                        model: root.controller.categories
                        delegate: Item {
                            id: chip
                            required property var modelData
                            required property int index
                            readonly property bool selected: chip.index === root.controller.selectedRow
                            width: 78
                            height: 30

                            Rectangle {
                                objectName: "categoryLabel"
                                anchors.fill: parent
                                anchors.margins: 3
                                radius: height / 2
                                color: chip.selected ? LKColor.systemDefaultColorFoil : "transparent"
                                border.width: 1
                                border.color: "#D3D3D3"
                                Text {
                                    anchors.centerIn: parent
                                    text: chip.modelData.name
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    color: chip.selected ? "white" : "#A9A9A9"
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.controller.didSelectCategoryAtRow(chip.index)
                            }
                        }
                    }
                }
            }
        }
    }
}
