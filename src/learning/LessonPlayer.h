#pragma once
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The embedded movie player of a lesson: streams the video at an address into
// the view's VideoOutput, with its load state as the phone's movie player has
// it (a combination of flags). The application's player is Qt Multimedia's;
// tests install a fake through setFactory.
class LessonPlayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its screen")
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    // Milliseconds.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QUrl contentURL READ contentURL NOTIFY contentURLChanged)
public:
    enum LoadState {
        LoadStateUnknown = 0,
        LoadStatePlayable = 1,
        LoadStatePlaythroughOK = 2,
        LoadStateStalled = 4,
    };
    Q_ENUM(LoadState)

    using QObject::QObject;

    // A new player: the installed factory's, else Qt Multimedia's.
    static LessonPlayer *create(QObject *parent);
    using Factory = std::function<LessonPlayer *(QObject *parent)>;
    static void setFactory(Factory factory);

    // The address to play; what played before stops.
    virtual void setContentURL(const QUrl &url) = 0;
    QUrl contentURL() const { return m_url; }
    virtual void prepareToPlay() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    virtual int loadState() const = 0;
    virtual double position() const { return 0; }
    virtual double duration() const { return 0; }
    // Where the pictures go: the view's VideoOutput.
    Q_INVOKABLE virtual void setVideoOutput(QObject *output) = 0;
    Q_INVOKABLE virtual void seek(qint64 ms) { Q_UNUSED(ms); }
    // The play/pause button of the player's controls.
    Q_INVOKABLE void togglePlaying();

signals:
    void loadStateDidChange();
    void playingChanged();
    void positionChanged();
    void durationChanged();
    void contentURLChanged();

protected:
    void setURL(const QUrl &url);

private:
    QUrl m_url;
};
