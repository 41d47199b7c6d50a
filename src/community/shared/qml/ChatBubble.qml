import QtQuick
import Kwendalor.Community.Shared

// One row of a chat list: the time line (when shown), the sender's avatar and
// the bubble with its text or picture, on the own side (right, green) or the
// other side (left, white), all drawn by this one item from the chat model's
// layout of the row (the text from the layout it was measured with). A long
// chat makes many of these, so a row is one item. Taps are the list's (see tap()).
ChatBubbleItem {
    id: bubble
    objectName: "bubble"

    required property int index
    required property real rowHeight

    signal avatarTapped(int row)
    signal pictureTapped(var picture)

    // A tap at point (in this row): on the avatar, or on a picture that is there.
    function tap(point: point) {
        const inside = r => point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height
        if (inside(bubble.avatarRect))
            bubble.avatarTapped(bubble.index)
        else if (bubble.kind === 1 && bubble.picture !== undefined && inside(bubble.contentRect))
            bubble.pictureTapped(bubble.picture)
    }

    row: bubble.index
    height: bubble.rowHeight
}
