pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App
import Kwendalor.Account

// The user-name screen: the name to sign in with (the platform's display name
// at first) and the orange button. Scrolling closes the keyboard.
Rectangle {
    id: root

    required property LKResetUserNameViewController controller

    color: LKColor.systemBackgroundColor

    Flickable {
        id: page
        anchors.fill: parent
        contentHeight: Math.max(content.height + 20, height + 1)
        clip: true
        onMovementStarted: page.forceActiveFocus()

        Column {
            id: content
            width: page.width
            topPadding: 20

            Text {
                x: 15
                width: parent.width - 30
                height: 36
                text: "该用户名已被使用，请换一个用户名"
                color: "#999999"
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            AccountField {
                objectName: "usernameTextfield"
                label: "用户名"
                placeholder: "请输入用户名"
                text: root.controller.userName
                onEdited: text => root.controller.userName = text
            }
            Item { width: 1; height: 24 }
            AccountButton {
                objectName: "loginButton"
                x: 15
                width: parent.width - 30
                text: "确定"
                onClicked: root.controller.loginButtonTouchedUpinside()
            }
        }
    }
}
