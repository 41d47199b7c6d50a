pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Ui
import Kwendalor.Community.Questions

// The question detail: the question as the table header, its answers as
// cards below, pulled down to reload; the reply bar, while the pupil may
// answer, over the list's bottom, which keeps room for it.
Rectangle {
    id: root

    required property LKWendaDetailTableViewController controller

    color: root.controller.viewBackgroundColor

    PagedList {
        objectName: "answerList"
        anchors.fill: parent
        list: root.controller.list
        tableHeader: AskHeader {
            width: root.width
            header: root.controller.header
            onAvatarTapped: root.controller.touchedAuthorheader()
            onPictureTapped: root.controller.touchImageVIew()
        }
        bottomInset: root.controller.replyBar.contentInsetBottom
        onDragStarted: root.controller.replyBar.endEditing()
        delegate: LKWendaDetailTableViewCellView {
            id: row
            width: ListView.view.width
            showsAdoptButton: root.controller.asker && !root.controller.adopted
            adopted: root.controller.adopted
            pictureFetchWidth: root.controller.pictureFetchWidth
            onTapped: root.controller.didSelectRowAtIndexPath(row.index)
            onAvatarTapped: userid => root.controller.touchedUserheaderImageWithUserid(userid)
            onAdoptTapped: root.controller.adopt(row.index)
        }
    }
}
