pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Kwendalor.Ui

// A remote picture with round corners (radius), the corners outside them
// painted in the colour behind it.
Item {
    id: root

    property url source
    property real radius: 0
    property color background: "white"

    readonly property real r: Math.max(0, Math.min(root.radius, root.width / 2, root.height / 2))

    RemoteImage {
        anchors.fill: parent
        source: root.source
        sourceSize.width: root.width * 2
        sourceSize.height: root.height * 2
    }

    Shape {
        anchors.fill: parent
        visible: root.r > 0
        ShapePath {
            fillColor: root.background
            strokeColor: "transparent"
            fillRule: ShapePath.OddEvenFill
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
            PathMove { x: root.r; y: 0 }
            PathLine { x: root.width - root.r; y: 0 }
            PathArc { x: root.width; y: root.r; radiusX: root.r; radiusY: root.r }
            PathLine { x: root.width; y: root.height - root.r }
            PathArc { x: root.width - root.r; y: root.height; radiusX: root.r; radiusY: root.r }
            PathLine { x: root.r; y: root.height }
            PathArc { x: 0; y: root.height - root.r; radiusX: root.r; radiusY: root.r }
            PathLine { x: 0; y: root.r }
            PathArc { x: root.r; y: 0; radiusX: root.r; radiusY: root.r }
        }
    }
}
