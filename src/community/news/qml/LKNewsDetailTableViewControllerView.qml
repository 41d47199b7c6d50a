pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Shared
import Kwendalor.Community.News

// A news article above its replies: the article in the web view as the
// list's table header (as tall as the screen says), one reply row per reply,
// the list's bottom kept free for the reply bar the screen hosts; the start
// of a drag closes the keyboard.
Rectangle {
    id: root

    required property LKNewsDetailTableViewController controller

    color: "white"

    PagedList {
        objectName: "newsReplies"
        anchors.fill: parent
        list: root.controller.list
        bottomInset: root.controller.replyBar.contentInsetBottom
        onDragStarted: root.controller.replyBar.endEditing()

        tableHeader: WebView {
            objectName: "newsWebView"
            height: root.controller.headerHeight
            webView: root.controller.webView
        }

        delegate: ReplyCell {
            cellDelegate: root.controller
        }
    }
}
