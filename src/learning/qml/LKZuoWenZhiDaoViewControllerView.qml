import QtQuick
import Kwendalor.Ui
import Kwendalor.Learning

// A unit's writing guidance: the server's page under the navigation bar.
Rectangle {
    id: root

    required property LKZuoWenZhiDaoViewController controller

    color: "white"

    WebView {
        anchors.fill: parent
        webView: root.controller.webView
    }
}
