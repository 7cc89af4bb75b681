// The plot of a batch: fitting an inclusion's label to the legend's width, for an ordinary
// label and for one of 100 000 characters; an inclusion's classic curves; and a whole plot of
// 500 inclusions, from the inclusions as the batch gathers them to the file, as a scene
// alone and written as plain SVG or rendered by cairo.

#include "batch/plot.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modes/registry.h"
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

// One water-salt inclusion of both classic models as a plot asks for it, with their curves
// every 25 C between the table's rows (range 1), and as the table alone asks (range 0).
void InclusionCurves(benchmark::State& state) {
    const modes::ModeInfo& hal = *modes::find_mode("hal");
    modes::Request request;
    request.report = false;
    request.values = false;
    request.curve_points = state.range(0) != 0 ? plot::kMaxIsochorePoints : 0;
    const std::string_view values[] = {"Qtz-1", "ice", "-3.5", "185.2"};
    for (auto _ : state) {
        modes::Inclusion inc = hal.compute(driver::Row(values), request);
        benchmark::DoNotOptimize(inc.isochores.data());
    }
}
BENCHMARK(InclusionCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 500 water-salt inclusions of 20 assemblages, ice melting at -0.5 to -20 C and
// homogenizing at 100 to 350 C, both classic models each with their curves, as a plot's
// batch computes them.
const std::vector<plot::PlotInclusion>& brines() {
    static const std::vector<plot::PlotInclusion> out = [] {
        std::vector<plot::PlotInclusion> v;
        const modes::ModeInfo& hal = *modes::find_mode("hal");
        modes::Request request;
        request.report = false;
        request.values = false;
        request.curve_points = plot::kMaxIsochorePoints;
        for (int i = 0; i < 500; ++i) {
            const std::string label = "Qtz-" + std::to_string(i);
            const std::string Tm = std::to_string(-0.5 - 0.039 * i);
            const std::string TH = std::to_string(100.0 + 0.5 * i);
            const std::string_view values[] = {label, "ice", Tm, TH};
            modes::Inclusion inc = hal.compute(driver::Row(values), request);
            v.push_back({label, "assemblage " + std::to_string(i % 20), std::move(inc.isochores)});
        }
        return v;
    }();
    return out;
}

plot::PlotData gathered() {
    plot::PlotData data(true);
    for (const plot::PlotInclusion& inc : brines()) data.add(inc);
    return data;
}

void PlotScene500(benchmark::State& state) {
    const plot::PlotData data = gathered();
    for (auto _ : state) {
        const plot::Scene s = plot::build_scene(*modes::find_mode("hal"), data, {});
        benchmark::DoNotOptimize(s.items.data());
    }
}
BENCHMARK(PlotScene500)->Unit(benchmark::kMillisecond);

// Gathering, the scene and the file (SVG plain, PNG and PDF by cairo), written to /dev/null.
void PlotFile500(benchmark::State& state) {
    const auto format = batch::PlotFormat(state.range(0));
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        const plot::PlotData data = gathered();
        const plot::Scene s = plot::build_scene(*modes::find_mode("hal"), data, {});
        const std::string why = batch::draw_plot(sink, format, s);
        benchmark::DoNotOptimize(why.data());
    }
    std::fclose(sink);
}
BENCHMARK(PlotFile500)
    ->Arg(int(batch::PlotFormat::Svg))
    ->Arg(int(batch::PlotFormat::Png))
    ->Arg(int(batch::PlotFormat::Pdf))
    ->Unit(benchmark::kMillisecond);

}  // namespace
