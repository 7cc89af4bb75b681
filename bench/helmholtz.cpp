// Timings of the reference equations of state: pressure, saturation state, density on a
// branch, and one inclusion (saturation at TH and a 40-point isochore), each at typical
// states of inclusion work.

#include "eos/helmholtz/helmholtz.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "eos/co2/span_wagner.h"
#include "eos/helmholtz/inclusion.h"
#include "eos/water/iapws95.h"

namespace {

using eos::Phase;
using eos::helmholtz::Fluid;

// The fluid comes in as a function pointer and is called once before the loop, so the time covers
// evaluating the equation and not fetching its coefficients.
void Pressure(benchmark::State& state, const Fluid& (*fluid)(), double rho, double T) {
    const Fluid& f = fluid();
    for (auto _ : state) {
        // Without these two calls the compiler could treat the state as constant and compute the
        // pressure once, outside the timed loop.
        benchmark::DoNotOptimize(rho);
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(eos::helmholtz::pressure(f, rho, T));
    }
}
// bench/main.cpp finds the time target by the start of the name: "modern/pressure/" gives 1 us,
// and a name that matches no prefix there is not checked.
BENCHMARK_CAPTURE(Pressure, water, eos::water::iapws95, 838.025, 500.0)
    ->Name("modern/pressure/IAPWS-95_500K_838kgm3");
BENCHMARK_CAPTURE(Pressure, co2, eos::co2::span_wagner, 773.4, 293.15)
    ->Name("modern/pressure/Span-Wagner_293K_773kgm3");

void SaturationAt(benchmark::State& state, const Fluid& (*fluid)(), double T) {
    const Fluid& f = fluid();
    // Tried once untimed, so that an empty result is reported as an error instead of being timed
    // as a fast success; bench/main.cpp leaves runs with an error out of its targets.
    if (!eos::helmholtz::saturation(f, T)) {
        state.SkipWithError("no saturation state");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(eos::helmholtz::saturation(f, T));
    }
}
BENCHMARK_CAPTURE(SaturationAt, water_450, eos::water::iapws95, 450.0)
    ->Name("modern/saturation/IAPWS-95_450K");
BENCHMARK_CAPTURE(SaturationAt, water_640, eos::water::iapws95, 640.0)
    ->Name("modern/saturation/IAPWS-95_640K");
BENCHMARK_CAPTURE(SaturationAt, co2_280, eos::co2::span_wagner, 280.0)
    ->Name("modern/saturation/Span-Wagner_280K");
// Just below the critical temperature of CO2 (about 304.13 K), where the liquid and vapour
// densities nearly meet.
BENCHMARK_CAPTURE(SaturationAt, co2_304, eos::co2::span_wagner, 304.12)
    ->Name("modern/saturation/Span-Wagner_304.12K");

// The phase picks the branch when both a liquid and a vapour density exist at T; as above, a state
// without a solution is skipped before timing.
void Density(benchmark::State& state, const Fluid& (*fluid)(), double T, double p, Phase phase) {
    const Fluid& f = fluid();
    if (!eos::helmholtz::density(f, T, p, phase)) {
        state.SkipWithError("no density");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(eos::helmholtz::density(f, T, p, phase));
    }
}
// Water boils at about 2.6 MPa at 500 K, so 10 MPa lies on the liquid side and the 1 MPa of the
// next case on the vapour side.
BENCHMARK_CAPTURE(Density, water_liquid, eos::water::iapws95, 500.0, 10.0, Phase::liquid)
    ->Name("modern/density/IAPWS-95_liquid_500K_10MPa");
BENCHMARK_CAPTURE(Density, water_vapour, eos::water::iapws95, 500.0, 1.0, Phase::vapour)
    ->Name("modern/density/IAPWS-95_vapour_500K_1MPa");
// Above the critical temperature and pressure there is a single fluid density, so liquid here does
// not select between two coexisting phases.
BENCHMARK_CAPTURE(Density, water_fluid, eos::water::iapws95, 873.15, 100.0, Phase::liquid)
    ->Name("modern/density/IAPWS-95_873K_100MPa");
BENCHMARK_CAPTURE(Density, co2_liquid, eos::co2::span_wagner, 280.0, 10.0, Phase::liquid)
    ->Name("modern/density/Span-Wagner_liquid_280K_10MPa");
BENCHMARK_CAPTURE(Density, co2_vapour, eos::co2::span_wagner, 280.0, 3.0, Phase::vapour)
    ->Name("modern/density/Span-Wagner_vapour_280K_3MPa");

// A liquid water inclusion of TH 200 C: saturation at TH and the isochore every 25 K over
// 40 points, as the batch computes it.
void InclusionWater(benchmark::State& state) {
    const double TH = 473.15;
    std::vector<double> temperatures;
    // Starts at TH itself (k = 0) and ends at 473.15 + 25 * 39 = 1448.15 K.
    for (int k = 0; k < 40; ++k) temperatures.push_back(TH + 25.0 * k);
    for (auto _ : state) {
        benchmark::DoNotOptimize(temperatures.data());
        // The saturation state at TH is solved again in each round, so the time is that of a whole
        // inclusion and not of the isochore alone.
        const eos::helmholtz::InclusionResult r =
            eos::helmholtz::homogenize(eos::water::iapws95(), TH, Phase::liquid, temperatures, 1e9);
        benchmark::DoNotOptimize(r.value->isochore.data());
    }
}
BENCHMARK(InclusionWater)->Name("modern/inclusion/IAPWS-95_th200_40points");

}  // namespace
