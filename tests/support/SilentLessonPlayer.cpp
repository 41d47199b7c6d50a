/*
 * Installs a factory for silent players and keeps each given address via setURL.
 */
#include "SilentLessonPlayer.h"

void SilentLessonPlayer::install()
{
    LessonPlayer::setFactory([](QObject *parent) { return new SilentLessonPlayer(parent); });
}

void SilentLessonPlayer::setContentURL(const QUrl &url)
{
    setURL(url);
}
