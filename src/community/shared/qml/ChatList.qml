pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Community.Shared

// The list of a chat's bubbles (ChatModel): one ChatBubble a row, laid out at
// the list's width; a tap on an avatar goes to the model (its avatarTapped),
// a tap on a picture enlarges it; the model's scrollToBottom shows the last row.
//
//   ChatList { anchors.fill: parent; chatModel: root.controller.chatmodel }
ListView {
    id: list

    required property ChatModel chatModel

    model: chatModel
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // Rows are reused as they scroll out and in, as a table reuses its cells.
    reuseItems: true

    // The model lays its rows out at the list's width.
    onWidthChanged: {
        if (list.chatModel)
            list.chatModel.width = list.width
    }
    Component.onCompleted: {
        list.chatModel.width = list.width
        list.chatModel.scrollToBottomRequested.connect(list.scrollToBottom)
    }
    Component.onDestruction: list.chatModel.scrollToBottomRequested.disconnect(list.scrollToBottom)

    function scrollToBottom(animated: bool) {
        scrolling.stop()
        const from = list.contentY
        list.positionViewAtEnd()
        if (!animated)
            return
        const to = list.contentY
        list.contentY = from
        scrolling.from = from
        scrolling.to = to
        scrolling.start()
    }

    // A tap (not a drag) on a row: on its avatar or its picture.
    TapHandler {
        onTapped: point => {
            const at = point.position
            const row = list.itemAtIndex(list.indexAt(at.x + list.contentX, at.y + list.contentY)) as ChatBubble
            if (row)
                row.tap(row.mapFromItem(list, at.x, at.y))
        }
    }

    delegate: ChatBubble {
        width: list.width
        textFont: list.chatModel.font
        chatModel: list.chatModel
        onAvatarTapped: row => list.chatModel.touchAvatar(row)
        onPictureTapped: picture => viewer.show(picture)
    }

    NumberAnimation {
        id: scrolling
        target: list
        property: "contentY"
        duration: 250
        easing.type: Easing.OutCubic
    }

    ChatPictureViewer { id: viewer }
}
