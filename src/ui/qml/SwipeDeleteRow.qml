pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T

// A list row that a swipe to the left opens on its delete button (Qt Quick
// Controls' SwipeDelegate, its template, so it looks the same in every style).
// The screen sets the button's text and whether the row may be deleted, puts
// its row in contentItem, and hands the row to its controller when the button
// is tapped; the controller asks the server and removes the row by its record
// when the server agrees (LKListModelOf::removeRow), so the row slides out to
// the left. While the button shows, a press anywhere else in the list (another
// row included) closes it and does nothing else. A row that may not be deleted
// (a part not downloaded) does not swipe.
//
//   delegate: SwipeDeleteRow {
//       id: row
//       required property int index
//       required property string username
//       width: ListView.view.width
//       height: 60
//       deleteText: "删除"                   // "删除文件"
//       deletable: true                      // e.g. a downloaded part only
//       onDeleteClicked: root.controller.deleteRow(row.index)
//       onClicked: root.controller.didSelectRowAtIndexPath(row.index)
//       contentItem: Item { Text { text: row.username } }
//   }
T.SwipeDelegate {
    id: row

    // The button's text.
    property string deleteText: "删除"
    // Whether the row may be deleted (swipes at all).
    property bool deletable: true

    // The delete button was tapped.
    signal deleteClicked()

    implicitWidth: 375
    implicitHeight: 44
    padding: 0
    swipe.enabled: row.deletable
    swipe.transition: Transition {
        SmoothedAnimation { velocity: 3; easing.type: Easing.InOutCubic }
    }

    background: Rectangle {
        color: "white"
    }

    swipe.right: Rectangle {
        objectName: "swipeDeleteButton"
        anchors.right: parent ? parent.right : undefined
        width: deleteLabel.implicitWidth + 30
        height: row.height
        color: "#FF3B30"

        Text {
            id: deleteLabel
            anchors.centerIn: parent
            text: row.deleteText
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 17
        }

        T.SwipeDelegate.onClicked: row.deleteClicked()
    }

    // A sideways drag over a row that does not swipe is taken here, so it is no tap either.
    DragHandler {
        enabled: !row.deletable
        target: null
        yAxis.enabled: false
    }

    // Over the whole list while the button shows (not while the row is closed):
    // a press on the button goes through to it, any other closes the row.
    MouseArea {
        id: closer
        objectName: "swipeCloser"
        parent: row.ListView.view
        anchors.fill: parent
        z: 1
        enabled: row.swipe.position !== 0
        visible: enabled
        onPressed: mouse => {
            const button = row.swipe.rightItem
            if (button && button.contains(closer.mapToItem(button, mouse.x, mouse.y)))
                mouse.accepted = false
            else
                row.swipe.close()
        }
    }

    // SwipeDelegate (Qt 6.4) never deletes the button it made for a swipe;
    // letting go of its component does, with the row.
    Component.onDestruction: {
        row.swipe.transition = null
        row.swipe.close()
        row.swipe.right = null
    }

    // Removed from the list: slides out to the left while the rows below close up.
    ListView.onRemove: removal.start()
    SequentialAnimation {
        id: removal
        PropertyAction { target: row; property: "ListView.delayRemove"; value: true }
        ParallelAnimation {
            NumberAnimation { target: row; property: "x"; to: -row.width; duration: 250; easing.type: Easing.InQuad }
            NumberAnimation { target: row; property: "height"; to: 0; duration: 250; easing.type: Easing.InQuad }
        }
        PropertyAction { target: row; property: "ListView.delayRemove"; value: false }
    }
}
