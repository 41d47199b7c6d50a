// Page command scripts: a tapped script run by the command engine over nine
// elements whose own scripts ("执行" splices them in) come from the input too,
// under a schedule of outside events — sounds ending or failing, the movie ending,
// the clock moving on, new taps, passes and clears. Afterwards every pending event
// is delivered until nothing is left to wait for: the engine must come to rest
// (idle, nothing queued) and never splice more than its bound.
//
// Input: the event schedule, a NUL byte, the tapped script, and then the scripts of
// elements 1, 2, ... each after a NUL byte. One schedule byte is one event: the low
// three bits the kind (0 the sound ends, 1 the sound fails, 2 the movie ends, 3 the
// clock moves on by the high bits x 250 ms, 4 a tap on the script of element high
// bits % 10 (0: the tapped one), 5 a pass, 6 a clear, 7 the random number and
// whether sounds end as they start).
#include "FuzzSupport.h"

#include "BookStorage.h"
#include "Clock.h"
#include "EngineFakes.h"
#include "PageCommandEngine.h"

#include <QDir>

namespace {
constexpr int kElements = 9;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> pieces = Fuzz::bytes(data, size).split('\0');
    const QByteArray schedule = pieces.value(0);
    QStringList scripts;  // 0: the tapped one, then elements 1..9
    for (int i = 1; i < pieces.size() && i <= kElements + 1; ++i)
        scripts << QString::fromUtf8(pieces.at(i));
    while (scripts.size() < kElements + 1)
        scripts << QString();

    QStringList journal;
    FakeElements elements(&journal);
    for (int id = 1; id <= kElements; ++id) {
        FakeElement e;
        e.visible = id % 3 != 0;
        e.geometry = {double(id), double(2 * id), 10.0 * id, 5.0 * id, 0.1 * id, 0.1 * id};
        e.script = scripts.at(id);
        elements.elements[id] = e;
    }
    FakeSoundLoader sounds(&journal);
    FakeMoviePlayer movies(&journal);
    VirtualClock clock;
    quint32 randomValue = 0;
    const QString media = Fuzz::workFolder() + QStringLiteral("/media/");
    PageCommandEngine::Services s;
    s.elements = &elements;
    s.sounds = &sounds;
    s.movies = &movies;
    s.clock = &clock;
    s.random = [&randomValue] { return randomValue; };
    // As the reader names media files: nothing for an id that could leave the folder.
    s.mediaPath = [&media](const QString &id) {
        return BookStorage::isSafeName(id) ? media + BookStorage::mediaFileName(id, QStringLiteral("salt"), QStringLiteral("1"))
                                           : QString();
    };
    s.points = [](int units, bool vertical) { return vertical ? units * 0.3528 : units * 0.32; };
    PageCommandEngine engine(s);

    auto currentSound = [&engine] { return dynamic_cast<FakeSound *>(engine.player()); };
    engine.start(scripts.at(0));
    for (const char byte : schedule) {
        const int kind = quint8(byte) & 7, arg = quint8(byte) >> 3;
        switch (kind) {
        case 0:
        case 1:
            if (FakeSound *sound = currentSound())
                sound->finish(kind == 0);
            break;
        case 2:
            movies.end();
            break;
        case 3:
            clock.advance(qint64(arg) * 250);
            break;
        case 4:
            engine.start(scripts.at(arg % (kElements + 1)));
            break;
        case 5:
            engine.zhixingSelfVcmdsWithClearALL(false);
            break;
        case 6:
            engine.zhixingSelfVcmdsWithClearALL(true);
            break;
        case 7:
            randomValue = quint32(arg) * 2654435761u;
            sounds.endOnPlay = arg & 1;
            break;
        }
        FUZZ_CHECK(engine.splices() <= PageCommandEngine::kMaxSplices, QString::number(engine.splices()));
    }

    // Everything waited for arrives: each round ends the sound and the movie and
    // lets every timer run. Each round takes at least one waiting line off the
    // queue, so the lines there can be limit it.
    qsizetype lines = 0;
    for (const QString &script : std::as_const(scripts))
        lines += script.count(QStringLiteral("\r\n")) + 1;
    const qsizetype rounds = 2 + lines * (PageCommandEngine::kMaxSplices + 1);
    sounds.endOnPlay = false;
    for (qsizetype round = 0; round < rounds && engine.state() != PageCommandEngine::State::Idle; ++round) {
        if (FakeSound *sound = currentSound())
            sound->finish(true);
        movies.end();
        clock.advance(qint64(INT_MAX) * 1000 + 1);
    }
    FUZZ_CHECK(engine.state() == PageCommandEngine::State::Idle,
               QStringLiteral("state %1, queue %2").arg(int(engine.state())).arg(engine.queue().join(QLatin1Char('|'))));
    FUZZ_CHECK(engine.queue().isEmpty(), engine.queue().join(QLatin1Char('|')));
    FUZZ_CHECK(engine.splices() <= PageCommandEngine::kMaxSplices, QString::number(engine.splices()));
    Fuzz::settle();
    return 0;
}
