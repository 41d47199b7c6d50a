#pragma once
#include "PageCommandEngine.h"
#include "ViewController.h"

#include <QPointer>
#include <QUrl>

// The full-screen movie player presented over a page: plays one local file
// from the start and closes when the movie ends, cannot be played, or the
// pupil taps "完成".
class LKMoviePlayerViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QUrl source READ source CONSTANT)
public:
    explicit LKMoviePlayerViewController(const QUrl &source = {}, QObject *parent = nullptr);
    QUrl source() const { return m_source; }

    // The view reports the end of the movie, a failure, or the close button.
    Q_INVOKABLE void finish();
    // Runs once, when the player has closed.
    void setEndedHandler(std::function<void()> ended) { m_ended = std::move(ended); }

private:
    QUrl m_source;
    bool m_finished = false;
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
