#pragma once
#include "LKListModel.h"
#include "LKModels.h"
#include "LessonPlayer.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

// The row of a lesson: its name and its duration text.
class LKVideoPartTableViewCell
{
public:
    static const LKListModelOf<LKVideo>::Roles &videoRoles();
    static constexpr double kRowHeight = 56;
};

// The lessons of one album (`album`, set by the opener) under the embedded
// player, which streams the selected lesson from its address. When the list
// arrives the first lesson is selected and plays at once; a tap on another
// lesson selects it and plays it from its start; leaving the screen pauses the
// player (coming back does not resume it). The player's load states go to the log.
class LKVideoPartTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKListModel *videos READ videosModel CONSTANT)
    Q_PROPERTY(LessonPlayer *playerController READ playerController CONSTANT)
    Q_PROPERTY(QString info READ info NOTIFY albumChanged)
    // The row whose lesson is loaded (-1 before the list arrives or when it is empty).
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    Q_PROPERTY(bool fullScreen READ isFullScreen NOTIFY fullScreenChanged)
public:
    explicit LKVideoPartTableViewController(QObject *parent = nullptr);

    std::shared_ptr<LKAlbum> album() const { return m_album; }
    void setAlbum(std::shared_ptr<LKAlbum> album);
    QString info() const;
    LKListModel *videosModel() const { return m_videos; }
    const LKList<LKVideo> &videos() const { return m_videos->rows(); }
    LessonPlayer *playerController() const { return m_player; }
    int selectedRow() const { return m_selectedRow; }
    bool isFullScreen() const { return m_fullScreen; }

    // The log line of a load state (empty for a combination of flags).
    static QString loadStateText(int loadState);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void videosArrived(const LKList<LKVideo> &videos);
    Q_INVOKABLE void didSelectRowAtIndex(int row);
    // The player's full-screen button: a player that enters full screen plays.
    Q_INVOKABLE void setFullScreen(bool fullScreen);

signals:
    void albumChanged();
    void selectedRowChanged();
    void fullScreenChanged();

private:
    void playRow(int row);

    std::shared_ptr<LKAlbum> m_album;
    LKListModelOf<LKVideo> *m_videos;
    LessonPlayer *m_player;
    int m_selectedRow = -1;
    bool m_fullScreen = false;
};
