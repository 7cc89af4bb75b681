// The element functions and broadcast loops behind the Python module: published densities
// through the unit conversions, the stable phase on both sides of the saturation line, the
// claim on the ancillary vapour pressures that the phase choice rests on, the ranges that
// give no value, and numpy's broadcasting rule with the cursor that walks it.

#include "python/fluid_arrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "eos/co2/span_wagner.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace {

using eos::helmholtz::Fluid;
using python::Branch;
using python::Shape;

using FluidOf = const Fluid& (*)();
constexpr FluidOf kWater = eos::water::iapws95;
constexpr FluidOf kCO2 = eos::co2::span_wagner;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A published single-phase state: T (K), p (MPa), rho (kg/m3) and half a unit in the last
// digit of rho.
struct PublishedState {
    FluidOf fluid;
    double T;
    double p;
    double rho;
    double tol;
};
// IAPWS-95 release (R6-95(2018)), Table 7; Span & Wagner (1996), Table 35 (without its
// two states on the melting line, which the range leaves to the solid).
constexpr PublishedState kPublishedStates[] = {
    {kWater, 300.0, 0.0992418352, 996.556, 0.0005},
    {kWater, 300.0, 20.0022515, 1005.308, 0.0005},
    {kWater, 300.0, 700.004704, 1188.202, 0.0005},
    {kWater, 500.0, 0.0999679423, 0.435, 0.0005},
    {kWater, 500.0, 0.999938125, 4.532, 0.0005},
    {kWater, 500.0, 10.0003858, 838.025, 0.0005},
    {kWater, 500.0, 700.000405, 1084.564, 0.0005},
    {kWater, 647.0, 22.0384756, 358.0, 0.05},
    {kWater, 900.0, 0.100062559, 0.241, 0.0005},
    {kWater, 900.0, 20.000069, 52.615, 0.0005},
    {kWater, 900.0, 700.000006, 870.769, 0.0005},
    {kCO2, 240.0, 0.05, 1.1084, 0.00005},
    {kCO2, 1100.0, 0.1, 0.48109, 0.000005},
    {kCO2, 280.0, 0.5, 9.7568, 0.00005},
    {kCO2, 230.0, 1.0, 1128.97, 0.005},
    {kCO2, 290.0, 5.0, 148.41, 0.005},
    {kCO2, 480.0, 10.0, 119.65, 0.005},
    {kCO2, 1100.0, 100.0, 371.36, 0.005},
};

TEST(FluidArraysDensity, StablePhaseMatchesPublishedStates) {
    for (const PublishedState& c : kPublishedStates) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", T = " << c.T << " K, p = " << c.p);
        // In C, bar and g/cm3, as the module takes and gives them.
        const std::optional<double> rho =
            python::density(f, c.T - 273.15, 10.0 * c.p, Branch::stable);
        ASSERT_TRUE(rho.has_value());
        EXPECT_NEAR(*rho * 1e3, c.rho, c.tol);
    }
}

// Temperatures (K) below Tc, within a kelvin of it among them.
struct SaturatedCase {
    FluidOf fluid;
    double T;
};
constexpr SaturatedCase kSaturatedCases[] = {
    {kWater, 273.16}, {kWater, 300.0}, {kWater, 450.0}, {kWater, 625.0}, {kWater, 646.5},
    {kCO2, 217.0},    {kCO2, 250.0},   {kCO2, 280.0},   {kCO2, 303.5},
};

TEST(FluidArraysDensity, StablePhaseChangesAtTheSaturationPressure) {
    for (const SaturatedCase& c : kSaturatedCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", T = " << c.T << " K");
        const double T = c.T - 273.15;
        const std::optional<python::SaturationValues> s = python::saturation(f, T);
        ASSERT_TRUE(s.has_value());
        // Close to the line only the full equation can tell the phases apart: the densities
        // a part in 10^10 of pressure away are those of the saturated phases.
        for (const double side : {1e-10, -1e-10}) {
            SCOPED_TRACE(testing::Message() << "p = p_sat (1 + " << side << ")");
            const std::optional<double> rho =
                python::density(f, T, s->p_bar * (1.0 + side), Branch::stable);
            ASSERT_TRUE(rho.has_value());
            const double saturated = side > 0.0 ? s->rho_liquid : s->rho_vapour;
            EXPECT_NEAR(*rho, saturated, 1e-6 * saturated);
        }
        // Beyond the ancillary's margin the stable phase is the named branch's root.
        for (const double side : {2e-3, -2e-3, 0.5, -0.5}) {
            SCOPED_TRACE(testing::Message() << "p = p_sat (1 + " << side << ")");
            const double P = s->p_bar * (1.0 + side);
            const std::optional<double> stable = python::density(f, T, P, Branch::stable);
            const std::optional<double> branch =
                python::density(f, T, P, side > 0.0 ? Branch::liquid : Branch::vapour);
            ASSERT_TRUE(stable.has_value() && branch.has_value());
            EXPECT_EQ(*stable, *branch);
        }
    }
}

TEST(FluidArraysDensity, SaturationPressureAsGivenIsTheLiquids) {
    // The pressure saturation() gives, in bar, passed back: the liquid, at every
    // temperature, whatever the rounding of the unit conversions.
    for (const FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        SCOPED_TRACE(f.name);
        constexpr int kSteps = 200;
        for (int k = 1; k < kSteps; ++k) {
            const double T = f.Tt + (f.Tc - f.Tt) * k / kSteps - 273.15;
            const std::optional<python::SaturationValues> s = python::saturation(f, T);
            ASSERT_TRUE(s.has_value()) << "T = " << T << " C";
            EXPECT_EQ(python::density(f, T, s->p_bar, Branch::stable),
                      python::density(f, T, s->p_bar, Branch::liquid))
                << "T = " << T << " C";
        }
    }
}

TEST(FluidArraysDensity, AncillaryVapourPressureLiesWellInsideTheMargin) {
    // The phase choice trusts the ancillary beyond kAncillaryMargin; it must stay ten times
    // closer to the full equation everywhere from the triple point to Tc.
    for (const FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        SCOPED_TRACE(f.name);
        constexpr int kSteps = 2000;
        double worst = 0.0;
        for (int k = 0; k <= kSteps; ++k) {
            const double T = k == kSteps ? f.Tc - 1e-6 : f.Tt + (f.Tc - f.Tt) * k / kSteps;
            const std::optional<eos::helmholtz::Saturation> s = eos::helmholtz::saturation(f, T);
            ASSERT_TRUE(s.has_value()) << "T = " << T;
            worst = std::max(
                worst, std::abs(eos::helmholtz::ancillary_vapour_pressure(f, T) / s->p - 1.0));
        }
        EXPECT_LT(worst, 0.1 * python::kAncillaryMargin);
    }
}

TEST(FluidArraysDensity, OneFluidAboveTheCriticalTemperature) {
    for (const FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        SCOPED_TRACE(f.name);
        const double T = f.Tc + 5.0 - 273.15;
        for (const double P : {10.0, 100.0, 1000.0}) {
            const std::optional<double> stable = python::density(f, T, P, Branch::stable);
            ASSERT_TRUE(stable.has_value());
            EXPECT_EQ(python::density(f, T, P, Branch::liquid), stable);
            EXPECT_EQ(python::density(f, T, P, Branch::vapour), stable);
        }
    }
}

TEST(FluidArraysDensity, NoValueOutsideTheRangeOrOffTheBranch) {
    struct Case {
        FluidOf fluid;
        double T;  // C
        double P;  // bar
        Branch branch;
    };
    const Case kCases[] = {
        {kWater, -5.0, 1.0, Branch::stable},       // below the triple point
        {kWater, 1000.0, 100.0, Branch::stable},   // above 1273 K
        {kWater, 500.0, 10001.0, Branch::stable},  // above 1000 MPa
        {kWater, 25.0, 9900.0, Branch::stable},    // ice VI
        {kWater, 300.0, 0.0, Branch::stable},      // zero pressure
        {kWater, 300.0, -1.0, Branch::stable},     // negative pressure
        {kWater, 300.0, 500.0, Branch::vapour},    // above the vapour spinodal
        {kWater, kNaN, 1.0, Branch::stable},       // temperature NaN
        {kWater, 25.0, kNaN, Branch::liquid},      // pressure NaN
        {kWater, kInf, 1.0, Branch::stable},       // infinite temperature
        {kWater, 25.0, kInf, Branch::stable},      // infinite pressure
        {kCO2, -60.0, 10.0, Branch::stable},       // below the triple point
        {kCO2, -50.0, 1000.0, Branch::stable},     // solid
        {kCO2, 830.0, 10.0, Branch::stable},       // above 1100 K
        {kCO2, 100.0, 8001.0, Branch::stable},     // above 800 MPa
        {kCO2, 20.0, 300.0, Branch::vapour},       // above the vapour spinodal
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.fluid().name << ", T = " << c.T << " C, P = " << c.P
                                        << " bar, branch " << int(c.branch));
        EXPECT_FALSE(python::density(c.fluid(), c.T, c.P, c.branch).has_value());
    }
}

TEST(FluidArraysSaturation, MatchesPublishedValuesInModuleUnits) {
    // IAPWS-95 release Table 8 and Span & Wagner (1996) Table 34: T (K), p (MPa), rho' and
    // rho'' (kg/m3), with half a unit in the last published digit of each.
    struct Case {
        FluidOf fluid;
        double T;
        double p;
        double p_tol;
        double rho_l;
        double rho_l_tol;
        double rho_v;
        double rho_v_tol;
    };
    constexpr Case kCases[] = {
        {kWater, 275.0, 0.698451167e-3, 5e-13, 999.887406, 5e-7, 0.00550664919, 5e-12},
        {kWater, 450.0, 0.932203564, 5e-10, 890.341250, 5e-7, 4.81200360, 5e-9},
        {kWater, 625.0, 16.9082693, 5e-8, 567.090385, 5e-7, 118.290280, 5e-7},
        {kCO2, 240.0, 1.2825, 5e-5, 1088.87, 0.005, 33.295, 0.0005},
        {kCO2, 300.0, 6.7131, 5e-5, 679.24, 0.005, 268.58, 0.005},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.fluid().name << ", T = " << c.T << " K");
        const std::optional<python::SaturationValues> s =
            python::saturation(c.fluid(), c.T - 273.15);
        ASSERT_TRUE(s.has_value());
        EXPECT_NEAR(s->p_bar, 10.0 * c.p, 10.0 * c.p_tol);
        EXPECT_NEAR(s->rho_liquid, 1e-3 * c.rho_l, 1e-3 * c.rho_l_tol);
        EXPECT_NEAR(s->rho_vapour, 1e-3 * c.rho_v, 1e-3 * c.rho_v_tol);
    }
    for (const FluidOf fluid : {kWater, kCO2}) {
        const Fluid& f = fluid();
        SCOPED_TRACE(f.name);
        for (const double T : {f.Tt - 0.01, f.Tc, f.Tc + 1.0, kNaN, kInf, -kInf})
            EXPECT_FALSE(python::saturation(f, T - 273.15).has_value()) << "T = " << T << " K";
    }
}

TEST(FluidArraysBrine, SalinityAndDensityInModuleUnits) {
    // Bodnar (1993): Tm (C) to mass % NaCl, half a unit of the published two decimals.
    struct SalinityCase {
        double Tm;
        double W;
    };
    constexpr SalinityCase kSalinities[] = {{-0.59, 1.03}, {-6.56, 9.93}, {-21.1, 23.11}};
    for (const SalinityCase& c : kSalinities) {
        SCOPED_TRACE(testing::Message() << "Tm = " << c.Tm);
        const std::optional<double> W = python::ice_salinity(c.Tm);
        ASSERT_TRUE(W.has_value());
        EXPECT_NEAR(*W, c.W, 0.005);
    }
    for (const double Tm : {0.1, -21.3, kNaN})
        EXPECT_FALSE(python::ice_salinity(Tm).has_value()) << "Tm = " << Tm;

    // Driesner (2007) at 20 C and 1 atm against handbook densities, within the model's few
    // parts in 10^4 there; W = 0 is IAPWS-95 liquid water exactly.
    struct DensityCase {
        double W;
        double rho;
    };
    constexpr DensityCase kDensities[] = {{5.0, 1.0340}, {10.0, 1.0707}, {20.0, 1.1478}};
    for (const DensityCase& c : kDensities) {
        SCOPED_TRACE(testing::Message() << "W = " << c.W);
        const std::optional<double> rho = python::brine_density(20.0, 1.01325, c.W);
        ASSERT_TRUE(rho.has_value());
        EXPECT_NEAR(*rho, c.rho, 0.0005 * c.rho);
    }
    const double water = *python::density(kWater(), 300.0, 500.0, Branch::liquid);
    EXPECT_NEAR(*python::brine_density(300.0, 500.0, 0.0), water, 1e-15 * water);
    struct OutsideCase {
        double T;
        double P;
        double W;
    };
    constexpr OutsideCase kOutside[] = {
        {300.0, 500.0, -0.1},  {300.0, 500.0, 100.1}, {1001.0, 500.0, 10.0},
        {300.0, 5001.0, 10.0}, {-1.0, 500.0, 10.0},   {300.0, 0.0, 10.0},
        {300.0, 500.0, kNaN},  {kNaN, 500.0, 10.0},   {300.0, kInf, 10.0},
    };
    for (const OutsideCase& c : kOutside) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", P = " << c.P << ", W = " << c.W);
        EXPECT_FALSE(python::brine_density(c.T, c.P, c.W).has_value());
    }
}

TEST(FluidArraysBroadcast, ShapesFollowNumpysRule) {
    struct Case {
        Shape a;
        Shape b;
        std::optional<Shape> joint;
    };
    const Case kCases[] = {
        {{3}, {3}, Shape{3}},       {{}, {2, 3}, Shape{2, 3}},
        {{3, 1}, {4}, Shape{3, 4}}, {{2, 1, 3}, {4, 1}, Shape{2, 4, 3}},
        {{0}, {1}, Shape{0}},       {{1}, {0}, Shape{0}},
        {{}, {}, Shape{}},          {{2}, {3}, std::nullopt},
        {{0}, {3}, std::nullopt},   {{5, 4}, {3, 4}, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "ranks " << c.a.size() << " and " << c.b.size());
        EXPECT_EQ(python::broadcast_shapes(c.a, c.b), c.joint);
        EXPECT_EQ(python::broadcast_shapes(c.b, c.a), c.joint);
    }
}

TEST(FluidArraysBroadcast, CursorVisitsEachOperandsElementInCOrderFromAnyStart) {
    // Result (2, 3, 4) from a column (3, 1), a reversed row (4) read with stride -1, and a
    // scalar; element values encode their own position.
    const std::vector<double> column = {10.0, 20.0, 30.0};
    const std::vector<double> row = {4.0, 3.0, 2.0, 1.0};  // read backwards: 1, 2, 3, 4
    const double scalar = 0.5;
    const python::Operand operands[] = {
        python::contiguous(column.data(), {3, 1}),
        {row.data() + 3, {4}, {-1}},
        python::contiguous(&scalar, {}),
    };
    const Shape shape = {2, 3, 4};
    ASSERT_EQ(python::element_count(shape), 24);
    for (std::ptrdiff_t begin = 0; begin < 24; ++begin) {
        SCOPED_TRACE(testing::Message() << "from " << begin);
        python::BroadcastCursor at(shape, operands, begin);
        for (std::ptrdiff_t i = begin; i < 24; ++i, at.advance()) {
            const std::ptrdiff_t j = (i / 4) % 3;  // index in the middle dimension
            const std::ptrdiff_t k = i % 4;        // index in the last
            ASSERT_EQ(at[0], column[std::size_t(j)]) << "at " << i;
            ASSERT_EQ(at[1], double(k + 1)) << "at " << i;
            ASSERT_EQ(at[2], scalar) << "at " << i;
        }
    }
}

TEST(FluidArraysBroadcast, LoopsFillEveryElementAndOnlyTheirRange) {
    // Temperatures down a column, pressures along a row: each element of the (3, 2) result
    // is the density at its own pair, NaN where out of range, and a chunk writes nothing
    // outside [begin, end).
    const std::vector<double> T = {25.0, -10.0, 300.0};
    const std::vector<double> P = {1.0, 1000.0};
    const python::Operand t = python::contiguous(T.data(), {3, 1});
    const python::Operand p = python::contiguous(P.data(), {2});
    const Shape shape = {3, 2};
    std::vector<double> out(6, -1.0);
    python::density_over(kWater(), Branch::stable, t, p, shape, 1, 5, out.data());
    EXPECT_EQ(out[0], -1.0);
    EXPECT_EQ(out[5], -1.0);
    EXPECT_EQ(out[1], *python::density(kWater(), 25.0, 1000.0, Branch::stable));
    EXPECT_TRUE(std::isnan(out[2]));
    EXPECT_TRUE(std::isnan(out[3]));
    EXPECT_EQ(out[4], *python::density(kWater(), 300.0, 1.0, Branch::stable));
}

}  // namespace
