pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App
import Kwendalor.Account

// The login screen: user name and password, the login button, "忘记密码？"
// and the registration link, the agreement link, and the three platform
// sign-ins (tags: WeChat 0, QQ 1, Weibo 2). Scrolling closes the keyboard.
Rectangle {
    id: root

    required property LKLoginTableViewController controller

    color: LKColor.systemBackgroundColor

    Flickable {
        id: page
        objectName: "loginTable"
        anchors.fill: parent
        contentHeight: Math.max(content.height + 20, height + 1)
        clip: true
        onMovementStarted: page.forceActiveFocus()

        Column {
            id: content
            width: page.width
            topPadding: 20
            spacing: 0

            AccountField {
                objectName: "userNameTextfield"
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

            Item { width: 1; height: 24 }

            AccountButton {
                objectName: "loginButton"
                x: 15
                width: parent.width - 30
                text: "登录"
                onClicked: root.controller.loginButtonTouchupInside()
            }

            Item {
                width: parent.width
                height: 44
                Text {
                    objectName: "registerButton"
                    anchors { left: parent.left; leftMargin: 15; verticalCenter: parent.verticalCenter }
                    text: "注册新账号"
                    color: "#666666"
                    font.pixelSize: 15
                    TapHandler { onTapped: root.controller.registerButtonTouchupInside() }
                }
                Text {
                    objectName: "findPasswordButton"
                    anchors { right: parent.right; rightMargin: 15; verticalCenter: parent.verticalCenter }
                    text: "忘记密码？"
                    color: LKColor.systemDefaultColorFoil
                    font.pixelSize: 15
                    TapHandler { onTapped: root.controller.findPasswordButtonTouchupInside() }
                }
            }

            Item { width: 1; height: 40 }

            Item {
                width: parent.width
                height: 20
                Rectangle {
                    anchors { left: parent.left; leftMargin: 15; right: otherWays.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
                    height: 1
                    color: "#D5D5D5"
                }
                Text {
                    id: otherWays
                    anchors.centerIn: parent
                    text: "使用第三方账号登录"
                    color: "#999999"
                    font.pixelSize: 13
                }
                Rectangle {
                    anchors { left: otherWays.right; leftMargin: 10; right: parent.right; rightMargin: 15; verticalCenter: parent.verticalCenter }
                    height: 1
                    color: "#D5D5D5"
                }
            }

            Item { width: 1; height: 20 }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 40
                Repeater {
                    model: [{ tag: 0, name: "微信", mark: "微", colour: "#09BB07" },
                            { tag: 1, name: "QQ", mark: "Q", colour: "#12B7F5" },
                            { tag: 2, name: "微博", mark: "博", colour: "#E6162D" }]
                    delegate: Column {
                        id: platform
                        required property var modelData
                        objectName: "platformButton" + platform.modelData.tag
                        spacing: 6
                        Rectangle {
                            width: 56
                            height: 56
                            radius: 28
                            color: platform.modelData.colour
                            Text {
                                anchors.centerIn: parent
                                text: platform.modelData.mark
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 24
                                font.bold: true
                            }
                            TapHandler { onTapped: root.controller.thirPartyLogin(platform.modelData.tag) }
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: platform.modelData.name
                            textFormat: Text.PlainText
                            color: "#666666"
                            font.pixelSize: 13
                        }
                    }
                }
            }

            Item { width: 1; height: 36 }

            Text {
                objectName: "agreementButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "登录即表示同意<font color=\"#FF9933\">《用户协议》</font>"
                textFormat: Text.StyledText
                color: "#999999"
                font.pixelSize: 13
                TapHandler { onTapped: root.controller.agreementButtonTouchupInside() }
            }
        }
    }
}
