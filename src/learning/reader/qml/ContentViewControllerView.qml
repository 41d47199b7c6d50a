pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Reader

// One page of a book: the controller places the page (background picture and
// element items) in this view; a tap goes to the hot spot under it.
Item {
    id: root

    required property ContentViewController controller

    clip: true

    TapHandler {
        onTapped: function (eventPoint) {
            root.controller.tapAt(eventPoint.position.x, eventPoint.position.y)
        }
    }
}
