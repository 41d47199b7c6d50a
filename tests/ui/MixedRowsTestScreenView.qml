pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import Kwendalor.Ui
import Kwendalor.RowTests

// The feed's questions and picture posts in a paged list, each kind in a cell of its own.
Rectangle {
    id: root
    required property MixedRowsTestScreen controller
    color: "white"

    PagedList {
        objectName: "mixedList"
        anchors.fill: parent
        list: root.controller.list
        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice {
                roleValue: "ask"
                delegate: Rectangle {
                    id: askCell
                    required property string name
                    required property string text
                    required property string money
                    required property real rowHeight
                    objectName: "askCell"
                    width: ListView.view.width
                    height: rowHeight
                    color: "#F0F0F0"
                    Text { anchors.centerIn: parent; text: askCell.name + " " + askCell.text + " " + askCell.money }
                }
            }
            DelegateChoice {
                roleValue: "pic"
                delegate: Rectangle {
                    id: picCell
                    required property string name
                    required property string text
                    required property var pic
                    required property real rowHeight
                    objectName: "picCell"
                    width: ListView.view.width
                    height: rowHeight
                    color: "#E0F0FF"
                    Text { anchors.centerIn: parent; text: picCell.name + " " + picCell.text }
                }
            }
        }
    }
}
