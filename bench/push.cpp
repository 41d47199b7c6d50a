// The push link reads its events from a stream: TCP hands the bytes over in
// reads of any size, and the stream buffer takes the complete JSON objects from
// them. This compares 10,000 events (one line of compact JSON each, as the
// server writes them) arriving in random reads of 1 to 1,500 bytes through the
// stream buffer with QJsonDocument::fromJson of each event's bytes on its own,
// the parse the link needs anyway. Both sides are timed in turn in each
// iteration (InTurn); "ratio" is the stream buffer's time over the parser's
// alone (aim: at most 1.5).
#include "PushStreamBuffer.h"
#include "Verdict.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <benchmark/benchmark.h>

namespace {
constexpr int kEvents = 10000;

struct Corpus {
    QList<QByteArray> events;  // each event's bytes, CR LF after it
    QList<QByteArray> reads;   // the same bytes in random reads
};

const Corpus &corpus()
{
    static const Corpus c = [] {
        const char *const names[] = {"雨后彩虹", "快乐学习", "欣欣向荣", "王老师", "小明同学"};
        const char *const texts[] = {"先通分：1/2 = 3/6，1/3 = 2/6，加起来是5/6。", "这张照片拍得真好看！",
                                     "明天一起去图书馆吗？", "谢谢你的回答，讲得很清楚！", "I like this {picture} \"very\" much",
                                     "同学们在运动会上表现得都很棒。"};
        unsigned seed = 11;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7fff;
        };
        Corpus out;
        QByteArray all;
        for (int i = 0; i < kEvents; ++i) {
            const int kind = 1 + int(next() % 9);
            const QJsonObject author{{"id", 1000 + int(next() % 50)}, {"name", names[next() % 5]},
                                     {"face", "http://127.0.0.1:8321/static/face2.png"}};
            const QJsonObject event{
                {"id", QString::number(90000 + i)},
                {"action", kind % 2 ? QJsonValue(kind) : QJsonValue(QString::number(kind))},
                {"parent", QString::number(100 + next() % 900)},
                {"time", QString::number(1733900000 + i)},
                {"author", author},
                {"item", QJsonObject{{"id", int(next())}, {"text", texts[next() % 6]}, {"author", author},
                                     {"time", QString::number(1733900000 + i)}, {"image", ""}}},
            };
            const QByteArray bytes = QJsonDocument(event).toJson(QJsonDocument::Compact) + "\r\n";
            out.events << bytes;
            all += bytes;
        }
        for (qsizetype at = 0; at < all.size();) {
            const qsizetype n = 1 + qsizetype(next() % 1500);
            out.reads << all.mid(at, n);
            at += n;
        }
        return out;
    }();
    return c;
}

void BM_PushStream(benchmark::State &state)
{
    const Corpus &c = corpus();
    int streamed = 0, parsed = 0;
    InTurn turns;
    for (auto _ : state) {
        const bool ok = turns.once(
            [&] {
                PushStreamBuffer buffer;
                streamed = 0;
                for (const QByteArray &read : c.reads)
                    buffer.append(read, [&](const QJsonObject &o) {
                        benchmark::DoNotOptimize(o);
                        ++streamed;
                    });
                return streamed == kEvents;
            },
            [] {},
            [&] {
                parsed = 0;
                for (const QByteArray &e : c.events) {
                    const QJsonObject o = QJsonDocument::fromJson(e).object();
                    benchmark::DoNotOptimize(o);
                    parsed += o.isEmpty() ? 0 : 1;
                }
                return parsed == kEvents;
            },
            [] {});
        if (!ok)
            state.SkipWithError("not every event came out");
    }
    turns.report(state, "stream", "parser");
    state.counters["reads"] = double(c.reads.size());
}
BENCHMARK(BM_PushStream)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_PushStream", "stream buffer in random reads / JSON parser alone", 1.5);
    benchmark::Shutdown();
    return 0;
}
