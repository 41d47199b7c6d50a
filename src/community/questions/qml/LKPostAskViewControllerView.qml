pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Shared
import Kwendalor.Community.Questions

// The question composer: a scrolling page with the text view (its
// placeholder in light grey), the picture (or the tile to add one), the
// grade and subject line with its chip toggle and the chips, and the reward
// stepper. Post is the navigation bar's button.
Rectangle {
    id: root

    required property LKPostAskViewController controller

    color: LKColor.systemBackgroundColor

    function updateConstraints() {
        root.controller.updateViewConstraints(root.height, root.width)
    }
    onWidthChanged: root.updateConstraints()
    onHeightChanged: root.updateConstraints()
    Component.onCompleted: root.updateConstraints()

    Connections {
        target: root.controller
        function onResignFirstResponderRequested() {
            textView.focus = false
        }
        function onConstraintsChanged() {
            root.updateConstraints()
        }
    }

    Flickable {
        id: scrollView
        objectName: "scrollView"
        anchors.fill: parent
        clip: true
        contentHeight: Math.max(root.controller.contentViewConstraint, content.height + 10)
        // Any scrolling ends editing.
        onMovementStarted: textView.focus = false

        MouseArea {
            width: scrollView.width
            height: scrollView.contentHeight
            onClicked: textView.focus = false
        }

        Column {
            id: content
            width: scrollView.width
            spacing: 10

            Rectangle {
                width: parent.width
                height: root.controller.textView.height
                color: "white"

                PlaceholderTextView {
                    id: textView
                    objectName: "postTextView"
                    anchors.fill: parent
                    anchors.margins: 10
                    composerText: root.controller.textView
                }
            }

            // The picture, whole within the area; a tap picks another.
            Rectangle {
                objectName: "postImageView"
                width: parent.width
                height: Math.round(parent.width * 9 / 16)
                color: "white"

                ChatPicture {
                    id: picture
                    readonly property real scale: pictureSize.width > 0 && pictureSize.height > 0
                        ? Math.min((parent.width - 20) / pictureSize.width, (parent.height - 20) / pictureSize.height) : 0
                    anchors.centerIn: parent
                    width: pictureSize.width * scale
                    height: pictureSize.height * scale
                    image: root.controller.picture
                }
                Column {
                    anchors.centerIn: parent
                    visible: picture.pictureSize.width === 0
                    spacing: 6
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 80
                        height: 80
                        source: Images.named("img_ask_add")
                        sourceSize.width: 160
                        sourceSize.height: 160
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "添加图片"
                        color: "#A9A9A9"
                        font.pixelSize: 13
                    }
                }
                MouseArea {
                    objectName: "chooseImage"
                    anchors.fill: parent
                    onClicked: root.controller.chooseImage()
                }
            }

            Column {
                width: parent.width

                // The grade and subject chosen; a tap shows or hides the chips.
                Rectangle {
                    objectName: "chooseGradeAndSubject"
                    width: parent.width
                    height: 44
                    color: "white"
                    Text {
                        anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                        text: "年级科目"
                        color: "#333333"
                        font.pixelSize: 15
                    }
                    Text {
                        objectName: "gradeAndSubjectLabel"
                        anchors { right: arrow.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
                        text: root.controller.gradeAndSubjectText
                        textFormat: Text.PlainText
                        color: LKColor.systemDefaultColorStyle
                        font.pixelSize: 15
                    }
                    Image {
                        id: arrow
                        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                        width: 20
                        height: 20
                        source: Images.named(root.controller.arrowImage)
                        sourceSize.width: 40
                        sourceSize.height: 40
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.controller.choosegradeAndSubject()
                    }
                }

                // The chips: the grades, a strip, the subjects; no spacing
                // between chips, the screen's margin of 10 on either side.
                Rectangle {
                    objectName: "collectionView"
                    visible: root.controller.chipsShown
                    width: parent.width
                    height: visible ? chips.height : 0
                    color: "white"

                    component Chips: Flow {
                        id: flow
                        required property int section
                        required property var entries
                        required property int highlightedRow
                        x: 10
                        width: parent ? parent.width - 20 : 0
                        Repeater {
                            model: flow.entries
                            delegate: GradeSubjectChip {
                                id: chip
                                required property var modelData
                                required property int index
                                objectName: "askChip" + flow.section + "_" + index
                                width: root.controller.chipWidth(flow.width)
                                height: 30
                                name: chip.modelData.name
                                highlighted: chip.index === flow.highlightedRow
                                onTapped: root.controller.didSelectItemAtIndexPath(flow.section, chip.index)
                            }
                        }
                    }

                    Column {
                        id: chips
                        width: parent.width
                        Chips {
                            section: 0
                            entries: root.controller.grades
                            highlightedRow: root.controller.highlightedGradeRow
                        }
                        Rectangle {
                            width: parent.width
                            height: 20
                            color: LKColor.systemBackgroundColor
                        }
                        Chips {
                            section: 1
                            entries: root.controller.subjects
                            highlightedRow: root.controller.highlightedSubjectRow
                        }
                    }
                }
            }

            // The reward: minus, the number of coins, plus.
            Rectangle {
                width: parent.width
                height: 44
                color: "white"
                Text {
                    anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                    text: "悬赏金币"
                    color: "#333333"
                    font.pixelSize: 15
                }
                Rectangle {
                    objectName: "stepperView"
                    anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                    width: 120
                    height: 30
                    radius: height / 2
                    clip: true
                    border.width: 1
                    border.color: "#C8C8C8"
                    color: "white"

                    component StepButton: Text {
                        id: step
                        required property int tag
                        width: 40
                        height: 30
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 20
                        color: LKColor.systemDefaultColorFoil
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.controller.stepperNumberAddOrrRelease(step.tag)
                        }
                    }
                    Row {
                        StepButton {
                            objectName: "stepperMinus"
                            tag: 0
                            text: "－"
                        }
                        Rectangle {
                            width: 40
                            height: 30
                            border.width: 1
                            border.color: "#C8C8C8"
                            Text {
                                objectName: "steoperNumberButton"
                                anchors.centerIn: parent
                                text: root.controller.stepperTitle
                                textFormat: Text.PlainText
                                font.pixelSize: 15
                                color: "#333333"
                            }
                        }
                        StepButton {
                            objectName: "stepperPlus"
                            tag: 1
                            text: "＋"
                        }
                    }
                }
            }
        }
    }
}
