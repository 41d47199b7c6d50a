import QtQuick
import Kwendalor.Ui
import Kwendalor.Learning

// A composition: the server's page under the navigation bar.
Rectangle {
    id: root

    required property LKZuoWenDetailViewController controller

    color: "white"

    WebView {
        anchors.fill: parent
        webView: root.controller.webView
    }
}
