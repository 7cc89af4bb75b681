// Timings of the interpretation pieces: one point of a host-corrected water isochore in
// quartz, and a run of 1000 Monte Carlo draws with its percentiles over a cheap function.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/parallel.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/minerals/hp2011.h"
#include "eos/water/iapws95.h"
#include "interpret/host_correction.h"
#include "interpret/monte_carlo.h"
#include "modes/registry.h"

namespace {

namespace helmholtz = eos::helmholtz;

const helmholtz::Fluid& water() { return eos::water::iapws95(); }
double to_density(double V) { return 1000.0 * helmholtz::molar_mass(water()) / V; }

// Water homogenized to the liquid at 250 C, in quartz, at 500 C, started from the uncorrected
// isochore (3452 bar): the pressure of IAPWS-95 at each trial volume, or the liquid density
// solved at each trial pressure.
void HostCorrectedPoint(benchmark::State& state, bool by_volume) {
    const helmholtz::Saturation s = helmholtz::saturation(water(), 523.15).value();
    const interpret::Homogenization h{523.15, 10.0 * s.p, to_density(s.rho_liquid)};
    const eos::minerals::Mineral quartz = eos::minerals::mineral("quartz").value();
    interpret::FluidModel fluid;
    if (by_volume)
        fluid.volume = [](double T, double P) -> std::optional<double> {
            const std::optional<double> rho =
                helmholtz::density(water(), T, P / 10.0, eos::Phase::liquid);
            if (!rho) return std::nullopt;
            return to_density(*rho);
        };
    else
        fluid.pressure = [](double T, double V) -> std::optional<double> {
            return 10.0 * helmholtz::pressure(water(), to_density(V), T);
        };
    double T = 773.15;
    const double start = 10.0 * helmholtz::pressure(water(), s.rho_liquid, T);
    int steps = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        const auto P = interpret::host_corrected_pressure(fluid, h, quartz, T, start);
        steps = P ? P->steps : 0;
        benchmark::DoNotOptimize(P);
    }
    state.counters["residuals"] = steps;
}
BENCHMARK_CAPTURE(HostCorrectedPoint, by_pressure, false)
    ->Name("host_corrected/quartz_Th250C_500C_by_pressure");
BENCHMARK_CAPTURE(HostCorrectedPoint, by_volume, true)
    ->Name("host_corrected/quartz_Th250C_500C_by_volume");

// The whole Th = 250 C water isochore in quartz, 250 to 1000 C in steps of 25 C, continued from
// point to point as the batch computes it.
void HostCorrectedIsochore(benchmark::State& state) {
    const helmholtz::Saturation s = helmholtz::saturation(water(), 523.15).value();
    const interpret::Homogenization h{523.15, 10.0 * s.p, to_density(s.rho_liquid)};
    const eos::minerals::Mineral quartz = eos::minerals::mineral("quartz").value();
    interpret::FluidModel fluid;
    fluid.pressure = [](double T, double V) -> std::optional<double> {
        return 10.0 * helmholtz::pressure(water(), to_density(V), T);
    };
    std::vector<double> T;
    std::vector<std::optional<double>> P;
    for (double t = 523.15; t <= 1273.15 + 1e-9; t += 25.0) {
        T.push_back(t);
        P.push_back(10.0 * helmholtz::pressure(water(), s.rho_liquid, t));
    }
    int steps = 0;
    for (auto _ : state) {
        const auto corrected = interpret::host_corrected_isochore(fluid, h, quartz, T, P);
        steps = 0;
        for (const auto& c : corrected) steps += c ? c->steps : 0;
        benchmark::DoNotOptimize(corrected.data());
    }
    state.counters["points"] = double(T.size());
    state.counters["residuals"] = steps;
}
BENCHMARK(HostCorrectedIsochore)->Name("host_corrected/quartz_Th250C_isochore_250_to_1000C");

// 1000 draws of x = N(10, 2) through a cheap function, with p05, p50 and p95.
void DrawPercentiles(benchmark::State& state) {
    std::uint64_t row = 0;
    for (auto _ : state) {
        const interpret::DrawSummary s =
            interpret::run_draws(1000, 42, row++, [](interpret::RandomStream& r) {
                const double x = r.normal(10.0, 2.0);
                return std::optional<double>(x * x + 1.0);
            });
        benchmark::DoNotOptimize(s.quantities.data());
    }
}
BENCHMARK(DrawPercentiles)->Name("monte_carlo/1000_draws_percentiles");

}  // namespace

namespace {

// 1000 draws of one modern inclusion through the whole chain, as quardo-batch computes a row
// with --sd-th (and --sd-tm): the isochore at 25 C steps to 1000 C and its percentiles,
// corrected for quartz when `host`; the draws on `jobs` threads (0: every core).
void InclusionDraws(benchmark::State& state, std::string_view code, eos::Model model,
                    std::vector<std::string_view> row, bool host, int jobs) {
    const eos::Model models[] = {model};
    modes::Request request;
    request.report = false;
    request.values = false;
    request.models = models;
    request.interpretation.draws = 1000;
    request.interpretation.sd_TH = 0.5;
    request.interpretation.sd_Tm = 0.1;
    if (host) request.interpretation.host = eos::minerals::mineral("quartz");
    const modes::ModeInfo& mode = *modes::find_mode(code);
    driver::Workers workers(jobs);
    state.counters["threads"] = workers.jobs();
    workers.run([&] {
        for (auto _ : state) {
            modes::Inclusion inc = mode.compute(driver::Row(row), request);
            benchmark::DoNotOptimize(inc.results.data());
        }
    });
}

struct DrawCase {
    const char* name;
    const char* code;
    eos::Model model;
    std::vector<std::string_view> row;
    bool host;
};

// Each case on one core and on every core.
const int kRegistered = [] {
    const DrawCase cases[] = {
        {"h2o_IAPWS-95_Th250C_1000_draws",
         "h2o",
         eos::Model::Iapws95,
         {"w", "250", "liquid"},
         false},
        {"h2o_IAPWS-95_Th250C_1000_draws_in_quartz",
         "h2o",
         eos::Model::Iapws95,
         {"w", "250", "liquid"},
         true},
        {"hal_Driesner_Tm-6.6C_Th250C_1000_draws",
         "hal",
         eos::Model::Driesner2007,
         {"b", "ice", "-6.6", "250"},
         false},
        {"hal_Driesner_Tm-6.6C_Th250C_1000_draws_in_quartz",
         "hal",
         eos::Model::Driesner2007,
         {"b", "ice", "-6.6", "250"},
         true},
    };
    for (const DrawCase& c : cases) {
        for (const auto& [suffix, jobs] : {std::pair{"/1_core", 1}, std::pair{"/every_core", 0}}) {
            benchmark::RegisterBenchmark((std::string("monte_carlo/") + c.name + suffix).c_str(),
                                         InclusionDraws, std::string_view(c.code), c.model, c.row,
                                         c.host, jobs)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    return 0;
}();

}  // namespace
