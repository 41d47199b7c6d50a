#pragma once
#include "PageCommandEngine.h"
#include "ViewController.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

// The full-screen movie player presented over a page: plays one local file
// from the start and closes when the movie ends, cannot be played, or the
// pupil taps "完成". The view's player reports to it; a file it has not
// loaded within kLoadBoundMs counts as one that cannot be played (Qt's player
// sometimes reports nothing at all for a file that is no movie: it stays
// loading in its playing state for good).
class LKMoviePlayerViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QUrl source READ source CONSTANT)
public:
    static constexpr qint64 kLoadBoundMs = 10000;

    explicit LKMoviePlayerViewController(const QUrl &source = {}, QObject *parent = nullptr);
    QUrl source() const { return m_source; }

    // The close button (and every other way the screen closes).
    Q_INVOKABLE void finish();
    // What the view's player reports: each media status, and any error.
    // Reports that come after the screen has closed change nothing.
    Q_INVOKABLE void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    Q_INVOKABLE void errorOccurred();
    // Runs once, when the player has closed.
    void setEndedHandler(std::function<void()> ended) { m_ended = std::move(ended); }

protected:
    void viewDidAppear(bool animated) override;

private:
    void cannotPlay(const QString &why);

    QUrl m_source;
    bool m_finished = false;
    bool m_loaded = false;        // the player has loaded the file: the bound is off
    bool m_boundStarted = false;  // (its timer goes with the screen)
    std::function<void()> m_ended;
};

// Movies of a page played in the full-screen player, presented from the page.
class ScreenMoviePlayer : public PageMoviePlayer
{
public:
    explicit ScreenMoviePlayer(ViewController *from) : m_from(from) {}
    void play(const QString &path, std::function<void()> ended) override;

private:
    QPointer<ViewController> m_from;
};
