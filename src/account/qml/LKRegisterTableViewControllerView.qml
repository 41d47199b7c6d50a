pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App
import Kwendalor.Account

// Registration: user name, password, mobile number with the send-code
// button, the SMS code, and the orange register button. Starting to drag
// closes the keyboard.
Rectangle {
    id: root

    required property LKRegisterTableViewController controller

    color: LKColor.systemBackgroundColor

    Flickable {
        id: page
        anchors.fill: parent
        contentHeight: Math.max(content.height + 20, height + 1)
        clip: true
        onDragStarted: page.forceActiveFocus()

        Column {
            id: content
            width: page.width
            topPadding: 20

            AccountField {
                objectName: "usernameTextField"
                label: "用户名"
                placeholder: "请输入用户名"
                text: root.controller.userName
                onEdited: text => root.controller.userName = text
            }
            AccountField {
                objectName: "passwordTextField"
                label: "密码"
                placeholder: "请输入密码"
                secret: true
                text: root.controller.password
                onEdited: text => root.controller.password = text
            }
            AccountField {
                objectName: "cellNumTextField"
                label: "手机号"
                placeholder: "请输入手机号"
                inputHints: Qt.ImhDialableCharactersOnly
                text: root.controller.cellNum
                trailingWidth: 96
                onEdited: text => root.controller.cellNum = text
                SmsCodeButton {
                    objectName: "sendCodeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    countdown: root.controller.sendCodeButton
                    onClicked: root.controller.sendCodeButtonTouchupInside()
                }
            }
            AccountField {
                objectName: "codeTextField"
                label: "验证码"
                placeholder: "请输入短信验证码"
                inputHints: Qt.ImhDigitsOnly
                text: root.controller.code
                onEdited: text => root.controller.code = text
            }
            Item { width: 1; height: 24 }
            AccountButton {
                objectName: "loginButton"
                x: 15
                width: parent.width - 30
                text: "注册"
                onClicked: root.controller.loginButtonTouchUpInside()
            }
        }
    }
}
