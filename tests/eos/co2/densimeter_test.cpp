// CO2 densimeters: the published presets against their check values and calibrated range,
// a user's calibration from standards of density or of a gas cell, and the uncertainty a
// densimeter gives.

#include "eos/co2/densimeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "eos/co2/span_wagner.h"
#include "eos/helmholtz/helmholtz.h"

namespace {

using eos::co2::Densimeter;
using eos::co2::Standard;

struct CheckCase {
    double delta;  // cm-1
    double wang;   // g/cm3, Wang et al. (2011)
    double song;   // g/cm3, Song et al. (2009)
};

// Exact evaluations of the two published equations, to four decimals.
constexpr CheckCase kChecks[] = {
    {102.80, 0.0278, 0.0491}, {103.00, 0.1048, 0.1335}, {103.12, 0.1548, 0.1851},
    {103.50, 0.3262, 0.3515}, {104.00, 0.5637, 0.5710}, {104.50, 0.7853, 0.7812},
    {104.71, 0.8659, 0.8643}, {105.00, 0.9589, 0.9718},
};

TEST(Densimeter, PresetsGiveTheirCheckValues) {
    const std::optional<Densimeter> wang = eos::co2::preset_densimeter("Wang-2011");
    const std::optional<Densimeter> song = eos::co2::preset_densimeter("Song-2009");
    ASSERT_TRUE(wang && song);
    for (const CheckCase& c : kChecks) {
        SCOPED_TRACE(testing::Message() << "Delta = " << c.delta);
        EXPECT_NEAR(eos::co2::density(*wang, c.delta), c.wang, 5e-5);
        EXPECT_NEAR(eos::co2::density(*song, c.delta), c.song, 5e-5);
    }
}

TEST(Densimeter, PresetsHoldOverTheDensitiesTheyWereCalibratedOn) {
    // Wang et al. (2011) calibrated 0.0472 to 1.0060 g/cm3, which its cubic puts at Delta
    // 102.853 to 105.191 cm-1; Song et al. (2009) is taken over the same densities.
    const std::optional<Densimeter> wang = eos::co2::preset_densimeter("wang-2011");
    ASSERT_TRUE(wang);
    EXPECT_NEAR(wang->delta_min, 102.853, 5e-4);
    EXPECT_NEAR(wang->delta_max, 105.191, 5e-4);
    for (const char* name : {"Wang-2011", "SONG-2009"}) {
        SCOPED_TRACE(name);
        const std::optional<Densimeter> d = eos::co2::preset_densimeter(name);
        ASSERT_TRUE(d);
        // To the rounding of the cubics, whose terms of 10^4 cancel to 1: some 1e-11.
        EXPECT_NEAR(eos::co2::density(*d, d->delta_min), 0.0472, 1e-10);
        EXPECT_NEAR(eos::co2::density(*d, d->delta_max), 1.0060, 1e-10);
        EXPECT_TRUE(eos::co2::in_range(*d, d->delta_min));
        EXPECT_TRUE(eos::co2::in_range(*d, d->delta_max));
        EXPECT_FALSE(eos::co2::in_range(*d, std::nextafter(d->delta_min, 0.0)));
        EXPECT_FALSE(eos::co2::in_range(*d, std::nextafter(d->delta_max, 200.0)));
        EXPECT_FALSE(eos::co2::in_range(*d, std::nan("")));
        // Rising over the whole range, as a density must with the splitting.
        for (double delta = d->delta_min; delta <= d->delta_max; delta += 0.01)
            EXPECT_GT(eos::co2::slope(*d, delta), 0.0) << delta;
        // The instrument dependence is their uncertainty, wherever they are read.
        EXPECT_EQ(eos::co2::uncertainty(*d, 104.0), eos::co2::kInstrumentUncertainty);
    }
    EXPECT_EQ(eos::co2::preset_names(), "Wang-2011, Song-2009");
    EXPECT_FALSE(eos::co2::preset_densimeter("Wang"));
    EXPECT_FALSE(eos::co2::preset_densimeter(""));
}

TEST(Densimeter, SlopeIsTheDerivativeOfTheDensity) {
    // Central differences of the curve; near 104 cm-1 both presets rise by about 0.45
    // g/cm3 per cm-1, so 0.05 cm-1 of Delta is some 0.02 g/cm3.
    std::vector<Standard> standards;
    for (const CheckCase& c : kChecks) standards.push_back({c.delta, c.wang});
    const eos::co2::Calibration fitted = eos::co2::calibrate(standards, 3, "check values");
    ASSERT_TRUE(fitted.densimeter);
    for (const char* name : {"Wang-2011", "Song-2009"}) {
        const Densimeter d = *eos::co2::preset_densimeter(name);
        EXPECT_NEAR(eos::co2::slope(d, 104.0), 0.45, 0.05) << name;
    }
    for (const Densimeter& d : {*eos::co2::preset_densimeter("Wang-2011"),
                                *eos::co2::preset_densimeter("Song-2009"), *fitted.densimeter}) {
        for (const double delta : {102.9, 104.0, 105.1}) {
            SCOPED_TRACE(testing::Message() << d.name << ", Delta = " << delta);
            const double h = 1e-4;
            const double central =
                (eos::co2::density(d, delta + h) - eos::co2::density(d, delta - h)) / (2 * h);
            EXPECT_NEAR(eos::co2::slope(d, delta), central, 1e-6);
        }
    }
}

TEST(Densimeter, ACalibrationThroughPointsOfACubicIsThatCubic) {
    // Standards on the Wang-2011 curve: a cubic through them is that curve, over their range.
    const Densimeter wang = *eos::co2::preset_densimeter("Wang-2011");
    std::vector<Standard> standards;
    for (double delta = 102.9; delta < 105.15; delta += 0.25)
        standards.push_back({delta, eos::co2::density(wang, delta)});
    const eos::co2::Calibration c = eos::co2::calibrate(standards, 3, "my cell");
    ASSERT_TRUE(c.densimeter);
    const Densimeter& d = *c.densimeter;
    EXPECT_EQ(d.name, "my cell");
    EXPECT_EQ(d.published, nullptr);
    EXPECT_DOUBLE_EQ(d.delta_min, 102.9);
    EXPECT_DOUBLE_EQ(d.delta_max, standards.back().delta);
    // The published cubic's terms cancel from 10^4 to 1: its own values carry some 1e-11.
    for (double delta = 102.95; delta < 105.1; delta += 0.1)
        EXPECT_NEAR(eos::co2::density(d, delta), eos::co2::density(wang, delta), 1e-10) << delta;
    ASSERT_TRUE(d.fit->residual_sd);
    EXPECT_LT(*d.fit->residual_sd, 1e-10);
    // Standards exactly on the curve leave the curve nothing to spread over.
    EXPECT_LT(*eos::co2::uncertainty(d, 104.0), 1e-9);
}

TEST(Densimeter, CalibrationUncertaintyIsTwiceTheSpreadOfOneMeasurement) {
    // A straight line through scattered standards: 2 sqrt(s^2 + var(curve)), the curve's
    // variance s^2 (1/n + (D - mean)^2 / Sxx) as the textbook regression gives it.
    const std::vector<Standard> standards = {
        {103.0, 0.112}, {103.5, 0.322}, {104.0, 0.571}, {104.5, 0.779}, {105.0, 0.969}};
    const eos::co2::Calibration c = eos::co2::calibrate(standards, 1, "line");
    ASSERT_TRUE(c.densimeter);
    const Densimeter& d = *c.densimeter;
    const double s = *d.fit->residual_sd;
    for (const double delta : {103.0, 104.0, 106.0}) {
        const double var = s * s * (1.0 / 5.0 + (delta - 104.0) * (delta - 104.0) / 2.5);
        EXPECT_NEAR(*eos::co2::uncertainty(d, delta), 2.0 * std::sqrt(s * s + var), 1e-12) << delta;
    }
    // As many standards as coefficients: no spread to tell.
    const std::vector<Standard> two = {{103.0, 0.1}, {105.0, 0.95}};
    EXPECT_FALSE(eos::co2::uncertainty(*eos::co2::calibrate(two, 1, "two").densimeter, 104.0));
}

TEST(Densimeter, TooFewStandardsForTheDegreeGiveNoCalibration) {
    const std::vector<Standard> three = {{103.0, 0.1}, {104.0, 0.55}, {104.0, 0.56}};
    const eos::co2::Calibration c = eos::co2::calibrate(three, 2, "x");
    EXPECT_FALSE(c.densimeter);
    EXPECT_EQ(c.problem, eos::FitProblem::too_few_distinct);
    EXPECT_EQ(c.distinct, 2u);
    EXPECT_EQ(eos::co2::calibrate(three, 3, "x").problem, eos::FitProblem::too_few_points);
}

struct CellCase {
    double T;    // K
    double p;    // MPa
    double rho;  // kg/m3, Span & Wagner (1996), Table 35
    double half_unit;
};

TEST(Densimeter, GasCellDensityIsSpanWagnerInTheStablePhase) {
    // Single-phase states of Table 35: vapour below the saturation pressure, liquid above
    // it, and the fluid above Tc.
    constexpr CellCase kCases[] = {
        {240, 0.05, 1.1084, 5e-5}, {280, 0.5, 9.7568, 5e-5},  {230, 1.0, 1128.97, 5e-3},
        {290, 5.0, 148.41, 5e-3},  {480, 10.0, 119.65, 5e-3}, {1100, 100, 371.36, 5e-3},
    };
    for (const CellCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << " K, p = " << c.p << " MPa");
        const std::optional<double> rho = eos::co2::gas_cell_density(c.T - 273.15, 10.0 * c.p);
        ASSERT_TRUE(rho);
        EXPECT_NEAR(*rho, 1e-3 * c.rho, 1e-3 * c.half_unit);
    }
    // Outside the equation's range: below the triple point, above 8000 bar, in the solid.
    EXPECT_FALSE(eos::co2::gas_cell_density(-60.0, 10.0));
    EXPECT_FALSE(eos::co2::gas_cell_density(25.0, 8001.0));
    EXPECT_FALSE(eos::co2::gas_cell_density(-50.0, 1000.0));
    EXPECT_FALSE(eos::co2::gas_cell_density(25.0, 0.0));
}

}  // namespace
