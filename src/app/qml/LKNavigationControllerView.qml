pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.App
import Kwendalor.Ui

// A navigation controller: the status strip and navigation bar (44 points)
// over the top screen of the stack.
Rectangle {
    id: root

    required property LKNavigationController controller
    readonly property NavigationBar bar: controller.navigationBar
    readonly property ViewController topScreen: controller.topViewController
    readonly property NavigationItem navItem: topScreen ? topScreen.navigationItem : null
    readonly property bool barShown: !controller.navigationBarHidden

    color: topScreen ? topScreen.viewBackgroundColor : "white"

    // The inset of the right items: a negative fixed space pulls them outwards.
    function rightInset(items) {
        let inset = 16
        for (let i = 0; i < items.length; ++i)
            if (items[i].fixedSpace && items[i].width < 0)
                inset += items[i].width
        return Math.max(0, inset)
    }

    Rectangle {
        id: barArea
        objectName: "navigationBar"
        visible: root.barShown
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: root.barShown ? 64 : 0
        color: root.bar.barTintColor
        z: 1

        Item {
            id: barContent
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 44

            Text {
                anchors.centerIn: parent
                visible: !titleView.active
                width: Math.min(implicitWidth, parent.width - 2 * Math.max(leftItems.width, rightItems.width) - 16)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: root.navItem ? root.navItem.title : ""
                textFormat: Text.PlainText
                color: root.bar.titleColor
                font.pixelSize: root.bar.titlePixelSize
                font.bold: root.bar.titleBold
            }

            // The screen's own title view (its title button), in place of the
            // title: an item of the screen's view, shown here while it is on top.
            Item {
                id: titleView
                readonly property Item wanted: root.navItem ? root.navItem.titleView : null
                property Item shown: null
                readonly property bool active: shown !== null
                anchors.centerIn: parent
                width: shown ? shown.width : 0
                height: parent.height

                function adopt() {
                    if (shown && shown !== wanted)
                        shown.parent = null
                    shown = wanted
                    if (shown) {
                        shown.parent = titleView
                        shown.anchors.centerIn = titleView
                    }
                }
                onWantedChanged: adopt()
                Component.onCompleted: adopt()
            }

            Row {
                id: leftItems
                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }

                Item {
                    id: backButton
                    objectName: "backButton"
                    visible: root.controller.depth > 1 && root.navItem !== null
                             && !root.navItem.hidesBackButton && root.navItem.leftBarButtonItems.length === 0
                    width: visible ? 36 : 0
                    height: 44
                    Image {
                        anchors.centerIn: parent
                        source: Images.named("back_arrow")
                        width: 13
                        height: 21
                        sourceSize.width: 26
                        sourceSize.height: 42
                    }
                    TapHandler { onTapped: root.controller.popFromBar() }
                }
                Repeater {
                    model: root.navItem ? root.navItem.leftBarButtonItems : []
                    delegate: BarButton {
                        required property BarButtonItem modelData
                        required property int index
                        objectName: "leftBarButton" + index
                        item: modelData
                        tint: root.bar.tintColor
                    }
                }
            }

            Row {
                id: rightItems
                layoutDirection: Qt.RightToLeft
                anchors {
                    right: parent.right
                    rightMargin: root.navItem ? root.rightInset(root.navItem.rightBarButtonItems) : 16
                    verticalCenter: parent.verticalCenter
                }
                Repeater {
                    model: root.navItem ? root.navItem.rightBarButtonItems : []
                    delegate: BarButton {
                        required property BarButtonItem modelData
                        required property int index
                        objectName: "rightBarButton" + index
                        item: modelData
                        tint: root.bar.tintColor
                    }
                }
            }
        }

        Rectangle {
            visible: !root.bar.plainBackground
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: "#B2B2B2"
        }
    }

    ScreenSlot {
        anchors { left: parent.left; right: parent.right; top: barArea.bottom; bottom: parent.bottom }
        screen: root.topScreen
    }
}
