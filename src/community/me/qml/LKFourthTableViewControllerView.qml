pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Me

// The me tab (the head and the menu row) or a pupil's page (the head and the
// timeline head above the timeline's rows).
Rectangle {
    id: root

    required property LKFourthTableViewController controller

    color: controller.viewBackgroundColor

    Column {
        visible: root.controller.isTab
        width: root.width

        FourthHeader {
            width: root.width
            controller: root.controller
        }
        LKFourceScoreTableViewCell {
            width: root.width
            height: root.width / 3
            controller: root.controller
        }
    }

    PagedList {
        visible: !root.controller.isTab
        anchors.fill: parent
        list: root.controller.list
        spacing: 0
        tableHeader: Column {
            width: root.width
            FourthHeader {
                width: root.width
                controller: root.controller
            }
            LKFourthNewsTableViewCell {
                width: root.width
            }
        }
        delegate: LKFourthlistTableViewCell {
            width: root.width
            controller: root.controller
        }
    }
}
