pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.App
import Kwendalor.Community.Me

// The head of the me tab and of a pupil's page: the avatar on the green
// ground, the name, the level badge with its stars, the four counters, and
// the back and top-right buttons. Three quarters of its width high.
Rectangle {
    id: head

    required property LKFourthTableViewController controller

    height: width * 3 / 4
    color: LKColor.systemDarkGreenColor

    // The avatar: a circle with a white border on orange.
    Rectangle {
        id: faceFrame
        objectName: "headerFaceimageView"
        width: 84; height: 84
        radius: width / 2
        x: (head.width - width) / 2
        y: 34
        color: LKColor.systemDefaultColorFoil
        border.color: "white"
        border.width: 2

        Image {
            anchors.fill: parent
            anchors.margins: 2
            visible: head.controller.face === ""
            source: Images.named(head.controller.faceImageName)
            sourceSize.width: 160
            sourceSize.height: 160
            fillMode: Image.PreserveAspectCrop
        }
        Avatar {
            anchors.fill: parent
            anchors.margins: 2
            visible: head.controller.face !== ""
            source: head.controller.face
        }
        MouseArea {
            anchors.fill: parent
            onClicked: head.controller.headerButtonClicked()
        }
    }

    Text {
        objectName: "usernameLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: faceFrame.y + faceFrame.height + 8
        width: head.width - 40
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: head.controller.username
        font.pixelSize: 17
        font.bold: true
        color: "white"
        elide: Text.ElideRight
    }

    // The level badge and the stars, each star view by its tag.
    Row {
        objectName: "dengjiContentView"
        visible: head.controller.levelShown
        anchors.horizontalCenter: parent.horizontalCenter
        y: faceFrame.y + faceFrame.height + 34
        spacing: 4
        height: 20

        Image {
            objectName: "dengjiLabel"
            width: 40; height: 20
            source: head.controller.levelImageName !== "" ? Images.named(head.controller.levelImageName) : ""
            sourceSize.width: 80
            sourceSize.height: 40
        }
        Repeater {
            model: head.controller.stars
            delegate: Image {
                required property string modelData
                required property int index
                objectName: "dengjiimageview" + index
                visible: modelData !== ""
                width: 18; height: 18
                y: 1
                source: modelData !== "" ? Images.named(modelData) : ""
                sourceSize.width: 36
                sourceSize.height: 36
            }
        }
    }

    // The counters: adopted answers, featured posts, experience, coins.
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 50
        color: "#33000000"

        Row {
            anchors.fill: parent
            Repeater {
                model: [
                    { name: "cainashuLabel", title: "采纳数" },
                    { name: "jinghuatieLabel", title: "精华帖" },
                    { name: "jingyanzhiLabel", title: "经验值" },
                    { name: "jinbiLabel", title: "金币" }
                ]
                delegate: Item {
                    id: counter
                    required property var modelData
                    required property int index
                    width: head.width / 4
                    height: 50
                    Text {
                        objectName: counter.modelData.name
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 6
                        textFormat: Text.PlainText
                        text: [head.controller.cainashu, head.controller.jinghuatie,
                               head.controller.jingyanzhi, head.controller.jinbi][counter.index]
                        font.pixelSize: 16
                        font.bold: true
                        color: "white"
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 28
                        text: counter.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: "#E8FFE8"
                    }
                }
            }
        }
    }

    Item {
        objectName: "backButton"
        visible: !head.controller.backButtonHidden
        x: 4; y: 20
        width: 44; height: 44
        Image {
            anchors.centerIn: parent
            width: 22; height: 22
            source: Images.named("back_arrow")
            sourceSize.width: 44
            sourceSize.height: 44
        }
        MouseArea {
            anchors.fill: parent
            onClicked: head.controller.backbuttonclicked()
        }
    }

    Item {
        objectName: "setUpButton"
        visible: !head.controller.setUpButtonHidden
        x: head.width - width - 4; y: 20
        width: 44; height: 44
        Image {
            anchors.centerIn: parent
            width: 26; height: 26
            source: Images.named(head.controller.setUpButtonImageName)
            sourceSize.width: 52
            sourceSize.height: 52
        }
        MouseArea {
            anchors.fill: parent
            onClicked: head.controller.seupButtonClicked()
        }
    }
}
