// Host-corrected isochores of pure water (IAPWS-95) against the worked magnitudes computed
// with the same equations: 500 C / 2 kbar in quartz, the fixed-Th isochores, the other hosts,
// and the Th = 250 C isochore across the alpha-beta transition of quartz.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "eos/helmholtz/helmholtz.h"
#include "eos/minerals/hp2011.h"
#include "eos/water/iapws95.h"
#include "interpret/host_correction.h"

namespace {

namespace helmholtz = eos::helmholtz;
using eos::minerals::Mineral;
using interpret::FluidModel;
using interpret::Homogenization;

const helmholtz::Fluid& water() { return eos::water::iapws95(); }

// Molar volume (cm3/mol) from density (kg/m3) and back: the same relation both ways.
double molar_volume(double rho) { return 1000.0 * helmholtz::molar_mass(water()) / rho; }
double density(double V) { return 1000.0 * helmholtz::molar_mass(water()) / V; }

// Water by its pressure (bar) at T (K) and V (cm3/mol), inside the range of IAPWS-95.
FluidModel water_by_pressure() {
    return {nullptr, [](double T, double V) -> std::optional<double> {
                const double p = helmholtz::pressure(water(), density(V), T);
                if (!helmholtz::in_range(water(), T, p)) return std::nullopt;
                return 10.0 * p;
            }};
}

// Water by its volume (cm3/mol) at T (K) and P (bar): the liquid branch, which above Tc is the
// single root.
FluidModel water_by_volume() {
    return {[](double T, double P) -> std::optional<double> {
                if (!helmholtz::in_range(water(), T, P / 10.0)) return std::nullopt;
                const std::optional<double> rho =
                    helmholtz::density(water(), T, P / 10.0, eos::Phase::liquid);
                if (!rho) return std::nullopt;
                return molar_volume(*rho);
            },
            nullptr};
}

// Homogenization to the liquid: TH (K), Ph (bar) and V (cm3/mol) on the saturated liquid.
Homogenization at_TH(double TH) {
    const helmholtz::Saturation s = helmholtz::saturation(water(), TH).value();
    return {TH, 10.0 * s.p, molar_volume(s.rho_liquid)};
}

// The homogenization of the liquid of density rho (kg/m3): the saturated liquid's density
// falls with T, so bisect on it.
Homogenization homogenization_of(double rho) {
    double lo = 300.0, hi = helmholtz::critical_temperature(water()) - 1e-6;
    for (int i = 0; i < 80; ++i) {
        const double mid = 0.5 * (lo + hi);
        (helmholtz::saturation(water(), mid)->rho_liquid > rho ? lo : hi) = mid;
    }
    return at_TH(0.5 * (lo + hi));
}

// Uncorrected isochore pressure (bar) at T (K) through the homogenization h.
double uncorrected(const Homogenization& h, double T) {
    return 10.0 * helmholtz::pressure(water(), density(h.Vh), T);
}

Mineral host(const char* name) { return eos::minerals::mineral(name).value(); }

double corrected(const Homogenization& h, const char* mineral, double T) {
    const auto s = interpret::host_corrected_pressure(water_by_pressure(), h, host(mineral), T,
                                                      uncorrected(h, T));
    EXPECT_TRUE(s && s->converged);
    return s ? s->P : std::nan("");
}

TEST(WaterInQuartz, TrappingAt500C2kbar) {
    const double rho = helmholtz::density(water(), 773.15, 200.0, eos::Phase::liquid).value();
    EXPECT_NEAR(rho, 691.4, 0.05);
    const Homogenization h = homogenization_of(rho);
    EXPECT_NEAR(h.TH - 273.15, 309.7, 0.05);
    EXPECT_NEAR(h.Ph, 98.0, 0.5);
    const Mineral quartz = host("quartz");
    // The cavity grows by 0.70 % from homogenization to trapping.
    const double P = corrected(h, "quartz", 773.15);
    EXPECT_NEAR(100.0 * (eos::minerals::molar_volume(quartz, 773.15, P).value() /
                             eos::minerals::molar_volume(quartz, h.TH, h.Ph).value() -
                         1.0),
                0.70, 0.005);
    EXPECT_NEAR(P, 1954.0, 0.5);
    EXPECT_NEAR(P - 2000.0, -46.0, 0.5);
    // Solved on the volume of the liquid instead of its pressure: the same root.
    const auto by_volume =
        interpret::host_corrected_pressure(water_by_volume(), h, quartz, 773.15, 2000.0);
    ASSERT_TRUE(by_volume);
    EXPECT_NEAR(by_volume->P, P, 1e-4);
}

TEST(WaterInQuartz, CorrectionAtOtherTrappingStates) {
    struct Case {
        double t_C, P_bar;
        double change;  // bar
    };
    constexpr Case kCases[] = {
        {400, 2000, -31}, {600, 2000, -70}, {500, 1000, -14}, {500, 4000, -82}, {300, 1000, -9}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.t_C << " C, " << c.P_bar << " bar");
        const double T = c.t_C + 273.15;
        const double rho =
            helmholtz::density(water(), T, c.P_bar / 10.0, eos::Phase::liquid).value();
        EXPECT_NEAR(corrected(homogenization_of(rho), "quartz", T) - c.P_bar, c.change, 0.5);
    }
}

TEST(WaterInQuartz, FixedThIsochores) {
    struct Row {
        double Th_C;
        double uncorrected[5], corrected[5];  // bar at 300, 400, 500, 600, 700 C; 0: none
    };
    constexpr Row kRows[] = {
        {150, {2691, 4538, 6346, 8091, 9770}, {2683, 4519, 6296, 7982, 9548}},
        {250, {716, 2090, 3452, 4779, 6063}, {709, 2058, 3375, 4621, 5718}},
        {350, {0, 493, 1188, 1894, 2593}, {0, 490, 1168, 1829, 2475}},
    };
    for (const Row& row : kRows) {
        const Homogenization h = at_TH(row.Th_C + 273.15);
        for (int j = 0; j < 5; ++j) {
            if (row.uncorrected[j] == 0) continue;
            const double T = 573.15 + 100.0 * j;
            SCOPED_TRACE(testing::Message() << "Th " << row.Th_C << " C at " << T - 273.15 << " C");
            EXPECT_NEAR(uncorrected(h, T), row.uncorrected[j], 0.5);
            EXPECT_NEAR(corrected(h, "quartz", T), row.corrected[j], 0.5);
        }
    }
}

// Residual of the cavity equation at (T, P) for water in quartz, formed here directly: the
// fluid's pressure at the cavity's volume, less P. Positive below a stable root.
double quartz_residual(const Homogenization& h, double T, double P) {
    const Mineral quartz = host("quartz");
    const double r = eos::minerals::molar_volume(quartz, T, P).value() /
                     eos::minerals::molar_volume(quartz, h.TH, h.Ph).value();
    return 10.0 * helmholtz::pressure(water(), density(h.Vh * r), T) - P;
}

// The stable roots (residual falling through zero) on a grid of 0.02 bar.
std::vector<double> stable_roots(const Homogenization& h, double T, double P_lo, double P_hi) {
    std::vector<double> roots;
    double previous = quartz_residual(h, T, P_lo);
    for (double P = P_lo + 0.02; P <= P_hi; P += 0.02) {
        const double f = quartz_residual(h, T, P);
        if (previous > 0.0 && f <= 0.0) roots.push_back(P - 0.01);
        previous = f;
    }
    return roots;
}

TEST(WaterInQuartz, Th250IsochoreAcrossTheAlphaBetaTransition) {
    // Near Tc(P) the Landau compressibility of quartz diverges: the corrected isochore bends
    // back, and just below the transition it folds, with three roots at one T (alpha-quartz,
    // an unstable one, beta-quartz). Heated along the isochore the solution stays on the
    // alpha branch until that ends, then drops to the beta branch.
    const Homogenization h = at_TH(523.15);
    const Mineral quartz = host("quartz");
    std::vector<double> T;
    std::vector<std::optional<double>> P_u;
    for (int i = 0; i <= 2000; ++i) {  // 690 to 730 C in steps of 0.02 K
        T.push_back(963.15 + 0.02 * i);
        P_u.push_back(uncorrected(h, T.back()));
    }
    const auto P = interpret::host_corrected_isochore(water_by_pressure(), h, quartz, T, P_u);
    auto at = [&](double t_C) {
        const auto i = std::size_t(std::lround((t_C - 690.0) / 0.02));
        return std::pair<double, double>{P[i]->P, P[i]->P - *P_u[i]};
    };
    for (std::size_t i = 0; i < P.size(); ++i) {
        SCOPED_TRACE(testing::Message() << T[i] - 273.15 << " C");
        ASSERT_TRUE(P[i] && P[i]->converged);
        // A stable root: the residual falls through it.
        EXPECT_GT(quartz_residual(h, T[i], P[i]->P - 0.01), 0.0);
        EXPECT_LT(quartz_residual(h, T[i], P[i]->P + 0.01), 0.0);
    }
    EXPECT_NEAR(at(700.0).second, -345.0, 0.5);
    EXPECT_NEAR(at(720.0).second, -456.0, 0.5);
    // Flat and bending back: P falls by about 24 bar from 711 to 712.5 C, then rises again.
    EXPECT_NEAR(at(712.5).first - at(711.0).first, -24.0, 0.5);
    EXPECT_GT(at(713.5).first, at(712.5).first);
    // The isochore meets Tc(P) near 712 C and 5.8 kbar; in beta-quartz the correction stays
    // near -460 bar.
    std::size_t beta = 0;
    while (T[beta] < eos::minerals::transition_temperature(quartz, P[beta]->P).value()) ++beta;
    EXPECT_NEAR(T[beta] - 273.15, 712.0, 0.5);
    EXPECT_NEAR(P[beta]->P, 5800.0, 50.0);
    for (double t_C : {715.0, 720.0, 725.0, 730.0}) EXPECT_NEAR(at(t_C).second, -460.0, 10.0);

    // Steps of at most 3 bar per 0.02 K (steeper only next to the fold, where dP/dT of the
    // alpha branch diverges) but one: where the alpha branch ends at the fold and only the
    // beta root is left. Through the fold window the solution is the stable root nearest the
    // previous point, found here by a scan of the residual.
    int jumps = 0, folded = 0;
    for (std::size_t i = 1; i < P.size(); ++i) {
        if (std::fabs(P[i]->P - P[i - 1]->P) <= 3.0) continue;
        ++jumps;
        const std::vector<double> roots = stable_roots(h, T[i], 5740.0, 5800.0);
        ASSERT_EQ(roots.size(), 1u) << "a jump while the previous branch goes on";
        EXPECT_NEAR(P[i]->P, roots[0], 0.02);
    }
    EXPECT_EQ(jumps, 1);
    for (double t_C = 712.0; t_C < 712.4; t_C += 0.02) {
        SCOPED_TRACE(testing::Message() << t_C << " C");
        const std::vector<double> roots = stable_roots(h, t_C + 273.15, 5740.0, 5800.0);
        ASSERT_FALSE(roots.empty());
        if (roots.size() == 2) ++folded;
        const double previous = at(t_C - 0.02).first;
        const double nearest =
            std::fabs(roots.front() - previous) < std::fabs(roots.back() - previous) ? roots.front()
                                                                                     : roots.back();
        EXPECT_NEAR(at(t_C).first, nearest, 0.02);
    }
    EXPECT_GT(folded, 0);
}

TEST(WaterInHosts, PressureChangeAt500C) {
    struct Case {
        double Th_C;
        const char* host;
        double change;  // bar
    };
    constexpr Case kCases[] = {
        {250, "quartz", -77},    {250, "calcite", -59},    {250, "halite", -278},
        {250, "almandine", -63}, {150, "quartz", -49},     {150, "calcite", -100},
        {150, "halite", -557},   {150, "almandine", -154},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "Th " << c.Th_C << " C in " << c.host);
        const Homogenization h = at_TH(c.Th_C + 273.15);
        EXPECT_NEAR(corrected(h, c.host, 773.15) - uncorrected(h, 773.15), c.change, 0.5);
    }
}

TEST(WaterInHosts, CorrectedIsochoreStartsAtThePressureOfHomogenization) {
    for (const char* name : {"quartz", "calcite", "halite", "almandine", "grossular", "pyrope"}) {
        for (double Th_C : {100.0, 250.0, 350.0}) {
            SCOPED_TRACE(testing::Message() << name << ", Th " << Th_C << " C");
            const Homogenization h = at_TH(Th_C + 273.15);
            // To the density solver's tolerance, far below 1e-6 bar.
            EXPECT_NEAR(corrected(h, name, h.TH), h.Ph, 1e-6);
        }
    }
}

}  // namespace

// The corrected isochore as a heated inclusion follows it with a search at every point: each
// start the previous corrected pressure moved by the change of the uncorrected isochore.
std::vector<std::optional<double>> searched_isochore(const FluidModel& fluid,
                                                     const Homogenization& h, const Mineral& m,
                                                     const std::vector<double>& T) {
    std::vector<std::optional<double>> P(T.size());
    std::optional<double> last;
    for (std::size_t i = 0; i < T.size(); ++i) {
        const double start =
            last ? *last + uncorrected(h, T[i]) - uncorrected(h, T[i - 1]) : uncorrected(h, T[i]);
        const auto s = interpret::host_corrected_pressure(fluid, h, m, T[i], start);
        if (!s) break;
        P[i] = s->P;
        last = s->P;
    }
    return P;
}

TEST(WaterInHosts, ContinuedIsochoreHasThePressuresOfASearchAtEveryPoint) {
    // The continued isochore skips the search where the host is stiff; it must find the same
    // roots, to the search's tolerance, on both sides of the alpha-beta transition of quartz
    // and through its fold, and in hosts with and without a transition.
    struct Case {
        const char* mineral;
        double TH_C;
        double from_C, to_C, step_K;
    };
    constexpr Case kCases[] = {
        {"quartz", 150.0, 150.0, 1000.0, 25.0},  {"quartz", 250.0, 250.0, 1000.0, 25.0},
        {"quartz", 250.0, 690.0, 730.0, 0.1},    {"quartz", 350.0, 350.0, 1000.0, 25.0},
        {"calcite", 250.0, 250.0, 1000.0, 25.0}, {"pyrope", 250.0, 250.0, 1000.0, 25.0},
        {"halite", 300.0, 300.0, 800.0, 10.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.mineral << ", TH " << c.TH_C << " C, from " << c.from_C << " C");
        const Homogenization h = at_TH(c.TH_C + 273.15);
        const Mineral m = host(c.mineral);
        std::vector<double> T;
        std::vector<std::optional<double>> P_u;
        for (double t = c.from_C; t <= c.to_C + 1e-9; t += c.step_K) {
            T.push_back(t + 273.15);
            P_u.push_back(uncorrected(h, T.back()));
        }
        const std::vector<std::optional<double>> searched =
            searched_isochore(water_by_pressure(), h, m, T);
        const auto continued =
            interpret::host_corrected_isochore(water_by_pressure(), h, m, T, P_u);
        ASSERT_EQ(continued.size(), T.size());
        int solved = 0;
        for (std::size_t i = 0; i < T.size(); ++i) {
            SCOPED_TRACE(testing::Message() << T[i] - 273.15 << " C");
            ASSERT_EQ(bool(continued[i]), bool(searched[i]));
            if (!searched[i]) continue;
            ++solved;
            EXPECT_TRUE(continued[i]->converged);
            EXPECT_NEAR(continued[i]->P, *searched[i], std::max(1e-9 * *searched[i], 2e-7));
        }
        EXPECT_GT(solved, 20);
    }
}
