pragma ComponentBehavior: Bound
import QtQuick
import Kwendalor.Reader
import QtMultimedia

// The full-screen movie player: plays the movie once and closes at its end,
// when it cannot be played, or with "完成".
Rectangle {
    id: root

    required property LKMoviePlayerViewController controller

    color: "black"

    MediaPlayer {
        id: player
        source: root.controller.source
        videoOutput: video
        audioOutput: AudioOutput {}
        onMediaStatusChanged: {
            if (mediaStatus === MediaPlayer.EndOfMedia || mediaStatus === MediaPlayer.InvalidMedia)
                root.controller.finish()
        }
        onErrorOccurred: root.controller.finish()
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
