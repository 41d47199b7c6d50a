pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App
import Kwendalor.Community.Messages

// "设置": the banner switches in one group, and the orange sign-out button
// below them for a signed-in pupil.
Rectangle {
    id: root

    required property LKSettingTableViewController controller

    color: LKColor.systemBackgroundColor

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 40
        clip: true

        Column {
            id: content
            width: parent.width
            topPadding: 20
            spacing: 0

            Text {
                x: 15
                height: 30
                text: "消息提醒"
                color: "#888888"
                font.pixelSize: 13
                verticalAlignment: Text.AlignVCenter
            }

            Repeater {
                model: [
                    { tag: 0, title: "回复提醒", name: "replyswitch" },
                    { tag: 1, title: "好友消息提醒", name: "chatswitch" },
                    { tag: 2, title: "系统消息提醒", name: "sysswitch" }
                ]
                delegate: Rectangle {
                    id: settingRow
                    required property var modelData
                    width: content.width
                    height: 50
                    color: "white"

                    Text {
                        x: 15
                        anchors.verticalCenter: parent.verticalCenter
                        text: settingRow.modelData.title
                        textFormat: Text.PlainText
                        color: "#333333"
                        font.pixelSize: 16
                    }
                    SettingSwitch {
                        objectName: settingRow.modelData.name
                        x: parent.width - width - 15
                        anchors.verticalCenter: parent.verticalCenter
                        checked: settingRow.modelData.tag === 0 ? root.controller.replyswitch
                               : settingRow.modelData.tag === 1 ? root.controller.chatswitch
                               : root.controller.sysswitch
                        onTurned: on => root.controller.switchValueChanged(settingRow.modelData.tag, on)
                    }
                    Rectangle {
                        visible: settingRow.modelData.tag < 2
                        anchors.bottom: parent.bottom
                        x: 15
                        width: parent.width - 15
                        height: 1
                        color: "#E5E5E5"
                    }
                }
            }

            Item { width: 1; height: 40 }

            Rectangle {
                objectName: "quitButton"
                visible: !root.controller.quitButtonHidden
                x: 15
                width: content.width - 30
                height: 44
                radius: 5
                color: LKColor.systemDefaultColorFoil
                opacity: quitTap.pressed ? 0.7 : 1

                Text {
                    anchors.centerIn: parent
                    text: "退出登录"
                    color: "white"
                    font.pixelSize: 18
                }
                TapHandler {
                    id: quitTap
                    onTapped: root.controller.quiteCurrentUser()
                }
            }
        }
    }
}
