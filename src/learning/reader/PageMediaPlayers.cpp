/*
 * Plays a page's sounds with Qt Multimedia. The loader returns nullptr for an empty path or one
 * that is not a regular file; otherwise it returns a QtPageSound whose QMediaPlayer feeds its own
 * QAudioOutput. Reaching end of media reports a success each time it happens, while an invalid
 * source or a player error reports a failure at most once, guarded by m_reported.
 */
#include "PageMediaPlayers.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

QtPageSound::QtPageSound(const QString &path, QObject *parent)
    : QObject(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            reportFinished(true);
        else if (status == QMediaPlayer::InvalidMedia && !m_reported) {
            m_reported = true;
            reportFinished(false);
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &) {
        if (error != QMediaPlayer::NoError && !m_reported) {
            m_reported = true;
            reportFinished(false);
        }
    });
    m_player->setSource(QUrl::fromLocalFile(path));
}

QtPageSound::~QtPageSound()
{
    // The handler is cleared first, so stopping cannot report a finish to an owner that is
    // discarding this sound.
    setFinishedHandler({});
    m_player->stop();
}

void QtPageSound::play()
{
    m_player->play();
}

void QtPageSound::pause()
{
    m_player->pause();
}

void QtPageSound::stop()
{
    m_player->stop();
}

void QtPageSound::rewind()
{
    m_player->setPosition(0);
}

double QtPageSound::durationSeconds() const
{
    return m_player->duration() / 1000.0;
}

std::unique_ptr<PageSound> QtPageSoundLoader::load(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    return std::make_unique<QtPageSound>(path);
}
