// The inclusion helper: homogenization state and isochore of one-component inclusions,
// against the inclusion check values of both reference equations.

#include "eos/helmholtz/inclusion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "eos/co2/span_wagner.h"
#include "eos/water/iapws95.h"

namespace {

using eos::Phase;
using eos::helmholtz::Fluid;
using eos::helmholtz::Homogenization;
using eos::helmholtz::InclusionResult;
using eos::helmholtz::Refusal;

using FluidOf = const Fluid& (*)();

struct HomogenizationCase {
    FluidOf fluid;
    double TH;  // K
    Phase phase;
    double Ph_bar;
    double rho_gcm3;
    double tol_p;  // half a unit in the last printed digit
    double tol_rho;
};

// p_sat (bar) and the density (g/cm3) of the homogenization phase at TH (200, 247, 350 and
// 370 C; -56.558 (triple point), 20, 28 and 30.9 C): IAPWS-95 and Span & Wagner (1996),
// evaluated independently from the published coefficients.
constexpr HomogenizationCase kHomogenizationCases[] = {
    {eos::water::iapws95, 473.15, Phase::liquid, 15.5493, 0.864658, 5e-5, 5e-7},
    {eos::water::iapws95, 520.15, Phase::liquid, 37.7863, 0.803315, 5e-5, 5e-7},
    {eos::water::iapws95, 623.15, Phase::vapour, 165.294, 0.113606, 5e-4, 5e-7},
    {eos::water::iapws95, 643.15, Phase::vapour, 210.436, 0.201839, 5e-4, 5e-7},
    {eos::co2::span_wagner, 216.592, Phase::liquid, 5.17964, 1.17846, 5e-6, 5e-6},
    {eos::co2::span_wagner, 293.15, Phase::liquid, 57.29053, 0.77339, 5e-6, 5e-6},
    {eos::co2::span_wagner, 301.15, Phase::vapour, 68.91817, 0.289106, 5e-6, 5e-7},
    {eos::co2::span_wagner, 304.05, Phase::liquid, 73.63999, 0.52118, 5e-6, 5e-6},
    {eos::co2::span_wagner, 304.05, Phase::vapour, 73.63999, 0.415793, 5e-6, 5e-7},
};

TEST(Inclusion, HomogenizationStateMatchesTheCheckValues) {
    for (const HomogenizationCase& c : kHomogenizationCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", TH = " << c.TH << " K");
        const InclusionResult r = eos::helmholtz::homogenize(f, c.TH, c.phase, {}, 1e9);
        ASSERT_TRUE(r.value.has_value()) << r.reason;
        EXPECT_EQ(r.refusal, Refusal::none);
        EXPECT_TRUE(r.reason.empty());
        EXPECT_NEAR(10.0 * r.value->Ph, c.Ph_bar, c.tol_p);
        EXPECT_NEAR(1e-3 * r.value->rho, c.rho_gcm3, c.tol_rho);
        EXPECT_EQ(r.value->phase, c.phase);
        // V = M / rho.
        EXPECT_NEAR(r.value->V * r.value->rho * 1e-3, f.M, 1e-12 * f.M);
        EXPECT_TRUE(r.value->isochore.empty());
    }
}

TEST(Inclusion, ADensityHomogenizesAtTheCheckValuesTemperature) {
    // The same check values read backwards: the inclusion of the printed density
    // homogenizes at TH into its phase, to the TH that half a unit in the density's last
    // digit moves (its slope along the saturation curve from two saturation states), and at
    // the printed pressure to what that TH moves it.
    const std::vector<double> temperatures = {320.0, 700.0};
    for (const HomogenizationCase& c : kHomogenizationCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", rho = " << c.rho_gcm3 << " g/cm3");
        const auto rho_sat = [&](double T) {
            const std::optional<eos::helmholtz::Saturation> s = eos::helmholtz::saturation(f, T);
            return c.phase == Phase::liquid ? s->rho_liquid : s->rho_vapour;
        };
        const double h = 1e-3;
        const double T_lo = c.TH == f.Tt ? c.TH : c.TH - h;
        const double slope = (rho_sat(c.TH + h) - rho_sat(T_lo)) / (c.TH + h - T_lo);  // kg/m3/K
        const double tol_T = 1e3 * c.tol_rho / std::abs(slope) + 1e-9;
        const InclusionResult r =
            eos::helmholtz::homogenize_at_density(f, 1e3 * c.rho_gcm3, temperatures, 1e9);
        ASSERT_TRUE(r.value.has_value()) << r.reason;
        const Homogenization& hz = *r.value;
        EXPECT_EQ(r.refusal, Refusal::none);
        EXPECT_EQ(hz.phase, c.phase);
        EXPECT_NEAR(hz.TH, c.TH, tol_T);
        const double dp_dT =
            10.0 *
            (eos::helmholtz::saturation(f, c.TH + h)->p - eos::helmholtz::saturation(f, T_lo)->p) /
            (c.TH + h - T_lo);
        EXPECT_NEAR(10.0 * hz.Ph, c.Ph_bar, c.tol_p + dp_dT * tol_T);
        // It follows the density it was given, and its saturation state is at TH.
        EXPECT_EQ(hz.rho, 1e3 * c.rho_gcm3);
        EXPECT_NEAR(hz.V * hz.rho * 1e-3, f.M, 1e-12 * f.M);
        EXPECT_NEAR(rho_sat(hz.TH), hz.rho, 1e-9 * hz.rho);
        EXPECT_NEAR(hz.Ph, eos::helmholtz::saturation(f, hz.TH)->p, 1e-9 * hz.Ph);
        ASSERT_EQ(hz.isochore.size(), temperatures.size());
        for (std::size_t i = 0; i < temperatures.size(); ++i)
            EXPECT_EQ(hz.isochore[i].p, eos::helmholtz::pressure(f, hz.rho, temperatures[i]));
    }
}

struct DensityRefusalCase {
    double rho;  // kg/m3
    Refusal refusal;
    const char* words;
};

TEST(Inclusion, ADensityBeyondTheTriplePointHasNoHomogenization) {
    // Span-Wagner's triple point: rho' = 1178.46 kg/m3, rho'' = 13.761 kg/m3 (Table 34).
    constexpr DensityRefusalCase kCases[] = {
        {1178.5, Refusal::above_triple_liquid_density, "above that of the liquid"},
        {1500.0, Refusal::above_triple_liquid_density, "(1178.46 kg/m3)"},
        {13.76, Refusal::below_triple_vapour_density, "below that of the vapour"},
        {0.5, Refusal::below_triple_vapour_density, "(13.7609 kg/m3)"},
        {-0.1, Refusal::below_triple_vapour_density, "the density -0.1 kg/m3"},
    };
    for (const DensityRefusalCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "rho = " << c.rho << " kg/m3");
        const InclusionResult r =
            eos::helmholtz::homogenize_at_density(eos::co2::span_wagner(), c.rho, {}, 1e9);
        EXPECT_FALSE(r.value.has_value());
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_NE(r.reason.find(c.words), std::string::npos) << r.reason;
        EXPECT_NE(r.reason.find("Span-Wagner"), std::string::npos) << r.reason;
    }
    // Just inside either end, TH is the triple point.
    for (const double rho : {1178.46, 13.761}) {
        const InclusionResult r =
            eos::helmholtz::homogenize_at_density(eos::co2::span_wagner(), rho, {}, 1e9);
        ASSERT_TRUE(r.value.has_value()) << r.reason;
        EXPECT_NEAR(r.value->TH, 216.592, 0.01);
    }
}

TEST(Inclusion, IsochoreRunsAtConstantDensityUpToThePressureLimit) {
    // A liquid water inclusion of TH 167.493 C has rho' = 0.9 g/cm3; on its isochore p is
    // 4081.61 bar at 400 C and 7503.28 bar at 600 C (IAPWS-95). With a limit of 1000 MPa
    // the points at 800 C and beyond, above 10 000 bar, are left out; 1000 C would lie past
    // T_max and be extrapolated.
    const std::vector<double> temperatures = {440.643, 673.15, 873.15, 1073.15, 1273.15};
    const InclusionResult r = eos::helmholtz::homogenize(eos::water::iapws95(), 440.643,
                                                         Phase::liquid, temperatures, 1000.0);
    ASSERT_TRUE(r.value.has_value()) << r.reason;
    const Homogenization& h = *r.value;
    EXPECT_NEAR(1e-3 * h.rho, 0.9, 5e-7);  // TH printed to 0.0005 K, drho'/dT 8e-4 g/cm3/K
    EXPECT_NEAR(10.0 * h.Ph, 7.4532, 1.5e-4);
    ASSERT_EQ(h.isochore.size(), 3u);
    EXPECT_NEAR(h.isochore[0].p, h.Ph, 1e-7 * h.Ph);  // starts on the saturation curve
    EXPECT_NEAR(10.0 * h.isochore[1].p, 4081.61, 0.005 + 0.01);
    EXPECT_NEAR(10.0 * h.isochore[2].p, 7503.28, 0.005 + 0.01);
    for (std::size_t i = 0; i < h.isochore.size(); ++i) {
        EXPECT_EQ(h.isochore[i].T, temperatures[i]);
        EXPECT_EQ(h.isochore[i].p,
                  eos::helmholtz::pressure(eos::water::iapws95(), h.rho, temperatures[i]));
        EXPECT_TRUE(h.isochore[i].in_range);
    }
}

TEST(Inclusion, PointsBeyondTheTemperatureRangeAreFlaggedExtrapolated) {
    // A CO2 vapour inclusion (TH 20.722 C, rho'' = 0.2 g/cm3) stays far below 800 MPa up to
    // 1500 K, past the 1100 K of its range.
    const std::vector<double> temperatures = {1000.0, 1100.0, 1100.5, 1500.0};
    const InclusionResult r = eos::helmholtz::homogenize(eos::co2::span_wagner(), 293.872,
                                                         Phase::vapour, temperatures, 800.0);
    ASSERT_TRUE(r.value.has_value()) << r.reason;
    ASSERT_EQ(r.value->isochore.size(), 4u);
    EXPECT_NEAR(1e-3 * r.value->rho, 0.2, 5e-6);
    EXPECT_TRUE(r.value->isochore[0].in_range);
    EXPECT_TRUE(r.value->isochore[1].in_range);
    EXPECT_FALSE(r.value->isochore[2].in_range);
    EXPECT_FALSE(r.value->isochore[3].in_range);
    EXPECT_GT(r.value->isochore[3].p, r.value->isochore[2].p);
}

struct RefusalCase {
    FluidOf fluid;
    double TH;
    Refusal refusal;
};

TEST(Inclusion, RefusesTHOutsideTripleToCritical) {
    constexpr RefusalCase kCases[] = {
        {eos::water::iapws95, 273.0, Refusal::below_triple_point},
        {eos::water::iapws95, 647.096, Refusal::above_critical_point},
        {eos::water::iapws95, 700.0, Refusal::above_critical_point},
        {eos::co2::span_wagner, 200.0, Refusal::below_triple_point},
        {eos::co2::span_wagner, 304.2, Refusal::above_critical_point},
    };
    const std::vector<double> temperatures = {800.0};
    for (const RefusalCase& c : kCases) {
        const Fluid& f = c.fluid();
        SCOPED_TRACE(testing::Message() << f.name << ", TH = " << c.TH << " K");
        const InclusionResult r =
            eos::helmholtz::homogenize(f, c.TH, Phase::liquid, temperatures, 1000.0);
        EXPECT_FALSE(r.value.has_value());
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_NE(r.reason.find(f.name), std::string::npos) << r.reason;
    }
}

TEST(Inclusion, IsochoreInTheUnitsOfEveryOutput) {
    // Water homogenizing at 200 C: the isochore's points in C and bar, its density in g/cm3.
    const double temperatures[] = {500.0, 600.0, 700.0};
    const InclusionResult r =
        eos::helmholtz::homogenize(eos::water::iapws95(), 473.15, Phase::liquid, temperatures, 1e9);
    ASSERT_TRUE(r.value.has_value());
    const Homogenization& h = *r.value;
    const eos::Isochore iso = eos::helmholtz::isochore(h, eos::Model::Iapws95);
    EXPECT_EQ(iso.model, eos::Model::Iapws95);
    EXPECT_EQ(iso.phase, Phase::liquid);
    EXPECT_EQ(iso.precision, eos::Precision::Double);
    EXPECT_EQ(iso.rho, 1e-3 * h.rho);
    EXPECT_EQ(iso.V, h.V);
    ASSERT_EQ(iso.points.size(), h.isochore.size());
    for (std::size_t k = 0; k < iso.points.size(); ++k) {
        EXPECT_NEAR(iso.points[k].T, h.isochore[k].T - 273.15, 1e-12);
        EXPECT_NEAR(*iso.points[k].P, 10.0 * h.isochore[k].p, 1e-12 * *iso.points[k].P);
        EXPECT_EQ(iso.points[k].valid, h.isochore[k].in_range);
    }
}

}  // namespace
