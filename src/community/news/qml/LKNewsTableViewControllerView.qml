pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.News

// The news tab: the paged list of articles, each row laid out by its pictures.
Rectangle {
    id: root

    required property LKNewsTableViewController controller

    color: root.controller.viewBackgroundColor

    PagedList {
        objectName: "newsList"
        anchors.fill: parent
        list: root.controller.list
        delegate: NewsCell {
            onSelected: row => root.controller.didSelectRowAtIndexPath(row)
            onPictureTapped: (row, picture) => root.controller.touchImageAtIndex(row, picture)
        }
    }
}
