pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Kwendalor.Ui

// A remote picture shown as a circle (an avatar): the picture with the
// corners outside the circle painted in the colour behind it.
Item {
    id: root

    property url source
    property color background: "white"

    RemoteImage {
        anchors.fill: parent
        source: root.source
        sourceSize.width: root.width * 2
        sourceSize.height: root.height * 2
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            fillColor: root.background
            strokeColor: "transparent"
            fillRule: ShapePath.OddEvenFill
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
            PathMove { x: 0; y: root.height / 2 }
            PathArc { x: root.width; y: root.height / 2; radiusX: root.width / 2; radiusY: root.height / 2 }
            PathArc { x: 0; y: root.height / 2; radiusX: root.width / 2; radiusY: root.height / 2 }
        }
    }
}
