/*
 * Fakes for what the page command engine drives: elements, sounds, a sound loader and a movie
 * player. Each writes its changes as short lines such as "hide 3" or "play 5" into one QStringList
 * journal. The test owns that journal, and it must outlive the fakes. FakeSoundLoader creates
 * FakeSounds that join its live list when built and leave it when destroyed, so live holds only
 * the sounds still owned by someone. A test ends media from outside with FakeSound::finish and
 * FakeMoviePlayer::end, or sets endOnPlay so sounds end inside play().
 */
#pragma once
#include "PageCommandEngine.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <functional>

// Recording stand-ins for what the page command engine drives. Every call that
// changes something is written to one shared journal, so a test sees the order of
// visibility changes, sounds and movies together.

struct FakeElement {
    bool visible = true;
    ElementGeometry geometry;
    QString script;
};

class FakeElements : public PageElements
{
public:
    explicit FakeElements(QStringList *journal) : m_journal(journal) {}

    QMap<int, FakeElement> elements;
    QList<std::pair<int, ElementGeometry>> animations;
    QList<double> animationSeconds;
    std::function<void(int id, bool visible)> onSetVisible;  // runs after a change

    bool contains(int id) const override { return elements.contains(id); }
    // QMap::value returns a default FakeElement for an unknown id, so an id that is not there
    // reads as visible.
    bool isVisible(int id) const override { return elements.value(id).visible; }
    void setVisible(int id, bool visible) override
    {
        // An unknown id changes nothing and leaves no journal line.
        if (!elements.contains(id))
            return;
        elements[id].visible = visible;
        *m_journal << QStringLiteral("%1 %2").arg(visible ? "show" : "hide").arg(id);
        // Runs after the state and the journal are updated, so the callback sees the new
        // visibility and may call back into the engine.
        if (onSetVisible)
            onSetVisible(id, visible);
    }
    std::optional<ElementGeometry> geometry(int id) const override
    {
        if (!elements.contains(id))
            return std::nullopt;
        return elements.value(id).geometry;
    }
    // Records ids that are not in elements too. animations and animationSeconds grow together, so
    // entry i of one belongs with entry i of the other. The stored geometry is not changed.
    void animate(int id, const ElementGeometry &to, double seconds) override
    {
        animations.append({id, to});
        animationSeconds.append(seconds);
        *m_journal << QStringLiteral("animate %1").arg(id);
    }
    QString script(int id) const override
    {
        const QString s = elements.value(id).script;
        // Scripts shorter than four characters come back empty, so a short script acts like none.
        return s.size() >= 4 ? s : QString();
    }

private:
    QStringList *m_journal;
};

class FakeSound : public PageSound
{
public:
    FakeSound(QString name, QStringList *journal, QList<FakeSound *> *live, bool endOnPlay)
        : name(std::move(name)), m_journal(journal), m_live(live), m_endOnPlay(endOnPlay)
    {
        // Joining here and leaving in the destructor keeps the shared live list to sounds still
        // alive; sound(name) searches that list.
        m_live->append(this);
    }
    ~FakeSound() override { m_live->removeAll(this); }
    void play() override
    {
        *m_journal << "play " + name;
        playing = true;
        // With endOnPlay the sound finishes before play() returns. This checks code that must cope
        // with an ending reported from inside play().
        if (m_endOnPlay)
            finish();
    }
    void pause() override { *m_journal << "pause " + name; playing = false; }
    void stop() override { *m_journal << "stop " + name; playing = false; }
    void rewind() override { *m_journal << "rewind " + name; }
    double durationSeconds() const override { return 3.5; }
    // playing is cleared before reportFinished, so anything reacting to the finish already sees
    // the sound stopped.
    void finish(bool ok = true)
    {
        playing = false;
        reportFinished(ok);
    }
    QString name;
    bool playing = false;

private:
    QStringList *m_journal;
    QList<FakeSound *> *m_live;
    bool m_endOnPlay;
};

// Media paths in the tests are "media/<id>"; ids listed in `missing` have no file.
class FakeSoundLoader : public PageSoundLoader
{
public:
    explicit FakeSoundLoader(QStringList *journal) : m_journal(journal) {}
    std::unique_ptr<PageSound> load(const QString &path) override
    {
        // "media/12" gives the name "12", which is used for missing, the journal and lookups.
        const QString name = path.section(QLatin1Char('/'), -1);
        // A missing file yields nullptr and writes nothing to the journal.
        if (missing.contains(name))
            return nullptr;
        *m_journal << "load " + name;
        return std::make_unique<FakeSound>(name, m_journal, &live, endOnPlay);
    }
    FakeSound *sound(const QString &name) const
    {
        // Returns the first live sound with that name, or nullptr once every such sound is
        // destroyed.
        for (FakeSound *s : live)
            if (s->name == name)
                return s;
        return nullptr;
    }
    QSet<QString> missing;
    QList<FakeSound *> live;
    bool endOnPlay = false;  // sounds that end from inside play()

private:
    QStringList *m_journal;
};

class FakeMoviePlayer : public PageMoviePlayer
{
public:
    explicit FakeMoviePlayer(QStringList *journal) : m_journal(journal) {}
    void play(const QString &path, std::function<void()> ended) override
    {
        *m_journal << "movie " + path.section(QLatin1Char('/'), -1);
        paths << path;
        // Each play replaces the previous ending callback.
        m_ended = std::move(ended);
    }
    void end()
    {
        // Copying first keeps the callback alive if it calls play() again and replaces m_ended
        // while running. The callback is not cleared, so calling end() again fires it again.
        auto e = m_ended;
        if (e)
            e();
    }
    QStringList paths;

private:
    QStringList *m_journal;
    std::function<void()> m_ended;
};
