/*
 * Loads the lessons of one album and drives the player from them. viewDidLoad sends the list
 * request; its answer replaces the model rows and plays row 0. Taps go through playRow, which
 * records and announces the selected row before pointing the player at that lesson's address.
 * Leaving the screen pauses the player, and entering full screen plays it. Load-state changes are
 * logged through loadStateText.
 */
#include "LKVideoPartTableViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "Log.h"

const LKListModelOf<LKVideo>::Roles &LKVideoPartTableViewCell::videoRoles()
{
    // Built once and shared by every model that asks; each role turns one JSON field of a lesson
    // into text.
    static const LKListModelOf<LKVideo>::Roles roles{
        {"name", [](const LKVideo &v) { return JsonValue::textForm(v.name); }},
        {"time", [](const LKVideo &v) { return JsonValue::textForm(v.time); }},
        {"image", [](const LKVideo &v) { return JsonValue::textForm(v.image); }},
    };
    return roles;
}

LKVideoPartTableViewController::LKVideoPartTableViewController(QObject *parent)
    : ViewController(parent),
      m_videos(new LKListModelOf<LKVideo>(LKVideoPartTableViewCell::videoRoles(), this)),
      m_player(LessonPlayer::create(this))
{
}

void LKVideoPartTableViewController::setAlbum(std::shared_ptr<LKAlbum> album)
{
    m_album = std::move(album);
    emit albumChanged();
}

QString LKVideoPartTableViewController::info() const
{
    return m_album ? JsonValue::textForm(m_album->info) : QString();
}

QString LKVideoPartTableViewController::loadStateText(int loadState)
{
    // Only the exact single values match. A state holding several flags falls to default and gives
    // an empty string, which the handler in viewDidLoad does not log.
    switch (loadState) {
    case LessonPlayer::LoadStateUnknown: return QStringLiteral("不知道");
    case LessonPlayer::LoadStatePlayable: return QStringLiteral("可以播放");
    case LessonPlayer::LoadStatePlaythroughOK: return QStringLiteral("OK");
    case LessonPlayer::LoadStateStalled: return QStringLiteral("失速");
    default: return {};
    }
}

void LKVideoPartTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    if (m_album)
        setTitle(JsonValue::textForm(m_album->name));
    // Without an album the request still goes out, with a null parent id.
    LKKDLAPI::getWeiKeTangZhuanJiLBWithParent(
        m_album ? m_album->albumId : QJsonValue(),
        Dispatch::bound(this, [this](const LKList<LKVideo> &videos) { videosArrived(videos); }));
    connect(m_player, &LessonPlayer::loadStateDidChange, this, [this] {
        const QString text = loadStateText(m_player->loadState());
        if (!text.isEmpty())
            Log::write(text);
    });
    Log::write(info());
}

void LKVideoPartTableViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_player->pause();
}

void LKVideoPartTableViewController::videosArrived(const LKList<LKVideo> &videos)
{
    m_videos->setRows(videos);
    if (videos.isEmpty())
        return;
    playRow(0);
}

void LKVideoPartTableViewController::didSelectRowAtIndex(int row)
{
    // A tap on the row already loaded, or on a row with no lesson, does nothing, so tapping the
    // playing lesson never restarts it.
    if (row == m_selectedRow || !m_videos->at(row))
        return;
    // m_selectedRow has not changed yet, so this logs the row being left. For example, moving away
    // from row 2 logs "selected:{0, 2}".
    Log::write(QStringLiteral("selected:%1").arg(QStringLiteral("{0, %1}").arg(m_selectedRow)));
    playRow(row);
}

void LKVideoPartTableViewController::playRow(int row)
{
    m_selectedRow = row;
    emit selectedRowChanged();
    const std::shared_ptr<LKVideo> video = m_videos->at(row);
    // A missing lesson gives an empty address rather than a crash.
    m_player->setContentURL(QUrl(JsonValue::textForm(video ? video->video : QJsonValue())));
    m_player->prepareToPlay();
    m_player->play();
}

void LKVideoPartTableViewController::setFullScreen(bool fullScreen)
{
    // Setting the same state again emits nothing and does not restart play. Leaving full screen
    // does not pause the player.
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    emit fullScreenChanged();
    if (m_fullScreen)
        m_player->play();
}
