pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Shared

// The question cell: a white rounded card. Top line: the grade and subject
// (green), the time, the reward (orange); then the asker's round avatar and
// name; then the question's text with the thumbnail left of it when the
// question has a picture; last the number of answers and "未解决" / "已采纳".
// The text's box is the one its row height was measured with (the role
// textHeight, in the cell's font and line height, 320 wide without a thumbnail).
// A list makes many of these, so a card is kept to few items: QuestionCardItem
// (this) draws everything but the text, read from row index of asks, and
// reports taps: tapped(), userHeaderTapped(authorid) on the avatar,
// thumbnailTapped() on the thumbnail.
QuestionCardItem {
    id: cell

    required property int index
    required property real rowHeight
    required property string message

    row: index
    height: rowHeight

    // Where the avatar is drawn (found by name, e.g. to tap it).
    Item {
        objectName: "userImageView"
        x: cell.avatarRect.x; y: cell.avatarRect.y
        width: cell.avatarRect.width; height: cell.avatarRect.height
    }

    Text {
        objectName: "messageLabel"
        x: cell.sideInset + (cell.hasThumbnail ? 82 : 10)
        y: 76
        width: cell.hasThumbnail ? cell.width - cell.sideInset - x - 10 : cell.textWidth
        height: cell.textHeight
        textFormat: Text.PlainText
        text: cell.message
        color: "#333333"
        font: cell.textFont
        lineHeightMode: Text.FixedHeight
        lineHeight: cell.textLineHeight
        wrapMode: Text.Wrap
        elide: Text.ElideRight
    }
}
