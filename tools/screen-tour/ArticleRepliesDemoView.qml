pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Tour

// The tour's demonstration of a table header and the reply bar: the article
// above the replies, as tall as its content once loaded, and the list's
// bottom kept free for the bar the screen hosts.
Rectangle {
    id: root
    required property ArticleRepliesDemo controller
    color: "#EDEDED"

    PagedList {
        id: replies
        objectName: "articleReplies"
        anchors.fill: parent
        list: root.controller.list
        bottomInset: root.controller.replyBar.contentInsetBottom
        onDragStarted: root.controller.replyBar.endEditing()

        tableHeader: Column {
            WebView {
                width: parent.width
                height: root.controller.headerHeight
                webView: root.controller.webView
            }
            Rectangle {
                width: parent.width
                height: 36
                color: "#EDEDED"
                Text {
                    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    text: "最新评论"
                    font.pixelSize: 14
                    color: "#666666"
                }
            }
        }

        delegate: Rectangle {
            id: row
            required property string name
            required property string text
            required property real rowHeight
            width: ListView.view.width
            height: rowHeight
            color: "white"
            Column {
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                spacing: 4
                Text {
                    text: row.name
                    font.pixelSize: 13
                    color: "#1CAE49"
                }
                Text {
                    width: parent.width
                    text: row.text
                    font.pixelSize: 15
                    color: "#333333"
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 12 }
                height: 1
                color: "#E0E0E0"
            }
        }
    }

    // The tour's picture of the list's end: once the article and the replies
    // are in (and the list has followed the article's height).
    Timer {
        id: showEnd
        interval: 0
        onTriggered: replies.showEnd()
    }
    function showEndSoon() {
        if (root.controller.showsEnd && root.controller.loaded && replies.count > 0)
            showEnd.restart()
    }
    Connections {
        target: root.controller
        function onLoadedChanged() { root.showEndSoon() }
    }
    Connections {
        target: root.controller.list
        function onHeaderEnded() { root.showEndSoon() }
    }
}
