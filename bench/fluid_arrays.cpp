// The loop behind quardo.water.density in the Python module: a million (T, P) pairs drawn
// uniformly over 0 to 1000 C and 1 to 10000 bar, mostly dense liquid and supercritical
// states, some outside the range (NaN), with the stable phase chosen at each.

#include "python/fluid_arrays.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "eos/water/iapws95.h"

namespace {

void WaterDensityArray(benchmark::State& state) {
    constexpr std::ptrdiff_t kPairs = 1000000;
    std::mt19937_64 random(20070611);
    std::uniform_real_distribution<double> temperature(0.0, 1000.0);
    std::uniform_real_distribution<double> pressure(1.0, 10000.0);
    std::vector<double> T(kPairs);
    std::vector<double> P(kPairs);
    for (std::ptrdiff_t i = 0; i < kPairs; ++i) {
        T[std::size_t(i)] = temperature(random);
        P[std::size_t(i)] = pressure(random);
    }
    const python::Operand t = python::contiguous(T.data(), {kPairs});
    const python::Operand p = python::contiguous(P.data(), {kPairs});
    std::vector<double> rho(kPairs);
    for (auto _ : state) {
        python::density_over(eos::water::iapws95(), python::Branch::stable, t, p, {kPairs}, 0,
                             kPairs, rho.data());
        benchmark::DoNotOptimize(rho.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(WaterDensityArray)
    ->Name("modern/arrays/IAPWS-95_density_1e6_pairs")
    ->Unit(benchmark::kMillisecond);

}  // namespace
