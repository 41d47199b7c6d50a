pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Tests

// The view of the paged test screens: a PagedList of rows showing their text.
Rectangle {
    id: root
    required property PagedTestScreen controller
    color: "white"

    PagedList {
        anchors.fill: parent
        list: root.controller.list
        delegate: Item {
            id: row
            required property string text
            required property real rowHeight
            width: ListView.view.width
            height: rowHeight

            Text {
                anchors.fill: parent
                anchors.leftMargin: 10
                text: row.text
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
    }
}
