pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Learning

// The textbook albums of a class: the three filter buttons over the pulled-down
// list; the shared chooser and the sort menu over the window while they are up
// for this screen.
Rectangle {
    id: root

    required property LKDianduTableViewController controller

    color: "#F0F0F0"

    AlbumFilterBar {
        id: filters
        width: parent.width
        titles: root.controller.headerButtonTitles
        onClicked: tag => root.controller.clickedHeaderButton(tag)
    }

    PagedList {
        objectName: "albumList"
        anchors { top: filters.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        list: root.controller.list
        delegate: LKDianduAlbumTableViewCell {
            width: ListView.view.width
            onTapped: row => root.controller.didSelectRowAtIndex(row)
        }
    }

    // The shared chooser and the sort menu, made while they are up (the chooser: for this screen).
    Loader {
        active: root.controller.chooser.shown && root.controller.chooser.delegateObject === root.controller
        Component.onCompleted: setSource("LKDiandufenleiTableViewView.qml", {chooser: root.controller.chooser})
    }
    Loader {
        active: root.controller.sortMenu.shown
        Component.onCompleted: setSource("LKPaixuTableViewView.qml", {sortMenu: root.controller.sortMenu})
    }
}
