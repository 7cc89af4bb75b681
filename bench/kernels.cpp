// Timings of the single routines the modes are built from, each at a typical state.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "driver/layout.h"
#include "driver/shortest.h"
#include "eos/co2/co2sat.h"
#include "eos/co2/pco2.h"
#include "eos/h2o_co2/hjg.h"
#include "eos/h2o_co2/pmrk.h"
#include "eos/h2o_nacl/potter_brown1977.h"
#include "eos/h2o_nacl/spline.h"
#include "eos/water/h2osat.h"
#include "eos/water/h2ovol.h"

namespace {

// Saturation of water. From 100 to 300 C the iterates soon repeat and the remaining rounds
// are skipped; from 350 C up they do not repeat within the 1000 steps. The plain loop at
// 150 C shows what the skipping saves.
void H2OSAT(benchmark::State& state, float T) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(eos::water::H2OSAT(T));
    }
}
BENCHMARK_CAPTURE(H2OSAT, 100C, 373.15f)->Name("H2OSAT/100C");
BENCHMARK_CAPTURE(H2OSAT, 150C, 423.15f)->Name("H2OSAT/150C");
BENCHMARK_CAPTURE(H2OSAT, 250C, 523.15f)->Name("H2OSAT/250C");
BENCHMARK_CAPTURE(H2OSAT, 350C, 623.15f)->Name("H2OSAT/350C");

void H2OSATEveryStep(benchmark::State& state) {
    float T = 423.15f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(eos::water::H2OSAT_every_step(T));
    }
}
BENCHMARK(H2OSATEveryStep)->Name("H2OSAT_every_step/150C");

// Molar volume of water at 500 C and 1000 bar.
void H2OVOL(benchmark::State& state) {
    double T = 773.15;
    double P = 1000.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(P);
        benchmark::DoNotOptimize(eos::water::H2OVOL(T, P));
    }
}
BENCHMARK(H2OVOL)->Name("H2OVOL/500C_1000bar");

// CO2 pressure far from the critical point (PAN weight 1) and close to it (PSP blended in).
void PCO2(benchmark::State& state, double T, double RHO) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(RHO);
        benchmark::DoNotOptimize(eos::co2::PCO2(T, RHO));
    }
}
BENCHMARK_CAPTURE(PCO2, 300C_0.8, 573.15, 0.8)->Name("PCO2/300C_0.8gcc");
BENCHMARK_CAPTURE(PCO2, 32C_0.45, 305.15, 0.45)->Name("PCO2/32C_0.45gcc");

void CO2SAT(benchmark::State& state) {
    double T = 293.15;
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(eos::co2::CO2SAT(T));
    }
}
BENCHMARK(CO2SAT)->Name("CO2SAT/20C");

// Greenwood's pressure of an equimolar gas at 600 C, started from the MRK pressure as the
// CO2-water isochore does.
void HJG(benchmark::State& state) {
    double T = double(273.15f) + 600.0;
    double X = 0.5;
    double V = 200.0;
    double P0 = eos::h2o_co2::PMRK(T, 1.0 - X, X, V);
    if (!eos::h2o_co2::hjg_solve(T, X, V, P0).converged) {
        state.SkipWithError("HJG does not settle at the chosen state");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(P0);
        benchmark::DoNotOptimize(eos::h2o_co2::HJG(T, X, V, P0));
    }
}
BENCHMARK(HJG)->Name("HJG/600C_X0.5");

void PMRK(benchmark::State& state) {
    double T = 873.15;
    double XH2O = 0.5;
    double XCO2 = 0.5;
    double V = 60.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(V);
        benchmark::DoNotOptimize(eos::h2o_co2::PMRK(T, XH2O, XCO2, V));
    }
}
BENCHMARK(PMRK)->Name("PMRK/600C_X0.5");

// The natural spline through the 14 pressure levels of the NaCl-solution density table.
void SPLINE(benchmark::State& state) {
    const std::array<float, 14> rho = eos::h2o_nacl::level_densities(300.0f, 2.0f);
    std::array<float, 14> B{};
    std::array<float, 14> C{};
    std::array<float, 14> D{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(rho.data());
        benchmark::DoNotOptimize(eos::h2o_nacl::SPLINE(14, eos::h2o_nacl::kPLEVEL, rho, B, C, D));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SPLINE)->Name("SPLINE/14nodes");

// One statement through the layout writer: an isochore row of five numbers.
void LayoutRow(benchmark::State& state) {
    float t = 350.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        std::string s =
            driver::write_layout("(1X,5(F7.0,3X))", {t, 1234.567f, 45.25f, 1301.4f, 88.0f});
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(LayoutRow)->Name("layout/isochore_row");

// One statement of the "h2o" report: two texts, an integer and an E field.
void LayoutIterations(benchmark::State& state) {
    float c = 1.25e-9f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        std::string s = driver::write_layout(
            "(  1X,'NUMBER OF ITERATIONS ',I5,1X,'MAXIMUM CORRECTION ',  E12.4)", {1001, c});
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(LayoutIterations)->Name("layout/iterations_line");

// The shortest text of a batch table number: the C++ library's std::to_chars, and the
// portable conversion that stands in for it in the browser build.
template <class T>
void ShortestText(benchmark::State& state, T v, bool portable) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        std::string s = portable ? driver::shortest_text_portable(v) : driver::shortest_text(v);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK_CAPTURE(ShortestText, float, 1234.567f, false)->Name("shortest/float");
BENCHMARK_CAPTURE(ShortestText, float_portable, 1234.567f, true)->Name("shortest/float_portable");
BENCHMARK_CAPTURE(ShortestText, double, 1301.4125693127795, false)->Name("shortest/double");
BENCHMARK_CAPTURE(ShortestText, double_portable, 1301.4125693127795, true)
    ->Name("shortest/double_portable");

}  // namespace
