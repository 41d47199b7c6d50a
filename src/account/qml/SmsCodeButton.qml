import QtQuick
import Kwendalor.App
import Kwendalor.Account

// The send-code button of a form row: its title in the palette's orange, grey
// while it waits for an answer or counts down.
Rectangle {
    id: button

    required property SmsCodeCountdown countdown
    signal clicked()

    width: 96
    height: 32
    radius: 4
    color: "white"
    border.width: 1
    border.color: button.countdown.enabled ? LKColor.systemDefaultColorFoil : "#CCCCCC"

    Text {
        objectName: "sendCodeTitle"
        anchors.centerIn: parent
        text: button.countdown.title
        textFormat: Text.PlainText
        color: button.countdown.enabled ? LKColor.systemDefaultColorFoil : "#999999"
        font.pixelSize: 14
    }
    TapHandler {
        enabled: button.countdown.enabled
        onTapped: button.clicked()
    }
}
