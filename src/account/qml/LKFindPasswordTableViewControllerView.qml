pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App
import Kwendalor.Account

// The password reset: mobile number with the send-code button, the SMS code,
// the new password, and the orange reset button. Scrolling closes the keyboard.
Rectangle {
    id: root

    required property LKFindPasswordTableViewController controller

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

            AccountField {
                objectName: "phoneNumberTextField"
                label: "手机号"
                placeholder: "请输入注册时的手机号"
                inputHints: Qt.ImhDialableCharactersOnly
                text: root.controller.phoneNumber
                trailingWidth: 96
                onEdited: text => root.controller.phoneNumber = text
                SmsCodeButton {
                    objectName: "sendCodeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    countdown: root.controller.sendCodeButton
                    onClicked: root.controller.sendCode()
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
            AccountField {
                objectName: "passwordTextField"
                label: "新密码"
                placeholder: "请输入新密码"
                secret: true
                text: root.controller.password
                onEdited: text => root.controller.password = text
            }
            Item { width: 1; height: 24 }
            AccountButton {
                objectName: "chongzhiButton"
                x: 15
                width: parent.width - 30
                text: "重置密码"
                onClicked: root.controller.chongzhi()
            }
        }
    }
}
