pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Shared

// The list of a chat's bubbles: the shared paged list (PagedList: the
// pull-down header and what it does are the list's) over a ChatPagedList's
// ChatModel, one ChatBubble a row laid out at the list's width; a tap on an
// avatar goes to the model (its avatarTapped), a tap on a picture enlarges
// it; the model's scrollToBottom shows the last row above the room kept at
// the list's bottom (the reply bar's), and a list resting at its end stays
// there when bubbles come in below (the last one shows, not under the bar); a
// reload that replaces every bubble keeps a list standing elsewhere in place.
//
//   ChatList {
//       anchors.fill: parent
//       list: root.controller.list
//       bottomInset: root.controller.replyBar.contentInsetBottom
//   }
PagedList {
    id: chat

    readonly property ChatModel chatModel: chat.list.model as ChatModel

    // Rows are reused as they scroll out and in, as a table reuses its cells.
    reuseItems: true

    // The model lays its rows out at the list's width, and asks it to show
    // its last row (whichever model the list has).
    property ChatModel followed: null
    function follow() {
        if (chat.followed)
            chat.followed.scrollToBottomRequested.disconnect(chat.scrollToBottom)
        chat.followed = chat.chatModel
        if (chat.followed) {
            chat.followed.width = chat.width
            chat.followed.scrollToBottomRequested.connect(chat.scrollToBottom)
        }
    }
    onWidthChanged: {
        if (chat.chatModel)
            chat.chatModel.width = chat.width
    }
    onChatModelChanged: chat.follow()
    Component.onCompleted: chat.follow()
    Component.onDestruction: {
        if (chat.followed)
            chat.followed.scrollToBottomRequested.disconnect(chat.scrollToBottom)
    }

    function scrollToBottom(animated: bool) {
        scrolling.stop()
        const from = chat.contentY
        chat.showEnd()
        if (!animated)
            return
        const to = chat.contentY
        chat.contentY = from
        scrolling.from = from
        scrolling.to = to
        scrolling.start()
    }

    // Bubbles added below the last one while the list rests at its end (a
    // message that came in, one just sent): the list stays at its end. A list
    // that shows its top as well (all of it fits) keeps showing the screen's
    // item above the first row, when it has one (the discussion's question).
    property bool keepsEnd: false
    // A reload that replaces every bubble while the list stands elsewhere
    // keeps it there (the list view itself goes back to its top on a reset):
    // where it stood, within the new bubbles' bounds.
    property real keptY: NaN
    function restsAtEnd(): bool {
        // (the only scroll the list runs itself goes to its end)
        if (scrolling.running)
            return !chat.moving
        const y = chat.contentY
        const atTop = y <= chat.topY() + 0.5
        return !chat.moving && y >= chat.endY() - 0.5 && (!atTop || chat.tableHeader === null)
    }
    Connections {
        target: chat.chatModel
        function onRowsAboutToBeInserted(parent: var, first: int, last: int) {
            chat.keepsEnd = chat.keepsEnd || (first === chat.count && chat.count > 0 && chat.restsAtEnd())
        }
        // A reload that replaces every bubble (the answer of a reload started
        // with a send) keeps a list that rested at its end there too.
        function onModelAboutToBeReset() {
            chat.keepsEnd = chat.keepsEnd || (chat.count > 0 && chat.restsAtEnd())
            if (!chat.keepsEnd && chat.count > 0 && isNaN(chat.keptY))
                chat.keptY = chat.contentY
        }
        function onModelReset() {
            if (chat.keepsEnd || !isNaN(chat.keptY))
                keepPlaceLater.restart()
        }
    }
    // (once the list has laid the new rows out; a scroll under way goes on to the new end)
    onCountChanged: {
        if (chat.keepsEnd || !isNaN(chat.keptY))
            keepPlaceLater.restart()
    }
    Timer {
        id: keepPlaceLater
        interval: 0
        onTriggered: chat.keepPlace()
    }
    function keepPlace() {
        const y = chat.keptY
        chat.keptY = NaN
        if (chat.keepsEnd) {
            chat.keepsEnd = false
            chat.scrollToBottom(scrolling.running)
        } else if (!isNaN(y)) {
            chat.forceLayout()
            chat.contentY = chat.withinBounds(y)
        }
    }

    // A tap (not a drag) on a row: on its avatar or its picture.
    TapHandler {
        onTapped: point => {
            const at = point.position
            const row = chat.itemAtIndex(chat.indexAt(at.x + chat.contentX, at.y + chat.contentY)) as ChatBubble
            if (row)
                row.tap(row.mapFromItem(chat, at.x, at.y))
        }
    }

    delegate: ChatBubble {
        width: chat.width
        chatModel: chat.chatModel
        onAvatarTapped: row => chat.chatModel.touchAvatar(row)
        onPictureTapped: picture => viewer.show(picture)
    }

    NumberAnimation {
        id: scrolling
        target: chat
        property: "contentY"
        duration: 250
        easing.type: Easing.OutCubic
        // The rows passed on the way are made as they come into sight, and the
        // list's estimate of the height of the rest changes with them: where
        // that moved the end (further down, or up so that the scroll went past
        // it), the scroll ends at the end it was meant for.
        onFinished: {
            if (!chat.moving && Math.abs(chat.contentY - chat.endY()) > 0.5)
                chat.showEnd()
        }
    }

    ChatPictureViewer { id: viewer }
}
