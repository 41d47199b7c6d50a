#include "LessonPlayer.h"

#include "VideoSurface.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
LessonPlayer::Factory &factory()
{
    static LessonPlayer::Factory f;
    return f;
}

// Qt Multimedia's player. The load state follows the media status: loading
// knows nothing yet, loaded or buffering can play, fully buffered can also
// play through, stalled has run dry.
class QtLessonPlayer : public LessonPlayer
{
public:
    explicit QtLessonPlayer(QObject *parent)
        : LessonPlayer(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this))
    {
        m_player->setAudioOutput(m_output);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            const int state = loadStateOf(status);
            if (state != m_loadState) {
                m_loadState = state;
                emit loadStateDidChange();
            }
        });
        connect(m_player, &QMediaPlayer::playbackStateChanged, this, &LessonPlayer::playingChanged);
        // A lesson that cannot be fetched or read (an address the server does
        // not have, bytes that are no video) leaves Qt's player in its playing
        // state with nothing to play, and the controls would show a lesson
        // playing under a black picture: such a lesson counts as not playing.
        // (Stopping Qt's player there leaves its pipeline unable to play the
        // next lesson, and the errors of a failed source can arrive after the
        // next one has been set, so the media status decides.)
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            const bool failed = status == QMediaPlayer::InvalidMedia;
            if (failed != m_failed) {
                m_failed = failed;
                emit playingChanged();
            }
        });
        connect(m_player, &QMediaPlayer::positionChanged, this, &LessonPlayer::positionChanged);
        connect(m_player, &QMediaPlayer::durationChanged, this, &LessonPlayer::durationChanged);
    }
    ~QtLessonPlayer() override { m_player->stop(); }

    static int loadStateOf(QMediaPlayer::MediaStatus status)
    {
        switch (status) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferingMedia:
            return LoadStatePlayable;
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::EndOfMedia:
            return LoadStatePlayable | LoadStatePlaythroughOK;
        case QMediaPlayer::StalledMedia:
            return LoadStateStalled;
        default:
            return LoadStateUnknown;
        }
    }

    void setContentURL(const QUrl &url) override
    {
        m_player->stop();
        m_player->setSource(url);
        setURL(url);
    }
    void prepareToPlay() override {}  // the source loads as soon as it is set
    void play() override { m_player->play(); }
    void pause() override { m_player->pause(); }
    bool isPlaying() const override
    {
        return !m_failed && m_player->playbackState() == QMediaPlayer::PlayingState;
    }
    int loadState() const override { return m_loadState; }
    double position() const override { return double(m_player->position()); }
    double duration() const override { return double(m_player->duration()); }
    // The pictures go to a VideoOutput only in a window that shows video
    // (VideoSurface). An item not yet in a window is attached once it is in
    // one; a VideoOutput says nothing when it enters a window (it keeps that
    // change to itself), so its parent is watched.
    void setVideoOutput(QObject *output) override
    {
        if (m_watched)
            disconnect(m_watched, &QQuickItem::windowChanged, this, nullptr);
        m_watched = nullptr;
        auto *item = qobject_cast<QQuickItem *>(output);
        if (!item) {
            m_player->setVideoOutput(output);
            return;
        }
        m_player->setVideoOutput(static_cast<QObject *>(nullptr));
        m_watched = item->parentItem() ? item->parentItem() : item;
        connect(m_watched, &QQuickItem::windowChanged, this,
                [this, output = QPointer<QQuickItem>(item)](QQuickWindow *window) { attach(output, window); });
        attach(item, item->window());
    }
    void attach(QQuickItem *output, QQuickWindow *window)
    {
        m_player->setVideoOutput(output && VideoSurface::drawsVideo(window) ? static_cast<QObject *>(output) : nullptr);
    }
    void seek(qint64 ms) override { m_player->setPosition(ms); }

private:
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    QPointer<QQuickItem> m_watched;  // whose window the VideoOutput given is in
    int m_loadState = LoadStateUnknown;
    bool m_failed = false;  // the source set cannot be played
};
}

LessonPlayer *LessonPlayer::create(QObject *parent)
{
    if (factory())
        return factory()(parent);
    return new QtLessonPlayer(parent);
}

void LessonPlayer::setFactory(Factory f)
{
    factory() = std::move(f);
}

void LessonPlayer::togglePlaying()
{
    if (isPlaying())
        pause();
    else
        play();
}

void LessonPlayer::setURL(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit contentURLChanged();
}
