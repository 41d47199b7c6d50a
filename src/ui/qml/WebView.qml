pragma ComponentBehavior: Bound
import QtQuick
import QtWebEngine
import Kwendalor.Ui

// The web view of a screen (LKWebView) on Qt WebEngine: shows the screen's
// HTML text, asks the LKWebView about every navigation before it starts, and
// tells it when a page has loaded and how tall its content is.
//
//   WebView { anchors.fill: parent; webView: root.controller.webView }
//
// Page scripts are off; the screen's own scripts and the measurement run in
// the application's script world, apart from the page. No scroll bars, no
// context menu (the look of a phone's web view), nothing dropped on it loads.
Item {
    id: root

    required property LKWebView webView

    function loadText() {
        web.loadHtml(root.webView.html)
    }

    WebEngineView {
        id: web
        objectName: "webEngineView"
        anchors.fill: parent

        settings.javascriptEnabled: false
        settings.javascriptCanOpenWindows: false
        settings.pluginsEnabled: false
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        settings.navigateOnDropEnabled: false
        settings.showScrollBars: false
        settings.focusOnNavigationEnabled: false
        settings.autoLoadIconsForPage: false

        onNavigationRequested: function (request) {
            if (root.webView && root.webView.navigationRequested(request.url, request.navigationType, request.isMainFrame))
                request.accept()
            else
                request.reject()
        }
        onNewWindowRequested: function (request) {
            if (root.webView)
                root.webView.newWindowRequested(request.requestedUrl)
        }
        onContextMenuRequested: function (request) {
            request.accepted = true
        }
        onLoadingChanged: function (loading) {
            if (!root.webView)
                return
            // A navigation refused or replaced stops; only a page that cannot load fails.
            if (loading.status === WebEngineView.LoadFailedStatus)
                root.webView.viewDidFailLoad(root.webView.pageLoads)
            if (loading.status !== WebEngineView.LoadSucceededStatus)
                return
            const page = root.webView.pageLoads
            web.runJavaScript(root.webView.contentHeightScript, root.webView.scriptWorld, function (height) {
                if (root.webView)
                    root.webView.viewDidFinishLoad(page, Number(height))
            })
        }
    }

    Connections {
        target: root.webView
        function onLoadRequested() {
            root.loadText()
        }
        function onOpenRequested(url: url) {
            web.url = url
        }
        function onJavaScriptRequested(script: string) {
            web.runJavaScript(script, root.webView.scriptWorld)
        }
    }

    Component.onCompleted: {
        if (webView.htmlLoads > 0)
            loadText()
    }
}
