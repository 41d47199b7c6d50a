pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Community.Shared

// The exchange tab's list of the community's screens: one white row each.
Rectangle {
    id: root
    required property ExchangeEntryViewController controller
    color: root.controller.viewBackgroundColor

    ListView {
        anchors.fill: parent
        anchors.topMargin: 10
        spacing: 1
        model: root.controller.rows
        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: "exchangeEntry" + index
            width: ListView.view.width
            height: 50
            color: tap.pressed ? "#E5E5E5" : "white"

            Text {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                text: row.modelData.title
                font.pixelSize: 17
                color: "#333333"
            }
            Text {
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: "›"
                font.pixelSize: 22
                color: "#B2B2B2"
            }
            TapHandler {
                id: tap
                onTapped: root.controller.didSelectRowAtIndexPath(row.index)
            }
        }
    }
}
