// The push link's stream: bytes as TCP hands them over, in reads of any size,
// through the stream buffer, and every object it yields through the link's
// routing (the banner gate with every switch on, the banner's texts and tap
// target). The objects, in order, and the bytes dropped do not depend on how
// the bytes were split (unless an object outgrew the bound); nothing is kept
// past the bound; a parse of the same bytes at once agrees.
//
// Input: the first line gives the reads' sizes (each byte b: b + 1 bytes,
// taken in turn; an empty line: one read), the rest is the stream.
#include "FuzzSupport.h"

#include "LKTopNotiView.h"
#include "LKUtileClass.h"
#include "PushStreamBuffer.h"
#include "Singleton.h"
#include "UserDefaults.h"

#include <QJsonDocument>

namespace {
struct Run {
    QList<QJsonObject> objects;
    qint64 dropped = 0;
    bool overflowed = false;
};

Run feed(const QByteArray &stream, const QByteArray &sizes)
{
    Run run;
    PushStreamBuffer buffer;
    qsizetype at = 0;
    int turn = 0;
    while (at < stream.size()) {
        const qsizetype n = sizes.isEmpty() ? stream.size() : qsizetype(quint8(sizes.at(turn++ % sizes.size()))) + 1;
        const QByteArray read = stream.mid(at, n);
        at += read.size();
        if (!buffer.append(read, [&](const QJsonObject &o) { run.objects << o; })) {
            run.overflowed = true;
            FUZZ_CHECK(buffer.pendingBytes() == 0, QStringLiteral("bytes kept after an overflow"));
        }
        FUZZ_CHECK(buffer.pendingBytes() <= PushStreamBuffer::kMaxObjectBytes,
                   QStringLiteral("%1 bytes kept").arg(buffer.pendingBytes()));
    }
    FUZZ_CHECK(buffer.receivedBytes() == stream.size(), QStringLiteral("bytes lost"));
    run.dropped = buffer.droppedBytes();
    return run;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray sizes, stream;
    Fuzz::splitFirstLine(Fuzz::bytes(data, size), &sizes, &stream);

    const Run split = feed(stream, sizes);
    const Run whole = feed(stream, {});
    if (!split.overflowed && !whole.overflowed) {
        FUZZ_CHECK(split.objects == whole.objects, QStringLiteral("the split changed the objects"));
        FUZZ_CHECK(split.dropped == whole.dropped, QStringLiteral("the split changed the bytes dropped"));
    }
    // Each object is one a JSON parser reads back the same.
    for (const QJsonObject &o : split.objects)
        FUZZ_CHECK(QJsonDocument::fromJson(QJsonDocument(o).toJson()).object() == o, QStringLiteral("not an object"));

    // Through the link's routing: to the banner (every switch on), its texts and its tap target.
    TestEnvironment &env = Fuzz::environment();
    for (const char *s : {"replyswitch", "chatswitch", "sysswitch"})
        env.defaults->setValue(QLatin1String(s), true);
    static Singleton link;
    static LKTopNotiView banner;
    LKUtileClass::setTopNotiPresenter([](const QJsonObject &event) {
        banner.setMessage(event);
        const LKTopNotiView::Target target = LKTopNotiView::targetFor(event);
        FUZZ_CHECK(target.identifier.isEmpty() == banner.label1().isEmpty(), banner.label1());
        banner.label2();
        banner.label3();
    });
    for (const QJsonObject &o : split.objects)
        link.handleEvent(o);
    Fuzz::settle();
    return 0;
}
