// Timings of CO2 from its Raman splitting: a densimeter's density, the homogenization of an
// inclusion of that density (TH where the saturated density is the one measured), and the
// Raman part of 10^5 rows (target: 1 s on one core).

#include <benchmark/benchmark.h>

#include <vector>

#include "eos/co2/densimeter.h"
#include "eos/co2/span_wagner.h"
#include "eos/helmholtz/inclusion.h"

namespace {

void DensimeterDensity(benchmark::State& state, const char* name) {
    const eos::co2::Densimeter d = *eos::co2::preset_densimeter(name);
    double delta = 104.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(delta);
        benchmark::DoNotOptimize(eos::co2::density(d, delta));
    }
}
BENCHMARK_CAPTURE(DensimeterDensity, wang, "Wang-2011")->Name("raman/densimeter/Wang-2011");

void DensimeterCalibration(benchmark::State& state) {
    const eos::co2::Densimeter wang = *eos::co2::preset_densimeter("Wang-2011");
    std::vector<eos::co2::Standard> standards;
    for (double delta = 102.9; delta < 105.15; delta += 0.25)
        standards.push_back({delta, eos::co2::density(wang, delta)});
    for (auto _ : state) benchmark::DoNotOptimize(eos::co2::calibrate(standards, 3, "cell"));
}
BENCHMARK(DensimeterCalibration)->Name("raman/densimeter/calibration_10_standards_cubic");

// The homogenization state of an inclusion of density rho (g/cm3), no isochore.
void Homogenization(benchmark::State& state, double rho) {
    const eos::helmholtz::Fluid& f = eos::co2::span_wagner();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rho);
        benchmark::DoNotOptimize(eos::helmholtz::homogenize_at_density(f, 1e3 * rho, {}, f.p_max));
    }
}
BENCHMARK_CAPTURE(Homogenization, liquid, 0.8)->Name("raman/homogenization/Span-Wagner_0.8gcm3");
BENCHMARK_CAPTURE(Homogenization, vapour, 0.2)->Name("raman/homogenization/Span-Wagner_0.2gcm3");
BENCHMARK_CAPTURE(Homogenization, near_critical, 0.49)
    ->Name("raman/homogenization/Span-Wagner_0.49gcm3");

// 10^5 splittings spread evenly over Wang-2011's range: each one's density, TH and Ph.
void RamanRows(benchmark::State& state) {
    const eos::co2::Densimeter d = *eos::co2::preset_densimeter("Wang-2011");
    const eos::helmholtz::Fluid& f = eos::co2::span_wagner();
    constexpr int kRows = 100000;
    for (auto _ : state) {
        for (int k = 0; k < kRows; ++k) {
            const double delta = d.delta_min + (d.delta_max - d.delta_min) * (k + 0.5) / kRows;
            const double rho = eos::co2::density(d, delta);
            benchmark::DoNotOptimize(
                eos::helmholtz::homogenize_at_density(f, 1e3 * rho, {}, f.p_max));
        }
    }
}
BENCHMARK(RamanRows)
    ->Name("raman/rows/1e5_Wang-2011_density_and_homogenization")
    ->Unit(benchmark::kMillisecond);

}  // namespace
