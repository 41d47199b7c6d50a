/*
 * Runs tapped page scripts line by line: start splits a script into views held in m_queue, runPass
 * takes lines from the head, and step parses each line and dispatches its command word to the
 * page's elements, the sound player, the movie player or the clock. A line that holds sets a
 * waiting state and returns; the timer, sound or movie callback then calls resumeFrom, which
 * restarts the walk only if the state and the captured generation still match. m_generation grows
 * with every cleared script, so callbacks and callouts left over from an older script stop taking
 * effect. PageScript's free functions do the parsing and number reading the engine relies on.
 */
#include "PageCommandEngine.h"

#include "Clock.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Platform.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <numbers>
#include <string_view>

// The engine's lines go to the application log under the category "kw.engine"
// (on by default; QT_LOGGING_RULES="kw.engine.info=false" silences them).
Q_LOGGING_CATEGORY(lcEngine, "kw.engine", QtInfoMsg)

namespace {
// The line is only built when it is written.
#define ENGINE_TRACE(line)      \
    do {                        \
        if (m_tracing)          \
            Log::write(line);   \
    } while (false)
// The same for a line made of pieces, put together in the engine's line buffer.
#define ENGINE_TRACE_PARTS(...)       \
    do {                              \
        if (m_tracing)                \
            writeTrace({__VA_ARGS__}); \
    } while (false)

// kJump chooses the notification for a tapped script; kPass is the log line written at the start
// of every walk over the queue.
const QString kJump = QStringLiteral("跳转");
const QString kPass = QStringLiteral("zhixingSelfVcmds");

// The command words, which are also the text of their log line.
enum class Word { Other, ShowOn, ShowOff, Toggle, Recognise, SyncAnimation, Run, Delay, Audio, Video };
const QString kShowOn = QStringLiteral("显示开");
const QString kShowOff = QStringLiteral("显示关");
const QString kToggle = QStringLiteral("显示开关");
const QString kSyncAnimation = QStringLiteral("同步动画");
const QString kRun = QStringLiteral("执行");
const QString kDelay = QStringLiteral("延时");
const QString kAudio = QStringLiteral("音频");
const QString kVideo = QStringLiteral("视频");

// The switch on length means each word is compared only with the words of its own size.
Word wordOf(QStringView word)
{
    using namespace std::string_view_literals;
    const std::u16string_view w(word.utf16(), size_t(word.size()));
    switch (w.size()) {
    case 2:
        if (w == u"认读"sv)
            return Word::Recognise;
        if (w == u"执行"sv)
            return Word::Run;
        if (w == u"延时"sv)
            return Word::Delay;
        if (w == u"音频"sv)
            return Word::Audio;
        if (w == u"视频"sv)
            return Word::Video;
        break;
    case 3:
        if (w == u"显示开"sv)
            return Word::ShowOn;
        if (w == u"显示关"sv)
            return Word::ShowOff;
        break;
    case 4:
        if (w == u"显示开关"sv)
            return Word::Toggle;
        if (w == u"同步动画"sv)
            return Word::SyncAnimation;
        break;
    }
    return Word::Other;
}

// The decimal digits of a non-negative number, written at the end of buffer.
QStringView decimal(qsizetype n, char16_t (&buffer)[24])
{
    char16_t *end = buffer + std::size(buffer);
    char16_t *p = end;
    // The buffer is filled from its end backwards: 305 writes 5, then 0, then 3, and the view
    // reads "305". The do-while makes 0 give "0" rather than an empty view.
    do {
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    return QStringView(p, end);
}
}

void PageCommandEngine::writeTrace(std::initializer_list<QStringView> parts)
{
    // The buffer keeps its room from line to line unless a sink kept the last line.
    qsizetype size = 0;
    for (QStringView part : parts)
        size += part.size();
    // The buffer is sized once to the sum of the parts, so the copies below write straight into it
    // with no reallocation between them.
    m_traceLine.resize(size);
    QChar *out = m_traceLine.data();
    for (QStringView part : parts) {
        if (part.isEmpty())
            continue;  // an empty view may have no data at all: nothing to copy from
        std::memcpy(static_cast<void *>(out), part.data(), size_t(part.size()) * sizeof(QChar));
        out += part.size();
    }
    Log::write(m_traceLine);
}

// ---------------------------------------------------------------------------

QList<QStringView> PageScript::splitLineViews(QStringView script)
{
    const char16_t *c = script.utf16();
    const qsizetype n = script.size();
    // A CR alone does not end a line.
    auto endsLine = [c, n](qsizetype i) { return c[i] == u'\r' && i + 1 < n && c[i + 1] == u'\n'; };
    // The lines are counted first so the list is allocated once. For example, a CR LF b CR LF
    // holds two pairs and gives three views: a, b and an empty one.
    qsizetype count = 1;
    for (qsizetype i = 0; i < n; ++i)
        count += endsLine(i) ? 1 : 0;
    QList<QStringView> lines(count);
    QStringView *out = lines.data();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (endsLine(i)) {
            *out++ = QStringView(c + from, c + i);
            from = i + 2;
            ++i;
        }
    }
    *out = QStringView(c + from, c + n);
    return lines;
}

PageScript::Line PageScript::parseLine(QStringView line)
{
    Line out;
    const char16_t *c = line.utf16();
    const qsizetype n = line.size();
    auto isCut = [](char16_t ch) { return ch == u'(' || ch == u')'; };
    qsizetype cut = 0;
    while (cut < n && !isCut(c[cut]))
        ++cut;
    if (cut == n)
        return out;
    if (c[cut] == u')' && std::u16string_view(c + cut, size_t(n - cut)).find(u'(') == std::u16string_view::npos)
        return out;  // without a "(" the line names no command at all
    out.hasParenthesis = true;
    out.word = QStringView(c, c + cut);
    qsizetype end = cut + 1;
    while (end < n && !isCut(c[end]))
        ++end;
    qsizetype from = cut + 1;
    // For 显示开(3,4) the word is 显示开, and the argument text 3,4 is cut into 3 and 4. Because the
    // loop also cuts at end, at least one argument (possibly empty) is appended whenever
    // hasParenthesis is set; step's calls to first(), last() and at(0) depend on that.
    for (qsizetype i = from; i <= end; ++i) {
        if (i == end || c[i] == u',') {
            out.arguments.append(QStringView(c + from, c + i));
            from = i + 1;
        }
    }
    return out;
}

QStringList PageScript::Line::argumentList() const
{
    QStringList list;
    for (QStringView a : arguments)
        list << a.toString();
    return list;
}

int PageScript::leadingInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        // Saturating at INT_MAX + 1 rather than INT_MAX keeps -2147483648 exact after negation. A
        // long run of digits such as 99999999999 still ends as INT_MAX once clamped.
        if (value > qint64(INT_MAX) + 1)
            value = qint64(INT_MAX) + 1;  // saturate; clamped below
    }
    if (negative)
        value = -value;
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

double PageScript::decimalValue(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    auto isDigit = [&](qsizetype k) { return k < n && text.at(k) >= QLatin1Char('0') && text.at(k) <= QLatin1Char('9'); };
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (isDigit(i)) {
        ++i;
        digits = true;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            digits = true;
        }
    }
    // A sign or a dot alone, as in "-" or ".", has no digits and reads as 0.
    if (!digits)
        return 0;
    // An exponent counts only when digits follow it: for 1.5e the scan stops before the e and 1.5
    // is read.
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        if (k < n && (text.at(k) == QLatin1Char('+') || text.at(k) == QLatin1Char('-')))
            ++k;
        if (isDigit(k)) {
            while (isDigit(k))
                ++k;
            i = k;
        }
    }
    bool ok = false;
    // Only the scanned prefix is converted, so trailing text may follow the number. An overflowing
    // value such as 1e999 fails ok or isfinite and gives 0.
    const double v = text.sliced(start, i - start).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString PageScript::notificationFor(const QString &script)
{
    return script.startsWith(kJump) ? Notifications::pageController : Notifications::pageContent;
}

void PageScript::postTapped(const QString &script)
{
    NotificationCenter::defaultCenter().post(notificationFor(script), script);
}

bool PageScript::isHotSpotScript(const QString &script)
{
    return script.size() >= 4;
}

// ---------------------------------------------------------------------------

PageCommandEngine::PageCommandEngine(Services services, QObject *parent)
    : QObject(parent), m_s(std::move(services))
{
    // Only the clock, random source, point conversion and media path get defaults. Elements,
    // sounds and movies may stay null, and each use of them below checks for that. With the
    // default conversion, 10 units give 10 points.
    if (!m_s.clock)
        m_s.clock = &Platform::clock();
    if (!m_s.random)
        m_s.random = [] { return QRandomGenerator::global()->generate(); };
    if (!m_s.points)
        m_s.points = [](int units, bool) { return double(units); };
    if (!m_s.mediaPath)
        m_s.mediaPath = [](const QString &) { return QString(); };
}

PageCommandEngine::~PageCommandEngine()
{
    cancelDelay();
    if (m_player) {
        // The handler is cleared before stopping, so a finish reported by stop cannot call back
        // into an engine that is being destroyed.
        m_player->setFinishedHandler({});
        m_player->stop();
    }
}

void PageCommandEngine::start(const QString &script)
{
    // The old script's queue and its wait go; a sound it started keeps playing.
    zhixingSelfVcmdsWithClearALL(true);
    // Tracing is sampled here and again at every pass, so a change in the logging rules takes
    // effect at the next script or pass.
    m_tracing = lcEngine().isInfoEnabled();
    m_texts = {script};
    // The views point into the copy held in m_texts, not into the caller's string, so the queue
    // stays readable after script is gone.
    m_queue = PageScript::splitLineViews(m_texts.constLast());
    if (m_tracing) {
        char16_t digits[24];
        for (qsizetype i = 0; i < m_queue.size(); ++i)
            writeTrace({decimal(i, digits), u":", m_queue.at(i)});
    }
    m_state = State::Running;
    runPass();
}

void PageCommandEngine::zhixingSelfVcmdsWithClearALL(bool clearAll)
{
    // Without clearing, an idle engine that still has queued lines restarts. A waiting engine
    // keeps its state, so runPass returns at once and the wait goes on.
    if (!clearAll) {
        if (m_state == State::Idle && !m_queue.isEmpty())
            m_state = State::Running;
        runPass();
        return;
    }
    // The generation is raised first, so every pending timer, movie end and in-flight step of the
    // old script sees a mismatch.
    ++m_generation;
    cancelDelay();
    m_queue.clear();
    if (m_inPass)
        m_retired += m_texts;  // the line running now still reads them
    m_texts.clear();
    m_splices = 0;
    // Zeroing the awaited serial stops a sound that was left playing from resuming the new script
    // when it ends.
    m_awaitedSound = 0;
    m_state = State::Idle;
}

void PageCommandEngine::cancelDelay()
{
    if (m_delayTimer) {
        m_s.clock->cancel(m_delayTimer);
        m_delayTimer = 0;
    }
}

// One walk over the queue. Lines are taken from the head one at a time, so a
// script that replaces the queue while a line runs (a tap delivered from inside a
// callout) is simply what the walk continues with; a call while a walk is active
// leaves the work to that walk.
void PageCommandEngine::runPass()
{
    if (m_inPass || m_state != State::Running)
        return;
    m_inPass = true;
    m_tracing = lcEngine().isInfoEnabled();
    ENGINE_TRACE(kPass);
    while (m_state == State::Running && !m_queue.isEmpty())
        step();
    // A line that set a waiting state leaves that state in place; only a walk that emptied the
    // queue falls back to Idle.
    if (m_state == State::Running)
        m_state = State::Idle;
    m_inPass = false;
    // Texts retired during the walk are dropped only here, when no step can still hold a view into
    // them.
    m_retired.clear();
}

void PageCommandEngine::resumeFrom(State waiting, quint64 generation)
{
    // A timer, sound end or movie end from an earlier script, or from a different kind of wait, is
    // ignored: both the state and the generation must match.
    if (m_state != waiting || generation != m_generation)
        return;
    m_state = State::Running;
    runPass();
}

void PageCommandEngine::step()
{
    // The line is removed before it runs, so when a wait ends the walk resumes at the next line.
    const QStringView line = m_queue.takeFirst();
    ENGINE_TRACE_PARTS(u"str====", line);
    if (line.isEmpty())
        return;
    const PageScript::Line cmd = PageScript::parseLine(line);
    if (!cmd.hasParenthesis)
        return;
    const QStringView w = cmd.word;
    const auto &args = cmd.arguments;
    // Captured so that a callout which starts a new script partway through this line can be
    // detected and the rest of the line abandoned.
    const quint64 generation = m_generation;

    const Word word = wordOf(w);
    switch (word) {
    case Word::ShowOn:
    case Word::ShowOff: {
        const bool show = word == Word::ShowOn;
        ENGINE_TRACE(show ? kShowOn : kShowOff);
        for (QStringView a : args) {
            const int id = PageScript::leadingInt(a);
            if (id != 0 && m_s.elements)
                m_s.elements->setVisible(id, show);  // an id naming no element does nothing
            // Each setVisible may deliver a tap that replaces the script; the remaining ids would
            // then belong to a script that no longer runs.
            if (generation != m_generation)
                return;
        }
        break;
    }
    case Word::Toggle: {
        ENGINE_TRACE(kToggle);
        // Only the first argument is used, and an id that no element has is left alone.
        const int id = PageScript::leadingInt(args.first());
        if (id != 0 && m_s.elements && m_s.elements->contains(id))
            m_s.elements->setVisible(id, !m_s.elements->isVisible(id));
        break;
    }
    case Word::Recognise: {
        ENGINE_TRACE_PARTS(u"认读，", line);
        // One argument is picked at random: with three arguments and a draw of 7, 7 % 3 selects
        // the second. The engine stays Running, so later lines run while the sound plays.
        const QStringView chosen = args.at(qsizetype(m_s.random() % quint32(args.size())));
        playSoundWithID(chosen.toString());
        if (m_player)
            m_player->play();
        break;
    }
    case Word::SyncAnimation:
        ENGINE_TRACE(kSyncAnimation);
        makeAnimatingWithids(cmd);
        break;
    case Word::Run: {
        ENGINE_TRACE(kRun);
        const int id = PageScript::leadingInt(args.first());
        // The cap counts splices since the last clear, so an element whose script runs itself
        // stops after 64 expansions instead of growing the queue without end.
        if (m_splices >= kMaxSplices) {
            ENGINE_TRACE(QStringLiteral("执行 skipped: more than %1 splices in one script").arg(kMaxSplices));
        } else if (id != 0 && m_s.elements && m_s.elements->contains(id)) {
            const QString script = m_s.elements->script(id);
            if (PageScript::isHotSpotScript(script)) {
                ++m_splices;
                // Appending keeps the spliced text alive for as long as its views stay queued.
                m_texts.append(script);
                // The element's lines go in front of what is left. With B queued and element 5
                // holding X CR LF Y, 执行(5) leaves X, Y, B.
                m_queue = PageScript::splitLineViews(m_texts.constLast()) + m_queue;
            }
        }
        ENGINE_TRACE(kPass);  // a new pass over the spliced queue
        return;
    }
    case Word::Delay: {
        ENGINE_TRACE(kDelay);
        const int seconds = PageScript::leadingInt(args.first());
        // A length of zero, a negative length or an unreadable one falls through, and the next
        // line runs at once.
        if (seconds > 0) {
            m_state = State::WaitingDelay;
            // Multiplying in 64 bits keeps a large count of seconds from overflowing; 3 gives 3000
            // ms.
            m_delayTimer = m_s.clock->schedule(qint64(seconds) * 1000, this, [this, generation] {
                // Cleared before resuming so that a later cancelDelay does not cancel a timer that
                // has already fired.
                m_delayTimer = 0;
                resumeFrom(State::WaitingDelay, generation);
            });
            return;
        }
        break;
    }
    case Word::Audio: {
        ENGINE_TRACE(kAudio);
        // The action is the last argument and the media id the first. With a single argument both
        // are the same text, no action matches, and the sound is only loaded.
        const QStringView action = args.last();
        if (m_player)
            m_player->rewind();
        playSoundWithID(args.first().toString());
        if (action == u"播放") {
            if (m_player)
                m_player->play();
        } else if (action == u"等待") {
            if (!m_player)
                return;  // nothing can sound, so nothing can end: go on at once
            ENGINE_TRACE(QStringLiteral("self.player.duration===>%1").arg(m_player->durationSeconds()));
            // The state and the awaited serial are set before play, so a finish reported during
            // play already finds the engine waiting.
            m_state = State::WaitingSound;
            m_awaitedSound = m_soundSerial;
            m_player->play();
            return;
        } else if (action == u"暂停") {
            if (m_player)
                m_player->pause();
        } else if (action == u"停止") {
            if (m_player) {
                m_player->rewind();
                m_player->stop();
            }
        }
        break;
    }
    case Word::Video:
        ENGINE_TRACE(kVideo);
        // Set before playing because the end callback can run inside playMovieWithID, and
        // resumeFrom only resumes from PlayingVideo.
        m_state = State::PlayingVideo;
        playMovieWithID(args.first().toString());
        return;
    case Word::Other:
        // "单步动画", "跳转" and unknown words do nothing.
        ENGINE_TRACE(w.toString());
        break;
    }
    // Skipped when a callout replaced the script during this line.
    if (generation == m_generation)
        ENGINE_TRACE_PARTS(u"str ------ d", line);
}

void PageCommandEngine::playSoundWithID(const QString &mediaId)
{
    const QString path = m_s.mediaPath(mediaId);
    ENGINE_TRACE(path);
    if (m_player) {
        // The old player's handler is detached before stop, so stopping it cannot report a finish
        // to the engine.
        m_player->setFinishedHandler({});
        m_player->stop();
        m_player.reset();
    }
    // The serial grows even when nothing loads, so a finish reported by any earlier player no
    // longer matches.
    const quint64 serial = ++m_soundSerial;
    // With no path or no loader, m_player stays null, and callers treat that as a sound that
    // cannot play.
    if (path.isEmpty() || !m_s.sounds)
        return;
    m_player = m_s.sounds->load(path);
    if (m_player)
        m_player->setFinishedHandler([this, serial](bool ok) { onSoundFinished(serial, ok); });
}

void PageCommandEngine::onSoundFinished(quint64 serial, bool ok)
{
    if (serial != m_soundSerial)
        return;
    ENGINE_TRACE(QStringLiteral("第二次    ：%1").arg(queue().join(QLatin1Char(','))));
    // Only the sound a "等待" holds for resumes; an unplayable one resumes as well.
    if (m_state == State::WaitingSound && serial == m_awaitedSound) {
        m_awaitedSound = 0;
        resumeFrom(State::WaitingSound, m_generation);
    }
}

void PageCommandEngine::playMovieWithID(const QString &mediaId)
{
    const QString path = m_s.mediaPath(mediaId);
    QString moved;
    if (!path.isEmpty()) {
        // The file is renamed to its own path with .mp4 appended, and that name is what gets
        // played.
        moved = path + QStringLiteral(".mp4");
        QFile::rename(path, moved);  // fails once moved by an earlier play: the .mp4 stays
    }
    ENGINE_TRACE(QStringLiteral("unzipfileto:%1").arg(moved));
    const quint64 generation = m_generation;
    // A newer movie raises the serial, so only the most recent movie's end resumes the script.
    const quint64 serial = ++m_videoSerial;
    // The QPointer lets the end callback run after the engine is gone without touching it.
    QPointer<PageCommandEngine> self(this);
    auto ended = [self, generation, serial] {
        if (self && serial == self->m_videoSerial)
            self->resumeFrom(State::PlayingVideo, generation);
    };
    // With no file or no player, the end runs at once, still inside the current step.
    if (moved.isEmpty() || !m_s.movies) {
        ended();
        return;
    }
    m_s.movies->play(moved, ended);
}

void PageCommandEngine::makeAnimatingWithids(const PageScript::Line &line)
{
    const auto &args = line.arguments;
    if (!m_s.elements)
        return;
    // The arguments are id, y, x, width, height, rotation in degrees, alpha and seconds, in that
    // order; y comes before x.
    const int id = PageScript::leadingInt(args.at(0));
    if (id == 0 || !m_s.elements->contains(id))
        return;
    const ElementGeometry self = m_s.elements->geometry(id).value_or(ElementGeometry{});
    // A "=" argument takes its value from the view named after its first character.
    auto reference = [&](QStringView arg) -> ElementGeometry {
        // The text after the first character names the source: "=" alone takes the animated
        // element's own value, "=12" takes element 12's, and "=0" or an unreadable id gives the
        // zero geometry.
        const QStringView rest = arg.mid(1);
        if (rest.isEmpty())
            return self;
        const int other = PageScript::leadingInt(rest);
        if (other == 0)
            return {};
        return m_s.elements->geometry(other).value_or(ElementGeometry{});
    };
    auto has = [&](int pos) { return pos < args.size(); };
    auto isRef = [&](int pos) { return args.at(pos).contains(QLatin1Char('=')); };
    auto units = [&](int pos, bool vertical, double ElementGeometry::*field) -> double {
        // A missing position gives 0, not the element's current value; rotation and alpha that are
        // left unset also stay at ElementGeometry's 0.
        if (!has(pos))
            return 0;
        if (isRef(pos))
            return reference(args.at(pos)).*field;
        return m_s.points(PageScript::leadingInt(args.at(pos)), vertical);
    };

    ElementGeometry to;
    to.y = units(1, true, &ElementGeometry::y);
    to.x = units(2, false, &ElementGeometry::x);
    to.width = units(3, false, &ElementGeometry::width);
    to.height = units(4, true, &ElementGeometry::height);
    if (has(5))
        to.rotation = isRef(5) ? reference(args.at(5)).rotation : PageScript::leadingInt(args.at(5)) / 180.0 * std::numbers::pi;
    if (has(6))
        to.alpha = isRef(6) ? reference(args.at(6)).alpha : PageScript::decimalValue(args.at(6));
    const double seconds = has(7) ? PageScript::decimalValue(args.at(7)) : 0.0;
    // Each argument past the eighth adds one trace line and is otherwise ignored.
    for (int extra = 8; extra < args.size(); ++extra)
        ENGINE_TRACE(QStringLiteral("这个不应该显示，动画应该没有这个属性，如果显示则为数据库错误"));

    // Sizes below zero and non-finite values from a package mean nothing drawable.
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    to.x = finite(to.x);
    to.y = finite(to.y);
    // A width of -5 becomes 0 and a NaN x becomes 0; a negative duration becomes 0, so the
    // animation happens at once.
    to.width = qMax(0.0, finite(to.width));
    to.height = qMax(0.0, finite(to.height));
    to.rotation = finite(to.rotation);
    to.alpha = finite(to.alpha);
    m_s.elements->animate(id, to, qMax(0.0, finite(seconds)));
}

QStringList PageCommandEngine::queue() const
{
    QStringList lines;
    lines.reserve(m_queue.size());
    for (QStringView l : m_queue)
        lines << l.toString();
    return lines;
}
