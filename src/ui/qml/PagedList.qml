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
// A screen may put an item of its own above the first row (tableHeader: the
// article of a news detail, a post as row 0, a profile head): it is as wide as
// the list, scrolls with the rows and may change its height at any time (a web
// page whose height is known once it has loaded); the rows below move with it
// and the pull-down header stays above it. bottomInset keeps room of the
// screen's choosing below the footer, so what lies over the list's bottom (the
// shared reply bar: its contentInsetBottom) never hides the last row; a list
// resting at its end when the room grows stays at its end.
//
//   PagedList {
//       list: root.controller.list
//       tableHeader: WebView { height: root.controller.headerHeight; webView: root.controller.webView }
//       bottomInset: root.controller.replyBar.contentInsetBottom
//       onDragStarted: root.controller.replyBar.endEditing()
//       delegate: ...
//   }
//
// The ends and the table header are items of the list's content placed before
// the first row and after the last (the margins make room for them), not the
// list view's header and footer components, which Qt 6.4 cannot make from a
// bound file.
ListView {
    id: view

    required property LKPagedList list
    // The screen's item above the first row (null: none).
    property Item tableHeader: null
    // Room kept below the footer (below the last row when there is no footer).
    property real bottomInset: 0

    // The table header's height and the bottom inset as the margins and the
    // content's place follow them (set as they change, see below).
    property real tableHeaderRoom: 0
    property real bottomInsetRoom: 0
    readonly property real footerRoom: list.footerShown ? list.footerHeight : 0

    model: list.model
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    // While the header refreshes the list rests with the header shown.
    topMargin: tableHeaderRoom + (list.headerRefreshing ? list.headerHeight : 0)
    bottomMargin: footerRoom + bottomInsetRoom

    onDragEnded: list.dragEnded()

    // Brings the header into sight when it starts refreshing without a pull
    // (at opening, by the screen); after a pull the list settles on it by itself.
    function showRefreshingHeader() {
        const top = originY - tableHeaderRoom - list.headerHeight
        if (list.headerRefreshing && contentY > top)
            contentY = top
    }

    // The table header took its place, or changed its height: the rows move
    // with it, and what is in sight keeps its distance from the content's top
    // (a list resting at its top still shows the header's top).
    function followTableHeader() {
        const room = tableHeader ? tableHeader.height : 0
        if (room === tableHeaderRoom)
            return
        const y = contentY - (room - tableHeaderRoom)
        tableHeaderRoom = room
        // At rest the content stays within its bounds (a header that shrank near the end).
        contentY = moving ? y : withinBounds(y)
    }

    // The top of the content, where a list resting there shows its first row
    // (and the table header above it).
    function topY() {
        return originY - topMargin
    }

    // The end of the content, where a list resting there shows its last row and footer.
    function endY() {
        return Math.max(topY(), originY + contentHeight + bottomMargin - height)
    }

    // A place for the list to rest at, within the content's top and end.
    function withinBounds(y) {
        return Math.max(topY(), Math.min(y, endY()))
    }

    // Shows the list's end: the last row and the footer above the bottom inset.
    function showEnd() {
        positionViewAtEnd()  // makes the last rows, so the content's height is known there
        contentY = endY()
    }

    // More room below: a list resting at its end stays there, so the last row
    // comes out from under what covers the bottom.
    function followBottomInset() {
        const atEnd = bottomInset > bottomInsetRoom && !moving && contentY >= endY() - 0.5
        bottomInsetRoom = bottomInset
        if (atEnd)
            contentY = endY()
    }

    function takeTableHeader() {
        if (tableHeader) {
            tableHeader.parent = view.contentItem
            tableHeader.x = 0
        }
        followTableHeader()
    }

    onBottomInsetChanged: followBottomInset()
    onTableHeaderChanged: takeTableHeader()
    Component.onCompleted: {
        takeTableHeader()
        followBottomInset()
    }

    Connections {
        target: view.tableHeader
        function onHeightChanged() { view.followTableHeader() }
    }

    Binding {
        when: view.tableHeader !== null
        target: view.tableHeader
        property: "width"
        value: view.width
    }

    Binding {
        when: view.tableHeader !== null
        target: view.tableHeader
        property: "y"
        value: view.originY - view.tableHeaderRoom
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
            view.showEnd()
        }
    }

    Item {
        id: header
        objectName: "pagedListHeader"
        parent: view.contentItem
        y: view.originY - view.tableHeaderRoom - height
        width: view.width
        height: view.list.headerHeight

        Text {
            anchors.centerIn: parent
            text: view.list.headerText
            textFormat: Text.PlainText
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
        visible: view.list.footerShown

        Text {
            anchors.centerIn: parent
            text: view.list.footerText
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.bold: true
            color: "#5A5A5A"
        }
    }
}
