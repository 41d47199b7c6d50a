pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Questions
import Kwendalor.Community.Shared

// The question list: the questions as cards 10 points apart on the grey
// background, the first one as far below the navigation bar, pulled down and
// up through the shared paged list; the title
// button in the navigation bar; the picker over the window while it is up.
Rectangle {
    id: root

    required property LKWendaTableViewController controller

    color: root.controller.viewBackgroundColor

    // Shown in the navigation bar (which takes it from here), never in the list.
    LKButtonView {
        id: titleButton
        visible: parent !== root
        button: root.controller.titleButton
    }
    Component.onCompleted: root.controller.navigationItem.titleView = titleButton

    PagedList {
        objectName: "askList"
        anchors.fill: parent
        list: root.controller.list
        spacing: 10
        // The grey gap above the first card, as between the cards.
        tableHeader: Item {
            objectName: "gapAboveFirstCard"
            height: 10
        }
        delegate: LKJiaoliuTableViewCell1View {
            id: cell
            width: ListView.view.width
            asks: root.controller.list.model
            onTapped: root.controller.didSelectRowAtIndexPath(cell.index)
            onUserHeaderTapped: userid => root.controller.touchedUserheaderImageWithUserid(userid)
            onThumbnailTapped: root.controller.touchImageVIew(cell.index)
        }
    }

    // The picker, made while it is up.
    Loader {
        active: root.controller.picker.shown
        Component.onCompleted: setSource("LKgradesubjectViewView.qml", {picker: root.controller.picker})
    }
}
