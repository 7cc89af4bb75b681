// CO2 plus pure water: the CO2 phase, the composition and the MRK/Greenwood isochore.

#include "modes/common/co2_water.h"

#include <gtest/gtest.h>

#include <cmath>

#include "eos/co2/co2sat.h"
#include "eos/co2/pco2.h"
#include "eos/h2o_co2/hjg.h"
#include "eos/h2o_co2/pmrk.h"
#include "modes/common/co2_water_text.h"

namespace {

using eos::Phase;
using modes::co2_water::co2_phase;
using modes::co2_water::Co2Phase;
using modes::co2_water::isochore_temperatures;
using modes::co2_water::salt_free_composition;
using modes::co2_water::salt_free_isochore_row;
using modes::co2_water::salt_free_isochores;
using modes::co2_water::SaltFreeComposition;
using modes::co2_water::SaltFreeRow;

// Follows a CO2 and water inclusion through its calculation. co2_phase gets the CO2 density and
// the internal pressure from TH, the phase and TV; salt_free_composition combines that with the
// water's volume fraction into mole fractions and a mean molar volume; salt_free_isochores then
// tabulates pressures at that volume. Results are compared exactly with the underlying equations,
// and within a tolerance where the reference is a physical value or a separate calculation.
TEST(ChnPhaseText, IsTheBlankPaddedWord) {
    EXPECT_EQ(modes::co2_water::phase_text(eos::Phase::liquid),
              "LIQUID                                  ");
    EXPECT_EQ(modes::co2_water::phase_text(eos::Phase::vapour),
              "GAS                                     ");
}

TEST(ChnCo2Phase, GasTakesTheVapourAndLiquidTheLiquidDensity) {
    const eos::co2::CO2Saturation sat = eos::co2::CO2SAT(double(20.0f) + double(273.15f));
    const Co2Phase gas = co2_phase(20.0f, eos::Phase::vapour, 25.0f);
    const Co2Phase liquid = co2_phase(20.0f, eos::Phase::liquid, 25.0f);
    // TV is 25 here, yet the expected density is that of saturation at 20: TH alone fixes DC.
    EXPECT_EQ(gas.DC, sat.DV);
    EXPECT_EQ(liquid.DC, sat.DL);
    EXPECT_EQ(gas.PS, sat.P);
    EXPECT_EQ(gas.VC, double(44.009f) / sat.DV);
    EXPECT_EQ(liquid.VC, double(44.009f) / sat.DL);
    // Saturated CO2 at 20 C: DV about 0.19, DL about 0.77, P about 57.3 bar.
    EXPECT_NEAR(gas.DC, 0.19, 0.01);
    EXPECT_NEAR(liquid.DC, 0.77, 0.01);
    EXPECT_NEAR(liquid.PS, 57.3, 0.1);
}

TEST(ChnCo2Phase, VolumeEstimatedAtThItselfUsesTheVapourPressure) {
    for (eos::Phase h : {eos::Phase::liquid, eos::Phase::vapour}) {
        const Co2Phase c = co2_phase(15.0f, h, 15.0f);
        EXPECT_EQ(c.THK, c.TVK);
        // With TV equal to TH the pressure is the saturation pressure itself, for either phase,
        // and must match it to the last bit.
        EXPECT_EQ(c.P, c.PS);
    }
}

TEST(ChnCo2Phase, OtherwiseThePressureOfTheCo2DensityAtTv) {
    struct Case {
        float TH;
        eos::Phase h;
        float TV;
    };
    constexpr Case kCases[] = {
        {20.0f, eos::Phase::liquid, 25.0f},
        {20.0f, eos::Phase::vapour, 40.0f},
        {25.0f, eos::Phase::liquid, 10.0f},  // TV below TH is accepted
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.TH << ", TV = " << c.TV);
        const Co2Phase p = co2_phase(c.TH, c.h, c.TV);
        EXPECT_EQ(p.TVK, double(c.TV) + double(273.15f));
        // The density found at TH is kept while the temperature moves to TV, so PCO2 is evaluated
        // with p.DC and not with a new saturation density.
        EXPECT_EQ(p.P, eos::co2::PCO2(p.TVK, p.DC));
    }
}

TEST(ChnCo2Phase, KelvinIsTheSumOfTheSinglePrecisionValues) {
    EXPECT_EQ(co2_phase(0.0f, eos::Phase::liquid, 0.0f).THK, double(273.15f));
    // 273.15f lies about 6e-6 below 273.15, which the tolerance of 1e-5 covers.
    EXPECT_NEAR(co2_phase(31.0f, eos::Phase::liquid, 31.0f).THK, 304.15, 1e-5);
}

struct RowCountCase {
    float TH;
    std::size_t rows;
    double first_C;
};
// The ladder has steps of 100 degrees, so 0 to 1300 C makes 14 rows. TH = 0.01 already loses the 0
// C row, while TH = -20 still starts there because the step below is -100.
constexpr RowCountCase kRowCounts[] = {
    {0.0f, 14, 0.0},  // 173.15 + 100 equals THK: the 0 C row is written
    {-20.0f, 14, 0.0},
    {0.01f, 13, 100.0},
    {31.0f, 13, 100.0},
};

TEST(ChnIsochoreTemperatures, RowsFromThUpToThirteenHundred) {
    for (const RowCountCase& c : kRowCounts) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.TH);
        const std::vector<double> T = isochore_temperatures(double(c.TH) + double(273.15f));
        ASSERT_EQ(T.size(), c.rows);
        EXPECT_NEAR(T.front() - 273.15, c.first_C, 1e-4);
        EXPECT_NEAR(T.back() - 273.15, 1300.0, 1e-4);
    }
}

TEST(ChnSaltFree, AllWaterOrAllCo2) {
    const Co2Phase co2 = co2_phase(20.0f, eos::Phase::liquid, 25.0f);
    const SaltFreeComposition water = salt_free_composition(co2, 1.0f);  // F = 0
    EXPECT_EQ(water.XH2O, 1.0);
    EXPECT_EQ(water.XCO2, 0.0);
    // With one phase absent, the mean molar volume must be exactly that of the phase that is left.
    EXPECT_EQ(water.VM, water.VW);
    EXPECT_NEAR(water.DB, water.DW, 1e-15);
    const SaltFreeComposition co2only = salt_free_composition(co2, 0.0f);  // F = 1
    EXPECT_EQ(co2only.XH2O, 0.0);
    EXPECT_EQ(co2only.XCO2, 1.0);
    EXPECT_EQ(co2only.VM, co2.VC);
    EXPECT_NEAR(co2only.DB, co2.DC, 1e-15);
}

TEST(ChnSaltFree, WaterIsCompressedLiquidAtTheInternalPressure) {
    // Liquid water at 25 C and about 64 bar (IAPWS-95: 0.99700 at saturation, about 4.4e-5
    // g/cm3 denser per bar).
    const Co2Phase co2 = co2_phase(25.0f, eos::Phase::liquid, 25.0f);
    const SaltFreeComposition s = salt_free_composition(co2, 0.6f);
    EXPECT_NEAR(co2.P, 64.3, 0.5);
    // 0.99700 + 64 x 4.4e-5 is about 0.9998. The saturation density alone would be off by nearly
    // 0.003, far outside the tolerance, so ignoring the pressure fails here.
    EXPECT_NEAR(s.DW, 0.99985, 0.0005);
    EXPECT_NEAR(s.VW, double(18.01534f) / s.DW, 1e-12);
}

TEST(ChnSaltFree, MoleFractionsFollowTheVolumesOfThePhases) {
    // In 1 cm3 of inclusion: Fw / VW moles of water and (1 - Fw) / VC moles of CO2; the mean
    // molar volume is the volume per mole.
    for (float Fw : {0.1f, 0.5f, 0.85f}) {
        SCOPED_TRACE(testing::Message() << "Fw = " << Fw);
        const Co2Phase co2 = co2_phase(10.0f, eos::Phase::vapour, 20.0f);
        const SaltFreeComposition s = salt_free_composition(co2, Fw);
        const double nw = double(Fw) / s.VW;
        const double nc = (1.0 - double(Fw)) / co2.VC;
        EXPECT_NEAR(s.XH2O, nw / (nw + nc), 1e-14);
        EXPECT_NEAR(s.XH2O + s.XCO2, 1.0, 1e-15);
        EXPECT_NEAR(s.VM, 1.0 / (nw + nc), 1e-11);
        // For 1 cm3 the mass in grams is the density. The molar masses here are double literals,
        // hence a wider tolerance than on the lines above.
        EXPECT_NEAR(s.DB, (18.01534 * nw + 44.009 * nc), 1e-6);
    }
}

TEST(ChnSaltFreeIsochore, LiquidHomogenizationNeverCallsGreenwood) {
    const double XH2O = 0.7, XCO2 = 0.3, VM = 25.0;
    // Starting at 0 C gives all 14 rows, including 500 to 800 C, where a gas could get a Greenwood
    // value; a liquid must have none even there.
    for (double TK : isochore_temperatures(double(273.15f))) {
        const SaltFreeRow row = salt_free_isochore_row(TK, eos::Phase::liquid, XH2O, XCO2, VM);
        EXPECT_EQ(row.T, TK - double(273.15f));
        EXPECT_EQ(row.PMRK, eos::h2o_co2::PMRK(TK, XH2O, XCO2, VM));
        EXPECT_FALSE(row.PHJG.has_value());
    }
}

TEST(ChnSaltFreeIsochore, GasGetsGreenwoodOnlyAtItsTableTemperatures) {
    // A dilute mixture stays below 500 bar, so Greenwood answers at 500, 600, 700, 800 C.
    const double XH2O = 0.4, XCO2 = 0.6, VM = 300.0;
    // Filled by hand to choose a large VM: as an ideal gas, 300 cm3/mol at 1300 C gives about
    // 83.14 x 1573 / 300 = 436 bar, under the 500 bar bound.
    SaltFreeComposition comp{};
    comp.XH2O = XH2O;
    comp.XCO2 = XCO2;
    comp.VM = VM;
    const std::vector<SaltFreeRow> rows =
        salt_free_isochores(double(10.0f) + double(273.15f), eos::Phase::vapour, comp);
    ASSERT_EQ(rows.size(), 13u);
    for (const SaltFreeRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "t = " << row.T);
        // Rounded to whole degrees so that a tiny residue in row.T can't hide a table temperature.
        const long t = std::lround(row.T);
        const bool table = t == 500 || t == 600 || t == 700 || t == 800;
        // Adds back the same widened float that was subtracted to form row.T; a plain 273.15 would
        // hand HJG a slightly different temperature.
        const double TK = row.T + double(273.15f);
        // An empty PHJG stands for a zero from HJG, so value_or(0.0) lets one comparison serve
        // both kinds of row.
        EXPECT_EQ(row.PHJG.value_or(0.0), eos::h2o_co2::HJG(TK, XCO2, VM, row.PMRK));
        if (table) {
            EXPECT_TRUE(row.PHJG.has_value());
            EXPECT_NEAR(row.PHJG.value(), row.PMRK, 0.05 * row.PMRK);  // both near-ideal here
        } else {
            EXPECT_FALSE(row.PHJG.has_value());
        }
    }
}

}  // namespace
