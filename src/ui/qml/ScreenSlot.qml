pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// Shows the view of one screen, filling the slot, and turns drags on it into
// swipes for the screen's recognisers: only drags along the axes of the
// directions they wait for, so a list on a screen that swipes sideways still
// takes its vertical drags. A view lives in one slot at a time.
Item {
    id: slot

    property ViewController screen: null
    readonly property Item view: screen ? screen.view : null
    property Item shown: null
    property vector2d lastTranslation

    onViewChanged: attach()
    Component.onCompleted: attach()
    Component.onDestruction: detach()

    function detach() {
        if (shown && shown.parent === slot) {
            shown.anchors.fill = undefined
            shown.parent = null
        }
        shown = null
    }

    function attach() {
        if (shown === view)
            return
        detach()
        shown = view
        if (view) {
            view.parent = slot
            view.anchors.fill = slot
        }
    }

    DragHandler {
        id: swipe
        target: null
        enabled: slot.screen !== null && slot.screen.hasSwipeRecognizers
        xAxis.enabled: slot.screen !== null
                       && (slot.screen.swipeDirections & (ViewController.SwipeLeft | ViewController.SwipeRight)) !== 0
        yAxis.enabled: slot.screen !== null
                       && (slot.screen.swipeDirections & (ViewController.SwipeUp | ViewController.SwipeDown)) !== 0
        onTranslationChanged: slot.lastTranslation = translation
        onActiveChanged: {
            if (!active && slot.screen)
                slot.screen.swipeFinished(slot.lastTranslation.x, slot.lastTranslation.y)
        }
    }
}
