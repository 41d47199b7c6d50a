#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class Clock;

// ---------------------------------------------------------------------------
// Page command scripts: lines separated by CR LF, each a command word, "(",
// arguments separated by ",", ")".
namespace PageScript {
// The lines of a script, cut at every CR LF (a trailing CR LF leaves an empty last line).
QList<QStringView> splitLineViews(QStringView script);

// One parsed line; its views point into the line text, which must outlive it.
struct Line {
    bool hasParenthesis = false;                // false: the line names no command at all
    QStringView word;                           // the text before the first "("
    QVarLengthArray<QStringView, 8> arguments;  // the text after it, up to the next "(" or ")", cut at ","
    QStringList argumentList() const;
};
// Cuts the line at every "(" and ")": the first piece is the word, the second the
// argument text (anything after the closing parenthesis is ignored). Arguments are
// kept exactly as written; an empty argument text gives one empty argument.
Line parseLine(QStringView line);

// The leading integer of a text: leading white space, an optional sign, digits;
// 0 when there is none; clamped to the int range.
int leadingInt(QStringView text);
// The leading decimal number of a text (sign, digits, fraction, exponent); 0 when
// there is none or when it is not finite.
double decimalValue(QStringView text);

// A tapped script: "pageController" when it begins with "跳转", else "pageContent".
QString notificationFor(const QString &script);
// Posts a tapped script on the default notification centre, object = the script.
void postTapped(const QString &script);

// The scripts that make a hot spot: at least 4 characters.
bool isHotSpotScript(const QString &script);
}

// ---------------------------------------------------------------------------
// What the engine needs of the page's element views.

// Frame in points in the parent's coordinates, rotation in radians, alpha 0..1.
struct ElementGeometry {
    double x = 0, y = 0, width = 0, height = 0;
    double rotation = 0;
    double alpha = 0;
    bool operator==(const ElementGeometry &) const = default;
};

// "The element with id N": the first element view of the page, in depth-first
// order from the page's root, whose tag is N. Id 0 names no element.
class PageElements
{
public:
    virtual ~PageElements() = default;
    virtual bool contains(int id) const = 0;
    virtual bool isVisible(int id) const = 0;
    virtual void setVisible(int id, bool visible) = 0;
    virtual std::optional<ElementGeometry> geometry(int id) const = 0;
    // One animation of the given length (0: at once) to the frame, alpha and rotation.
    virtual void animate(int id, const ElementGeometry &to, double seconds) = 0;
    // The element's hot-spot script (empty when it has none of at least 4 characters).
    virtual QString script(int id) const = 0;
};

// One loaded sound of a page.
class PageSound
{
public:
    virtual ~PageSound() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void rewind() = 0;                 // back to the start, playing or not
    virtual double durationSeconds() const = 0;
    // Called when the sound has played to its end (ok) or turned out unplayable (!ok).
    void setFinishedHandler(std::function<void(bool ok)> handler) { m_finished = std::move(handler); }

protected:
    void reportFinished(bool ok)
    {
        if (m_finished)
            m_finished(ok);
    }

private:
    std::function<void(bool)> m_finished;
};

class PageSoundLoader
{
public:
    virtual ~PageSoundLoader() = default;
    // A prepared (not started) sound from the file, or nullptr when it cannot be played.
    virtual std::unique_ptr<PageSound> load(const QString &path) = 0;
};

// The full-screen movie player presented over the page.
class PageMoviePlayer
{
public:
    virtual ~PageMoviePlayer() = default;
    // Presents the player with the local file and starts it; ended runs once when
    // the movie has ended, failed or been closed.
    virtual void play(const QString &path, std::function<void()> ended) = 0;
};

// ---------------------------------------------------------------------------
// The page command engine: runs one tapped script at a time, line by line.
// An explicit state machine: a line that holds (a sound awaited with "等待", a
// "延时", a "视频") leaves the engine in a waiting state, and the matching event
// (the end of that sound, the timer, the end of the movie) resumes it. A new
// script replaces the queue and whatever the old one waited for.
class PageCommandEngine : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Running, WaitingSound, WaitingDelay, PlayingVideo };
    Q_ENUM(State)

    static constexpr int kMaxSplices = 64;  // "执行" splices per tapped script

    struct Services {
        PageElements *elements = nullptr;
        PageSoundLoader *sounds = nullptr;
        PageMoviePlayer *movies = nullptr;
        Clock *clock = nullptr;                              // default: Platform::clock()
        std::function<quint32()> random;                     // default: QRandomGenerator
        std::function<QString(const QString &)> mediaPath;   // media id -> file path
        std::function<double(int units, bool vertical)> points;  // design units -> points
    };

    explicit PageCommandEngine(Services services, QObject *parent = nullptr);
    ~PageCommandEngine() override;

    // zhixingzl: replaces the queue with the script's lines and runs them.
    void start(const QString &script);
    // zhixingSelfVcmdsWithClearALL: true empties the queue (and drops any wait);
    // false runs the queue from its head while the engine is not waiting.
    void zhixingSelfVcmdsWithClearALL(bool clearAll);

    State state() const { return m_state; }
    // The lines still to run, in order.
    QStringList queue() const;
    PageSound *player() const { return m_player.get(); }
    int splices() const { return m_splices; }

private:
    void runPass();
    void step();
    void resumeFrom(State waiting, quint64 generation);
    void playSoundWithID(const QString &mediaId);
    void playMovieWithID(const QString &mediaId);
    void makeAnimatingWithids(const PageScript::Line &line);
    void onSoundFinished(quint64 serial, bool ok);
    void cancelDelay();
    void writeTrace(std::initializer_list<QStringView> parts);

    Services m_s;
    QList<QStringView> m_queue;  // views into m_texts
    QList<QString> m_texts;      // the tapped script and the scripts spliced into it
    QList<QString> m_retired;    // texts of a script replaced while one of its lines runs
    bool m_tracing = true;       // the category "kw.engine" is on
    QString m_traceLine;         // the buffer log lines are put together in
    State m_state = State::Idle;
    quint64 m_generation = 0;   // grows with every new or cleared script
    bool m_inPass = false;
    int m_splices = 0;
    std::unique_ptr<PageSound> m_player;
    quint64 m_soundSerial = 0;   // serial of m_player
    quint64 m_awaitedSound = 0;  // serial of the sound a "等待" holds for
    quint64 m_delayTimer = 0;
    quint64 m_videoSerial = 0;   // the movie whose end resumes
};
