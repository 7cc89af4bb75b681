// A water-NaCl inclusion from its microthermometry: salinity, homogenization pressure,
// density and isochore.

#include "eos/h2o_nacl/brine_inclusion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "eos/h2o_nacl/composition.h"
#include "eos/h2o_nacl/driesner2007.h"
#include "eos/h2o_nacl/driesner_heinrich2007.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace {

using namespace eos::h2o_nacl;

// Bulk mass % goes through the mole fraction into homogenize, with the phase left at its default.
// A refusal is reported by EXPECT because the fatal ASSERT macros work only in functions returning
// void. value_or then hands back a default-constructed inclusion, so the caller goes on to fail
// its own comparisons instead of reading an empty optional.
BrineInclusion homogenized(double W, double TH) {
    BrineResult r = homogenize(salinity_from_x(mole_fraction(W)), TH);
    EXPECT_TRUE(r.inclusion.has_value()) << refusal_reason(r.refusal);
    return r.inclusion.value_or(BrineInclusion{});
}

// Check values of the whole calculation, evaluated from the papers' coefficients with
// IAPWS-95 water: Ph, the density at homogenization, T*_V there, whether eq. 17 gave it, and
// the isochore pressures 100, 200 and 300 C above TH (beyond 5000 bar, outside the model).
struct InclusionCase {
    double W;
    double TH;
    double Ph;
    double rho;
    double T_star;
    // Compared with low_pressure_extrapolation. It is true in the four rows with TH = 100, whose
    // Ph lies below 1 bar, and false in the rows at 200 and 300 C.
    bool eq17;
    double P100;
    double P200;
    double P300;
    // P100 and P200 share a fixed 0.05 bar, half a unit of their printed decimal. The pressure at
    // TH + 300 has its own tolerance because one row needs slightly more.
    double P300_tol;
};
constexpr InclusionCase kInclusionCases[] = {
    {5.0, 100.0, 0.9793, 0.99223, 100.605, true, 1787.6, 3859.2, 6027.0, 0.05},
    {5.0, 200.0, 15.0643, 0.90453, 192.638, false, 1642.4, 3348.8, 5073.2, 0.05},
    {5.0, 300.0, 83.7274, 0.77076, 284.862, false, 1217.3, 2387.2, 3564.0, 0.05},
    {10.0, 100.0, 0.9410, 1.02750, 102.639, true, 1806.1, 3958.4, 6310.0, 0.05},
    {10.0, 200.0, 14.5185, 0.94399, 187.810, false, 1665.4, 3445.8, 5306.8, 0.05},
    {10.0, 300.0, 81.2637, 0.82237, 273.259, false, 1270.4, 2517.2, 3801.4, 0.05},
    {20.0, 100.0, 0.8524, 1.10301, 110.528, true, 1913.0, 4333.3, 7337.8, 0.05},
    {20.0, 200.0, 13.2037, 1.02532, 183.427, false, 1747.0, 3722.0, 5985.1, 0.05},
    {20.0, 300.0, 75.2800, 0.91912, 257.074, false, 1359.8, 2751.1, 4275.9, 0.05},
    // 8407.5 lies 0.002 bar outside its rounding interval, 6e-8 of the volume at 8400 bar,
    // an extrapolation beyond the model's 5000 bar.
    {25.0, 100.0, 0.8009, 1.14350, 116.299, true, 2008.3, 4674.4, 8407.5, 0.055},
    {25.0, 200.0, 12.4093, 1.06825, 183.343, false, 1820.2, 3950.5, 6569.2, 0.05},
    {25.0, 300.0, 71.6940, 0.96735, 251.630, false, 1410.9, 2888.8, 4579.2, 0.05},
};

TEST(BrineInclusion, MatchesCheckValues) {
    for (const InclusionCase& c : kInclusionCases) {
        SCOPED_TRACE(testing::Message() << "W = " << c.W << ", TH = " << c.TH);
        BrineInclusion inc = homogenized(c.W, c.TH);
        // Each tolerance is half a unit in the last printed digit of its column: four decimals for
        // Ph, five for rho, three for T_star. A digit added to or dropped from the table needs a
        // matching change here.
        EXPECT_NEAR(inc.Ph, c.Ph, 0.00005);
        EXPECT_NEAR(inc.rho, c.rho, 0.000005);
        EXPECT_NEAR(inc.T_star, c.T_star, 0.0005);
        EXPECT_EQ(inc.low_pressure_extrapolation, c.eq17);
        // A state whose volume comes from eq. 17 still counts as inside the model range, so this
        // flag is independent of the one checked just before.
        EXPECT_TRUE(inc.in_range);
        struct Point {
            double dT;
            double P;
            double tol;
        };
        const Point points[] = {
            {100.0, c.P100, 0.05}, {200.0, c.P200, 0.05}, {300.0, c.P300, c.P300_tol}};
        // The solver needs a starting pressure. The first solve starts from Ph and each later one
        // from the pressure found 100 C lower, so for 5 mass % and TH = 100 the guesses run
        // 0.9793, about 1787.6, then about 3859.2 bar. The order of the points therefore matters.
        double P_guess = inc.Ph;
        for (const Point& p : points) {
            SCOPED_TRACE(testing::Message() << "T = " << c.TH + p.dT);
            std::optional<IsochoreSolution> s =
                isochore_pressure(c.TH + p.dT, inc.salinity.x, inc.V, P_guess);
            ASSERT_TRUE(s.has_value());
            EXPECT_TRUE(s->converged);
            EXPECT_NEAR(s->point.P, p.P, p.tol);
            // Temperatures here reach at most 300 + 300 = 600 C, so pressure alone decides the
            // flag. For 25 mass % and TH = 100, 4674.4 bar is in range and 8407.5 bar is not, yet
            // the solver must still converge and return the latter.
            EXPECT_EQ(s->point.in_range, s->point.P <= 5000.0);
            P_guess = s->point.P;
        }
    }
}

// Sterner, Hall & Bodnar (1988), Geochim. Cosmochim. Acta 52, 989-1005: the halite
// liquidus at vapour saturation, W = sum a_i (T/100)^i; an independent fit of experiments.
double sterner1988(double T) {
    constexpr double a[] = {26.242, 0.4928, 1.42, -0.223, 0.04129, 6.295e-3, -1.967e-3, 1.1112e-4};
    double psi = T / 100.0;
    double W = 0.0;
    // Horner's scheme, from the highest power down. At T = 100, psi is 1 and the result is the
    // plain sum of the coefficients, 27.978 mass %, as in the table of the test that follows.
    for (int i = 7; i >= 0; --i) W = W * psi + a[i];
    return W;
}

TEST(HaliteSalinity, FollowsTheLiquidusAtVLHAndSterner1988) {
    struct Case {
        double Tm;
        double W;
        double W_sterner;
    };
    constexpr Case kCases[] = {
        {0.1, 26.277, 26.242},   {25.0, 26.460, 26.451},  {100.0, 28.047, 27.978},
        {200.0, 31.762, 31.874}, {300.0, 37.719, 38.163}, {400.0, 47.121, 47.441},
        {500.0, 59.904, 59.756}, {600.0, 74.231, 73.947}, {700.0, 88.005, 87.816},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "Tm = " << c.Tm);
        std::optional<Salinity> s = halite_salinity(c.Tm);
        ASSERT_TRUE(s.has_value());
        EXPECT_NEAR(s->W, c.W, 0.0005);
        // The three measures of salinity must describe one composition. Molality gets a relative
        // tolerance because it grows without bound as the share of water shrinks, while a mole
        // fraction stays between 0 and 1.
        EXPECT_NEAR(s->x, mole_fraction(s->W), 1e-15);
        EXPECT_NEAR(s->m, molality(s->x), 1e-12 * s->m);
        // Checks the reference polynomial against its own tabulated value first, so a mistyped
        // coefficient shows up here and is not mistaken for a disagreement between the two fits.
        // The widest gap in the table is at 300 C, 38.163 - 37.719 = 0.444, just inside the 0.46
        // allowed.
        EXPECT_NEAR(sterner1988(c.Tm), c.W_sterner, 0.0005);
        // The two fits of the same measurements part by less than half a mass %.
        EXPECT_NEAR(s->W, sterner1988(c.Tm), 0.46);
    }
    // The table's first row has a value at 0.1 C, so this pins the lower end of the liquidus
    // between 0.09 and 0.1 C. The next line does the same for the upper end, somewhere above 700
    // and below 800.8 C.
    EXPECT_FALSE(halite_salinity(0.09).has_value());
    EXPECT_FALSE(halite_salinity(800.8).has_value());
}

TEST(BrineInclusion, PureWaterHomogenizesOnItsBoilingCurve) {
    const eos::helmholtz::Fluid& water = eos::water::iapws95();
    for (double TH : {50.0, 150.0, 250.0, 350.0}) {
        SCOPED_TRACE(testing::Message() << "TH = " << TH);
        BrineResult r = brine_inclusion({LastSolid::ice, 0.0, TH});
        ASSERT_TRUE(r.inclusion.has_value());
        // The Helmholtz functions work in K, MPa and kg/m3, the inclusion in C, bar and g/cm3;
        // hence the offset 273.15 and the factors 10 and 0.001. The temperatures stay below the
        // critical point of water, about 374 C, beyond which there is no saturation state to
        // dereference.
        eos::helmholtz::Saturation s = *eos::helmholtz::saturation(water, TH + 273.15);
        EXPECT_EQ(r.inclusion->salinity.W, 0.0);
        EXPECT_NEAR(r.inclusion->Ph, 10.0 * s.p, 1e-12 * r.inclusion->Ph);
        EXPECT_NEAR(r.inclusion->rho, 0.001 * s.rho_liquid, 1e-9 * r.inclusion->rho);
    }
}

TEST(BrineVapour, PureWaterVapourIsIapws95AtSaturation) {
    // IAPWS-95 saturation (Wagner & Pruss 2002): p_sigma and rho'' of water vapour.
    struct Case {
        double TH;
        double Ph;
        double Ph_tol;
        double rho;
        double rho_tol;
    };
    constexpr Case kCases[] = {
        {100.0, 1.01418, 0.000005, 0.00059817, 0.000000005},
        {200.0, 15.5493, 0.00005, 0.00786099, 0.000000005},
        {300.0, 85.879, 0.0005, 0.0461678, 0.00000005},
        {350.0, 165.294, 0.0005, 0.113606, 0.0000005},
        {370.0, 210.436, 0.0005, 0.201839, 0.0000005},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.TH);
        // Ice melting at 0 C means no salt, and the fourth member asks for homogenization into the
        // vapour. Each tolerance in the table is half a unit of its value's last printed digit.
        const BrineResult r = brine_inclusion({LastSolid::ice, 0.0, c.TH, eos::Phase::vapour});
        ASSERT_TRUE(r.inclusion.has_value()) << refusal_reason(r.refusal);
        EXPECT_EQ(r.inclusion->phase, eos::Phase::vapour);
        EXPECT_NEAR(r.inclusion->Ph, c.Ph, c.Ph_tol);
        EXPECT_NEAR(r.inclusion->rho, c.rho, c.rho_tol);
    }
}

TEST(BrineVapour, HoldsTheBulkCompositionAtItsDewPoint) {
    // The vapour at (TH, Ph) is the vapour of the V + L surface there, of the bulk's
    // composition, and its density is Driesner's vapour at that state.
    const BrineObservations kCases[] = {
        {LastSolid::ice, -0.05, 380.0, eos::Phase::vapour},
        {LastSolid::ice, -0.6, 400.0, eos::Phase::vapour},
        {LastSolid::ice, -3.0, 450.0, eos::Phase::vapour},
        {LastSolid::ice, -10.0, 600.0, eos::Phase::vapour},
        {LastSolid::ice, -15.0, 700.0, eos::Phase::vapour},
    };
    for (const BrineObservations& obs : kCases) {
        SCOPED_TRACE(testing::Message() << "Tm = " << obs.Tm << ", TH = " << obs.TH);
        const BrineResult r = brine_inclusion(obs);
        ASSERT_TRUE(r.inclusion.has_value()) << refusal_reason(r.refusal);
        const BrineInclusion& b = *r.inclusion;
        // A round trip: Ph was found from the composition, and the composition is now recovered
        // from Ph. The tolerance is relative because vapours can hold so little salt that an
        // absolute one would accept almost anything.
        EXPECT_NEAR(*vl_vapour_composition(b.TH, b.Ph), b.salinity.x, 1e-12 * b.salinity.x);
        const std::optional<BrineVolume> v =
            molar_volume(b.TH, b.Ph, b.salinity.x, eos::Phase::vapour);
        ASSERT_TRUE(v.has_value());
        // Exact equality is intended: the stored volume must be the very result of this call at
        // the same T, P, x and phase, not a value close to it.
        EXPECT_EQ(v->V, b.V);
        // A vapour at its dew point is less dense than the liquid it coexists with.
        const std::optional<BrineVolume> liquid =
            molar_volume(b.TH, b.Ph, *vl_liquid_composition(b.TH, b.Ph), eos::Phase::liquid);
        ASSERT_TRUE(liquid.has_value());
        EXPECT_LT(b.rho, liquid->rho);
    }
}

TEST(BrineVapour, MeetsTheLiquidAtTheCriticalCurve) {
    // Just below the critical composition the fluid homogenizes into the vapour, just above
    // into the liquid; both at the critical pressure (Driesner & Heinrich 2007, eq. 5) with
    // densities that close on each other as the compositions do.
    for (double T : {400.0, 500.0, 700.0, 900.0}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        // The two bulks sit one part in a million either side of this composition, close enough
        // for both pressures to match the critical one to 0.001 bar. The refusals at the end step
        // a thousand times further, 0.1 %, to lie clearly on the wrong side.
        const double x = *critical_composition(T);
        const BrineResult vapour =
            homogenize(salinity_from_x(x * (1.0 - 1e-6)), T, eos::Phase::vapour);
        const BrineResult liquid =
            homogenize(salinity_from_x(x * (1.0 + 1e-6)), T, eos::Phase::liquid);
        ASSERT_TRUE(vapour.inclusion && liquid.inclusion);
        EXPECT_NEAR(vapour.inclusion->Ph, *critical_pressure(T), 1e-3);
        EXPECT_NEAR(liquid.inclusion->Ph, *critical_pressure(T), 1e-3);
        EXPECT_NEAR(vapour.inclusion->rho, liquid.inclusion->rho, 1e-5 * liquid.inclusion->rho);
        // Each phase holds only its own side of the critical composition.
        EXPECT_FALSE(homogenize(salinity_from_x(x * 1.001), T, eos::Phase::vapour).inclusion);
        EXPECT_FALSE(homogenize(salinity_from_x(x * 0.999), T, eos::Phase::liquid).inclusion);
    }
}

TEST(BrineVapour, OutsideTheCorrelationsIsRefusedAsSuch) {
    // 5.7 mass % NaCl cannot be a vapour at 300 C (the vapour there holds less than 1e-6 of
    // NaCl); a vapour above the critical composition is no vapour.
    for (const BrineObservations& obs :
         {BrineObservations{LastSolid::ice, -3.5, 300.0, eos::Phase::vapour},
          BrineObservations{LastSolid::ice, -10.0, 450.0, eos::Phase::vapour}}) {
        SCOPED_TRACE(testing::Message() << "TH = " << obs.TH);
        const BrineResult r = brine_inclusion(obs);
        EXPECT_FALSE(r.inclusion.has_value());
        EXPECT_EQ(r.refusal, Refusal::no_dew_point);
        // The wording is part of what is tested, so rephrasing this refusal means changing the
        // test as well.
        EXPECT_NE(refusal_reason(r.refusal).find("outside the correlations"), std::string::npos);
    }
}

TEST(BrineInclusion, CoolBrineHasTheDensityOfTheLiquidAtOneAtmosphere) {
    // Below 0.5 bar the bubble pressure no longer changes a liquid's volume measurably:
    // handbook densities at 20 C and 1 atm, and the model's own liquid at 1 atm.
    struct Case {
        double W;
        double TH;
        double rho;
        double tol;
    };
    const double kOneAtm = 1.01325;
    const Case kCases[] = {
        {5.0, 20.0, 1.0340, 0.0005},
        {10.0, 20.0, 1.0707, 0.0005},
        {20.0, 20.0, 1.1478, 0.0006},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "W = " << c.W << ", TH = " << c.TH);
        EXPECT_NEAR(homogenized(c.W, c.TH).rho, c.rho, c.tol);
    }
    for (double W : {10.0, 20.0, 25.0}) {
        for (double TH : {10.0, 25.0, 40.0, 55.0}) {
            SCOPED_TRACE(testing::Message() << "W = " << W << ", TH = " << TH);
            BrineInclusion inc = homogenized(W, TH);
            // Guards the premise of the comparison: with Ph below 0.5 bar the two states differ by
            // about 1 bar. Water's compressibility is near 5e-5 per bar, so the densities should
            // agree within the 1e-4 allowed.
            ASSERT_LT(inc.Ph, 0.5);
            double rho_1atm = molar_volume(TH, kOneAtm, inc.salinity.x)->rho;
            EXPECT_NEAR(inc.rho, rho_1atm, 1e-4 * rho_1atm);
        }
    }
}

TEST(BrineInclusion, HaliteVanishingWithTheBubbleHomogenizesOnVLH) {
    for (double T : {100.0, 300.0, 500.0}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        // Equal temperatures are the limiting case that is still accepted; halite that outlasts
        // the bubble, such as Tm = 300 with TH = 250, is refused. The liquid is saturated with
        // halite just as the bubble goes, so its bubble pressure is that of vapour, liquid and
        // halite together.
        BrineResult r = brine_inclusion({LastSolid::halite, T, T});
        ASSERT_TRUE(r.inclusion.has_value());
        EXPECT_NEAR(r.inclusion->Ph, *vlh_pressure(T), 1e-9 * r.inclusion->Ph);
    }
}

TEST(BrineInclusion, RefusesWhatTheModelsCannotAnswer) {
    struct Case {
        const char* what;
        BrineObservations obs;
        Refusal why;
    };
    // Several inputs sit just past a limit: -21.3 C against a eutectic at -21.2, 1000.5 C against
    // 1000, and 0.05 C for halite, whose liquidus starts just below 0.1. Moving a limit in the
    // model can thus change the expected reason here.
    const Case kCases[] = {
        {"clathrate", {LastSolid::clathrate, 5.0, 250.0}, Refusal::no_clathrate_model},
        {"halite after the bubble",
         {LastSolid::halite, 300.0, 250.0},
         Refusal::halite_dissolves_last},
        {"ice below the eutectic", {LastSolid::ice, -21.3, 200.0}, Refusal::melting_out_of_range},
        {"ice above 0 C", {LastSolid::ice, 0.5, 200.0}, Refusal::melting_out_of_range},
        {"halite below the peritectic",
         {LastSolid::halite, 0.05, 200.0},
         Refusal::melting_out_of_range},
        {"TH above 1000 C", {LastSolid::ice, -5.0, 1000.5}, Refusal::homogenization_out_of_range},
        {"TH below 0 C", {LastSolid::ice, -5.0, -0.5}, Refusal::homogenization_out_of_range},
        {"TH next to the critical point of water",
         {LastSolid::ice, -1.0, 373.8},
         Refusal::no_liquid_branch},
        {"dilute, above its critical temperature",
         {LastSolid::ice, -2.0, 500.0},
         Refusal::no_bubble_point},
        {"hypersaline, above 595 C and below 390 bar",
         {LastSolid::halite, 680.0, 700.0},
         Refusal::no_volume},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        BrineResult r = brine_inclusion(c.obs);
        EXPECT_FALSE(r.inclusion.has_value());
        EXPECT_EQ(r.refusal, c.why);
        EXPECT_FALSE(refusal_reason(r.refusal).empty());
    }
    // The counterpart of the refusals: an answered inclusion must report none, so callers can rely
    // on the reason as well as on the optional.
    EXPECT_EQ(brine_inclusion({LastSolid::ice, -5.0, 200.0}).refusal, Refusal::none);
}

std::vector<double> every_25C_to(double T_max) {
    std::vector<double> T;
    // Multiples of 25 are exact in binary, so the running sum gathers no rounding error and an end
    // that is itself a multiple is included: 1000 gives 40 values, the last exactly 1000. A step
    // such as 0.1 would lose that.
    for (double t = 25.0; t <= T_max; t += 25.0) T.push_back(t);
    return T;
}

TEST(BrineIsochore, KeepsTheHomogenizationVolumeUntilItLeavesTheRange) {
    const BrineObservations kCases[] = {
        {LastSolid::ice, -6.56, 100.0},    {LastSolid::ice, -3.05, 250.0},
        {LastSolid::ice, -16.46, 350.0},   {LastSolid::ice, -6.56, 400.0},
        {LastSolid::halite, 300.0, 420.0}, {LastSolid::halite, 590.0, 620.0},
    };
    // Runs past the model's 1000 C on purpose, so that the isochore has to stop by itself rather
    // than for want of temperatures.
    const std::vector<double> temperatures = every_25C_to(1100.0);
    for (const BrineObservations& obs : kCases) {
        SCOPED_TRACE(testing::Message() << "Tm = " << obs.Tm << ", TH = " << obs.TH);
        BrineResult r = brine_inclusion(obs);
        ASSERT_TRUE(r.inclusion.has_value()) << refusal_reason(r.refusal);
        const BrineInclusion& inc = *r.inclusion;
        std::vector<IsochorePoint> points = brine_isochore(inc, temperatures);
        // With two points or more, the last one lies on the 25 C grid and not at TH. The check
        // after the loop relies on this when it takes last.T + 25 as the next temperature
        // requested.
        ASSERT_GE(points.size(), 2u);
        EXPECT_EQ(points[0].T, inc.TH);
        EXPECT_EQ(points[0].P, inc.Ph);
        for (std::size_t i = 1; i < points.size(); ++i) {
            const IsochorePoint& p = points[i];
            SCOPED_TRACE(testing::Message() << "T = " << p.T);
            EXPECT_GT(p.P, points[i - 1].P);
            EXPECT_LE(p.P, 5000.0);
            EXPECT_LE(p.T, 1000.0);
            std::optional<BrineVolume> v = molar_volume(p.T, p.P, inc.salinity.x);
            ASSERT_TRUE(v.has_value());
            EXPECT_NEAR(v->V, inc.V, 1e-9 * inc.V);
            EXPECT_TRUE(p.in_range);
        }
        // It stops only at 1000 C or where the next pressure passes 5000 bar.
        const IsochorePoint& last = points.back();
        // If another grid step would still be within 1000 C, temperature did not end the curve, so
        // pressure must have. Solving that next step from the last pressure has to give more than
        // 5000 bar.
        if (last.T + 25.0 <= 1000.0) {
            std::optional<IsochoreSolution> next =
                isochore_pressure(last.T + 25.0, inc.salinity.x, inc.V, last.P);
            ASSERT_TRUE(next.has_value());
            EXPECT_GT(next->point.P, 5000.0);
        }
    }
}

TEST(BrineIsochore, OfAVapourKeepsItsVolumeOnTheVapourSide) {
    // Water vapour homogenizing at 300 C follows IAPWS-95 at its saturated vapour density
    // (0.0461678 g/cm3); a brine vapour keeps its volume as the vapour.
    const eos::helmholtz::Fluid& water = eos::water::iapws95();
    const BrineResult pure = brine_inclusion({LastSolid::ice, 0.0, 300.0, eos::Phase::vapour});
    ASSERT_TRUE(pure.inclusion.has_value());
    for (const IsochorePoint& p : brine_isochore(*pure.inclusion, every_25C_to(1000.0))) {
        SCOPED_TRACE(testing::Message() << "T = " << p.T);
        const double rho_kgm3 = 1000.0 * pure.inclusion->rho;
        EXPECT_NEAR(p.P, 10.0 * eos::helmholtz::pressure(water, rho_kgm3, p.T + 273.15),
                    1e-9 * p.P);
    }
    const BrineResult r = brine_inclusion({LastSolid::ice, -3.0, 450.0, eos::Phase::vapour});
    ASSERT_TRUE(r.inclusion.has_value());
    const std::vector<IsochorePoint> points = brine_isochore(*r.inclusion, every_25C_to(1000.0));
    // The first point is TH itself, so ten points mean at least nine grid temperatures above 450
    // C. Without this, a curve cut short would pass the loop with little or nothing checked.
    ASSERT_GE(points.size(), 10u);
    for (std::size_t i = 1; i < points.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "T = " << points[i].T);
        EXPECT_GT(points[i].P, points[i - 1].P);
        const std::optional<BrineVolume> v =
            molar_volume(points[i].T, points[i].P, r.inclusion->salinity.x, eos::Phase::vapour);
        ASSERT_TRUE(v.has_value());
        EXPECT_NEAR(v->V, r.inclusion->V, 1e-9 * r.inclusion->V);
    }
    // The phase has to survive the conversion to the common isochore type, since the points alone
    // do not tell a vapour from a liquid.
    EXPECT_EQ(eos::h2o_nacl::isochore(*r.inclusion, points).phase, eos::Phase::vapour);
}

TEST(BrineIsochore, FlagsPointsWhoseWaterLiesBeyondIapws95) {
    // Without salt T*_V = T, and 1000 C is 0.15 K above IAPWS-95's 1273 K.
    BrineResult r = brine_inclusion({LastSolid::ice, 0.0, 350.0});
    ASSERT_TRUE(r.inclusion.has_value());
    std::vector<IsochorePoint> points = brine_isochore(*r.inclusion, every_25C_to(1000.0));
    // The point just beyond the water equation's limit is kept and flagged, not dropped, unlike
    // points past 5000 bar, which end the curve. The point before it, at 975 C or 1248.15 K, is
    // still within the limit.
    ASSERT_EQ(points.back().T, 1000.0);
    EXPECT_FALSE(points.back().in_range);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) EXPECT_TRUE(points[i].in_range);
}

TEST(BrineIsochore, SkipsTemperaturesAtOrBelowTH) {
    BrineInclusion inc = homogenized(10.0, 200.0);
    const double temperatures[] = {150.0, 200.0, 250.0};
    std::vector<IsochorePoint> points = brine_isochore(inc, temperatures);
    // 150 is dropped, and 200 gives no second point because the curve already starts at TH; that
    // start and 250 make two. Accepting a temperature equal to TH would duplicate the first point.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].T, 250.0);
}

TEST(BrineIsochore, AsEveryOutputReadsIt) {
    BrineResult r = brine_inclusion({LastSolid::ice, -6.56, 300.0});
    ASSERT_TRUE(r.inclusion.has_value()) << refusal_reason(r.refusal);
    const std::vector<IsochorePoint> points = brine_isochore(*r.inclusion, every_25C_to(600.0));
    const eos::Isochore iso = eos::h2o_nacl::isochore(*r.inclusion, points);
    EXPECT_EQ(iso.model, eos::Model::Driesner2007);
    EXPECT_EQ(iso.phase, eos::Phase::liquid);
    EXPECT_EQ(iso.precision, eos::Precision::Double);
    // Values are compared exactly because the conversion should carry them over without
    // recomputing or changing units. Each point's in_range becomes valid, and none is filtered
    // out, so the two lists keep the same length and order.
    EXPECT_EQ(iso.rho, r.inclusion->rho);
    EXPECT_EQ(iso.V, r.inclusion->V);
    ASSERT_EQ(iso.points.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(iso.points[k].T, points[k].T);
        EXPECT_EQ(iso.points[k].P, points[k].P);
        EXPECT_EQ(iso.points[k].valid, points[k].in_range);
    }
}

}  // namespace
