// The legend of a batch plot: fitting an inclusion's label to the legend's width, for an
// ordinary label and for one of 100 000 characters.

#include <benchmark/benchmark.h>

#include <string>

#include "plot/scene.h"

namespace {

void LegendLabel(benchmark::State& state) {
    const std::string label(std::size_t(state.range(0)), 'm');
    for (auto _ : state) {
        const std::string shown = plot::legend_label(label);
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(LegendLabel)->Arg(60)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
