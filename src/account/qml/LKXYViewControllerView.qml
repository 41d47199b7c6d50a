pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Account

// The agreement page: the built-in agreement in the web view.
Rectangle {
    id: root

    required property LKXYViewController controller

    color: "white"

    WebView {
        anchors.fill: parent
        webView: root.controller.webView
    }
}
