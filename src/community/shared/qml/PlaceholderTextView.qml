import QtQuick
import Kwendalor.Community.Shared

// The text view of a composer: its PlaceholderText's text, the placeholder in
// light grey; it tells the PlaceholderText when editing begins and ends and
// each change while the pupil edits.
TextEdit {
    id: textView

    required property PlaceholderText composerText
    // The colour of what the pupil writes.
    property color writtenColor: "black"

    text: textView.composerText.text
    wrapMode: TextEdit.Wrap
    font.pixelSize: 15
    color: textView.composerText.showsPlaceholder ? "#B4B4B4" : textView.writtenColor
    onActiveFocusChanged: {
        if (activeFocus)
            textView.composerText.didBeginEditing()
        else {
            textView.composerText.didEndEditing()
            cursorPosition = 0
        }
    }
    onTextChanged: {
        if (activeFocus)
            textView.composerText.didChange(text, contentHeight + 20)
    }
}
