// Timings of the equation of state of Duan & Zhang (2006): the pressure at (T, V, x), which
// an isochore point takes, in each parameter set, and the molar volume at (T, P, x) on the
// stable branch.

#include <benchmark/benchmark.h>

#include "eos/h2o_co2/duan_zhang2006.h"

namespace {

namespace co2w = eos::h2o_co2;

// An equimolar fluid at 600 C and 77.9 cm3/mol (1000 bar, the low-pressure set alone), and
// at 800 C and 38.8 cm3/mol (5000 bar: the low-pressure set's pressure, above 2000 bar,
// then the high-pressure set's).
void Pressure(benchmark::State& state, double T, double V, double XCO2) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(V);
        benchmark::DoNotOptimize(co2w::duan_zhang_pressure(T, V, XCO2));
    }
}
BENCHMARK_CAPTURE(Pressure, low, 873.15, 77.9155, 0.5)
    ->Name("modern/pressure/Duan-Zhang_600C_1000bar_x0.5");
BENCHMARK_CAPTURE(Pressure, high, 1073.15, 38.8138, 0.5)
    ->Name("modern/pressure/Duan-Zhang_800C_5000bar_x0.5");

// The volume of the same states: a scan of the volume for every root and their Gibbs energy.
void Volume(benchmark::State& state, double T, double P, double XCO2) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(P);
        benchmark::DoNotOptimize(co2w::duan_zhang_volume(T, P, XCO2));
    }
}
BENCHMARK_CAPTURE(Volume, low, 873.15, 1000.0, 0.5)
    ->Name("modern/volume/Duan-Zhang_600C_1000bar_x0.5");
BENCHMARK_CAPTURE(Volume, high, 1073.15, 5000.0, 0.5)
    ->Name("modern/volume/Duan-Zhang_800C_5000bar_x0.5");

}  // namespace
