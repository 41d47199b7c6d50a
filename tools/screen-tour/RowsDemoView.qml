pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Qt.labs.qmlmodels
import Kwendalor.Ui
import Kwendalor.Community.Shared
import Kwendalor.Tour

// The feed's questions in swipe-to-delete rows around the question card, its
// picture posts in the post cell, picked by the row's kind.
Rectangle {
    id: root
    required property RowsDemo controller
    color: root.controller.viewBackgroundColor

    PagedList {
        id: feed
        objectName: "feedList"
        anchors.fill: parent
        list: root.controller.list
        spacing: 10
        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice {
                roleValue: "ask"
                delegate: SwipeDeleteRow {
                    id: row
                    required property int index
                    required property real rowHeight
                    required property string message
                    width: ListView.view.width
                    height: rowHeight
                    background: Item {}
                    deleteText: "删除"
                    onDeleteClicked: root.controller.deleteRow(row.index)
                    contentItem: LKJiaoliuTableViewCell1View {
                        index: row.index
                        rowHeight: row.rowHeight
                        message: row.message
                        asks: root.controller.list.model
                    }
                    // The tour shows the first question open.
                    Component.onCompleted: if (row.index === 1) row.swipe.open(T.SwipeDelegate.Right)
                }
            }
            DelegateChoice {
                roleValue: "pic"
                delegate: PostCell {}
            }
        }
    }
}
