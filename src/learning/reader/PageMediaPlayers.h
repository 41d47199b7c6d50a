#pragma once
#include "PageCommandEngine.h"

class QAudioOutput;
class QMediaPlayer;

// Page sounds through Qt Multimedia: one QMediaPlayer with its own audio output
// per sound. A path that is no file gives no sound; a file the backend cannot
// decode reports its end as a failure once the backend has found out.
class QtPageSound : public QObject, public PageSound
{
    Q_OBJECT
public:
    explicit QtPageSound(const QString &path, QObject *parent = nullptr);
    ~QtPageSound() override;

    void play() override;
    void pause() override;
    void stop() override;
    void rewind() override;
    double durationSeconds() const override;

private:
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    bool m_reported = false;
};

class QtPageSoundLoader : public PageSoundLoader
{
public:
    std::unique_ptr<PageSound> load(const QString &path) override;
};
