#pragma once
// The verdict of a benchmark program: after the runs, each of its ratios with its
// aim and "ok" or "MISSED", one line each:
//   ratio <what / against what>: 1.23 (aim <= 1.5) ok
// A ratio is either a run's "ratio" counter or the real time of one run over that
// of another. A run filtered out gives no line; a run that stopped with an error
// gives its ratio as not measured, with the error:
//   ratio <what / against what>: not measured (BM_Ours: the rows are not shown) MISSED
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <unistd.h>

class VerdictReporter : public benchmark::ConsoleReporter
{
public:
    VerdictReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            const std::string name = r.benchmark_name();
            if (r.error_occurred || r.iterations <= 0) {
                m_errors[name] = r.error_occurred ? r.error_message : std::string("no iteration");
                continue;
            }
            m_times[name] = r.GetAdjustedRealTime();
            const auto ratio = r.counters.find("ratio");
            if (ratio != r.counters.end())
                m_ratios[name] = ratio->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The "ratio" counter of the run whose name is run or begins with run + "/".
    void ratio(const std::string &run, const char *label, double aim) const
    {
        if (const double *r = find(m_ratios, run))
            print(label, *r, aim);
        else
            printFailed(label, {run});
    }
    // The real time of one run over that of another (names as for ratio()).
    void timeRatio(const std::string &ours, const std::string &yardstick, const char *label, double aim) const
    {
        const double *a = find(m_times, ours);
        const double *b = find(m_times, yardstick);
        if (a && b && *b > 0)
            print(label, *a / *b, aim);
        else
            printFailed(label, {ours, yardstick});
    }

    static void print(const char *label, double ratio, double aim)
    {
        std::printf("ratio %s: %.2f (aim <= %.1f) %s\n", label, ratio, aim, ratio <= aim ? "ok" : "MISSED");
        std::fflush(stdout);
    }

private:
    // The line of a ratio whose runs stopped with an error (none for runs filtered out).
    void printFailed(const char *label, std::initializer_list<std::string> runs) const
    {
        for (const std::string &run : runs)
            if (const std::string *error = find(m_errors, run)) {
                std::printf("ratio %s: not measured (%s: %s) MISSED\n", label, run.c_str(), error->c_str());
                std::fflush(stdout);
                return;
            }
    }
    template <typename T>
    static const T *find(const std::map<std::string, T> &values, const std::string &run)
    {
        for (const auto &[name, value] : values)
            if (name == run || name.rfind(run + "/", 0) == 0)
                return &value;
        return nullptr;
    }
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_ratios;
    std::map<std::string, std::string> m_errors;
};

// One side of a comparison in its own run: each iteration times work() (which
// returns whether it did its work) and then tidies untimed. A work that fails
// ends the run with error (the timer stays paused: a run with an error may not
// resume it).
template <typename Work, typename Tidy>
void timeAlone(benchmark::State &state, Work &&work, Tidy &&tidy, const char *error)
{
    for (auto _ : state) {
        const bool ok = work();
        state.PauseTiming();
        tidy();
        if (!ok) {
            state.SkipWithError(error);
            break;
        }
        state.ResumeTiming();
    }
}

// Both sides of a comparison timed in turn within each iteration, the order
// alternating, so a loaded machine slows both alike. A side returns whether it did
// its work; its tidy step runs untimed right after it. report() sets the counters
// "<ours>_us", "<theirs>_us" and "ratio" (ours / theirs) and returns the ratio:
//   InTurn turns;
//   for (auto _ : state)
//       if (!turns.once([&] { return showOurs(f); }, [&] { emptyOurs(f); },
//                       [&] { return showPlain(f); }, [&] { emptyPlain(f); })) {
//           state.SkipWithError("the rows did not arrive");
//           break;
//       }
//   g_ratio = turns.report(state, "ours", "plain");
class InTurn
{
public:
    template <typename Ours, typename OursTidy, typename Theirs, typename TheirsTidy>
    bool once(Ours &&ours, OursTidy &&oursTidy, Theirs &&theirs, TheirsTidy &&theirsTidy)
    {
        bool a = false, b = false;
        auto timeOurs = [&] {
            const auto t0 = clock::now();
            a = ours();
            m_ours += clock::now() - t0;
            oursTidy();
        };
        auto timeTheirs = [&] {
            const auto t0 = clock::now();
            b = theirs();
            m_theirs += clock::now() - t0;
            theirsTidy();
        };
        if (m_oursFirst) {
            timeOurs();
            timeTheirs();
        } else {
            timeTheirs();
            timeOurs();
        }
        m_oursFirst = !m_oursFirst;
        return a && b;
    }

    double report(benchmark::State &state, const std::string &ours, const std::string &theirs) const
    {
        const double n = double(state.iterations());
        state.counters[ours + "_us"] = m_ours.count() * 1e6 / n;
        state.counters[theirs + "_us"] = m_theirs.count() * 1e6 / n;
        const double ratio = m_theirs.count() > 0 ? m_ours.count() / m_theirs.count() : 0;
        state.counters["ratio"] = ratio;
        return ratio;
    }

private:
    using clock = std::chrono::steady_clock;
    std::chrono::duration<double> m_ours{0}, m_theirs{0};
    bool m_oursFirst = true;
};
