#ifndef PAIREDRATIO_H
#define PAIREDRATIO_H

// One work's time over another's, read from pairs of runs one right after
// the other (in turns, which goes first), so that both of a pair see the
// same load on a shared machine. Each run is timed in processor time, which
// leaves out the time other processes take.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

template <typename Work> double secondsOf(Work work)
{
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// Runs the pairs for as long as the benchmark runs and sets the counter
// "ratio" to the median of the pairs' ratios, measured time over baseline.
template <typename Measured, typename Baseline>
void medianRatioOfPairs(benchmark::State& state, Measured measured, Baseline baseline)
{
    std::vector<double> ratios;
    for (auto _ : state) {
        double measuredTime = 0.0;
        double baselineTime = 0.0;
        if (ratios.size() % 2 == 0) {
            baselineTime = secondsOf(baseline);
            measuredTime = secondsOf(measured);
        } else {
            measuredTime = secondsOf(measured);
            baselineTime = secondsOf(baseline);
        }
        ratios.push_back(measuredTime / baselineTime);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

#endif
