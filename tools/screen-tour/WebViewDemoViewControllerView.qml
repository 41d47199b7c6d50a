pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Tour

// The tour's demonstration of the web view: the article at the top, as tall as
// its content once loaded, then the start of the replies.
Rectangle {
    id: root
    required property WebViewDemoViewController controller
    color: "#EDEDED"

    Flickable {
        anchors.fill: parent
        contentHeight: column.height
        clip: true

        Column {
            id: column
            width: parent.width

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
            Repeater {
                model: ["小明：运动会太精彩了！", "小红：下次我也要参加拔河。"]
                delegate: Rectangle {
                    id: row
                    required property string modelData
                    width: column.width
                    height: 56
                    color: "white"
                    Text {
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                        text: row.modelData
                        font.pixelSize: 15
                        color: "#333333"
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 12 }
                        height: 1
                        color: "#E0E0E0"
                    }
                }
            }
        }
    }
}
