#pragma once
#include "LessonPlayer.h"

// A lesson player that plays nothing, for tests that open a lesson screen
// (which starts its first lesson) without following the lesson: it keeps the
// address it is given and stays not playing, its load state unknown.
class SilentLessonPlayer : public LessonPlayer
{
public:
    using LessonPlayer::LessonPlayer;

    // Every lesson player made from now on is a silent one (until the test
    // installs another factory, or none: LessonPlayer::setFactory({})).
    static void install();

    void setContentURL(const QUrl &url) override;
    void prepareToPlay() override {}
    void play() override {}
    void pause() override {}
    bool isPlaying() const override { return false; }
    int loadState() const override { return LoadStateUnknown; }
    void setVideoOutput(QObject *) override {}
};
