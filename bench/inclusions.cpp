// One whole inclusion per mode: the calculation from the observations and the whole report
// rendered into memory, as the dialogue does before it asks for the destination. The
// report-only timings render the same report from results computed once beforehand.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "driver/promptio.h"
#include "driver/report.h"
#include "modes/chm/calc.h"
#include "modes/chm/report.h"
#include "modes/chn/calc.h"
#include "modes/chn/report.h"
#include "modes/co2/calc.h"
#include "modes/co2/report.h"
#include "modes/h2o/calc.h"
#include "modes/h2o/report.h"
#include "modes/hal/calc.h"
#include "modes/hal/report.h"

namespace {

// Keeps the finished report alive so that nothing of it is optimized away.
void keep(const driver::Report& report) {
    benchmark::DoNotOptimize(report.text().data());
    benchmark::DoNotOptimize(report.text().size());
}

// ---- h2o

driver::Report h2o_inclusion(const std::string& label, float TH) {
    const modes::h2o::Observations obs{TH};
    return modes::h2o::report(label, obs, modes::h2o::calc(obs));
}

void InclusionH2o(benchmark::State& state, float TH) {
    const std::string label = driver::pad40("H2O INCLUSION");
    for (auto _ : state) {
        benchmark::DoNotOptimize(TH);
        keep(h2o_inclusion(label, TH));
    }
}
BENCHMARK_CAPTURE(InclusionH2o, th100, 100.0f)
    ->Name("inclusion/h2o/th100")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InclusionH2o, th150, 150.0f)
    ->Name("inclusion/h2o/th150")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InclusionH2o, th250, 250.0f)
    ->Name("inclusion/h2o/th250")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InclusionH2o, th350, 350.0f)
    ->Name("inclusion/h2o/th350")
    ->Unit(benchmark::kMicrosecond);

// ---- co2

driver::Report co2_inclusion(const std::string& label, float Th) {
    const modes::co2::Observations obs{Th};
    return modes::co2::report(label, obs, modes::co2::calc(obs));
}

void InclusionCo2(benchmark::State& state, float Th) {
    const std::string label = driver::pad40("TH20 LIQUID CO2");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Th);
        keep(co2_inclusion(label, Th));
    }
}
BENCHMARK_CAPTURE(InclusionCo2, th20, 20.0f)
    ->Name("inclusion/co2/th20")
    ->Unit(benchmark::kMicrosecond);

// ---- hal

modes::hal::Observations hal_observations(const char* solid, float Tm, float TH) {
    modes::hal::Observations obs;
    obs.solid = modes::hal::solid_of(solid);
    obs.Tm = Tm;
    obs.TH = TH;
    return obs;
}

driver::Report hal_inclusion(const std::string& label, const modes::hal::Observations& obs) {
    return modes::hal::report(label, obs, modes::hal::calc(obs));
}

void InclusionHal(benchmark::State& state, const char* solid, float Tm, float TH) {
    const std::string label = driver::pad40("HAL INCLUSION");
    modes::hal::Observations obs = hal_observations(solid, Tm, TH);
    for (auto _ : state) {
        benchmark::DoNotOptimize(obs.Tm);
        keep(hal_inclusion(label, obs));
    }
}
BENCHMARK_CAPTURE(InclusionHal, ice, "ICE", -10.0f, 100.0f)
    ->Name("inclusion/hal/ice_th100")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InclusionHal, nacl, "NACL", 200.0f, 200.0f)
    ->Name("inclusion/hal/nacl_th200")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InclusionHal, clat, "CLAT", 5.0f, 250.0f)
    ->Name("inclusion/hal/clat_th250")
    ->Unit(benchmark::kMicrosecond);

// ---- chn

modes::chn::Observations chn_observations(float TH, eos::Phase phase, float TV, float F) {
    modes::chn::Observations obs;
    obs.TH = TH;
    obs.phase = phase;
    obs.TV = TV;
    obs.F = F;
    obs.Fw = 1.0f - F;
    return obs;
}

void InclusionChn(benchmark::State& state, modes::chn::Observations obs) {
    const std::string label = driver::pad40("CHN INCLUSION");
    for (auto _ : state) {
        benchmark::DoNotOptimize(obs.TH);
        keep(modes::chn::report(label, obs, modes::chn::calc(obs)));
    }
}

void InclusionChnSaltFree(benchmark::State& state, float TH, eos::Phase phase, float TV, float F) {
    InclusionChn(state, chn_observations(TH, phase, TV, F));
}
BENCHMARK_CAPTURE(InclusionChnSaltFree, gas, 20.0f, eos::Phase::vapour, 25.0f, 0.99f)
    ->Name("inclusion/chn/saltfree_gas")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InclusionChnSaltFree, liquid, 12.0f, eos::Phase::liquid, 20.0f, 0.35f)
    ->Name("inclusion/chn/saltfree_liquid")
    ->Unit(benchmark::kMicrosecond);

void InclusionChnClathrate(benchmark::State& state, float TH, eos::Phase phase, float TV,
                           float F, float Tm) {
    modes::chn::Observations obs = chn_observations(TH, phase, TV, F);
    obs.clathrate = true;
    obs.Tm = Tm;
    InclusionChn(state, obs);
}
BENCHMARK_CAPTURE(InclusionChnClathrate, liquid, 20.0f, eos::Phase::liquid, 25.0f, 0.3f, 5.0f)
    ->Name("inclusion/chn/clathrate_liquid")
    ->Unit(benchmark::kMicrosecond);

// ---- chm

void InclusionChm(benchmark::State& state, float TH, eos::Phase phase, float TV, float F) {
    const std::string label = driver::pad40("CHM INCLUSION");
    modes::chm::Observations obs;
    obs.TH = TH;
    obs.phase = phase;
    obs.TV = TV;
    obs.F = F;
    obs.Fw = 1.0f - F;
    for (auto _ : state) {
        benchmark::DoNotOptimize(obs.TH);
        keep(modes::chm::report(label, obs, modes::chm::calc(obs)));
    }
}
BENCHMARK_CAPTURE(InclusionChm, gas, 20.0f, eos::Phase::vapour, 25.0f, 0.8f)
    ->Name("inclusion/chm/gas")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InclusionChm, liquid, 15.0f, eos::Phase::liquid, 20.0f, 0.4f)
    ->Name("inclusion/chm/liquid")
    ->Unit(benchmark::kMicrosecond);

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
    const modes::hal::Observations obs = hal_observations("ICE", -10.0f, 100.0f);
    const modes::hal::Result res = modes::hal::calc(obs);
    for (auto _ : state) keep(modes::hal::report(label, obs, res));
}
BENCHMARK(ReportHal)->Name("report/hal/ice_th100")->Unit(benchmark::kMicrosecond);

}  // namespace
