pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Tests

// The view of the header test screen: a PagedList of question rows under a
// table header as high as the screen says, keeping room for the reply bar.
Rectangle {
    id: root
    required property HeaderTestScreen controller
    color: "white"

    PagedList {
        objectName: "headerTestList"
        anchors.fill: parent
        list: root.controller.list
        bottomInset: root.controller.replyBar.contentInsetBottom
        onDragStarted: root.controller.replyBar.endEditing()
        tableHeader: Rectangle {
            objectName: "tableHeader"
            height: root.controller.tableHeaderHeight
            color: "#DDEEFF"
            Text {
                anchors.centerIn: parent
                text: "文章"
            }
        }
        delegate: Item {
            id: row
            required property string text
            required property real rowHeight
            required property int index
            objectName: "row" + index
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
