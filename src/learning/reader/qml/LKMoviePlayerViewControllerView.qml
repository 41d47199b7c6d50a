pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Reader
import Kwendalor.Ui
import QtMultimedia

// The full-screen movie player: plays the movie once; the controller closes
// it at its end, when it cannot be played, or with "完成".
Rectangle {
    id: root

    required property LKMoviePlayerViewController controller
    // Pictures go to the VideoOutput only in a window that shows video.
    readonly property bool drawsVideo: VideoSurface.drawsVideo(root.Window.window)

    color: "black"

    MediaPlayer {
        id: player
        objectName: "moviePlayer"
        source: root.controller.source
        videoOutput: root.drawsVideo ? video : null
        audioOutput: AudioOutput {}
        onMediaStatusChanged: root.controller.mediaStatusChanged(player.mediaStatus)
        onErrorOccurred: root.controller.errorOccurred()
    }

    VideoOutput {
        id: video
        anchors.fill: parent
    }

    Component.onCompleted: {
        if (String(root.controller.source) !== "")
            player.play()
    }

    Text {
        anchors { left: parent.left; top: parent.top; leftMargin: 12; topMargin: 28 }
        text: "完成"
        color: "white"
        font.pixelSize: 17
        TapHandler { onTapped: root.controller.finish() }
    }
}
