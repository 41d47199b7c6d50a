import QtQuick
import QtQuick.Templates as T

// A phone-style on/off switch: a rounded track, green when on, and a white knob.
// `checked` follows the bound setting; a tap reports the new state by `turned`.
T.Switch {
    id: control

    signal turned(bool on)

    implicitWidth: 51
    implicitHeight: 31
    padding: 0
    onToggled: control.turned(control.checked)

    indicator: Rectangle {
        width: 51
        height: 31
        radius: 15.5
        color: control.checked ? "#4CD964" : "#E5E5EA"
        Behavior on color { ColorAnimation { duration: 150 } }

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            y: 2
            width: 27
            height: 27
            radius: 13.5
            color: "white"
            border.width: 1
            border.color: "#D0D0D0"
            Behavior on x { NumberAnimation { duration: 150 } }
        }
    }
}
