// Host-corrected isochores on a fluid with a closed form: constant expansion and
// compressibility, ln V = ln Va + alpha (T - Ta) - beta (P - Pa).

#include "interpret/host_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "eos/minerals/hp2011.h"

namespace {

using eos::minerals::Mineral;
using interpret::FluidModel;
using interpret::Homogenization;

constexpr double kTa = 573.15;   // K
constexpr double kPa = 100.0;    // bar
constexpr double kVa = 20.0;     // cm3/mol
constexpr double kAlpha = 1e-3;  // 1/K
constexpr double kBeta = 1e-4;   // 1/bar: K = 10 kbar, like hot liquid water

double linear_fluid_volume(double T, double P) {
    return kVa * std::exp(kAlpha * (T - kTa) - kBeta * (P - kPa));
}
double linear_fluid_pressure(double T, double V) {
    return kPa + (std::log(kVa / V) + kAlpha * (T - kTa)) / kBeta;
}

FluidModel by_volume() {
    return {[](double T, double P) { return std::optional<double>(linear_fluid_volume(T, P)); },
            nullptr};
}
FluidModel by_pressure() {
    return {nullptr,
            [](double T, double V) { return std::optional<double>(linear_fluid_pressure(T, V)); }};
}

constexpr Homogenization kHomogenization{kTa, kPa, kVa};

Mineral host(const char* name) { return eos::minerals::mineral(name).value(); }

// ln Vhost(T, P) / Vhost(TH, Ph).
double host_strain(const Mineral& m, double T, double P) {
    return std::log(eos::minerals::molar_volume(m, T, P).value() /
                    eos::minerals::molar_volume(m, kTa, kPa).value());
}

double uncorrected(double T) { return kPa + kAlpha * (T - kTa) / kBeta; }

TEST(HostCorrection, SolvesTheCavityEquationForEveryHostInBothForms) {
    // For this fluid the corrected pressure is exactly P = P_uncorrected - eps(T, P) / beta.
    for (const char* name : {"quartz", "calcite", "halite", "almandine", "grossular", "pyrope"}) {
        const Mineral m = host(name);
        for (double T : {623.15, 773.15, 873.15, 1073.15}) {
            SCOPED_TRACE(testing::Message() << name << ", " << T << " K");
            const auto by_v = interpret::host_corrected_pressure(by_volume(), kHomogenization, m, T,
                                                                 uncorrected(T));
            const auto by_p = interpret::host_corrected_pressure(by_pressure(), kHomogenization, m,
                                                                 T, uncorrected(T));
            ASSERT_TRUE(by_v && by_p);
            EXPECT_TRUE(by_v->converged && by_p->converged);
            EXPECT_NEAR(by_v->P + host_strain(m, T, by_v->P) / kBeta, uncorrected(T), 1e-6);
            EXPECT_NEAR(by_p->P, by_v->P, 1e-6);
            EXPECT_LT(by_p->steps, 40);
        }
    }
}

TEST(HostCorrection, GivesThePressureAtHomogenizationAtTH) {
    for (const char* name : {"quartz", "calcite", "halite", "almandine", "grossular", "pyrope"}) {
        SCOPED_TRACE(name);
        for (const FluidModel& fluid : {by_volume(), by_pressure()}) {
            const auto at_TH =
                interpret::host_corrected_pressure(fluid, kHomogenization, host(name), kTa, kPa);
            ASSERT_TRUE(at_TH);
            EXPECT_NEAR(at_TH->P, kPa, 1e-7);
        }
    }
}

TEST(HostCorrection, TakesTheStableRootNearestTheStart) {
    // A fluid that fills the cavity exactly where (P - 1000)(P - 1200)(P - 1400) = 0. At 1000
    // and 1400 bar the residual falls with P (stable: the host is the stiffer); at 1200 bar it
    // rises: the host yields more than the fluid, an unstable equilibrium never to be returned.
    const Mineral quartz = host("quartz");
    const double T = 773.15;
    // The cavity's volume as the solver forms it, so that the roots are exact.
    auto cavity = [&](double t, double P) {
        return kVa * (eos::minerals::molar_volume(quartz, t, P).value() /
                      eos::minerals::molar_volume(quartz, kTa, kPa).value());
    };
    const FluidModel three_roots{
        [&](double t, double P) {
            return std::optional<double>(
                cavity(t, P) * (1.0 - 1e-11 * (P - 1000.0) * (P - 1200.0) * (P - 1400.0)));
        },
        nullptr};
    struct Case {
        double start;
        double root;
    };
    constexpr Case kCases[] = {{900.0, 1000.0},  {1150.0, 1000.0}, {1190.0, 1000.0},
                               {1210.0, 1400.0}, {1250.0, 1400.0}, {2500.0, 1400.0},
                               {1.0, 1000.0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " bar");
        const auto found =
            interpret::host_corrected_pressure(three_roots, kHomogenization, quartz, T, c.start);
        ASSERT_TRUE(found);
        EXPECT_NEAR(found->P, c.root, 1e-6);
    }
    // From 1948.05 bar one widening step spans the three roots, and its first inner point
    // lands next to the unstable root; from 1200 bar the search starts on it with a residual
    // of exactly zero. Either way a stable root comes out.
    for (double start : {1948.05, 1200.0}) {
        SCOPED_TRACE(testing::Message() << "start " << start << " bar");
        const auto found =
            interpret::host_corrected_pressure(three_roots, kHomogenization, quartz, T, start);
        ASSERT_TRUE(found);
        EXPECT_TRUE(std::fabs(found->P - 1000.0) < 1e-6 || std::fabs(found->P - 1400.0) < 1e-6)
            << found->P;
    }
}

TEST(HostCorrection, NoValueWithoutARoot) {
    const Mineral quartz = host("quartz");
    struct Case {
        const char* what;
        FluidModel fluid;
        double start;
    };
    const Case kCases[] = {
        {"no fluid function", FluidModel{}, 100.0},
        {"fluid far denser than the cavity at every pressure",
         {[](double, double) { return std::optional<double>(0.5 * kVa); }, nullptr},
         100.0},
        {"fluid model without values",
         {[](double, double) { return std::optional<double>(); }, nullptr},
         100.0},
        {"fluid model that ends below the root",
         {[](double T, double P) {
              return P < 1000.0 ? std::optional<double>(linear_fluid_volume(T, P)) : std::nullopt;
          },
          nullptr},
         500.0},
        {"start at zero pressure", by_pressure(), 0.0},
        {"start beyond the search", by_pressure(), 2e5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // At 873.15 K the root lies near 2900 bar.
        EXPECT_FALSE(
            interpret::host_corrected_pressure(c.fluid, kHomogenization, quartz, 873.15, c.start));
    }
    const Homogenization no_volume{kTa, kPa, 0.0};
    EXPECT_FALSE(interpret::host_corrected_pressure(by_pressure(), no_volume, quartz, 873.15,
                                                    uncorrected(873.15)));
}

TEST(HostCorrection, IsochoreFollowsThePointSolutionsAndSkipsMissingPoints) {
    const Mineral quartz = host("quartz");
    std::vector<double> T;
    std::vector<std::optional<double>> P;
    for (double t = kTa; t <= 1073.15; t += 25.0) {
        T.push_back(t);
        P.push_back(uncorrected(t));
    }
    P[3] = std::nullopt;
    const auto corrected =
        interpret::host_corrected_isochore(by_pressure(), kHomogenization, quartz, T, P);
    ASSERT_EQ(corrected.size(), T.size());
    for (std::size_t i = 0; i < T.size(); ++i) {
        SCOPED_TRACE(testing::Message() << T[i] << " K");
        if (i == 3) {
            EXPECT_FALSE(corrected[i]);
            continue;
        }
        ASSERT_TRUE(corrected[i]);
        EXPECT_NEAR(corrected[i]->P + host_strain(quartz, T[i], corrected[i]->P) / kBeta,
                    uncorrected(T[i]), 1e-6);
    }
    EXPECT_NEAR(corrected[0]->P, kPa, 1e-7);
}

}  // namespace
