// Timings of the H2O-NaCl correlations of Driesner & Heinrich (2007) and Driesner (2007):
// the molar volume at typical states, and one inclusion (salinity, homogenization pressure,
// density and a 40-point isochore).

#include <benchmark/benchmark.h>

#include <vector>

#include "eos/h2o_nacl/brine_inclusion.h"
#include "eos/h2o_nacl/composition.h"
#include "eos/h2o_nacl/driesner2007.h"

namespace {

namespace nacl = eos::h2o_nacl;

// A 20 mass % liquid at 300 C and 500 bar (water at T*_V above its critical pressure), and
// a 25 mass % liquid at 100 C and 0.8 bar (T*_V above the boiling point of water at P:
// eq. 17, which needs the saturation state of water at that pressure).
void Volume(benchmark::State& state, double T, double P, double W) {
    const double x = nacl::mole_fraction(W);
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(P);
        benchmark::DoNotOptimize(nacl::molar_volume(T, P, x));
    }
}
BENCHMARK_CAPTURE(Volume, liquid, 300.0, 500.0, 20.0)
    ->Name("modern/volume/Driesner_300C_500bar_20wt");
BENCHMARK_CAPTURE(Volume, eq17, 100.0, 0.8009, 25.0)
    ->Name("modern/volume/Driesner_100C_0.8bar_25wt");

// Salinity from ice melting at -6.56 C (about 10 mass %), homogenization at 300 C, and the
// isochore at 40 temperatures 5 C apart.
void Inclusion(benchmark::State& state) {
    const nacl::BrineObservations obs{nacl::LastSolid::ice, -6.56, 300.0};
    std::vector<double> temperatures;
    for (int k = 1; k <= 40; ++k) temperatures.push_back(obs.TH + 5.0 * k);
    const nacl::BrineResult check = nacl::brine_inclusion(obs);
    if (!check.inclusion || nacl::brine_isochore(*check.inclusion, temperatures).size() != 41) {
        state.SkipWithError("the inclusion has no 40-point isochore");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(temperatures.data());
        const nacl::BrineResult r = nacl::brine_inclusion(obs);
        const std::vector<nacl::IsochorePoint> points =
            nacl::brine_isochore(*r.inclusion, temperatures);
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(Inclusion)->Name("modern/inclusion/Driesner_ice_th300_40points");

}  // namespace
