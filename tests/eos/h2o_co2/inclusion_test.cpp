// An H2O-CO2 inclusion with the reference equations: the CO2 phase and its pressure against
// Span & Wagner's (1996) Table 34, the bulk against its mass balance, the refusals, and the
// Duan-Zhang isochore of pure CO2 against Span-Wagner's.

#include "eos/h2o_co2/inclusion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "eos/co2/span_wagner.h"
#include "eos/h2o_co2/duan_zhang2006.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace {

using eos::Phase;
using namespace eos::h2o_co2;

constexpr double kMolarMassCO2 = 44.0098;    // g/mol, Span & Wagner (1996)
constexpr double kMolarMassH2O = 18.015268;  // g/mol, IAPWS-95

// Span & Wagner (1996), Table 34: saturated liquid at 304 K (30.85 C), 530.30 kg/m3, and
// the vapour pressure at 300 K (26.85 C), 6.7131 MPa. Observed at 26.85 C the CO2 phase,
// homogenized at 30.85 C, boils again: its pressure is that vapour pressure.
TEST(H2oCo2Inclusion, CO2PhaseTakesItsSaturationDensityAndBelowTHItsVapourPressure) {
    const BulkResult r = bulk_inclusion({30.85, Phase::liquid, 26.85, 0.5, 350.0});
    ASSERT_TRUE(r.bulk);
    EXPECT_NEAR(r.bulk->rho_CO2, 0.53030, 0.000005);
    EXPECT_NEAR(r.bulk->P_TV, 67.131, 0.0005);
    // Above TH the CO2 phase keeps its density: its pressure is Span-Wagner's there.
    const BulkResult above = bulk_inclusion({20.0, Phase::liquid, 25.0, 0.5, 350.0});
    ASSERT_TRUE(above.bulk);
    const double p =
        10.0 * eos::helmholtz::pressure(eos::co2::span_wagner(), 1e3 * above.bulk->rho_CO2, 298.15);
    EXPECT_NEAR(above.bulk->P_TV, p, 1e-9 * p);
    EXPECT_GT(above.bulk->P_TV, 64.4);  // above the vapour pressure at 25 C, 6.4342 MPa
}

// The bulk is the sum of the phases: moles and mass per volume, water as IAPWS-95 gives it at
// TV and the CO2 pressure, and at F = 0 and 1 one phase alone.
TEST(H2oCo2Inclusion, BulkHoldsTheMolesAndMassOfBothPhases) {
    struct Case {
        double TH;
        Phase phase;
        double TV, F;
    };
    constexpr Case kCases[] = {
        {20.0, Phase::liquid, 25.0, 0.3}, {25.0, Phase::vapour, 25.0, 0.6},
        {10.0, Phase::liquid, 5.0, 0.8},  {28.0, Phase::vapour, 20.0, 0.0},
        {15.0, Phase::liquid, 20.0, 1.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "TH " << c.TH << ", TV " << c.TV << ", F " << c.F);
        const BulkResult r = bulk_inclusion({c.TH, c.phase, c.TV, c.F, 300.0});
        ASSERT_TRUE(r.bulk);
        const Bulk& b = *r.bulk;
        const std::optional<double> rho_w = eos::helmholtz::density(
            eos::water::iapws95(), c.TV + 273.15, b.P_TV / 10.0, Phase::liquid);
        ASSERT_TRUE(rho_w);
        EXPECT_NEAR(b.rho_H2O, 1e-3 * *rho_w, 1e-12);
        const double n_CO2 = c.F * b.rho_CO2 / kMolarMassCO2;
        const double n_H2O = (1.0 - c.F) * b.rho_H2O / kMolarMassH2O;
        EXPECT_NEAR(b.XCO2, n_CO2 / (n_CO2 + n_H2O), 1e-14);
        EXPECT_EQ(b.XCO2 + b.XH2O, 1.0);
        EXPECT_NEAR(b.V, 1.0 / (n_CO2 + n_H2O), 1e-12 * b.V);
        EXPECT_NEAR(b.rho, (b.XCO2 * kMolarMassCO2 + b.XH2O * kMolarMassH2O) / b.V, 1e-14);
        if (c.F == 0.0 || c.F == 1.0) {
            EXPECT_EQ(b.XCO2, c.F);
        }
        // The pressure at the total homogenization is the equation's at the bulk.
        EXPECT_EQ(b.Ph, duan_zhang_pressure(300.0 + 273.15, b.V, b.XCO2).P);
    }
}

TEST(H2oCo2Inclusion, ObservationsOutsideTheModelsAreRefusedInTheirColumn) {
    struct Case {
        BulkObservations obs;
        BulkRefusal refusal;
        BulkObservation column;
    };
    const Case kCases[] = {
        {{-60.0, Phase::liquid, 25.0, 0.3, 300.0},
         BulkRefusal::TH_below_triple_point,
         BulkObservation::TH},
        {{31.0, Phase::liquid, 25.0, 0.3, 300.0},
         BulkRefusal::TH_not_below_critical,
         BulkObservation::TH},
        {{20.0, Phase::liquid, -60.0, 0.3, 300.0},
         BulkRefusal::TV_below_co2_triple_point,
         BulkObservation::TV},
        {{-30.0, Phase::liquid, -10.0, 0.3, 300.0},
         BulkRefusal::TV_below_water_triple_point,
         BulkObservation::TV},
        {{20.0, Phase::liquid, 25.0, 1.2, 300.0}, BulkRefusal::F_outside, BulkObservation::F},
        {{20.0, Phase::liquid, 25.0, -0.1, 300.0}, BulkRefusal::F_outside, BulkObservation::F},
        {{20.0, Phase::liquid, 25.0, 0.3, 25.0},
         BulkRefusal::TH_total_not_above_TV,
         BulkObservation::TH_total},
        {{20.0, Phase::liquid, 25.0, 0.3, 2301.0},
         BulkRefusal::TH_total_above_range,
         BulkObservation::TH_total},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(bulk_refusal_reason(c.refusal));
        const BulkResult r = bulk_inclusion(c.obs);
        EXPECT_FALSE(r.bulk);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(refused_observation(r.refusal), c.column);
        EXPECT_FALSE(bulk_refusal_reason(r.refusal).empty());
    }
    // NaN, as a draw of the Monte Carlo cannot give but a caller might, is refused too.
    EXPECT_FALSE(bulk_inclusion({20.0, Phase::liquid, 25.0, std::nan(""), 300.0}).bulk);
}

// The isochore: (TH_total, Ph), then the ladder above it; valid from 400 C up; ending before
// its first pressure beyond 10 GPa.
TEST(H2oCo2Inclusion, IsochoreStartsAtTheTotalHomogenizationAndIsValidFrom400C) {
    const BulkResult r = bulk_inclusion({20.0, Phase::liquid, 25.0, 0.3, 280.0});
    ASSERT_TRUE(r.bulk);
    const std::vector<double> ladder = {300.0, 350.0, 400.0, 450.0};
    const eos::Isochore iso = bulk_isochore(*r.bulk, ladder);
    EXPECT_EQ(iso.model, eos::Model::DuanZhang2006);
    ASSERT_TRUE(iso.start);
    EXPECT_EQ(iso.start->T, 280.0);
    EXPECT_EQ(iso.start->P, r.bulk->Ph);
    ASSERT_EQ(iso.points.size(), 5u);
    EXPECT_EQ(iso.points[0].T, 280.0);
    EXPECT_EQ(iso.points[0].P, r.bulk->Ph);
    const bool valid[] = {false, false, false, true, true};
    for (std::size_t k = 0; k < iso.points.size(); ++k) {
        SCOPED_TRACE(iso.points[k].T);
        EXPECT_EQ(iso.points[k].valid, valid[k]);
        if (k > 0) {
            EXPECT_EQ(iso.points[k].T, ladder[k - 1]);
        }
    }
    EXPECT_EQ(*iso.rho, r.bulk->rho);
    EXPECT_EQ(*iso.V, r.bulk->V);

    // A fluid of 12 cm3/mol passes 10 GPa on the way to 2000 C: the isochore ends before.
    Bulk dense = *r.bulk;
    dense.V = 12.0;
    dense.XCO2 = 0.0;
    const std::vector<double> hot = {500.0, 1000.0, 1500.0, 2000.0};
    const eos::Isochore end = bulk_isochore(dense, hot);
    ASSERT_FALSE(end.points.empty());
    for (const eos::IsochorePoint& p : end.points) EXPECT_LE(*p.P, kDuanZhangMaxPressure);
    EXPECT_LT(end.points.back().T, 2000.0);
    EXPECT_FALSE(fluid_pressure(2000.0, 12.0, 0.0));
}

// An inclusion of CO2 alone (F = 1) follows the Duan-Zhang isochore of pure CO2: above 500 C,
// from 500 to 5000 bar, its molar volume lies within 0.45 % of Span-Wagner's at the same
// (T, P). Liquid CO2 of 0.71 to 0.93 g/cm3 keeps its isochores in that range.
TEST(H2oCo2Inclusion, PureCO2IsochoreLiesWithinTheStatedDeviationOfSpanWagner) {
    for (const double TH : {25.0, 20.0, 17.35, 10.0, 0.0}) {
        const BulkResult r = bulk_inclusion({TH, Phase::liquid, 10.0, 1.0, 300.0});
        ASSERT_TRUE(r.bulk);
        for (const double T : {525.0, 650.0, 750.0}) {
            SCOPED_TRACE(testing::Message() << "TH " << TH << ", " << T << " C");
            const std::optional<double> P = bulk_pressure(*r.bulk, T);
            ASSERT_TRUE(P);
            ASSERT_TRUE(*P >= 500.0 && *P <= 5000.0) << *P;
            const std::optional<double> rho = eos::helmholtz::density(
                eos::co2::span_wagner(), T + 273.15, *P / 10.0, Phase::liquid);
            ASSERT_TRUE(rho);
            EXPECT_NEAR(1e3 * kMolarMassCO2 / *rho, r.bulk->V, 0.0045 * r.bulk->V);
        }
    }
}

}  // namespace
