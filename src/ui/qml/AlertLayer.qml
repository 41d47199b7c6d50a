pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// The alerts on screen, over everything: the alert with buttons (the shared
// alert with "确定", the update alert), the title-only alert on black that
// fades by itself, and the action sheet from the bottom. An alert's entry can
// be gone before its delegate (it is deleted once the alert is closed), so
// nothing here reads it without asking whether it is still there.
Item {
    id: alertLayer

    property QmlAlertPresenter presenter: null

    Repeater {
        model: alertLayer.presenter ? alertLayer.presenter.alerts : []
        delegate: Item {
            id: entry

            required property AlertEntry modelData
            readonly property AlertView alert: modelData ? modelData.alert : null
            readonly property bool sheet: modelData ? modelData.actionSheet : false
            readonly property bool fading: !sheet && (!modelData || modelData.buttons.length === 0)

            width: alertLayer.width
            height: alertLayer.height

            // Dimming. The screens under an alert with buttons take no input
            // meanwhile (the window disables them: QmlAlertPresenter.takesInput).
            Rectangle {
                anchors.fill: parent
                visible: !entry.fading
                color: "#66000000"
                MouseArea {
                    anchors.fill: parent
                    onWheel: wheel => wheel.accepted = true
                }
            }

            AlertBox {
                objectName: "alertBox"
                visible: !entry.sheet && !entry.fading
                anchors.centerIn: parent
                entry: entry.modelData
            }

            FadingAlert {
                objectName: "fadingAlert"
                visible: entry.fading
                anchors.centerIn: parent
                alert: entry.alert
            }

            ActionSheet {
                objectName: "actionSheet"
                visible: entry.sheet
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                entry: entry.modelData
            }
        }
    }
}
