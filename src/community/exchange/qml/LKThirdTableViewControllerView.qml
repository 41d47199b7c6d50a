pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Exchange

// The circle menu: the five icons on their circle (a drag turns them, a tap
// opens one), the green ring through them and the green centre button with
// its sprite; the rings a tap sends out grow over everything.
Rectangle {
    id: root

    required property LKThirdTableViewController controller
    readonly property LKThirdSingleTableViewCell cell: root.controller.singleCell
    readonly property CircleView circle: root.cell.circleView

    color: root.controller.viewBackgroundColor
    clip: true

    onWidthChanged: root.cell.layoutWithWidth(width)
    Component.onCompleted: root.cell.layoutWithWidth(width)

    // The ring around the centre button.
    Rectangle {
        objectName: "centralLayerView"
        anchors.centerIn: parent
        width: root.cell.centralLayerSide
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: LKColor.systemDefaultColorStyle
    }

    // The centre button, showing the sprite's present tile (its taps come
    // through the circle view's area above it).
    Rectangle {
        id: centralButton
        objectName: "centralButton"
        anchors.centerIn: parent
        width: root.cell.centralButtonSide
        height: width
        radius: width / 2
        color: LKColor.systemDefaultColorStyle
        clip: true
        Image {
            id: sprite
            readonly property real scaleOfTile: centralButton.width / root.cell.spriteTileSide
            x: -root.cell.spriteTile.x * sprite.scaleOfTile
            y: -root.cell.spriteTile.y * sprite.scaleOfTile
            width: root.cell.spriteSheetSize.width * sprite.scaleOfTile
            height: root.cell.spriteSheetSize.height * sprite.scaleOfTile
            sourceSize: root.cell.spriteSheetSize
            source: Images.named(root.cell.spriteSheet)
        }
    }

    // The circle view: its icons, the drag that turns them and the taps on them.
    Item {
        id: circleItem
        objectName: "circleView"
        anchors.centerIn: parent
        width: root.cell.circleViewSide
        height: width

        // The snap's motion, 0 to 1 over its duration; its end puts the icons on their slots.
        property real progress: 0
        NumberAnimation {
            id: snapMotion
            target: circleItem
            property: "progress"
            from: 0
            to: 1
            duration: root.circle.snapDuration * 1000
            onFinished: root.circle.animationDidStop()
        }
        Connections {
            target: root.circle
            function onSnapChanged() {
                if (root.circle.snapping)
                    snapMotion.restart()
            }
        }

        Repeater {
            model: root.circle.arrImages
            delegate: Image {
                id: icon
                required property DragImageView modelData
                readonly property real angle: icon.modelData.snapFrom
                                              + (icon.modelData.snapTo - icon.modelData.snapFrom) * circleItem.progress
                readonly property point shown: root.circle.snapping
                    ? Qt.point(root.circle.center.x + root.circle.radius * Math.sin(icon.angle),
                               root.circle.center.y + root.circle.radius * Math.cos(icon.angle))
                    : icon.modelData.center
                objectName: "circleImage" + icon.modelData.tag
                x: icon.shown.x - width / 2
                y: icon.shown.y - height / 2
                width: icon.modelData.side
                height: width
                sourceSize.width: width * 2
                sourceSize.height: height * 2
                source: Images.named(icon.modelData.imageName)
            }
        }

        MouseArea {
            id: pan
            anchors.fill: parent
            preventStealing: true
            property point pressPoint
            property point lastPoint
            property bool dragging: false
            onPressed: mouse => {
                pan.pressPoint = Qt.point(mouse.x, mouse.y)
                pan.lastPoint = pan.pressPoint
                pan.dragging = false
            }
            onPositionChanged: mouse => {
                pan.lastPoint = Qt.point(mouse.x, mouse.y)
                if (!pan.dragging && Math.hypot(mouse.x - pan.pressPoint.x, mouse.y - pan.pressPoint.y) >= 10) {
                    pan.dragging = true
                    root.circle.handleSinglePan(CircleView.Began, pan.pressPoint.x, pan.pressPoint.y)
                }
                if (pan.dragging)
                    root.circle.handleSinglePan(CircleView.Changed, mouse.x, mouse.y)
            }
            onReleased: mouse => {
                if (pan.dragging) {
                    pan.dragging = false
                    root.circle.handleSinglePan(CircleView.Ended, mouse.x, mouse.y)
                    return
                }
                // A tap: on an icon, or on the centre button (under this area).
                const tag = root.circle.tagAt(mouse.x, mouse.y)
                if (tag >= 0)
                    root.cell.tapedTheCircleImage(tag)
                else if (Math.hypot(mouse.x - pan.width / 2, mouse.y - pan.height / 2) <= centralButton.width / 2)
                    root.cell.centralButtonClicked()
            }
            onCanceled: {
                if (pan.dragging)
                    root.circle.handleSinglePan(CircleView.Cancelled, pan.lastPoint.x, pan.lastPoint.y)
                pan.dragging = false
            }
        }
    }

    // The rings of the centre button's taps, growing.
    Repeater {
        model: root.cell.rings
        delegate: Rectangle {
            required property real modelData
            anchors.centerIn: parent
            width: root.cell.centralButtonSide
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 0.5
            border.color: LKColor.systemDefaultColorStyle
            scale: modelData
        }
    }
}
