// Timings of the equation of state of Duan & Zhang (2006): the pressure at (T, V, x), which
// an isochore point takes, in each parameter set, the molar volume at (T, P, x) on the
// stable branch, and a whole H2O-CO2 inclusion with its isochore.

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "driver/fields.h"
#include "eos/h2o_co2/duan_zhang2006.h"
#include "eos/h2o_co2/inclusion.h"
#include "modes/registry.h"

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

// A chm inclusion as a batch row with the Duan-Zhang model alone computes it: its texts read,
// the CO2 phase at its Span-Wagner saturation density at TH 20 C (liquid), the IAPWS-95
// water at TV 25 C, the bulk of F 0.3, and the isochore from TH_total 300 C every 25 C to
// 1000 C (29 points), with the values of its table lines. The classic calculation of the row
// runs too, as in a batch.
void ChmInclusion(benchmark::State& state) {
    const modes::ModeInfo* mode = modes::find_mode("chm");
    const std::vector<std::string_view> values = {"CHM INCLUSION", "20", "liquid", "25",
                                                  "0.3",           "300"};
    const driver::Row row(values);
    const eos::Model model = eos::Model::DuanZhang2006;
    modes::Request request;
    request.report = false;
    request.models = {&model, 1};
    if (mode->compute(row, request).isochores.size() != 1) {
        state.SkipWithError("the inclusion has no Duan-Zhang isochore");
        return;
    }
    for (auto _ : state) {
        const modes::Inclusion inc = mode->compute(row, request);
        benchmark::DoNotOptimize(inc.isochores.data());
    }
}
BENCHMARK(ChmInclusion)->Name("modern/inclusion/Duan-Zhang_chm_th20_thtot300_29points");

// The same bulk and isochore alone, from numbers.
void Bulk(benchmark::State& state) {
    const co2w::BulkObservations obs{20.0, eos::Phase::liquid, 25.0, 0.3, 300.0};
    std::vector<double> ladder;
    for (int k = 13; k <= 40; ++k) ladder.push_back(25.0 * k);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ladder.data());
        const co2w::BulkResult r = co2w::bulk_inclusion(obs);
        const eos::Isochore iso = co2w::bulk_isochore(*r.bulk, ladder);
        benchmark::DoNotOptimize(iso.points.data());
    }
}
BENCHMARK(Bulk)->Name("modern/bulk/Duan-Zhang_th20_thtot300_29points");

}  // namespace
