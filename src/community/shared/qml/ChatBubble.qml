pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Community.Shared

// One row of a chat list: the time line (when shown), the sender's avatar and
// the bubble with its text or picture, on the own side (right, green) or the
// other side (left, white). Every position and size comes from the chat
// model, which measured the text in the same font. A long chat makes many of
// these, so a row is kept to two items: the text, and ChatBubbleItem drawing
// the rest (the sender's picture included). Taps are the list's (see tap()).
Item {
    id: row

    required property int index
    required property int kind
    required property int side
    required property string text
    required property rect contentRect
    required property real rowHeight

    // The chat model's font: the text is drawn as it was measured.
    property font textFont
    property ChatModel chatModel: null

    signal avatarTapped(int row)
    signal pictureTapped(var picture)

    // A tap at point (in this row): on the avatar, or on a picture that is there.
    function tap(point: point) {
        const inside = r => point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height
        if (inside(bubble.avatarRect))
            row.avatarTapped(row.index)
        else if (row.kind === 1 && bubble.picture !== undefined && inside(row.contentRect))
            row.pictureTapped(bubble.picture)
    }

    height: rowHeight

    ChatBubbleItem {
        id: bubble
        objectName: "bubble"
        anchors.fill: parent
        chatModel: row.chatModel
        row: row.index
    }

    Text {
        objectName: "bubbleText"
        x: row.contentRect.x
        y: row.contentRect.y
        width: row.contentRect.width
        text: row.kind === 0 ? row.text : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: row.textFont
        color: row.side === 0 ? "white" : "#333333"
    }
}
