// CO2-water mode: refusals, the CO2 phase, the composition and the isochore of an inclusion.

#include "modes/chm/calc.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "eos/co2/co2sat.h"
#include "eos/co2/pco2.h"
#include "eos/h2o_co2/hjg.h"
#include "eos/h2o_co2/pmrk.h"

namespace {

using namespace modes::chm;

// One boundary value with its verdict. The flag is true for a refused value, the opposite of what
// TH_accepted and F_accepted return, so both loops negate the call before comparing.
struct AcceptCase {
    float value;
    bool refused;
};

// The limit itself belongs to the accepted range: 31.06f passes and 31.0601f, some fifty float
// steps higher, does not. The cases are float because the limit must be met exactly; a double
// 31.06 would be a slightly different number.
TEST(ChmRefusal, ThAboveTheCriticalTemperatureOnly) {
    constexpr AcceptCase kCases[] = {
        {31.06f, false},  {31.0599f, false}, {-40.0f, false}, {0.0f, false},
        {31.0601f, true}, {31.07f, true},    {100.0f, true},
    };
    for (const AcceptCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.value);
        EXPECT_EQ(!TH_accepted(c.value), c.refused);
    }
}

// Both ends are accepted. The value 50 stands for a percentage typed in place of a fraction: it is
// refused, not divided by 100.
TEST(ChmRefusal, FractionWithinZeroToOneInclusive) {
    constexpr AcceptCase kCases[] = {
        {0.0f, false},    {1.0f, false},   {0.5f, false},
        {-0.0001f, true}, {1.0001f, true}, {50.0f, true},
    };
    for (const AcceptCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "F = " << c.value);
        EXPECT_EQ(!F_accepted(c.value), c.refused);
    }
}

// Derives Fw in single precision from F. Tests that need the water fraction in double have to
// widen this stored value and not subtract again.
Observations observations(float TH, eos::Phase phase, float TV, float F) {
    Observations o;
    o.TH = TH;
    o.phase = phase;
    o.TV = TV;
    o.F = F;
    o.Fw = 1.0f - F;
    return o;
}

TEST(ChmCalculate, GasTakesTheVapourAndLiquidTheLiquidDensity) {
    // 273.15 is rounded to single precision before it is widened, which gives about 273.149994.
    // Writing the double 273.15 here would shift the temperature by 6e-6 K, and the exact
    // comparisons below would fail.
    const eos::co2::CO2Saturation sat = eos::co2::CO2SAT(double(20.0f) + double(273.15f));
    const Result gas = calc(observations(20.0f, eos::Phase::vapour, 25.0f, 0.5f));
    const Result liquid = calc(observations(20.0f, eos::Phase::liquid, 25.0f, 0.5f));
    EXPECT_EQ(gas.co2.DC, sat.DV);
    EXPECT_EQ(liquid.co2.DC, sat.DL);
    EXPECT_EQ(gas.co2.PS, sat.P);
    // Molar volume is molar mass over density, about 44.009 / 0.7734 = 56.9 cm3/mol for the
    // liquid.
    EXPECT_EQ(liquid.co2.VC, double(44.009f) / sat.DL);
    // Saturated CO2 at 20 C (Span and Wagner 1996: 57.2905 bar, 0.773387 and 0.194202
    // g/cm3); the older correlation differs by about 1e-3 g/cm3.
    EXPECT_NEAR(liquid.co2.PS, 57.29, 0.05);
    // The exact comparisons above only tie calc to CO2SAT. These tolerances tie both to the
    // published values, and they would also expose liquid and vapour densities returned the wrong
    // way round.
    EXPECT_NEAR(liquid.co2.DC, 0.7734, 0.002);
    EXPECT_NEAR(gas.co2.DC, 0.1942, 0.002);
}

// Equality is exact, so a pressure recomputed from the density at TH, differing in its last
// digits, would fail here. Both phases are tried because each has its own density at the same
// saturation pressure.
TEST(ChmCalculate, TvEqualToThUsesTheVapourPressure) {
    for (eos::Phase h : {eos::Phase::liquid, eos::Phase::vapour}) {
        const Result r = calc(observations(15.0f, h, 15.0f, 0.4f));
        EXPECT_EQ(r.co2.THK, r.co2.TVK);
        EXPECT_EQ(r.co2.P, r.co2.PS);
    }
}

// The CO2 keeps the density it had at TH while the temperature moves to TV. In the first case the
// liquid density of 20 C is held and its pressure is taken at 25 C.
TEST(ChmCalculate, OtherTvTakesThePressureOfTheCo2DensityThere) {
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
        const Result r = calc(observations(c.TH, c.h, c.TV, 0.4f));
        EXPECT_EQ(r.co2.TVK, double(c.TV) + double(273.15f));
        // The arguments come from the result itself, so PCO2 sees the same bits and no tolerance
        // is needed.
        EXPECT_EQ(r.co2.P, eos::co2::PCO2(r.co2.TVK, r.co2.DC));
    }
}

// With F = 0 the float subtraction gives Fw = 1 exactly, so the CO2 terms vanish without rounding.
// The mean molar mass is then that of water, which makes DB and DW the same quotient.
TEST(ChmCalculate, NoCo2IsPureWater) {
    const Result r = calc(observations(20.0f, eos::Phase::liquid, 25.0f, 0.0f));
    EXPECT_EQ(r.comp.XH2O, 1.0);
    EXPECT_EQ(r.comp.XCO2, 0.0);
    EXPECT_EQ(r.comp.VM, r.comp.VW);
    EXPECT_EQ(r.comp.DB, r.comp.DW);
}

// The opposite end: 1.0f - 1.0f is exactly 0, so the water volume drops out of the mean molar
// volume.
TEST(ChmCalculate, AllCo2IsThePureCo2Phase) {
    const Result r = calc(observations(20.0f, eos::Phase::liquid, 25.0f, 1.0f));
    EXPECT_EQ(r.comp.XH2O, 0.0);
    EXPECT_EQ(r.comp.XCO2, 1.0);
    EXPECT_EQ(r.comp.VM, r.co2.VC);
    // DB = 44.009 / (44.009 / DC): DC up to the rounding of the two quotients.
    EXPECT_DOUBLE_EQ(r.comp.DB, r.co2.DC);
}

TEST(ChmCalculate, WaterIsCompressedLiquidAtTheInternalPressure) {
    // IAPWS-95: liquid water at 20 C and 57.29 bar is 1.00077 g/cm3; the water equation of
    // state used here agrees within a few 1e-5.
    const Result r = calc(observations(20.0f, eos::Phase::liquid, 20.0f, 0.5f));
    // TV equals TH here, so the internal pressure is the saturation pressure of CO2. The next
    // check depends on it: at its own vapour pressure water would have about 0.9982 g/cm3, well
    // outside the tolerance of 0.0002.
    EXPECT_NEAR(r.co2.P, 57.29, 0.05);
    EXPECT_NEAR(r.comp.DW, 1.00077, 0.0002);
    EXPECT_EQ(r.comp.DW, double(18.01534f) / r.comp.VW);
}

TEST(ChmCalculate, BulkPropertiesFollowFromTheVolumesOfThePhases) {
    // Per cm3 of inclusion: Fw of water of density DW and 1 - Fw of CO2 of density DC, so
    // DB = Fw DW + (1 - Fw) DC, and the water holds the volume XH2O VW of each mean mole VM.
    struct Case {
        float TH;
        eos::Phase h;
        float TV;
        float F;
    };
    constexpr Case kCases[] = {
        {20.0f, eos::Phase::liquid, 25.0f, 0.3f},
        {10.0f, eos::Phase::vapour, 20.0f, 0.9f},
        {-30.0f, eos::Phase::liquid, 40.0f, 0.15f},
        {31.0f, eos::Phase::vapour, 31.0f, 0.6f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.TH << ", F = " << c.F);
        const Observations o = observations(c.TH, c.h, c.TV, c.F);
        const Result r = calc(o);
        // Widens the stored float. Computing 1 - 0.3 in double would differ from it by about 1e-8,
        // far more than the 1e-12 allowed below.
        const double Fw = double(o.Fw);
        EXPECT_NEAR(r.comp.DB, Fw * r.comp.DW + (1.0 - Fw) * r.co2.DC, 1e-12);
        EXPECT_NEAR(r.comp.XH2O * r.comp.VW / r.comp.VM, Fw, 1e-12);
        EXPECT_NEAR(r.comp.XH2O + r.comp.XCO2, 1.0, 1e-15);
        // Compared exactly, so the masses have to be the single-precision constants, widened, and
        // the terms added in this order.
        EXPECT_EQ(r.comp.MM, double(18.01534f) * r.comp.XH2O + double(44.009f) * r.comp.XCO2);
    }
}

struct RowCountCase {
    float TH;
    std::size_t rows;
    double first_C;
};

// The grid is 0, 100, ... 1300 C, 14 temperatures, without those below TH. TH = 0.01 therefore
// loses the 0 C row and starts at 100 with 13 rows, while TH = -20 adds nothing below 0.
TEST(ChmIsochore, RowsFromThUpToThirteenHundred) {
    const RowCountCase kCases[] = {
        {0.0f, 14, 0.0},  // 173.15 + 100 equals THK: the 0 C row is written
        {-20.0f, 14, 0.0},  {std::nextafter(-273.15f, 0.0f), 14, 0.0},
        {0.01f, 13, 100.0}, {31.06f, 13, 100.0},
    };
    for (const RowCountCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.TH);
        const Result r = calc(observations(c.TH, eos::Phase::liquid, 25.0f, 0.5f));
        // Stops the test on a wrong count, since front() and back() on an empty vector are
        // undefined.
        ASSERT_EQ(r.rows.size(), c.rows);
        EXPECT_NEAR(r.rows.front().T, c.first_C, 1e-4);
        EXPECT_NEAR(r.rows.back().T, 1300.0, 1e-4);
        // A rounding offset from the kelvin conversion is common to neighbouring rows and cancels
        // in the difference, so the step is held to 1e-9 where the temperatures themselves get
        // 1e-4.
        for (std::size_t i = 1; i < r.rows.size(); ++i)
            EXPECT_NEAR(r.rows[i].T - r.rows[i - 1].T, 100.0, 1e-9);
    }
}

TEST(ChmIsochore, LiquidHomogenizationGetsTheMrkPressureOnly) {
    const Result r = calc(observations(20.0f, eos::Phase::liquid, 25.0f, 0.3f));
    for (const SaltFreeRow& row : r.rows) {
        SCOPED_TRACE(testing::Message() << "t = " << row.T);
        // Adding back the same widened constant must restore the kelvin temperature of the row,
        // because the pressures are compared bit for bit.
        const double TK = row.T + double(273.15f);
        EXPECT_EQ(row.PMRK, eos::h2o_co2::PMRK(TK, r.comp.XH2O, r.comp.XCO2, r.comp.VM));
        EXPECT_FALSE(row.PHJG.has_value());
    }
}

TEST(ChmIsochore, GasGetsGreenwoodAtItsTableTemperaturesBelowFiveHundredBar) {
    // A dilute CO2-rich gas (saturated vapour at 0 C): at 500 to 800 C both equations lie
    // within a few percent of the ideal-gas RT/VM, well below 500 bar.
    const Result r = calc(observations(0.0f, eos::Phase::vapour, 25.0f, 0.99f));
    ASSERT_EQ(r.rows.size(), 14u);
    for (const SaltFreeRow& row : r.rows) {
        SCOPED_TRACE(testing::Message() << "t = " << row.T);
        // The Celsius value can lie a few 1e-6 below the round number. Truncating 499.999994 would
        // give 499 and send the row to the wrong branch.
        const long t = std::lround(row.T);
        const double TK = row.T + double(273.15f);
        // An absent value stands for a result of exactly 0 from HJG, so value_or(0.0) lets one
        // comparison cover rows with and without a Greenwood pressure.
        EXPECT_EQ(row.PHJG.value_or(0.0), eos::h2o_co2::HJG(TK, r.comp.XCO2, r.comp.VM, row.PMRK));
        if (t == 500 || t == 600 || t == 700 || t == 800) {
            // RT/VM with R in cm3 bar/(mol K), which gives bar directly from kelvin and cm3/mol.
            const double ideal = 83.143 * TK / r.comp.VM;
            EXPECT_NEAR(row.PMRK, ideal, 0.05 * ideal);
            EXPECT_NEAR(row.PHJG.value(), ideal, 0.05 * ideal);
            EXPECT_LE(row.PHJG.value(), 500.0);
        } else {
            EXPECT_FALSE(row.PHJG.has_value());
        }
    }
}

TEST(ChmCalculate, EveryAcceptedEdgeComputesWithoutFloatingPointFaults) {
    // The first float above absolute zero, about 3e-5 K. It is the hardest input for terms that
    // divide by the temperature.
    const float lowest = std::nextafter(-273.15f, 0.0f);
    struct Case {
        float TH;
        eos::Phase h;
        float TV;
        float F;
    };
    const Case kCases[] = {
        {31.06f, eos::Phase::liquid, 31.06f, 1.0f},  // the critical point itself
        {31.06f, eos::Phase::vapour, 50.0f, 0.0f},    {lowest, eos::Phase::vapour, lowest, 0.5f},
        {lowest, eos::Phase::liquid, 25.0f, 1.0f},    {20.0f, eos::Phase::liquid, lowest, 0.5f},
        {-56.6f, eos::Phase::liquid, 10000.0f, 0.5f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.TH << ", TV = " << c.TV << ", F = " << c.F);
        // The exception flags are sticky: without this reset, a fault in one case, or in earlier
        // code, would be charged to the cases after it.
        std::feclearexcept(FE_ALL_EXCEPT);
        const Result r = calc(observations(c.TH, c.h, c.TV, c.F));
        // Read straight after calc, before other arithmetic can raise a flag. Inexact and
        // underflow are left out because ordinary rounding and vanishing exponentials raise them.
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
        for (double v : {r.co2.DC, r.co2.PS, r.co2.P, r.co2.VC, r.comp.VW, r.comp.DW, r.comp.XH2O,
                         r.comp.VM, r.comp.DB})
            EXPECT_TRUE(std::isfinite(v)) << v;
        for (const SaltFreeRow& row : r.rows) {
            EXPECT_TRUE(std::isfinite(row.PMRK)) << row.T;
            // A row without a Greenwood pressure counts as 0 and passes; a NaN or infinity that is
            // present does not.
            EXPECT_TRUE(std::isfinite(row.PHJG.value_or(0.0))) << row.T;
        }
    }
}

}  // namespace
