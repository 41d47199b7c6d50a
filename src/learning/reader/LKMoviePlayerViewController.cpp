#include "LKMoviePlayerViewController.h"

#include "Log.h"

LKMoviePlayerViewController::LKMoviePlayerViewController(const QUrl &source, QObject *parent)
    : ViewController(parent), m_source(source)
{
    setViewBackgroundColor(Qt::black);
}

void LKMoviePlayerViewController::finish()
{
    if (m_finished)
        return;
    m_finished = true;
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
    if (player->presentingViewController() == nullptr) {
        // Something else is presented already: the movie cannot be shown.
        Log::write(QStringLiteral("movie not shown: %1").arg(path));
        player->finish();
        player->deleteLater();
    }
}
