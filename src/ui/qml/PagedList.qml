pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui

// The list of a paged screen (LKPagedList): the rows of its model drawn by the
// screen's delegate, the pull-down header above the first row (seen while the
// list is pulled down, and while it refreshes) and the load-more footer below
// the last one. What the ends do and say is the LKPagedList's; this only shows it:
//
//   PagedList {
//       anchors.fill: parent
//       list: root.controller.list
//       delegate: LKJiaoliuTableViewCell1View { required property string message; required property real rowHeight; ... }
//   }
//
// The two ends are items of the list's content placed before the first row and
// after the last (the margins make room for them), not the list view's header
// and footer components, which Qt 6.4 cannot make from a bound file.
ListView {
    id: view

    required property LKPagedList list

    model: list.model
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    // While the header refreshes the list rests with the header shown.
    topMargin: list.headerRefreshing ? list.headerHeight : 0
    bottomMargin: list.hasFooter ? list.footerHeight : 0

    onDragEnded: list.dragEnded()

    // Brings the header into sight when it starts refreshing without a pull
    // (at opening, by the screen); after a pull the list settles on it by itself.
    function showRefreshingHeader() {
        if (list.headerRefreshing && contentY > originY - list.headerHeight)
            contentY = originY - list.headerHeight
    }

    Binding {
        target: view.list
        property: "overshoot"
        value: view.verticalOvershoot
    }

    Connections {
        target: view.list
        function onHeaderRefreshingChanged() {
            if (view.list.headerRefreshing)
                view.showRefreshingHeader()
            else
                view.returnToBounds()
        }
        function onScrollToEnd() {
            view.positionViewAtEnd()
        }
    }

    Item {
        id: header
        objectName: "pagedListHeader"
        parent: view.contentItem
        y: view.originY - height
        width: view.width
        height: view.list.headerHeight

        Text {
            anchors.centerIn: parent
            text: view.list.headerText
            font.pixelSize: 14
            font.bold: true
            color: "#5A5A5A"
        }
    }

    Item {
        id: footer
        objectName: "pagedListFooter"
        parent: view.contentItem
        y: view.originY + view.contentHeight
        width: view.width
        height: view.list.footerHeight
        visible: view.list.hasFooter

        Text {
            anchors.centerIn: parent
            text: view.list.footerText
            font.pixelSize: 14
            font.bold: true
            color: "#5A5A5A"
        }
    }
}
