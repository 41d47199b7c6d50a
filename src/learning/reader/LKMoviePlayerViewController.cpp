/*
 * Shows one local movie full-screen and closes it once. viewDidAppear arms a single load bound,
 * and the player's reports either mark the file loaded or lead to cannotPlay. Every path ends in
 * finish, which sets m_finished so that later reports and the timer change nothing.
 * ScreenMoviePlayer presents one such screen per movie and finishes it at once when the
 * presentation does not take.
 */
#include "LKMoviePlayerViewController.h"

#include "Clock.h"
#include "Log.h"
#include "Platform.h"

LKMoviePlayerViewController::LKMoviePlayerViewController(const QUrl &source, QObject *parent)
    : ViewController(parent), m_source(source)
{
    setViewBackgroundColor(Qt::black);
}

void LKMoviePlayerViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The view's player starts with the view; the bound runs from the
    // screen's first appearance until the player has loaded the file.
    if (m_boundStarted)
        return;
    m_boundStarted = true;
    // Armed only on the first appearance. It fires after kLoadBoundMs (10000 ms, logged as "10 s")
    // and does nothing once the file has loaded or the screen has closed.
    Platform::clock().schedule(kLoadBoundMs, this, [this] {
        if (!m_loaded && !m_finished)
            cannotPlay(QStringLiteral("not loaded within %1 s").arg(kLoadBoundMs / 1000));
    });
}

void LKMoviePlayerViewController::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (m_finished)
        return;
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
        m_loaded = true;
        break;
    case QMediaPlayer::EndOfMedia:
        finish();
        break;
    case QMediaPlayer::InvalidMedia:
        cannotPlay(QStringLiteral("invalid media"));
        break;
    default:
        break;
    }
}

void LKMoviePlayerViewController::errorOccurred()
{
    if (!m_finished)
        cannotPlay(QStringLiteral("error"));
}

void LKMoviePlayerViewController::cannotPlay(const QString &why)
{
    Log::write(QStringLiteral("movie cannot be played (%1): %2").arg(why, m_source.toLocalFile()));
    finish();
}

void LKMoviePlayerViewController::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // Moved out first so the handler runs at most once, whether through the dismissal or directly.
    auto ended = std::move(m_ended);
    if (presentingViewController())
        dismissViewControllerAnimated(true, std::move(ended));
    else if (ended)
        ended();
}

void ScreenMoviePlayer::play(const QString &path, std::function<void()> ended)
{
    if (!m_from) {
        if (ended)
            ended();
        return;
    }
    auto *player = new LKMoviePlayerViewController(QUrl::fromLocalFile(path));
    player->setEndedHandler(std::move(ended));
    m_from->presentViewController(player, true);
    // No presenter after presenting means the presentation was refused, so finish runs the handler
    // directly before the screen is deleted.
    if (player->presentingViewController() == nullptr) {
        // Something else is presented already: the movie cannot be shown.
        Log::write(QStringLiteral("movie not shown: %1").arg(path));
        player->finish();
        player->deleteLater();
    }
}
