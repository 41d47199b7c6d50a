// Building the models of a 1000-element "ask_list" answer from its text, against
// parsing the same text to JSON alone. The counter "ratio" is
// (parse + models) / parse, measured in the same iterations (aim: <= 2).
#include "LKSqlParser.h"
#include "Verdict.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Builds the compact JSON text of an answer object with state 1, an empty result and n asks.
// Authors cycle over 50 ids, texts over 5, and every third ask (i % 3 == 0) carries an image
// object, so 334 of 1000 asks have one.
QByteArray askListAnswer(int n)
{
    // Read once per build, so every ask's time is fixed relative to the moment the text is first
    // made.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QStringList texts{"这道分数加减法怎么算？1/2 + 1/3 等于多少？", "“床前明月光”的下一句是什么？",
                            "apple 的复数形式怎么写？", "长方形的周长公式是什么？", "怎样写好一篇观察日记？"};
    QJsonArray list;
    for (int i = 0; i < n; ++i) {
        QJsonObject ask{
            {"id", QString::number(100000 + i)},
            {"author", QJsonObject{{"id", 1000 + i % 50},
                                   {"name", QStringLiteral("同学%1").arg(i % 50)},
                                   {"face", QStringLiteral("http://127.0.0.1:8321/static/face%1.png").arg(1 + i % 5)}}},
            {"text", texts.at(i % texts.size())},
            // Spread over about two months: recent ones as minutes, hours and
            // days, older ones as dates.
            {"time", QString::number(now - qint64(i) * 5000 - 30)},
            {"grade", QString::number(1 + i % 9)},
            {"subject", QString::number(1 + i % 6)},
            {"money", QString::number((i % 4) * 5)},
            {"count", QString::number(i % 7)},
            {"adopt", "0"},
        };
        if (i % 3 == 0)
            ask.insert("image", QJsonObject{{"max", QStringLiteral("http://127.0.0.1:8321/static/pic%1.jpg").arg(1 + i % 6)},
                                            {"min", QStringLiteral("http://127.0.0.1:8321/static/pic%1_min.jpg").arg(1 + i % 6)},
                                            {"width", 320},
                                            {"height", 240}});
        list.append(ask);
    }
    return QJsonDocument(QJsonObject{{"state", 1}, {"result", ""}, {"list", list}}).toJson(QJsonDocument::Compact);
}

const QByteArray &answerText()
{
    // The static is built on the first call and shared by both benchmarks, so each parses
    // identical bytes and building the text never falls inside a timed loop.
    static const QByteArray text = askListAnswer(1000);
    return text;
}

void BM_ParseOnly(benchmark::State &state)
{
    const QByteArray &text = answerText();
    for (auto _ : state) {
        // The parsed object is kept alive through DoNotOptimize so the parse itself is not
        // dropped.
        QJsonObject answer = QJsonDocument::fromJson(text).object();
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_AskListTextToModels(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const QByteArray &text = answerText();
    double parseNs = 0, totalNs = 0;
    for (auto _ : state) {
        // Three timestamps split each iteration: t0 to t1 is parsing alone, t1 to t2 is building
        // the models from the already parsed list.
        const auto t0 = Clock::now();
        const QJsonObject answer = QJsonDocument::fromJson(text).object();
        const auto t1 = Clock::now();
        LKList<LKAsk> models = LKSqlParser::listWith(answer.value(QLatin1String("list")), &LKSqlParser::parserAskWithDic);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(models);
        // Both spans are summed over all iterations, so the ratio is total / parse; for example 4
        // ms parsing and 3 ms of models give 7 / 4 = 1.75, within the aim of 2.
        parseNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        totalNs += std::chrono::duration<double, std::nano>(t2 - t0).count();
        // The count must match the 1000 asks the text was built with; any other count marks the
        // run as failed.
        if (models.size() != 1000)
            state.SkipWithError("wrong model count");
    }
    state.counters["ratio"] = totalNs / parseNs;
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_AskListTextToModels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after all runs, with the aim of 2.0 handed to the reporter.
    reporter.ratio("BM_AskListTextToModels", "ask_list text to models / parsing alone", 2.0);
    benchmark::Shutdown();
    return 0;
}
