// CO2-water-salt mode: refusals, salinity, salt-solution density, clathrate composition and
// the Bowers-Helgeson isochore.

#include "modes/chn/calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "eos/h2o_co2/pmrk.h"
#include "eos/h2o_nacl/liquid_curve.h"

namespace {

using namespace modes::chn;

// One boundary value with the answer expected from the acceptance functions, compared directly and
// without negation.
struct AcceptCase {
    float value;
    bool accepted;
};

TEST(ChnRefusal, ThUpToTheCriticalTemperatureInclusive) {
    constexpr AcceptCase kCases[] = {
        {31.06f, true},    {31.0599f, true}, {-40.0f, true},  {0.0f, true},
        {31.0601f, false}, {31.07f, false},  {100.0f, false},
    };
    for (const AcceptCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.value);
        EXPECT_EQ(TH_accepted(c.value), c.accepted);
    }
}

TEST(ChnRefusal, FractionWithinZeroToOneInclusive) {
    constexpr AcceptCase kCases[] = {
        {0.0f, true},      {1.0f, true},     {0.5f, true},
        {-0.0001f, false}, {1.0001f, false}, {50.0f, false},
    };
    for (const AcceptCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "F = " << c.value);
        EXPECT_EQ(F_accepted(c.value), c.accepted);
    }
}

// Both ends belong to the range. The refused neighbours lie 0.001 degree outside, close enough to
// expose a limit rounded to fewer decimals.
TEST(ChnRefusal, MeltingTemperatureWithinItsRangeInclusive) {
    constexpr AcceptCase kCases[] = {
        {-29.361f, true},  {10.0f, true},    {0.0f, true},
        {-29.362f, false}, {10.001f, false}, {-30.0f, false},
    };
    for (const AcceptCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "Tm = " << c.value);
        EXPECT_EQ(Tm_accepted(c.value), c.accepted);
    }
}

Co2Phase liquid_co2() {
    // A CO2 phase of liquid density without the equation of state: only VC enters the
    // clathrate composition.
    Co2Phase c{};
    c.DC = 0.8;
    // 44.009 / 0.8 gives about 55.01 cm3/mol.
    c.VC = double(44.009f) / c.DC;
    return c;
}

// Salinity is zero at both ends of the melting range and largest in between, so one salinity can
// belong to two melting temperatures. The upper end must give exactly 0; at the lower end a
// remainder of up to 1e-6 is allowed.
TEST(ChnClathrate, SalinityAtTheEndsAndTheTopOfItsRange) {
    EXPECT_EQ(clathrate_composition(liquid_co2(), 0.5f, 10.0f, 25.0f).W, 0.0);
    EXPECT_NEAR(clathrate_composition(liquid_co2(), 0.5f, -29.361f, 25.0f).W, 0.0, 1e-6);
    // Largest salinity, about 20.5 wt%, near Tm = -9.7 C.
    EXPECT_NEAR(clathrate_composition(liquid_co2(), 0.5f, -9.7f, 25.0f).W, 20.5, 0.05);
}

TEST(ChnClathrate, MoleFractionAndMolalityFollowFromTheWeightPercent) {
    for (float Tm : {8.0f, 0.0f, -5.0f, -9.7f, -20.0f}) {
        SCOPED_TRACE(testing::Message() << "Tm = " << Tm);
        const ClathrateComposition c = clathrate_composition(liquid_co2(), 0.5f, Tm, 25.0f);
        // Masses in one mole of solution. For XS = 0.05 they are 2.922 g of NaCl and 17.115 g of
        // water, which makes 14.58 wt% and a molality of 50 / 17.115 = 2.92.
        const double mass_nacl = c.XS * 58.4428;
        const double mass_water = (1.0 - c.XS) * 18.01534;
        // The code carries the molar masses in single precision: agreement to 1e-7.
        EXPECT_NEAR(100.0 * mass_nacl / (mass_nacl + mass_water), c.W, 1e-7 * c.W);
        // The tolerance is relative, with a small constant so that it does not shrink to zero
        // along with the molality.
        EXPECT_NEAR(c.MS, 1000.0 * c.XS / mass_water, 1e-5 * c.MS + 1e-12);
        EXPECT_NEAR(c.MAQ, mass_nacl + mass_water, 1e-6);
    }
}

// A melting temperature of 10 C means no salt, so DW is the fitted density of pure water. A
// quadratic has three coefficients for four table temperatures and misses each point a little: at
// 25 C it lies about 3e-4 below the table.
TEST(ChnClathrate, PureWaterFitLiesJustBelowTheTableAtTwentyFive) {
    const ClathrateComposition c = clathrate_composition(liquid_co2(), 0.5f, 10.0f, 25.0f);
    EXPECT_EQ(c.XS, 0.0);
    EXPECT_EQ(c.MS, 0.0);
    EXPECT_NEAR(c.DW, 0.997047 - 3e-4, 1e-4);
    EXPECT_LT(c.DW, 0.997047);
    for (int k = 1; k <= 4; ++k) {
        constexpr double kRho0[] = {0.999839, 0.997047, 0.988038, 0.974844};
        // The index runs over 0, 25, 50 and 75 C. The tolerance of 5e-7 is half a unit in the last
        // decimal of the listed densities.
        EXPECT_NEAR(eos::h2o_nacl::solution_density(std::size_t(k - 1), 0.0), kRho0[k - 1], 5e-7);
    }
}

// This checks the fit without repeating its coefficients: any other quadratic through the same
// four points would leave at least one of the three sums away from zero.
TEST(ChnClathrate, FitIsTheLeastSquaresQuadratic) {
    // The residuals of a least-squares quadratic are orthogonal to 1, t and t^2.
    for (double MS : {0.0, 1.0, 3.5}) {
        SCOPED_TRACE(testing::Message() << "MS = " << MS);
        double r0 = 0, r1 = 0, r2 = 0;
        for (int k = 1; k <= 4; ++k) {
            const double t = 25.0 * (k - 1);
            const double r = eos::h2o_nacl::solution_density(std::size_t(k - 1), MS) -
                             eos::h2o_nacl::low_temperature_density(t, MS);
            r0 += r;
            r1 += r * t;
            r2 += r * t * t;
        }
        // The tolerances widen with the power of t, because residuals are multiplied by up to 75
        // in the second sum and up to 5625 in the third.
        EXPECT_NEAR(r0, 0.0, 1e-12);
        EXPECT_NEAR(r1, 0.0, 1e-10);
        EXPECT_NEAR(r2, 0.0, 1e-8);
    }
}

TEST(ChnClathrate, SaltMakesTheSolutionDenser) {
    // One molal NaCl at 25 C: mass 1058.44 g in 1000/0.997047 + 18.49 cm3.
    EXPECT_NEAR(eos::h2o_nacl::solution_density(1, 1.0), 1058.4428 / (1000 / 0.997047 + 18.491),
                1e-5);
    EXPECT_GT(clathrate_composition(liquid_co2(), 0.5f, 0.0f, 25.0f).DW, 1.05);
}

// The grid includes the ends of both ranges, where the CO2, the aqueous phase or the salt
// disappears and a division by a vanishing amount would show.
TEST(ChnClathrate, MoleFractionsAddUpToOne) {
    for (float Fw : {0.0f, 0.3f, 0.7f, 1.0f}) {
        for (float Tm : {10.0f, 2.5f, -9.7f, -29.361f}) {
            SCOPED_TRACE(testing::Message() << "Fw = " << Fw << ", Tm = " << Tm);
            const ClathrateComposition c = clathrate_composition(liquid_co2(), Fw, Tm, 20.0f);
            EXPECT_NEAR(c.XH2O + c.XNACL + c.XCO2, 1.0, 1e-15);
        }
    }
}

TEST(ChnClathrate, AllAqueousOrAllCo2) {
    const Co2Phase co2 = liquid_co2();
    // The second argument is the water fraction, not F, so 1 means no CO2 at all.
    const ClathrateComposition aq = clathrate_composition(co2, 1.0f, 0.0f, 20.0f);  // F = 0
    EXPECT_EQ(aq.XCO2, 0.0);
    EXPECT_EQ(aq.VM, aq.VW);
    // With no CO2 to dilute it, the salt has the same mole fraction in the inclusion as in the
    // solution.
    EXPECT_NEAR(aq.XNACL, aq.XS, 1e-15);
    const ClathrateComposition gas = clathrate_composition(co2, 0.0f, 0.0f, 20.0f);  // F = 1
    EXPECT_EQ(gas.XCO2, 1.0);
    EXPECT_EQ(gas.XH2O, 0.0);
    EXPECT_EQ(gas.XNACL, 0.0);
    EXPECT_EQ(gas.VM, co2.VC);
}

TEST(ChnClathrate, MoleFractionsFollowTheVolumesOfThePhases) {
    const Co2Phase co2 = liquid_co2();
    const float Fw = 0.6f;
    const ClathrateComposition c = clathrate_composition(co2, Fw, -3.0f, 20.0f);
    // Moles of solution and of CO2 in one cm3 of inclusion. Taking VW as 19, they are 0.0316 and
    // 0.0073, so XCO2 is about 0.187 and VM about 25.7 cm3/mol.
    const double naq = double(Fw) / c.VW;
    const double nc = (1.0 - double(Fw)) / co2.VC;
    EXPECT_NEAR(c.XCO2, nc / (naq + nc), 1e-14);
    EXPECT_NEAR(c.VM, 1.0 / (naq + nc), 1e-11);
    EXPECT_NEAR(c.DB, c.MM / c.VM, 1e-15);
}

// Uses the single-precision 273.15, widened, so that a row converted back to Celsius returns the
// temperature put in.
double kelvin(double t_C) { return double(273.15f) + t_C; }

TEST(ChnClathrateIsochore, WorkedExampleOfAFewThousandBar) {
    // XH2O 0.85, XNACL 0.05, XCO2 0.10, VM 25 cm3/mol, W 15 wt%.
    const auto P = [](double t_C) {
        return clathrate_isochore_row(kelvin(t_C), 15.0, 0.85, 0.05, 0.10, 25.0);
    };
    for (double t : {400.0, 600.0}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        const ClathrateRow row = P(t);
        // The pressure is optional and is dereferenced below, so an empty one has to end the test
        // first.
        ASSERT_TRUE(row.P.has_value());
        EXPECT_GT(*row.P, 1000.0);
        EXPECT_LT(*row.P, 10000.0);
    }
    EXPECT_GT(*P(600).P, *P(400).P);
    const ClathrateRow cold = P(0);
    ASSERT_TRUE(cold.P.has_value());
    // A negative pressure is a value, not a missing one: at low temperature the attractive term
    // outweighs the repulsive one. An empty pressure is kept for volumes at or below the covolume.
    EXPECT_LT(*cold.P, 0.0);
    EXPECT_NEAR(cold.T, 0.0, 1e-12);
}

TEST(ChnClathrateIsochore, PureCo2IsTheCo2MrkPressure) {
    // No aqueous component: b = 29.7 and a = aCO2 / 1.013, as in PMRK.
    for (double t : {0.0, 300.0, 900.0}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        const double TK = kelvin(t);
        // The salinity of 10 is passed on purpose: it enters b multiplied by the aqueous fraction,
        // which is 0 here, and must have no effect.
        const ClathrateRow row = clathrate_isochore_row(TK, 10.0, 0.0, 0.0, 1.0, 60.0);
        const double P = eos::h2o_co2::PMRK(TK, 0.0, 1.0, 60.0);
        EXPECT_NEAR(row.P.value(), P, 1e-9 * std::abs(P));
    }
}

TEST(ChnClathrateIsochore, NoPressureAtOrBelowTheCovolume) {
    // b = 29.7 XCO2 + (14.6 - 0.04420283 W) XAQ; with XCO2 = 1, b = 29.7.
    const double b = double(29.7f);
    EXPECT_FALSE(clathrate_isochore_row(kelvin(500), 0.0, 0.0, 0.0, 1.0, b).P.has_value());
    EXPECT_FALSE(clathrate_isochore_row(kelvin(500), 0.0, 0.0, 0.0, 1.0, 20.0).P.has_value());
    EXPECT_TRUE(clathrate_isochore_row(kelvin(500), 0.0, 0.0, 0.0, 1.0, 29.8).P.has_value());
}

// The first row is the first hundred at or above TH: 0.0 C keeps the 0 C row and gives 14, 0.5 C
// starts at 100 and gives 13.
TEST(ChnClathrateIsochore, RowsStartAtTh) {
    ClathrateComposition c{};
    c.W = 5.0;
    c.XH2O = 0.8;
    c.XNACL = 0.02;
    c.XCO2 = 0.18;
    c.VM = 22.0;
    EXPECT_EQ(clathrate_isochores(kelvin(0.0), c).size(), 14u);
    EXPECT_EQ(clathrate_isochores(kelvin(0.5), c).size(), 13u);
}

// One input with the refusal expected for it. The message is kept as the text before and after the
// value, so F = 1.5 reads as the CO2 fraction, the value, then the reason.
struct ObservationRefusal {
    const char* name;
    float TH, TV, F;
    bool clathrate;
    float Tm;
    std::size_t column;  // refused; 0 when accepted
    const char* before;
    const char* after;
};
// Two cases fix more than a limit: with both TH and F out of range TH is named, and a melting
// temperature of 10.5 is ignored when there is no clathrate.
constexpr ObservationRefusal kObservationRefusals[] = {
    {"accepted", 20.0f, 25.0f, 0.5f, true, 5.0f, 0, "", ""},
    {"TH above critical", 31.07f, 25.0f, 0.5f, false, 0.0f, kTH, "",
     " is above the critical temperature of CO2, 31.06 °C"},
    {"TH at absolute zero", -273.15f, 25.0f, 0.5f, false, 0.0f, kTH, "",
     " is at or below absolute zero, -273.15 °C"},
    {"TV at absolute zero", 20.0f, -273.15f, 0.5f, false, 0.0f, kTV, "",
     " is at or below absolute zero, -273.15 °C"},
    {"F above 1", 20.0f, 25.0f, 1.5f, false, 0.0f, kF, "the CO2 fraction ",
     " does not lie between 0 and 1"},
    {"Tm above 10", 20.0f, 25.0f, 0.5f, true, 10.5f, kTm, "the clathrate melting temperature ",
     " does not lie between -29.361 and 10 °C"},
    {"Tm ignored without clathrate", 20.0f, 25.0f, 0.5f, false, 10.5f, 0, "", ""},
    {"TH before F", 40.0f, 25.0f, 1.5f, false, 0.0f, kTH, "",
     " is above the critical temperature of CO2, 31.06 °C"},
};

TEST(ChnRefusal, NamesTheFirstRefusedColumnWithItsReason) {
    for (const ObservationRefusal& c : kObservationRefusals) {
        SCOPED_TRACE(c.name);
        Observations obs;
        obs.TH = c.TH;
        obs.TV = c.TV;
        obs.F = c.F;
        obs.Fw = 1.0f - c.F;
        obs.clathrate = c.clathrate;
        obs.Tm = c.Tm;
        const std::optional<modes::Refusal> r = refusal(obs);
        // A column of 0 marks an accepted row, so the presence of a refusal must match it before
        // its fields are read.
        ASSERT_EQ(r.has_value(), c.column != 0);
        if (r) {
            EXPECT_EQ(r->column, c.column);
            EXPECT_EQ(r->before, c.before);
            EXPECT_EQ(r->after, c.after);
        }
    }
}

TEST(ChnClathrateIsochore, ValidOnlyWithinTheRangeTheReportStates) {
    // A gas-rich inclusion whose isochore passes 500 to 2000 bar between 400 and 600 C.
    Observations obs;
    obs.TH = 20.0f;
    obs.phase = eos::Phase::vapour;
    obs.TV = 25.0f;
    obs.F = 0.6f;
    obs.Fw = 1.0f - 0.6f;
    obs.clathrate = true;
    obs.Tm = 5.0f;
    const Result r = calc(obs);
    const std::vector<eos::Isochore> iso = isochores(r);
    ASSERT_EQ(iso.size(), 1u);
    EXPECT_EQ(iso[0].model, eos::Model::BowersHelgeson1983);
    // std::get throws if calc chose the salt-free branch, so this line also checks that the
    // clathrate flag selected the right one.
    const double W = std::get<Clathrate>(r.branch).comp.W;
    // The salinity limit holds for the whole inclusion. Once it is met, validity depends on
    // temperature and pressure alone, which is what the loop tests.
    ASSERT_LT(W, 35.0);
    bool some_valid = false;
    for (const eos::IsochorePoint& p : iso[0].points) {
        SCOPED_TRACE(p.T);
        // The presence test comes first because the later terms dereference the pressure. The
        // limits themselves count as inside.
        const bool inside = p.P && p.T >= 350.0 && p.T <= 600.0 && *p.P >= 500.0 && *p.P <= 2000.0;
        EXPECT_EQ(p.valid, inside);
        some_valid = some_valid || p.valid;
    }
    // Without this, an isochore whose points all lie outside the range would pass and never show
    // that a point can be valid.
    EXPECT_TRUE(some_valid);
}

TEST(ChnSaltFreeIsochores, GreenwoodHasValuesOnlyWhereTheReportPrintsThem) {
    Observations obs;
    obs.TH = 20.0f;
    obs.phase = eos::Phase::vapour;
    obs.TV = 25.0f;
    obs.F = 0.99f;
    obs.Fw = 1.0f - 0.99f;
    const Result r = calc(obs);
    const std::vector<eos::Isochore> iso = isochores(r);
    ASSERT_EQ(iso.size(), 2u);
    EXPECT_EQ(iso[0].model, eos::Model::Co2WaterMrk);
    EXPECT_EQ(iso[1].model, eos::Model::Greenwood);
    const SaltFree& b = std::get<SaltFree>(r.branch);
    // The sizes must agree before rows and points are read by the same index.
    ASSERT_EQ(iso[1].points.size(), b.rows.size());
    for (std::size_t k = 0; k < b.rows.size(); ++k) {
        EXPECT_EQ(iso[0].points[k].P, b.rows[k].PMRK);
        // Two empty optionals compare equal, so a row without a Greenwood pressure needs an empty
        // point, not a zero.
        EXPECT_EQ(iso[1].points[k].P, b.rows[k].PHJG);
    }
}

}  // namespace
