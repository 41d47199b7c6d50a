pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Community.Shared

// The reply bar: one item per window, which the bar places in the view of its
// host's navigation controller. White with a faint grey border; the picture
// button, the placeholder label under the clear text view and the send button,
// each at the frame of its part (animated as the bar says). It tells the bar
// what the pupil types and where the keyboard is.
Rectangle {
    id: root

    required property InputFunctionView controller
    readonly property int duration: controller.animationDuration
    // The platform's input method (its keyboard), untyped for the linter.
    readonly property var inputMethod: Qt.inputMethod

    x: controller.frame.x
    y: controller.frame.y
    width: controller.frame.width
    height: controller.frame.height
    visible: !controller.hidden
    color: "white"
    border.width: 1
    border.color: Qt.rgba(2 / 3, 2 / 3, 2 / 3, 0.3)

    Behavior on y {
        enabled: root.duration > 0
        NumberAnimation { duration: root.duration; easing.type: Easing.InOutQuad }
    }

    // One part of the bar at its frame.
    component Part: Item {
        id: partItem
        required property InputFunctionPart part
        required property int duration
        x: part.frame.x
        y: part.frame.y
        width: part.frame.width
        height: part.frame.height
        Behavior on x { enabled: partItem.duration > 0; NumberAnimation { duration: partItem.duration } }
        Behavior on y { enabled: partItem.duration > 0; NumberAnimation { duration: partItem.duration } }
        Behavior on width { enabled: partItem.duration > 0; NumberAnimation { duration: partItem.duration } }
        Behavior on height { enabled: partItem.duration > 0; NumberAnimation { duration: partItem.duration } }
    }

    // The keyboard's end frame in the navigation view's coordinates; the
    // keyboard moves in about a quarter of a second.
    function reportKeyboard() {
        const r = root.inputMethod.keyboardRectangle
        const area = root.parent ? root.parent.mapFromItem(null, r) : r
        root.controller.keyboardChange(area, root.inputMethod.visible, 250)
    }

    Connections {
        target: root.inputMethod
        function onKeyboardRectangleChanged() { root.reportKeyboard() }
        function onVisibleChanged() { root.reportKeyboard() }
    }

    Connections {
        target: root.controller
        function onResignFirstResponderRequested() {
            textView.focus = false
            root.inputMethod.hide()
        }
    }

    Part {
        objectName: "sendButton"
        part: root.controller.sendButton
        duration: root.duration
        Image {
            anchors.fill: parent
            source: "images/reply_send.svg"
            sourceSize.width: 60
            sourceSize.height: 60
        }
        Text {
            anchors.centerIn: parent
            text: root.controller.sendButton.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 12
        }
        TapHandler { onTapped: root.controller.sendMessage() }
    }

    Part {
        objectName: "pictureButton"
        part: root.controller.pictureButton
        duration: root.duration
        visible: width > 0 && height > 0
        clip: true
        Image {
            anchors.fill: parent
            source: "images/reply_camera.svg"
            sourceSize.width: 60
            sourceSize.height: 60
        }
        TapHandler { onTapped: root.controller.sendImage() }
    }

    Part {
        objectName: "placeholderLabel"
        part: root.controller.placeholderLabel
        duration: root.duration
        // The text view lies over it; it reads as the text view's placeholder.
        visible: textView.length === 0
        Text {
            anchors.fill: parent
            leftPadding: 5
            rightPadding: 5
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: root.controller.placeholderLabel.text
            textFormat: Text.PlainText
            color: "#AAAAAA"
            font.pixelSize: 13
        }
    }

    Part {
        objectName: "textViewFrame"
        part: root.controller.textView
        duration: root.duration

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: 4
            border.width: 1
            border.color: Qt.rgba(2 / 3, 2 / 3, 2 / 3, 0.4)
            clip: true

            Flickable {
                id: flick
                anchors.fill: parent
                contentWidth: width
                contentHeight: textView.contentHeight + textView.topPadding + textView.bottomPadding
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                function ensureVisible(r: rect) {
                    if (contentY >= r.y)
                        contentY = r.y
                    else if (contentY + height <= r.y + r.height + textView.bottomPadding)
                        contentY = r.y + r.height + textView.bottomPadding - height
                }

                TextEdit {
                    id: textView
                    objectName: "replyBarTextView"
                    width: flick.width
                    height: Math.max(flick.height, contentHeight + topPadding + bottomPadding)
                    topPadding: 6
                    bottomPadding: 6
                    leftPadding: 5
                    rightPadding: 5
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 14
                    selectByMouse: true
                    // The host's text; what the pupil types goes back to the bar.
                    text: root.controller.textView.text
                    onTextChanged: {
                        if (text !== root.controller.textView.text)
                            root.controller.textViewDidChange(text)
                    }
                    onActiveFocusChanged: {
                        if (!activeFocus)
                            root.controller.textViewDidEndEditing()
                    }
                    onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
                }
            }
        }
    }
}
