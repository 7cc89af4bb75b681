// Salinity, density, homogenization pressure and the least-squares fit of the "hal" mode.

#include "modes/hal/calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Pads the code with blanks to 40 characters, so "ICE" becomes three letters and 37 blanks. resize
// would also cut a longer text down to 40, so keep the test codes shorter than that.
std::string text(const char* s) {
    std::string c(s);
    c.resize(40, ' ');
    return c;
}

// The solid the blank-padded code names.
modes::hal::LastSolid code(const char* s) { return modes::hal::solid_of(text(s)); }

// tol is an absolute tolerance in wt%. A tolerance of 0 asks for an exact zero, so a row with any
// other W needs a tolerance above 0.
struct SalinityCase {
    const char* solid;
    float Tm;
    double W;
    double tol;
};

TEST(HalSalinity, EachSolidCodeSelectsItsFormula) {
    constexpr SalinityCase cases[] = {
        {"ICE", 0.0f, 0.0, 0.0},         {"ICE", -10.0f, 14.0, 0.05},  // about 14.0
        {"NACL", 300.0f, 37.918, 0.001},                               // 26.218 + 2.16 + 9.54
        {"CLAT", 10.0f, 0.0, 0.0},       {"CLAT", 0.0f, 15.5, 0.05},   // about 15.5
        {"ANYTHING", 0.0f, 15.5, 0.05},  // every other code: the clathrate formula
    };
    for (const SalinityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.solid << " Tm = " << c.Tm);
        float W = modes::hal::salinity_W(code(c.solid), c.Tm);
        if (c.tol == 0.0) {
            EXPECT_EQ(W, 0.0f);
        } else {
            EXPECT_NEAR(W, c.W, c.tol);
        }
    }
}

// Ice melting at 0 C gives W = 0 exactly, so X is 0 and M = (1 - X) * 18.01534 + X * 58.4428 keeps
// only its first term. That is why exact comparisons work here.
TEST(HalSalinity, PureWaterHasTheMolarMassOfWater) {
    modes::hal::Observations obs{code("ICE"), 0.0f, 150.0f};
    modes::hal::Properties p = modes::hal::compute_properties(obs);
    EXPECT_EQ(p.W, 0.0f);
    EXPECT_EQ(p.X, 0.0f);
    EXPECT_EQ(p.m, 0.0f);
    EXPECT_EQ(p.M, 18.01534f);
}

struct PublishedSalinity {
    float Tm;
    double W;
};

// Bodnar (1993), Geochim. Cosmochim. Acta 57, 683-684: salinity from the final melting of ice.
TEST(HalSalinity, IceFormulaAgreesWithBodnar1993) {
    constexpr PublishedSalinity cases[] = {{-5.0f, 7.86}, {-10.0f, 13.94}, {-20.0f, 22.38}};
    for (const PublishedSalinity& c : cases) {
        SCOPED_TRACE(testing::Message() << "Tm = " << c.Tm);
        // The 0.3 wt% leaves room for the difference between two fits: at -10 C the mode's formula
        // gives about 14.0 where the table has 13.94.
        EXPECT_NEAR(modes::hal::salinity_W(code("ICE"), c.Tm), c.W, 0.3);
    }
}

// Potter, Babcock & Brown (1977), as tabulated by Sterner, Hall & Bodnar (1988): salinity
// from the dissolution of halite.
TEST(HalSalinity, HaliteFormulaAgreesWithPotterBabcockBrown1977) {
    // The formula adds a constant, a linear and a square term. At 400 C they are 26.218 + 2.88 +
    // 16.96 = 46.058, tabulated as 46.06, so the tolerance of 0.005 is half a unit of the last
    // tabulated digit.
    constexpr PublishedSalinity cases[] = {{0.1f, 26.22},   {25.0f, 26.46},  {100.0f, 28.00},
                                           {200.0f, 31.90}, {300.0f, 37.92}, {400.0f, 46.06}};
    for (const PublishedSalinity& c : cases) {
        SCOPED_TRACE(testing::Message() << "Tm = " << c.Tm);
        EXPECT_NEAR(modes::hal::salinity_W(code("NACL"), c.Tm), c.W, 0.005);
    }
}

struct UsableCase {
    const char* solid;
    float Tm;
    bool usable;
};

TEST(HalSalinity, OnlyWeightPercentsFromZeroToBelowHundredAreUsable) {
    // The two halite rows lie on either side of the upper limit: 801 C gives 26.218 + 5.77 +
    // 68.01, just under 100, and 805 C gives 26.218 + 5.80 + 68.69, about 100.7.
    constexpr UsableCase cases[] = {
        {"ICE", 0.0f, true},    {"ICE", 0.5f, false},  // a positive ice melting temperature
        {"ICE", -21.0f, true},  {"CLAT", 10.0f, true},
        {"CLAT", 10.5f, false}, {"CLAT", -30.0f, false},  // below the other root, -29.361
        {"NACL", 801.0f, true}, {"NACL", 805.0f, false},  // W passes 100
    };
    for (const UsableCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.solid << " Tm = " << c.Tm);
        EXPECT_EQ(modes::hal::salinity_usable(modes::hal::salinity_W(code(c.solid), c.Tm)),
                  c.usable);
    }
    EXPECT_TRUE(modes::hal::salinity_usable(0.0f));
    // At 100 wt% X would be 1, and the molality divides by 1 - X, so the upper end has to stay out
    // of the range.
    EXPECT_FALSE(modes::hal::salinity_usable(100.0f));
    // Every ordered comparison with NaN is false. A check rewritten to reject W < 0 or W >= 100
    // would therefore let NaN through.
    EXPECT_FALSE(modes::hal::salinity_usable(std::numeric_limits<float>::quiet_NaN()));
}

// Trailing blanks count for nothing on either side, but letter case does count. The "ICEX" line
// rules out comparing only the first three letters.
TEST(HalCode, ComparesBlankPaddedTexts) {
    EXPECT_TRUE(modes::hal::code_is(text("ICE"), "ICE"));
    EXPECT_TRUE(modes::hal::code_is("ICE", text("ICE")));
    EXPECT_FALSE(modes::hal::code_is(text("ICEX"), "ICE"));
    EXPECT_FALSE(modes::hal::code_is(text("ice"), "ICE"));
}

TEST(HalProperties, MolarVolumeIsMolarMassOverDensity) {
    modes::hal::Observations obs{code("NACL"), 200.0f, 250.0f};
    modes::hal::Properties p = modes::hal::compute_properties(obs);
    EXPECT_EQ(p.THK, 250.0f + 273.15f);
    EXPECT_NEAR(p.W, 31.90, 0.005);
    // X and m from W with the molar masses 18.01534 and 58.4428.
    const double W = double(p.W);
    // Weight percent to mole fraction. For W = 31.9 this is 574.7 / (574.7 + 3980), about 0.126,
    // from which m comes to about 8.01 and M to about 23.1.
    double X = 18.01534 * W / (18.01534 * W + 58.4428 * (100.0 - W));
    EXPECT_NEAR(p.X, X, 1e-6);
    EXPECT_NEAR(p.m, 55.50825 * X / (1.0 - X), 1e-4);
    EXPECT_NEAR(p.M, (1.0 - X) * 18.01534 + X * 58.4428, 1e-4);
    EXPECT_EQ(p.V, p.M / p.rho);
}

// An accepted row has column 0, and the test takes any other column as a refusal. This works only
// while kTm and kTH are both nonzero.
struct RefusalCase {
    modes::hal::LastSolid solid;
    float Tm;
    float TH;
    std::size_t column;  // the column refused; 0 when accepted
    const char* after;
};
constexpr RefusalCase kRefusals[] = {
    {modes::hal::LastSolid::ice, -5.0f, 150.0f, 0, ""},
    {modes::hal::LastSolid::ice, 0.5f, 150.0f, modes::hal::kTm,
     " gives no salinity from 0 to 100 wt% NaCl for ice"},
    {modes::hal::LastSolid::halite, 805.0f, 150.0f, modes::hal::kTm,
     " gives no salinity from 0 to 100 wt% NaCl for nacl"},
    {modes::hal::LastSolid::clathrate, 10.5f, 150.0f, modes::hal::kTm,
     " gives no salinity from 0 to 100 wt% NaCl for clat"},
    {modes::hal::LastSolid::ice, -273.15f, 150.0f, modes::hal::kTm,
     " is at or below absolute zero, -273.15 °C"},
    {modes::hal::LastSolid::ice, -5.0f, -273.15f, modes::hal::kTH,
     " is at or below absolute zero, -273.15 °C"},
};

TEST(HalRefusal, NamesTheMeltingTemperatureWithoutSalinityOrATemperatureAtAbsoluteZero) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(testing::Message() << "Tm = " << c.Tm << ", TH = " << c.TH);
        const std::optional<modes::Refusal> r = modes::hal::refusal({c.solid, c.Tm, c.TH});
        ASSERT_EQ(r.has_value(), c.column != 0);
        if (r) {
            EXPECT_EQ(r->column, c.column);
            EXPECT_EQ(r->after, c.after);
        }
    }
}

TEST(HalIsochores, BothAreExtrapolatedAbove2000BarAsTheReportSays) {
    // Dense brine from a low homogenization temperature: both isochores climb past 2000 bar.
    const modes::hal::Result r = modes::hal::calc({code("ICE"), -10.0f, 100.0f});
    const std::vector<eos::Isochore> iso = modes::hal::isochores(r);
    ASSERT_EQ(iso.size(), 2u);
    EXPECT_EQ(iso[0].model, eos::Model::PotterBrown1977);
    EXPECT_EQ(iso[1].model, eos::Model::BowersHelgeson1983);
    bool above = false;
    for (const eos::Isochore& i : iso) {
        EXPECT_EQ(i.phase, eos::Phase::liquid);
        EXPECT_EQ(i.precision, eos::Precision::Single);
        ASSERT_EQ(i.points.size(), r.rows.size());
        for (const eos::IsochorePoint& p : i.points) {
            // A point without a pressure must be marked not valid, and one at exactly 2000 bar
            // still counts as valid.
            EXPECT_EQ(p.valid, p.P.has_value() && *p.P <= 2000.0) << p.T;
            above = above || (p.P && *p.P > 2000.0);
        }
    }
    // Without a point above 2000 bar the loop would pass without ever testing the limit.
    EXPECT_TRUE(above);
}

}  // namespace
