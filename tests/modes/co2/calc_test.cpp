// The "co2" mode calculations: the critical-temperature check, the saturation state at
// Th, the isochore ladder and the MRK pressure.

#include "modes/co2/calc.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "eos/co2/co2sat.h"
#include "eos/co2/mrk.h"
#include "eos/co2/pco2.h"

namespace {

using modes::co2::IsochoreRow;
using modes::co2::Saturation;

// Checks the CO2 calculations by working the expected values out again from the equation-of-state
// functions and comparing them, mostly for exact equality. A temperature Th goes through
// saturation_at, and the Saturation it returns is what isochore_rows needs to build the pressure
// table. The last two tests enter by the mode's outer functions instead: refusal, then calc
// followed by isochores. No state is shared between tests except the floating-point exception
// flags, which one test clears before use.
TEST(Co2Calc, AcceptsUpToTheCriticalTemperature) {
    EXPECT_FALSE(modes::co2::above_critical(31.06f));
    EXPECT_FALSE(modes::co2::above_critical(-200.0f));
    EXPECT_FALSE(modes::co2::above_critical(0.0f));
    // nextafter gives the very next float above 31.06f, so the limit is pinned as inclusive to a
    // single float step.
    EXPECT_TRUE(modes::co2::above_critical(std::nextafter(31.06f, 100.0f)));
    EXPECT_TRUE(modes::co2::above_critical(31.07f));
}

TEST(Co2Calc, SaturationAtThUsesTheKelvinValueFormedInDouble) {
    const Saturation s = modes::co2::saturation_at(20.0f);
    // Both floats are widened before they are added. A sum in float, or a double literal 273.15,
    // would differ in the low bits and fail the exact comparison.
    EXPECT_EQ(s.THK, double(20.0f) + double(273.15f));
    const eos::co2::CO2Saturation sat = eos::co2::CO2SAT(s.THK);
    EXPECT_EQ(s.DL, sat.DL);
    EXPECT_EQ(s.DV, sat.DV);
    EXPECT_EQ(s.Psat, sat.P);
    EXPECT_EQ(s.SL, 1.0 / sat.DL);
    EXPECT_EQ(s.SV, 1.0 / sat.DV);

    // 31.06 lands just above 304.21 K, on the critical point of the saturation curve.
    const Saturation c = modes::co2::saturation_at(31.06f);
    EXPECT_GT(c.THK, double(304.21f));
    EXPECT_EQ(c.DL, double(0.4660553f));
    EXPECT_EQ(c.DV, double(0.4660553f));
    EXPECT_TRUE(std::isfinite(c.Psat));
}

struct LadderCase {
    float Th;
    std::size_t rows;
    float first_t;
};

TEST(Co2Calc, LadderStartsAtTheFirstTemperatureNotBelowTh) {
    // The ladder runs from -50 to 1300 C in steps of 50, 28 rows at most. Th = -49.99 loses the
    // -50 row and leaves 27, while Th = -80 still starts at -50.
    constexpr LadderCase kCases[] = {
        {20.0f, 26, 50.0f},  {-50.0f, 28, -50.0f}, {-80.0f, 28, -50.0f}, {0.0f, 27, 0.0f},
        {31.06f, 26, 50.0f}, {-49.99f, 27, 0.0f},  {-0.01f, 27, 0.0f},   {0.01f, 26, 50.0f},
    };
    for (const LadderCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "Th = " << c.Th);
        const std::vector<IsochoreRow> rows =
            modes::co2::isochore_rows(modes::co2::saturation_at(c.Th));
        // A fatal assertion, because front() and back() must not be called on an empty vector.
        ASSERT_EQ(rows.size(), c.rows);
        // Exact equality holds because 173.15f and 273.15f round to the same fraction,
        // 0.14999389..., so their difference leaves whole degrees.
        EXPECT_EQ(rows.front().t, c.first_t);
        EXPECT_EQ(rows.back().t, 1300.0f);
        for (std::size_t n = 1; n < rows.size(); ++n) {
            EXPECT_NEAR(rows[n].t - rows[n - 1].t, 50.0f, 1e-3f);
        }
    }
}

TEST(Co2Calc, RowsHoldPco2AndMrkAtTheSaturatedDensities) {
    const Saturation s = modes::co2::saturation_at(10.0f);
    const std::vector<IsochoreRow> rows = modes::co2::isochore_rows(s);
    ASSERT_EQ(rows.size(), 26u);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const IsochoreRow& r = rows[n];
        SCOPED_TRACE(testing::Message() << "t = " << r.t);
        // Rows 50, 100, ... C, each T built by adding 50 to 173.15 K.
        double T = double(173.15f);
        // 173.15 K is -100 C, so row 0 needs three steps to reach 323.15 K, which is 50 C.
        for (std::size_t k = 0; k < n + 3; ++k) T += double(50.0f);
        EXPECT_EQ(r.t, float(T - double(273.15f)));
        EXPECT_EQ(r.PL, eos::co2::PCO2(T, s.DL));
        EXPECT_EQ(r.PV, eos::co2::PCO2(T, s.DV));
        // MRK takes the temperature twice, in kelvin and in Celsius, and a molar volume: the molar
        // mass times the specific volume.
        EXPECT_EQ(r.PML, eos::co2::mrk_pressure(T, r.t, double(44.009f) * s.SL));
        EXPECT_EQ(r.PMV, eos::co2::mrk_pressure(T, r.t, double(44.009f) * s.SV));
    }
}

TEST(Co2Calc, AnyAcceptedThGivesFiniteValuesWithoutFloatingPointExceptions) {
    // Th has no lower bound: below absolute zero the saturation curve stays in its 0 K
    // state, so every density and pressure stays finite.
    constexpr float kThs[] = {-3.4e38f,    -1e30f,  -3000.0f, -273.2f, -273.15f,
                              -273.14996f, -273.0f, -150.0f,  -56.6f,  31.06f};
    // The functions are called directly, without refusal, so values it would turn away get
    // through. -273.15f sums to exactly 0 K and -273.14996f to about 3e-5 K.
    for (float Th : kThs) {
        SCOPED_TRACE(testing::Message() << "Th = " << Th);
        // The flags are sticky: one raised by earlier code would otherwise be blamed on this Th.
        std::feclearexcept(FE_ALL_EXCEPT);
        const Saturation s = modes::co2::saturation_at(Th);
        const std::vector<IsochoreRow> rows = modes::co2::isochore_rows(s);
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
        for (double v : {s.DL, s.DV, s.Psat, s.SL, s.SV}) EXPECT_TRUE(std::isfinite(v));
        for (const IsochoreRow& r : rows) {
            for (double v : {r.PL, r.PV, r.PML, r.PMV}) EXPECT_TRUE(std::isfinite(v));
        }
    }
}

struct RefusalCase {
    float Th;
    bool refused;
    const char* after;  // the words after the value, when refused
};
// The two limits differ at the edge: 31.06 itself is accepted, -273.15 itself is refused.
constexpr RefusalCase kRefusals[] = {
    {20.0f, false, ""},
    {31.06f, false, ""},
    {31.07f, true, " is above the critical temperature of CO2, 31.06 °C"},
    {-273.15f, true, " is at or below absolute zero, -273.15 °C"},
};

TEST(Co2Calc, RefusesAboveTheCriticalTemperatureAndAtAbsoluteZero) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(testing::Message() << "Th = " << c.Th);
        const std::optional<modes::Refusal> r = modes::co2::refusal({c.Th});
        ASSERT_EQ(r.has_value(), c.refused);
        if (r) {
            EXPECT_EQ(r->after, c.after);
        }
    }
}

TEST(Co2Calc, IupacIsochoresAreExtrapolatedAboveTheirDataAt1000Bar) {
    // The liquid isochore of an inclusion homogenizing at -20 C passes 1000 bar on its way
    // up; MRK states no such limit.
    const modes::co2::Result r = modes::co2::calc({-20.0f});
    const std::vector<eos::Isochore> iso = modes::co2::isochores(r);
    ASSERT_EQ(iso.size(), 4u);
    EXPECT_EQ(iso[0].model, eos::Model::Iupac1976);
    EXPECT_EQ(iso[0].phase, eos::Phase::liquid);
    EXPECT_EQ(iso[1].phase, eos::Phase::vapour);
    EXPECT_EQ(iso[2].model, eos::Model::Co2Mrk);
    bool above = false, below = false;
    for (const eos::IsochorePoint& p : iso[0].points) {
        // Must be fatal, since the next line dereferences the optional.
        ASSERT_TRUE(p.P.has_value());
        EXPECT_EQ(p.valid, *p.P <= 1000.0) << p.T;
        (p.valid ? below : above) = true;
    }
    // Without this the loop would also pass if all the points lay on one side of 1000 bar.
    EXPECT_TRUE(above && below);
    for (const eos::IsochorePoint& p : iso[2].points) EXPECT_TRUE(p.valid) << p.T;
}

}  // namespace
