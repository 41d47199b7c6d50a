pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Learning

// The banner carousel: the extended list of pictures in a paging strip, each
// slot the carousel's size, that follows the carousel's moves (one-second
// animation, or a jump) and reports drags and taps; the page dots along the
// bottom (along the left edge when vertical), not touchable.
Item {
    id: root

    required property GLTImageCollectionView carousel
    readonly property bool vertical: carousel.scrollDirection === GLTImageCollectionView.Vertical

    clip: true

    function offsetOf(slot) {
        return slot * (root.vertical ? strip.height : strip.width)
    }

    ListView {
        id: strip
        objectName: "carouselStrip"
        anchors.fill: parent
        orientation: root.vertical ? ListView.Vertical : ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        highlightRangeMode: ListView.NoHighlightRange
        interactive: true
        cacheBuffer: 0
        model: root.carousel.extendedUrls
        delegate: RemoteImage {
            id: slot
            required property string modelData
            required property int index
            width: strip.width
            height: strip.height
            source: modelData
            MouseArea {
                anchors.fill: parent
                onClicked: root.carousel.didSelectItemAtIndex(slot.index)
            }
        }

        onMovementStarted: {
            move.stop()
            root.carousel.scrollViewWillBeginDragging()
        }
        onMovementEnded: {
            const size = root.vertical ? strip.height : strip.width
            const offset = root.vertical ? strip.contentY : strip.contentX
            root.carousel.scrollViewDidEndDecelerating(size > 0 ? Math.round(offset / size) : 0)
        }
        Component.onCompleted: root.place(root.carousel.currentSlot)
        onWidthChanged: root.place(root.carousel.currentSlot)
        onHeightChanged: root.place(root.carousel.currentSlot)
    }

    function place(slot) {
        move.stop()
        if (root.vertical)
            strip.contentY = root.offsetOf(slot)
        else
            strip.contentX = root.offsetOf(slot)
    }

    NumberAnimation {
        id: move
        target: strip
        property: root.vertical ? "contentY" : "contentX"
        duration: 1000
    }

    Connections {
        target: root.carousel
        function onScrollRequested(slot: int, animated: bool) {
            if (animated) {
                move.stop()
                move.to = root.offsetOf(slot)
                move.start()
            } else {
                root.place(slot)
            }
        }
    }

    // The page dots.
    Item {
        id: dots
        x: root.vertical ? 0 : 0
        y: root.vertical ? 0 : root.height - 20
        width: root.vertical ? 20 : root.width
        height: root.vertical ? root.height : 20
        Grid {
            anchors.centerIn: parent
            columns: root.vertical ? 1 : root.carousel.imageUrls.length
            spacing: 7
            Repeater {
                model: root.carousel.imageUrls.length
                delegate: Rectangle {
                    id: dot
                    required property int index
                    objectName: "pageDot" + index
                    width: 7
                    height: 7
                    radius: 3.5
                    color: index === root.carousel.currentPage ? LKColor.systemDefaultColorFoil : Qt.rgba(1, 1, 1, 0.8)
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, 0.15)
                }
            }
        }
    }
}
