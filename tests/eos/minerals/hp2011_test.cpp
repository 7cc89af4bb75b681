// Host-mineral volumes in the Holland & Powell (2011) form.

#include "eos/minerals/hp2011.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eos::minerals::Mineral;
using eos::minerals::molar_volume;

Mineral named(const char* name) { return eos::minerals::mineral(name).value(); }

double volume(const Mineral& m, double T, double P) { return molar_volume(m, T, P).value(); }

// Thermal expansion (1/K) and bulk modulus (GPa) by central differences of V.
double expansivity(const Mineral& m, double T, double P) {
    const double h = 0.01;
    return (volume(m, T + h, P) - volume(m, T - h, P)) / (2.0 * h) / volume(m, T, P);
}
double bulk_modulus_GPa(const Mineral& m, double T, double P) {
    const double h = 0.5;
    return -volume(m, T, P) * (2.0 * h) / (volume(m, T, P + h) - volume(m, T, P - h)) / 1e4;
}

struct QuartzRow {
    double t_C;
    double V[4];  // cm3/mol at 1 bar, 1, 2 and 5 kbar
};

// Quartz volumes of the ds62 end-member, Landau term included, to four decimals.
constexpr QuartzRow kQuartzTable[] = {
    {25.0, {22.6900, 22.6384, 22.5875, 22.4389}},  {200.0, {22.8571, 22.8012, 22.7464, 22.5874}},
    {400.0, {23.1081, 23.0413, 22.9768, 22.7948}}, {500.0, {23.2955, 23.2117, 23.1342, 22.9262}},
    {573.0, {23.6087, 23.4120, 23.2995, 23.0458}}, {600.0, {23.6463, 23.6154, 23.3941, 23.0991}},
    {700.0, {23.6463, 23.6154, 23.5848, 23.4945}},
};
constexpr double kTablePressures[] = {1.0, 1000.0, 2000.0, 5000.0};

TEST(HostVolume, QuartzMatchesTheVolumeTable) {
    const Mineral quartz = named("quartz");
    for (const QuartzRow& row : kQuartzTable) {
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << row.t_C << " C, " << kTablePressures[j] << " bar");
            EXPECT_NEAR(volume(quartz, row.t_C + 273.15, kTablePressures[j]), row.V[j], 0.00005);
        }
    }
}

TEST(HostVolume, VolumeStrainAt500C2kbarMatchesPublishedPercentages) {
    struct Case {
        const char* name;
        double strain_percent;  // from 25 C, 1 bar
    };
    constexpr Case kCases[] = {
        {"quartz", 1.96}, {"calcite", 1.36}, {"halite", 5.67}, {"almandine", 1.05}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Mineral m = named(c.name);
        const double strain = volume(m, 773.15, 2000.0) / volume(m, 298.15, 1.0) - 1.0;
        EXPECT_NEAR(100.0 * strain, c.strain_percent, 0.005);
    }
}

TEST(HostVolume, ExpansionAndStiffnessFollowTheLandauTerm) {
    // Derived from the closed forms alpha = V_D / (2 Tc0 Q^2 V) and
    // 1/K = [V0 a b c (1 + b (P - P0))^(-c-1) + V_D^2 / (2 S_D Tc0 Q^2)] / V: softening
    // toward the transition, then beta-quartz with no expansion.
    struct Case {
        double t_C;
        double alpha, alpha_tol;  // 1/K
        double K, K_tol;          // GPa
    };
    constexpr Case kCases[] = {
        {25.0, 3.84e-5, 0.005e-5, 43.6, 0.05},
        {500.0, 1.02e-4, 0.005e-4, 26.4, 0.05},
        {560.0, 2.3e-4, 0.05e-4, 14.0, 0.5},
        {700.0, 0.0, 1e-12, 76.0, 0.5},
    };
    const Mineral quartz = named("quartz");
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.t_C << " C, 1 bar");
        const double T = c.t_C + 273.15;
        EXPECT_NEAR(expansivity(quartz, T, 1.0), c.alpha, c.alpha_tol);
        EXPECT_NEAR(bulk_modulus_GPa(quartz, T, 1.0), c.K, c.K_tol);
    }
    // Calcite's Landau term adds V_D / (2 Tc0 Q0^2 V0) = 0.50e-5 to alpha0 at 25 C.
    EXPECT_NEAR(expansivity(named("calcite"), 298.15, 1.0), 3.0e-5, 0.05e-5);
}

TEST(HostVolume, HostsWithoutTransitionHaveTheirParametersAtTheReferenceState) {
    // The Tait form gives K = K0 at P0, and the Einstein thermal pressure gives
    // dPth/dT = alpha0 K0 at T0, so alpha = alpha0 there; V = V0 for every mineral.
    for (const char* name : {"quartz", "calcite", "halite", "almandine", "grossular", "pyrope"}) {
        SCOPED_TRACE(name);
        const Mineral m = named(name);
        EXPECT_EQ(volume(m, 298.15, 1.0), m.V0);
        if (m.Tc0 > 0.0) continue;
        EXPECT_NEAR(expansivity(m, 298.15, 1.0), m.a0, 1e-5 * m.a0);
        EXPECT_NEAR(bulk_modulus_GPa(m, 298.15, 1.0), m.K0, 1e-5 * m.K0);
    }
}

TEST(HostVolume, QuartzTransitionAt847KRisingBy24KPerKbar) {
    const Mineral quartz = named("quartz");
    EXPECT_EQ(eos::minerals::transition_temperature(quartz, 1.0), 847.0);
    EXPECT_NEAR(eos::minerals::transition_temperature(quartz, 1001.0).value(), 871.0, 1e-9);
    EXPECT_FALSE(eos::minerals::transition_temperature(named("halite"), 1.0));
    // Continuous at the transition, constant above it at 1 bar (beta-quartz, alpha0 = 0).
    EXPECT_NEAR(volume(quartz, 847.0 - 1e-9, 1.0), volume(quartz, 847.0, 1.0), 1e-4);
    EXPECT_EQ(volume(quartz, 900.0, 1.0), volume(quartz, 1000.0, 1.0));
}

TEST(HostVolume, NoValueWhereTheEquationIsUndefined) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        const char* name;
        double T, P;
    };
    const Case kCases[] = {
        {"absolute zero", "quartz", 0.0, 1.0},
        {"negative temperature", "pyrope", -10.0, 1.0},
        {"NaN temperature", "calcite", nan, 1.0},
        {"infinite pressure", "almandine", 500.0, inf},
        {"NaN pressure", "grossular", 500.0, nan},
        // Thermal pressure near 80 kbar at 3000 K: 1 + b (P - Pth) < 0.
        {"halite far above its melting point", "halite", 3000.0, 1.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(molar_volume(named(c.name), c.T, c.P));
    }
}

TEST(HostMinerals, LookUpByNameInAnyCase) {
    struct Case {
        const char* name;
        const char* found;  // nullptr: no such mineral
    };
    constexpr Case kCases[] = {
        {"quartz", "quartz"},       {"Quartz", "quartz"}, {"PYROPE", "pyrope"},
        {"gRoSsUlAr", "grossular"}, {"garnet", nullptr},  {"", nullptr},
        {"quartz ", nullptr},       {"calc", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::optional<Mineral> m = eos::minerals::mineral(c.name);
        ASSERT_EQ(m.has_value(), c.found != nullptr);
        if (m) {
            EXPECT_EQ(m->name, c.found);
        }
    }
    EXPECT_EQ(eos::minerals::mineral_names(),
              "quartz, calcite, halite, almandine, grossular, pyrope");
    EXPECT_EQ(eos::minerals::mineral_names("|"),
              "quartz|calcite|halite|almandine|grossular|pyrope");
}

}  // namespace
