import QtQuick
import Kwendalor.App

// A value from the server between fixed words, on one line: the value in the
// palette's orange, the words in the line's colour ("共" 6 "篇", 860 "人学习").
// Every part is plain text: a value with "<" or "&" shows as it came, never
// read as markup.
Row {
    id: line

    property string before
    property string value
    property string after
    // The value in orange (else in the line's colour, as the words).
    property bool valueHighlighted: true
    property color color: "#888888"
    property int pixelSize: 13

    Text {
        visible: line.before !== ""
        text: line.before
        textFormat: Text.PlainText
        font.pixelSize: line.pixelSize
        color: line.color
    }
    Text {
        visible: line.value !== ""
        text: line.value
        textFormat: Text.PlainText
        font.pixelSize: line.pixelSize
        color: line.valueHighlighted ? LKColor.systemDefaultColorFoil : line.color
    }
    Text {
        visible: line.after !== ""
        text: line.after
        textFormat: Text.PlainText
        font.pixelSize: line.pixelSize
        color: line.color
    }
}
