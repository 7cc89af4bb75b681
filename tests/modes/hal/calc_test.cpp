// Salinity, density, homogenization pressure and the least-squares fit of the "hal" mode.

#include "modes/hal/calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using modes::hal::Basis;

std::string code(const char* s) {
    std::string c(s);
    c.resize(40, ' ');
    return c;
}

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
        EXPECT_NEAR(modes::hal::salinity_W(code("ICE"), c.Tm), c.W, 0.3);
    }
}

// Potter, Babcock & Brown (1977), as tabulated by Sterner, Hall & Bodnar (1988): salinity
// from the dissolution of halite.
TEST(HalSalinity, HaliteFormulaAgreesWithPotterBabcockBrown1977) {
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
    EXPECT_FALSE(modes::hal::salinity_usable(100.0f));
    EXPECT_FALSE(modes::hal::salinity_usable(std::numeric_limits<float>::quiet_NaN()));
}

TEST(HalCode, ComparesBlankPaddedTexts) {
    EXPECT_TRUE(modes::hal::code_is(code("ICE"), "ICE"));
    EXPECT_TRUE(modes::hal::code_is("ICE", code("ICE")));
    EXPECT_FALSE(modes::hal::code_is(code("ICEX"), "ICE"));
    EXPECT_FALSE(modes::hal::code_is(code("ice"), "ICE"));
}

struct PressureCase {
    float TH;
    double p_bar;  // IAPWS-95 saturation pressure of water
};

TEST(HalHomogenizationPressure, PureWaterFollowsTheSteamTables) {
    // Th <= 100: the pure-water formula; above: the equivalent-temperature formula at m = 0.
    constexpr PressureCase cases[] = {
        {50.0f, 0.123519}, {100.0f, 1.01418}, {150.0f, 4.76165}, {200.0f, 15.5493},
        {250.0f, 39.7617}, {300.0f, 85.8790}, {350.0f, 165.294}, {370.0f, 210.436},
    };
    for (const PressureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Th = " << c.TH);
        std::optional<float> Ph = modes::hal::homogenization_pressure(c.TH, c.TH + 273.15f, 0.0f);
        ASSERT_TRUE(Ph.has_value());
        EXPECT_NEAR(*Ph, c.p_bar, 0.005 * c.p_bar);
    }
}

TEST(HalHomogenizationPressure, AtOrBelowHundredItIsPureWatersWhateverTheSalinity) {
    for (float TH : {25.0f, 100.0f}) {
        SCOPED_TRACE(testing::Message() << "Th = " << TH);
        std::optional<float> fresh = modes::hal::homogenization_pressure(TH, TH + 273.15f, 0.0f);
        std::optional<float> brine = modes::hal::homogenization_pressure(TH, TH + 273.15f, 4.0f);
        ASSERT_TRUE(fresh && brine);
        EXPECT_EQ(*fresh, *brine);
    }
    EXPECT_NEAR(*modes::hal::homogenization_pressure(100.0f, 373.15f, 0.0f), 1.013, 0.0005);
}

TEST(HalHomogenizationPressure, SaltLowersTheVapourPressureAboveHundred) {
    float fresh = *modes::hal::homogenization_pressure(250.0f, 523.15f, 0.0f);
    float brine = *modes::hal::homogenization_pressure(250.0f, 523.15f, 4.0f);
    EXPECT_LT(brine, fresh);
    EXPECT_GT(brine, 0.8f * fresh);
}

TEST(HalHomogenizationPressure, HasNoValueBeyondTheCriticalTemperatureOfTheFit) {
    // 374 C is 647.15 K, below the 647.27 K of the fit; 380 C is above.
    EXPECT_TRUE(modes::hal::homogenization_pressure(374.0f, 374.0f + 273.15f, 0.0f));
    EXPECT_FALSE(modes::hal::homogenization_pressure(380.0f, 380.0f + 273.15f, 0.0f));
    EXPECT_FALSE(modes::hal::homogenization_pressure(1350.0f, 1350.0f + 273.15f, 2.0f));
    // Salt lowers the equivalent water temperature: at 5 molal 380 C is still below it.
    EXPECT_TRUE(modes::hal::homogenization_pressure(380.0f, 380.0f + 273.15f, 5.0f));
}

TEST(HalHomogenizationPressure, HasNoValueAtOrBelowAbsoluteZero) {
    EXPECT_FALSE(modes::hal::homogenization_pressure(-300.0f, -300.0f + 273.15f, 0.0f));
    EXPECT_TRUE(modes::hal::homogenization_pressure(-20.0f, -20.0f + 273.15f, 0.0f));
}

TEST(HalLeastSquares, RecoversAnExactMolalityFunction) {
    float m[12], r[12];
    for (int k = 0; k < 12; ++k) {
        m[k] = 0.5f * float(k + 1);
        r[k] = float(1.02 + 0.03 * std::sqrt(double(m[k])) + 0.015 * double(m[k]));
    }
    modes::hal::Fit3 fit = modes::hal::least_squares3(Basis::Molality, m, r);
    // Cramer's rule on single-precision normal equations loses about four digits to
    // cancellation: the coefficients come back to about 1e-4 of the curve's values.
    EXPECT_NEAR(fit.a, 1.02, 1e-3);
    EXPECT_NEAR(fit.b, 0.03, 1e-3);
    EXPECT_NEAR(fit.c, 0.015, 1e-4);
    for (int k = 0; k < 12; ++k) {
        EXPECT_NEAR(modes::hal::evaluate(Basis::Molality, fit, m[k]), r[k], 1e-3);
    }
}

TEST(HalLeastSquares, RecoversAnExactTemperatureQuadratic) {
    const float t[4] = {0.0f, 25.0f, 50.0f, 75.0f};
    float r[4];
    for (int k = 0; k < 4; ++k)
        r[k] = float(0.9998 - 5.0e-5 * double(t[k]) - 3.5e-6 * double(t[k]) * double(t[k]));
    modes::hal::Fit3 fit = modes::hal::least_squares3(Basis::Temperature, t, r);
    EXPECT_NEAR(fit.a, 0.9998, 1e-4);
    EXPECT_NEAR(fit.b, -5.0e-5, 1e-5);
    EXPECT_NEAR(fit.c, -3.5e-6, 2e-7);
    EXPECT_NEAR(modes::hal::evaluate(Basis::Temperature, fit, 100.0f), 0.9998 - 5.0e-3 - 3.5e-2,
                5e-4);
}

TEST(HalLeastSquares, MatchesTheDoublePrecisionSolutionOfScatteredPoints) {
    // Points off any curve of the basis: the fit minimises the squared residuals.
    const float t[4] = {0.0f, 25.0f, 50.0f, 75.0f};
    const float r[4] = {1.0f, 0.99f, 0.985f, 0.96f};
    modes::hal::Fit3 fit = modes::hal::least_squares3(Basis::Temperature, t, r);
    // Solution of the normal equations in double precision, by elimination.
    double A[3][4] = {};
    for (int k = 0; k < 4; ++k) {
        double b[3] = {1.0, double(t[k]), double(t[k]) * double(t[k])};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) A[i][j] += b[i] * b[j];
            A[i][3] += b[i] * double(r[k]);
        }
    }
    for (int p = 0; p < 3; ++p)
        for (int i = p + 1; i < 3; ++i) {
            double f = A[i][p] / A[p][p];
            for (int j = p; j < 4; ++j) A[i][j] -= f * A[p][j];
        }
    double c = A[2][3] / A[2][2];
    double b = (A[1][3] - A[1][2] * c) / A[1][1];
    double a = (A[0][3] - A[0][1] * b - A[0][2] * c) / A[0][0];
    EXPECT_NEAR(fit.a, a, 1e-4);
    EXPECT_NEAR(fit.b, b, 1e-5);
    EXPECT_NEAR(fit.c, c, 2e-7);
}

// The fit as its formulas read: sums in increasing k (f g as the real power m^1.5, g^2 as
// m m), determinants expanded along the first column. Single-precision cancellation makes
// the coefficients depend on this order, so it is pinned bit for bit.
modes::hal::Fit3 written_molality_fit(const float* m, const float* r, int n) {
    float S1 = 0.0f, S2 = 0.0f, S3 = 0.0f, S4 = 0.0f, R0 = 0.0f, R1 = 0.0f, R2 = 0.0f;
    for (int k = 0; k < n; ++k) {
        S1 = S1 + std::sqrt(m[k]);
        S2 = S2 + m[k];
        S3 = S3 + std::pow(m[k], 1.5f);
        S4 = S4 + m[k] * m[k];
        R0 = R0 + r[k];
        R1 = R1 + std::sqrt(m[k]) * r[k];
        R2 = R2 + m[k] * r[k];
    }
    const float N = float(n);
    auto det = [](float p1, float p2, float p3, float q1, float q2, float q3, float s1, float s2,
                  float s3) {
        return p1 * (q2 * s3 - s2 * q3) - p2 * (q1 * s3 - s1 * q3) + p3 * (q1 * s2 - s1 * q2);
    };
    const float Det = det(N, S1, S2, S1, S2, S3, S2, S3, S4);
    return {det(R0, R1, R2, S1, S2, S3, S2, S3, S4) / Det,
            det(N, S1, S2, R0, R1, R2, S2, S3, S4) / Det,
            det(N, S1, S2, S1, S2, S3, R0, R1, R2) / Det};
}

TEST(HalLeastSquares, FollowsTheWrittenEvaluationOrderBitForBit) {
    for (int shape = 0; shape < 4; ++shape) {
        SCOPED_TRACE(shape);
        float m[14], r[14];
        for (int k = 0; k < 14; ++k) {
            m[k] = 0.5f * float(k + 1);
            float x = float(k + shape);
            r[k] = 0.7f + 0.031f * x - 0.00073f * x * x + 0.0001f * float((k * 7 + shape) % 5);
        }
        for (int n : {12, 14}) {
            modes::hal::Fit3 got = modes::hal::least_squares3(
                Basis::Molality, std::span(m, std::size_t(n)), std::span(r, std::size_t(n)));
            modes::hal::Fit3 want = written_molality_fit(m, r, n);
            EXPECT_EQ(got.a, want.a) << n;
            EXPECT_EQ(got.b, want.b) << n;
            EXPECT_EQ(got.c, want.c) << n;
        }
    }
}

struct DensityCase {
    float TH;
    double rho;  // IAPWS-95 density of saturated liquid water
    double tol;
};

TEST(HalLiquidDensity, PureWaterAtLowTemperatureFollowsTheSteamTables) {
    constexpr DensityCase cases[] = {
        {0.01f, 0.999793, 5e-4},
        {25.0f, 0.997003, 5e-4},
        {50.0f, 0.987996, 5e-4},
        {100.0f, 0.958349, 3e-3},  // extrapolated from 75 C
    };
    for (const DensityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Th = " << c.TH);
        EXPECT_NEAR(modes::hal::liquid_density(c.TH, 0.0f), c.rho, c.tol);
    }
}

TEST(HalLiquidDensity, SaltMakesTheLiquidDenser) {
    for (float TH : {50.0f, 100.0f, 150.0f, 300.0f}) {
        SCOPED_TRACE(testing::Message() << "Th = " << TH);
        float previous = modes::hal::liquid_density(TH, 0.5f);
        for (float m : {1.0f, 2.0f, 4.0f, 6.0f}) {
            float rho = modes::hal::liquid_density(TH, m);
            EXPECT_GT(rho, previous);
            previous = rho;
        }
    }
}

// Density of the liquid on its liquid-vapour curve at molality 0.5 i, A + B Th + C Th^2,
// the coefficients of the density fit above 100 C.
struct LiquidRow {
    float A, B, C;
};
constexpr LiquidRow kLiquidRows[] = {
    {1.0059f, 3.18E-5f, -3.099E-6f},  {1.0312f, -7.43E-5f, -2.661E-6f},
    {1.049f, -1.028E-4f, -2.413E-6f}, {1.077f, -2.769E-4f, -1.888E-6f},
    {1.099f, -3.602E-4f, -1.601E-6f}, {1.117f, -4.136E-4f, -1.378E-6f},
    {1.137f, -4.746E-4f, -1.174E-6f}, {1.155f, -5.106E-4f, -1.033E-6f},
    {1.168f, -5.084E-4f, -9.8E-7f},   {1.184f, -5.334E-4f, -8.87E-7f},
    {1.198f, -5.292E-4f, -8.58E-7f},  {1.213f, -5.428E-4f, -8.05E-7f},
    {1.225f, -5.242E-4f, -8.25E-7f},  {1.238f, -5.094E-4f, -8.43E-7f},
};

TEST(HalLiquidDensity, AboveHundredAtZeroMolalityIsTheFittedIntercept) {
    for (float TH : {100.5f, 150.0f, 300.0f}) {
        SCOPED_TRACE(testing::Message() << "Th = " << TH);
        float m[14], rho[14];
        for (int i = 0; i < 14; ++i) {
            m[i] = 0.5f * float(i + 1);
            rho[i] = (kLiquidRows[i].A + kLiquidRows[i].B * TH) + kLiquidRows[i].C * (TH * TH);
        }
        modes::hal::Fit3 fit = modes::hal::least_squares3(Basis::Molality, m, rho);
        EXPECT_EQ(modes::hal::liquid_density(TH, 0.0f), fit.a);
    }
    // The intercept is not pure water's density (IAPWS-95: 0.712136 at 300 C).
    EXPECT_GT(std::fabs(modes::hal::liquid_density(300.0f, 0.0f) - 0.712136f), 0.01f);
}

TEST(HalLiquidDensity, HundredExactlyTakesTheLowTemperatureBranch) {
    // The test is strictly above 100: at 100 the temperature fit of the low table holds,
    // just above it the molality fit of the liquid-curve table, a different curve.
    for (float m : {0.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "m = " << m);
        float at = modes::hal::liquid_density(100.0f, m);
        float below = modes::hal::liquid_density(99.99f, m);
        float above = modes::hal::liquid_density(std::nextafter(100.0f, 200.0f), m);
        EXPECT_NEAR(at, below, 1e-5);
        EXPECT_GT(std::fabs(above - at), 1e-4);
    }
}

TEST(HalProperties, MolarVolumeIsMolarMassOverDensity) {
    modes::hal::Observations obs{code("NACL"), 200.0f, 250.0f};
    modes::hal::Properties p = modes::hal::compute_properties(obs);
    EXPECT_EQ(p.THK, 250.0f + 273.15f);
    EXPECT_NEAR(p.W, 31.90, 0.005);
    // X and m from W with the molar masses 18.01534 and 58.4428.
    const double W = double(p.W);
    double X = 18.01534 * W / (18.01534 * W + 58.4428 * (100.0 - W));
    EXPECT_NEAR(p.X, X, 1e-6);
    EXPECT_NEAR(p.m, 55.50825 * X / (1.0 - X), 1e-4);
    EXPECT_NEAR(p.M, (1.0 - X) * 18.01534 + X * 58.4428, 1e-4);
    EXPECT_EQ(p.V, p.M / p.rho);
}

TEST(HalLevelDensities, ReproduceTheTableAtItsMolalitiesWithinTheFit) {
    // At 0 C each level's densities are the first table column: 100 bars 1.021 at 0.5 molal
    // and 1.210 at 6; 2000 bars 1.091 and 1.258 (Potter & Brown 1977).
    std::array<float, 14> low = modes::hal::level_densities(0.0f, 0.5f);
    std::array<float, 14> high = modes::hal::level_densities(0.0f, 6.0f);
    EXPECT_NEAR(low[0], 1.021, 2e-3);
    EXPECT_NEAR(low[13], 1.091, 2e-3);
    EXPECT_NEAR(high[0], 1.210, 2e-3);
    EXPECT_NEAR(high[13], 1.258, 2e-3);
}

TEST(HalLevelDensities, RiseWithPressureAtOrdinaryTemperatures) {
    for (float t : {0.0f, 100.0f, 200.0f, 300.0f}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        std::array<float, 14> DEN = modes::hal::level_densities(t, 2.0f);
        for (std::size_t j = 1; j < DEN.size(); ++j) EXPECT_GT(DEN[j], DEN[j - 1]) << j;
    }
}

TEST(HalMrkPressure, TendsToTheIdealGasAtLargeVolume) {
    const float T = 1000.0f;
    const float V = 1.0e6f;
    EXPECT_NEAR(modes::hal::mrk_pressure(T, 10.0f, V), 83.143 * 1000.0 / 1.0e6, 1e-3 * 0.0831);
}

}  // namespace
