pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Reader

// The reader: the page shown fills the view. A drag turns to the next page
// (to the left) or the previous one (to the right); the page turns about its
// left edge, the spine, standing in for a page curl. A drag that starts at the
// left edge goes back instead.
Rectangle {
    id: root

    required property PageAppViewController controller
    readonly property ContentViewController page: controller.currentPage
    property Item shown: null
    readonly property int turnDuration: 400

    color: "white"
    clip: true

    onPageChanged: show()
    Component.onCompleted: show()

    // A page view sits in one of two leaves; each leaf turns about its left
    // edge. The page shown is in `front`, the page being turned away (or the
    // one shown before) in the other.
    property Leaf front: leafA

    function place(view, leaf) {
        view.parent = leaf
        view.x = 0
        view.y = 0
        view.width = Qt.binding(function () { return leaf.width })
        view.height = Qt.binding(function () { return leaf.height })
    }

    function clear(leaf) {
        for (let i = leaf.children.length - 1; i >= 0; --i)
            leaf.children[i].parent = null
        leaf.z = 0
        leaf.angle = 0
    }

    function show() {
        const view = root.page ? root.page.view : null
        if (view === shown)
            return
        turn.complete()
        const old = shown
        const direction = root.controller.lastTurn
        const back = front
        const next = front === leafA ? leafB : leafA
        shown = view
        clear(next)
        if (view)
            place(view, next)
        front = next
        if (old && direction !== 0) {
            // Forward: the old page turns away over the new one. Back: the new
            // page turns in over the old one.
            turn.leaving = back
            turn.target = direction > 0 ? back : next
            back.z = direction > 0 ? 1 : 0
            next.z = direction > 0 ? 0 : 1
            turn.from = direction > 0 ? 0 : -90
            turn.to = direction > 0 ? -90 : 0
            turn.start()
        } else {
            clear(back)
            root.controller.pageTurnFinished()
        }
    }

    NumberAnimation {
        id: turn
        property Item leaving: null
        property: "angle"
        duration: root.turnDuration
        easing.type: Easing.InOutQuad
        onStopped: {
            if (turn.leaving)
                root.clear(turn.leaving)
            turn.leaving = null
            root.front.angle = 0
            root.front.z = 0
            root.controller.pageTurnFinished()
        }
    }

    component Leaf: Item {
        id: leaf
        property real angle: 0
        anchors.fill: parent
        transform: Rotation {
            origin.x: 0
            origin.y: leaf.height / 2
            axis { x: 0; y: 1; z: 0 }
            angle: leaf.angle
        }
    }

    Item {
        id: pages
        anchors.fill: parent
        Leaf { id: leafA }
        Leaf { id: leafB }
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
