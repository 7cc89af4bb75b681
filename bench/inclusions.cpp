// One whole inclusion per mode: the observations read from their texts, the calculation and
// the whole report rendered into memory, as a batch row or the dialogue does before it asks
// for the destination; every mode of the registry, from its cases below. The report-only
// timings render the same report from results computed once beforehand.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/fields.h"
#include "driver/promptio.h"
#include "driver/report.h"
#include "modes/h2o/calc.h"
#include "modes/h2o/report.h"
#include "modes/hal/calc.h"
#include "modes/hal/report.h"
#include "modes/registry.h"

namespace {

// An inclusion of a mode: the benchmark's name and the texts of the mode's observation
// columns, the label first.
struct InclusionCase {
    const char* name;
    std::string_view code;
    std::vector<std::string_view> values;
};

const InclusionCase kCases[] = {
    {"inclusion/h2o/th100", "h2o", {"H2O INCLUSION", "100"}},
    {"inclusion/h2o/th150", "h2o", {"H2O INCLUSION", "150"}},
    {"inclusion/h2o/th250", "h2o", {"H2O INCLUSION", "250"}},
    {"inclusion/h2o/th350", "h2o", {"H2O INCLUSION", "350"}},
    {"inclusion/co2/th20", "co2", {"TH20 LIQUID CO2", "20"}},
    {"inclusion/hal/ice_th100", "hal", {"HAL INCLUSION", "ice", "-10", "100"}},
    {"inclusion/hal/nacl_th200", "hal", {"HAL INCLUSION", "nacl", "200", "200"}},
    {"inclusion/hal/clat_th250", "hal", {"HAL INCLUSION", "clat", "5", "250"}},
    {"inclusion/chn/saltfree_gas", "chn", {"CHN INCLUSION", "20", "gas", "25", "0.99", ""}},
    {"inclusion/chn/saltfree_liquid", "chn", {"CHN INCLUSION", "12", "liquid", "20", "0.35", ""}},
    {"inclusion/chn/clathrate_liquid", "chn", {"CHN INCLUSION", "20", "liquid", "25", "0.3", "5"}},
    {"inclusion/chm/gas", "chm", {"CHM INCLUSION", "20", "gas", "25", "0.8"}},
    {"inclusion/chm/liquid", "chm", {"CHM INCLUSION", "15", "liquid", "20", "0.4"}},
};

void WholeInclusion(benchmark::State& state, const modes::ModeInfo* mode, const InclusionCase* c) {
    const driver::Row row(c->values);
    modes::Request request;
    request.isochores = false;
    request.values = false;
    for (auto _ : state) {
        const modes::Inclusion inc = mode->compute(row, request);
        benchmark::DoNotOptimize(inc.report.data());
        benchmark::DoNotOptimize(inc.report.size());
    }
}

// Every mode of the registry with its cases; a mode without a case stops the program.
const bool kRegistered = [] {
    for (const modes::ModeInfo* mode : modes::all_modes()) {
        bool any = false;
        for (const InclusionCase& c : kCases) {
            if (c.code != mode->code) continue;
            benchmark::RegisterBenchmark(c.name, WholeInclusion, mode, &c)
                ->Unit(benchmark::kMicrosecond);
            any = true;
        }
        if (!any) {
            std::fprintf(stderr, "bench/inclusions.cpp: no inclusion of mode %.*s\n",
                         int(mode->code.size()), mode->code.data());
            std::exit(1);
        }
    }
    return true;
}();

// Keeps the finished report alive so that nothing of it is optimized away.
void keep(const driver::Report& report) {
    benchmark::DoNotOptimize(report.text().data());
    benchmark::DoNotOptimize(report.text().size());
}

// ---- reports alone, from results computed once

void ReportH2o(benchmark::State& state) {
    const std::string label = driver::pad40("INCLUSION TH150");
    const modes::h2o::Observations obs{150.0f};
    const modes::h2o::Result r = modes::h2o::calc(obs);
    for (auto _ : state) keep(modes::h2o::report(label, obs, r));
}
BENCHMARK(ReportH2o)->Name("report/h2o/th150")->Unit(benchmark::kMicrosecond);

void ReportHal(benchmark::State& state) {
    const std::string label = driver::pad40("HAL INCLUSION");
    const modes::hal::Observations obs{modes::hal::LastSolid::ice, -10.0f, 100.0f};
    const modes::hal::Result res = modes::hal::calc(obs);
    for (auto _ : state) keep(modes::hal::report(label, obs, res));
}
BENCHMARK(ReportHal)->Name("report/hal/ice_th100")->Unit(benchmark::kMicrosecond);

}  // namespace
