pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Shared

// The full-screen photo browser: one page a picture, swiped sideways; a pinch
// zooms the picture in front (then a drag moves over it), a tap closes.
Rectangle {
    id: root

    required property PhotoBrowser controller

    color: "black"

    ListView {
        id: pages
        objectName: "pages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        interactive: root.controller.zoom <= 1
        model: root.controller.count
        currentIndex: root.controller.currentIndex
        onCurrentIndexChanged: root.controller.currentIndex = currentIndex

        delegate: Flickable {
            id: page

            required property int index
            readonly property real zoom: index === root.controller.currentIndex ? root.controller.zoom : 1
            property real shownZoom: 1

            width: pages.width
            height: pages.height
            contentWidth: width * zoom
            contentHeight: height * zoom
            interactive: zoom > 1
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            // Zooms about the middle of what the page shows.
            function followZoom() {
                const f = zoom / shownZoom
                contentX = Math.max(0, Math.min(width * zoom - width, (contentX + width / 2) * f - width / 2))
                contentY = Math.max(0, Math.min(height * zoom - height, (contentY + height / 2) * f - height / 2))
                shownZoom = zoom
            }
            onZoomChanged: followZoom()

            PhotoBrowserPicture {
                id: picture
                objectName: "picture"
                width: page.contentWidth
                height: page.contentHeight
                browser: root.controller
                index: page.index
            }

            Image {
                anchors.centerIn: parent
                visible: !picture.hasPicture
                width: 80
                height: 80
                source: Images.placeHolderImage
                sourceSize.width: 160
                sourceSize.height: 160
                fillMode: Image.PreserveAspectFit
            }

            PinchHandler {
                id: pinch
                target: null
                property real startZoom: 1
                onActiveChanged: {
                    if (active)
                        startZoom = root.controller.zoom
                }
                onUpdated: {
                    if (active && page.index === root.controller.currentIndex)
                        root.controller.zoom = startZoom * activeScale
                }
            }

            TapHandler {
                onTapped: root.controller.tap()
            }
        }
    }

    Text {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 24 }
        visible: root.controller.count > 1
        text: root.controller.indexText
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 16
        style: Text.Outline
        styleColor: "#80000000"
    }
}
