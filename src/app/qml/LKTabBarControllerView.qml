pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App
import Kwendalor.Ui

// The tab bar controller: the selected tab above the white tab bar (49
// points). A sideways switch turns the current and the target tab like two
// faces of a cube while the controller blocks touches.
Item {
    id: root

    required property LKTabBarController controller
    readonly property bool rotating: controller.rotating
    property real turn: 0

    onRotatingChanged: {
        if (rotating) {
            turn = 0
            turnAnimation.restart()
        } else {
            turnAnimation.stop()
            turn = 0
        }
    }

    // Named, so the screen tour can hold the turn at chosen moments.
    NumberAnimation {
        id: turnAnimation
        objectName: "turnAnimation"
        target: root
        property: "turn"
        from: 0
        to: 1
        duration: root.controller.rotationDuration
    }

    Rectangle {
        id: superview
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: tabBar.visible ? tabBar.top : parent.bottom }
        color: root.controller.superviewColor

        ScreenSlot {
            id: currentFace
            anchors.fill: parent
            screen: root.controller.selectedViewController
            transform: Matrix4x4 {
                matrix: root.rotating ? root.controller.cubeFaceMatrix(root.turn, false, currentFace.width, currentFace.height)
                                      : Qt.matrix4x4()
            }
        }
        ScreenSlot {
            id: targetFace
            anchors.fill: parent
            visible: root.rotating
            screen: root.rotating ? root.controller.rotationTarget : null
            transform: Matrix4x4 {
                matrix: root.rotating ? root.controller.cubeFaceMatrix(root.turn, true, targetFace.width, targetFace.height)
                                      : Qt.matrix4x4()
            }
        }
    }

    Rectangle {
        id: tabBar
        visible: !root.controller.tabBarHidden
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 49
        color: root.controller.tabBar.backgroundColor

        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 1
            color: "#D9D9D9"
        }

        Row {
            anchors.fill: parent
            Repeater {
                id: tabs
                model: root.controller.tabBarItems
                delegate: Item {
                    id: tab
                    required property TabBarItem modelData
                    required property int index
                    readonly property bool selected: index === root.controller.selectedIndex
                    width: tabBar.width / Math.max(1, tabs.count)
                    height: tabBar.height

                    Image {
                        id: picture
                        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 5 }
                        width: 25
                        height: 25
                        sourceSize.width: 50
                        sourceSize.height: 50
                        source: Images.named(tab.selected ? tab.modelData.selectedImageName : tab.modelData.imageName)
                    }
                    Text {
                        anchors { horizontalCenter: parent.horizontalCenter; top: picture.bottom; topMargin: 2 }
                        text: tab.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: tab.modelData.fontPixelSize
                        color: tab.selected ? root.controller.tabBar.tintColor : "#929292"
                    }
                    TapHandler { onTapped: root.controller.tabBarItemTapped(tab.index) }
                }
            }
        }
    }

    // While the cube turns, no touch reaches the tabs or the tab bar.
    MouseArea {
        anchors.fill: parent
        enabled: !root.controller.userInteractionEnabled
        visible: enabled
        hoverEnabled: true
        preventStealing: true
    }
}
