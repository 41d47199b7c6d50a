// The text manager takes an answer body, deletes every control character (Cc, Cf)
// and parses the rest as JSON. This compares that whole step on a 2 MB answer full
// of raw line breaks, tabs and format characters with QJsonDocument::fromJson of
// the same text already without them. The "ratio" counter of BM_TextManager is
// the text manager's time over the parser's alone (aim: at most 1.5).
#include "HttpTransport.h"
#include "Verdict.h"
#include "LKKDLAPI.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {
struct Corpus {
    QByteArray raw;    // the answer as the server sends it
    QByteArray clean;  // the same without control characters
};

// A list answer of about 2 MB: mixed Chinese and ASCII texts with a raw control
// or format character every few characters, and line breaks between members.
// The clean text is built alongside, without them, so that the check of the
// text manager's result does not rest on the deletion it checks.
const Corpus &corpus()
{
    static const Corpus c = [] {
        const char *const controls[] = {"\n", "\r\n", "\t", "\xE2\x80\x8B" /* ZWSP */, "\xE2\x80\x8D" /* ZWJ */,
                                        "\xC2\xAD" /* soft hyphen */, "\xEF\xBB\xBF" /* BOM */, "\x0B", "\x1B"};
        const char *const words[] = {"作文", "第一单元", "春天来了", "lesson", "我的妈妈", "a picture of", "小明",
                                     "数学", "《荷塘月色》", "2026", "好朋友", "reading"};
        Corpus out;
        out.raw.reserve(2'200'000);
        out.clean.reserve(2'000'000);
        auto text = [&out](const QByteArray &t) {
            out.raw += t;
            out.clean += t;
        };
        auto control = [&out](const char *t) { out.raw += t; };
        unsigned seed = 7;
        auto next = [&seed]() {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7fff;
        };
        text("{\"state\":1,");
        control("\r\n");
        text("\"result\":\"成功\",");
        control("\r\n");
        text("\"list\":[");
        for (int item = 0; out.raw.size() < 2'000'000; ++item) {
            if (item) {
                text(",");
                control("\r\n");
            }
            text("{\"id\":\"" + QByteArray::number(10000 + item) + "\",");
            control("\n\t");
            text("\"title\":\"");
            for (int w = 0; w < 4; ++w) {
                text(words[next() % std::size(words)]);
                control(controls[next() % std::size(controls)]);
            }
            text("\",");
            control("\n\t");
            text("\"content\":\"");
            for (int w = 0; w < 24; ++w) {
                text(words[next() % std::size(words)]);
                if (next() % 2)
                    control(controls[next() % std::size(controls)]);
            }
            text("\",");
            control("\n\t");
            text("\"view\":" + QByteArray::number(next()) + ",\"good\":" + QByteArray::number(next() % 100) + "}");
        }
        text("]}");
        control("\r\n");
        return out;
    }();
    return c;
}

void BM_FromJson(benchmark::State &state)
{
    const QByteArray &clean = corpus().clean;
    for (auto _ : state) {
        QJsonObject answer = QJsonDocument::fromJson(clean).object();
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * clean.size());
}
BENCHMARK(BM_FromJson)->Unit(benchmark::kMillisecond);

// Each iteration runs the text manager's step on the raw answer and the parser
// alone on the clean text, one right after the other, so that both see the same
// machine; "ratio" is the sum of the first times over the sum of the second.
void BM_TextManager(benchmark::State &state)
{
    const QByteArray &raw = corpus().raw;
    const QByteArray &clean = corpus().clean;
    const QByteArray type = "text/html; charset=utf-8";
    if (LKKDLAPI::HttpManager::readText(raw, type).answer != QJsonDocument::fromJson(clean).object()) {
        state.SkipWithError("the cleaned corpus does not give the clean answer");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double textNs = 0, parserNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            LKKDLAPI::HttpManager::Outcome outcome = LKKDLAPI::HttpManager::readText(raw, type);
            benchmark::DoNotOptimize(outcome);
        }
        const auto t1 = Clock::now();
        {
            QJsonObject answer = QJsonDocument::fromJson(clean).object();
            benchmark::DoNotOptimize(answer);
        }
        const auto t2 = Clock::now();
        textNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        parserNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    state.counters["ratio"] = textNs / parserNs;
    state.counters["text_ms"] = textNs / 1e6 / double(state.iterations());
    state.counters["parser_ms"] = parserNs / 1e6 / double(state.iterations());
    state.counters["MB"] = raw.size() / 1e6;
}
BENCHMARK(BM_TextManager)->Unit(benchmark::kMillisecond);

// The deletion alone, for reference.
void BM_DeleteControlCharacters(benchmark::State &state)
{
    const QByteArray &raw = corpus().raw;
    for (auto _ : state) {
        QByteArray cleaned = LKKDLAPI::removeUnescapedCharacterUtf8(raw);
        benchmark::DoNotOptimize(cleaned);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * raw.size());
}
BENCHMARK(BM_DeleteControlCharacters)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_TextManager", "text manager / JSON parser alone", 1.5);
    benchmark::Shutdown();
    return 0;
}
