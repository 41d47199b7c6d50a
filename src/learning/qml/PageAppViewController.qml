import QtQuick

// The reader: the page shown fills the view. A drag turns to the next page
// (to the left) or the previous one (to the right); the page turns about its
// left edge, the spine, standing in for a page curl. A drag that starts at the
// left edge goes back instead.
Rectangle {
    id: root

    required property QtObject controller
    readonly property QtObject page: controller.currentPage
    property Item shown: null
    property Item leaving: null
    readonly property int turnDuration: 400

    color: "white"
    clip: true

    onPageChanged: show()
    Component.onCompleted: show()

    function place(view) {
        view.parent = pages
        view.x = 0
        view.y = 0
        view.width = Qt.binding(function () { return pages.width })
        view.height = Qt.binding(function () { return pages.height })
    }

    function detach(view) {
        if (view && view.parent === pages)
            view.parent = null
    }

    function show() {
        const view = root.page ? root.page.view : null
        if (view === shown)
            return
        turn.complete()
        const old = shown
        const direction = root.controller.lastTurn
        shown = view
        if (view) {
            place(view)
            view.z = 0
        }
        if (old && direction !== 0) {
            // Forward: the old page turns away over the new one. Back: the new
            // page turns in over the old one.
            leaving = old
            old.z = direction > 0 ? 1 : 0
            if (view)
                view.z = direction > 0 ? 0 : 1
            spine.target = direction > 0 ? old : view
            if (spine.target)
                spine.target.transform = [spine]
            turn.from = direction > 0 ? 0 : -90
            turn.to = direction > 0 ? -90 : 0
            turn.start()
        } else {
            detach(old)
            root.controller.pageTurnFinished()
        }
    }

    Rotation {
        id: spine
        property Item target: null
        origin.x: 0
        origin.y: pages.height / 2
        axis { x: 0; y: 1; z: 0 }
        angle: 0
    }

    NumberAnimation {
        id: turn
        target: spine
        property: "angle"
        duration: root.turnDuration
        easing.type: Easing.InOutQuad
        onStopped: {
            if (spine.target)
                spine.target.transform = []
            spine.target = null
            spine.angle = 0
            root.detach(root.leaving)
            root.leaving = null
            root.controller.pageTurnFinished()
        }
    }

    Item {
        id: pages
        anchors.fill: parent
    }

    Text {
        anchors.centerIn: parent
        visible: root.controller.pageCount === 0
        text: "本册没有内容"
        color: "#999999"
        font.pixelSize: 15
    }

    DragHandler {
        id: drag
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: {
            if (active)
                return
            const dx = translation.x
            if (centroid.pressPosition.x < 20 && dx > 40)
                root.controller.edgeSwipeBack()
            else if (dx < -40)
                root.controller.turnForward()
            else if (dx > 40)
                root.controller.turnBackward()
        }
    }
}
