// Phase relations of H2O-NaCl, Driesner & Heinrich (2007): NaCl, the critical curve, the
// halite liquidus, vapour + liquid + halite and the vapour + liquid surface.

#include "eos/h2o_nacl/driesner_heinrich2007.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "eos/h2o_nacl/composition.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace {

using namespace eos::h2o_nacl;

// Check values evaluated from the coefficient tables of the paper, each with the half unit of
// its last printed digit.
struct CriticalCase {
    double T;
    double P;
    double x;
    double W;
};
constexpr CriticalCase kCriticalCases[] = {
    {380.0, 234.526, 0.000816, 0.264},   {400.0, 281.085, 0.006832, 2.183},
    {450.0, 417.261, 0.027550, 8.417},   {500.0, 581.010, 0.045700, 13.447},
    {550.0, 750.064, 0.062554, 17.795},  {600.0, 916.676, 0.077783, 21.483},
    {700.0, 1242.574, 0.100831, 26.675}, {800.0, 1558.706, 0.116946, 30.051},
    {900.0, 1865.072, 0.127667, 32.193}, {1000.0, 2161.670, 0.134545, 33.525},
};

TEST(CriticalCurve, MatchesCheckValues) {
    for (const CriticalCase& c : kCriticalCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T);
        EXPECT_NEAR(*critical_pressure(c.T), c.P, 0.0005);
        EXPECT_NEAR(*critical_composition(c.T), c.x, 0.0000005);
        // Converts the computed composition, not c.x, so the rounding of the table's x does not
        // use up part of the tolerance on W.
        EXPECT_NEAR(mass_percent(*critical_composition(c.T)), c.W, 0.0005);
    }
}

TEST(CriticalCurve, ContinuesEq5bInValueAndSlopeAt500C) {
    // c12 and c13 of eq. 5c as tabulated by an independent implementation.
    EXPECT_NEAR(*critical_pressure(500.0), 581.0101498620, 5e-11);
    // A pressure near 581 bar is rounded to about 1e-13, which this step magnifies to about 1e-9
    // in the quotients, well inside their tolerance of 1e-6.
    const double h = 1e-4;
    // Both quotients share the value at 500 C. A jump between the two equations would therefore
    // show up divided by h in one of them: a gap of 1e-9 bar would shift that slope by 1e-5 and
    // fail.
    double above = (*critical_pressure(500.0 + h) - *critical_pressure(500.0)) / h;
    double below = (*critical_pressure(500.0) - *critical_pressure(500.0 - h)) / h;
    EXPECT_NEAR(above, 3.405488304672, 1e-6);
    EXPECT_NEAR(below, 3.405488304672, 1e-6);
}

TEST(CriticalCurve, HasNoValueOutsideTheCriticalTemperatureOfWaterTo1000C) {
    // One temperature just below the critical point of water and one just above the upper limit of
    // the correlation.
    for (double T : {373.9, 1000.1}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        EXPECT_FALSE(critical_pressure(T).has_value());
        EXPECT_FALSE(critical_composition(T).has_value());
    }
    // The lower limit itself belongs to the curve, which starts there on pure water: the
    // composition must be exactly zero, not merely small.
    EXPECT_NEAR(*critical_pressure(kCriticalTemperatureH2O), kCriticalPressureH2O, 1e-12);
    EXPECT_EQ(*critical_composition(kCriticalTemperatureH2O), 0.0);
}

struct LiquidusCase {
    double T;
    double P;
    double x;
    double W;
};
constexpr LiquidusCase kLiquidusCases[] = {
    {25.0, 1.0, 0.099842, 26.461},     {25.0, 1000.0, 0.102425, 27.017},
    {25.0, 5000.0, 0.104538, 27.469},  {100.0, 1.0, 0.107268, 28.047},
    {200.0, 100.0, 0.125592, 31.785},  {300.0, 100.0, 0.157377, 37.729},
    {400.0, 500.0, 0.215554, 47.130},  {500.0, 1000.0, 0.311931, 59.525},
    {600.0, 1000.0, 0.460475, 73.466}, {800.0, 1000.0, 0.927391, 97.643},
};

TEST(HaliteLiquidus, MatchesCheckValues) {
    for (const LiquidusCase& c : kLiquidusCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", P = " << c.P);
        EXPECT_NEAR(*halite_liquidus(c.T, c.P), c.x, 0.0000005);
        EXPECT_NEAR(mass_percent(*halite_liquidus(c.T, c.P)), c.W, 0.0005);
    }
    // Halite solubility at 25 C and 1 bar in handbooks: 26.45 mass %.
    EXPECT_NEAR(mass_percent(*halite_liquidus(25.0, 1.0)), 26.45, 0.015);
}

TEST(HaliteLiquidus, EndsOnPureNaClAtTheMeltingCurve) {
    // The lowest pressure is that of the triple point of NaCl, where its melting curve begins;
    // 5000 bar is the highest pressure the liquidus accepts.
    for (double P : {kTriplePressureNaCl, 1000.0, 5000.0}) {
        SCOPED_TRACE(testing::Message() << "P = " << P);
        EXPECT_NEAR(*halite_liquidus(halite_melting_temperature(P), P), 1.0, 1e-12);
        // A hundredth of a degree above melting there is no solid left to saturate the liquid, so
        // the result is empty rather than a mole fraction above 1.
        EXPECT_FALSE(halite_liquidus(halite_melting_temperature(P) + 0.01, P).has_value());
    }
    // The limits of the range are sharp: 5000 bar has a value in the table above, 5000.1 has none,
    // and neither has a temperature below 0 C.
    EXPECT_FALSE(halite_liquidus(25.0, 5000.1).has_value());
    EXPECT_FALSE(halite_liquidus(-0.1, 1.0).has_value());
}

struct VLHCase {
    double T;
    double P;
    // The tolerance is kept per row because the pressure runs from 0.005 to 390 bar, so the last
    // printed digit stands at a different decimal place from row to row.
    double P_tol;
    double x_L;
    double W_L;
    double x_V;  // vapour saturated with halite
    // Also per row: x_V spans more than twenty orders of magnitude, and one absolute tolerance
    // would either reject the large values or accept anything for the small ones.
    double x_V_tol;
};
constexpr VLHCase kVLHCases[] = {
    {0.1, 0.00464026, 5e-9, 0.098996, 26.277, 1.4387e-25, 5e-30},
    {100.0, 0.766605, 5e-7, 0.107268, 28.047, 3.5145e-13, 5e-18},
    {200.0, 11.1517, 5e-5, 0.125478, 31.762, 3.4885e-09, 5e-14},
    {300.0, 60.4712, 5e-5, 0.157321, 37.719, 5.7087e-07, 5e-12},
    {400.0, 176.126, 5e-4, 0.215495, 47.121, 3.3238e-05, 5e-10},
    {500.0, 322.003, 5e-4, 0.315318, 59.904, 2.2324e-04, 5e-9},
    {595.0, 390.146, 5e-4, 0.461069, 73.513, 2.6327e-04, 5e-9},
    {700.0, 283.925, 5e-4, 0.693412, 88.005, 7.3158e-05, 5e-10},
    {800.0, 2.46412, 5e-6, 0.997560, 99.925, 2.0946e-04, 5e-9},
};

TEST(VapourLiquidHalite, MatchesCheckValues) {
    for (const VLHCase& c : kVLHCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T);
        // The liquid and vapour compositions below are taken at this computed pressure, not at the
        // rounded c.P, so they are tested on the three-phase curve itself.
        double P = *vlh_pressure(c.T);
        EXPECT_NEAR(P, c.P, c.P_tol);
        EXPECT_NEAR(*halite_liquidus(c.T, P), c.x_L, 0.0000005);
        EXPECT_NEAR(mass_percent(*halite_liquidus(c.T, P)), c.W_L, 0.0005);
        EXPECT_NEAR(*halite_saturated_vapour_composition(c.T, P), c.x_V, c.x_V_tol);
    }
}

TEST(VapourLiquidHalite, PeaksAt390BarAndEndsAtTheTriplePointOfNaCl) {
    VLHMaximum top = vlh_maximum();
    EXPECT_NEAR(top.T, 594.632, 0.0005);
    EXPECT_NEAR(top.P, 390.1474, 0.00005);
    // Strictly lower pressures on both sides show that the returned point is a maximum of
    // vlh_pressure and not just a point near it.
    EXPECT_LT(*vlh_pressure(top.T - 0.01), top.P);
    EXPECT_LT(*vlh_pressure(top.T + 0.01), top.P);
    // The terms there reach 5.5e5 bar and cancel to 5e-4: rounding leaves about 1e-10.
    EXPECT_NEAR(*vlh_pressure(kTripleTemperatureNaCl), kTriplePressureNaCl, 2e-10);
    // Saturated brine boils at 1 atm at 108.16 C.
    EXPECT_LT(*vlh_pressure(108.155), 1.01325);
    // Together with the check before it, this brackets the crossing of 1.01325 bar (1 atm) between
    // 108.155 and 108.165 C, the interval that rounds to 108.16.
    EXPECT_GT(*vlh_pressure(108.165), 1.01325);
    // The curve stops at the triple point of NaCl, just below this temperature; past it there is
    // no halite to coexist with.
    EXPECT_FALSE(vlh_pressure(800.8).has_value());
    EXPECT_FALSE(vlh_pressure(-0.1).has_value());
}

struct VLCase {
    double T;
    double P;
    double x_liq;
    double W_liq;
    double x_vap;
    double x_vap_tol;
    double W_vap;
};
constexpr VLCase kVLCases[] = {
    {300.0, 70.0, 0.103146, 27.172, 8.8501e-07, 5e-12, 0.0003},
    {300.0, 80.0, 0.041558, 12.332, 1.0325e-06, 5e-11, 0.0003},
    {350.0, 150.0, 0.050002, 14.584, 1.8483e-05, 5e-10, 0.0060},
    {400.0, 200.0, 0.162694, 38.663, 6.3296e-05, 5e-10, 0.0205},
    {400.0, 250.0, 0.064413, 18.257, 3.1840e-04, 5e-9, 0.1032},
    {500.0, 400.0, 0.231956, 49.488, 6.9445e-04, 5e-9, 0.2249},
    {500.0, 500.0, 0.142387, 35.006, 3.6286e-03, 5e-8, 1.1676},
    {600.0, 500.0, 0.369818, 65.562, 7.5750e-04, 5e-9, 0.2453},
    {700.0, 600.0, 0.446321, 72.338, 1.1778e-03, 5e-8, 0.3811},
    {800.0, 1000.0, 0.378688, 66.412, 6.2008e-03, 5e-8, 1.9840},
};

TEST(VapourLiquidSurface, MatchesCheckValues) {
    for (const VLCase& c : kVLCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", P = " << c.P);
        double x_liq = *vl_liquid_composition(c.T, c.P);
        double x_vap = *vl_vapour_composition(c.T, c.P);
        EXPECT_NEAR(x_liq, c.x_liq, 0.0000005);
        EXPECT_NEAR(mass_percent(x_liq), c.W_liq, 0.0005);
        EXPECT_NEAR(x_vap, c.x_vap, c.x_vap_tol);
        // Four decimals are coarse for a thin vapour: at 300 C and 70 bar, x = 8.8501e-07 is
        // 0.00029 mass percent, printed as 0.0003. The check on x_vap above carries the precision
        // there.
        EXPECT_NEAR(mass_percent(x_vap), c.W_vap, 0.00005);
    }
}

TEST(VapourLiquidSurface, BubblePressureMeetsTheBranchEnds) {
    const eos::helmholtz::Fluid& water = eos::water::iapws95();
    for (double T : {1.0, 100.0, 300.0, 373.5, 374.0, 450.0, 600.0, 800.0, 850.0, 1000.0}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        std::optional<VLLiquidBranch> b = vl_liquid_branch(T);
        ASSERT_TRUE(b.has_value());
        // The lower end: halite saturation at the V + L + H pressure, or boiling NaCl.
        if (T < kTripleTemperatureNaCl) {
            EXPECT_EQ(b->P_low, *vlh_pressure(T));
            EXPECT_EQ(b->x_low, *halite_liquidus(T, b->P_low));
        } else {
            EXPECT_EQ(b->P_low, liquid_nacl_vapour_pressure(T));
            EXPECT_EQ(b->x_low, 1.0);
        }
        // The upper end: boiling water (IAPWS-95) or the critical point of the solution.
        if (T < kCriticalTemperatureH2O) {
            EXPECT_NEAR(b->P_high, 10.0 * eos::helmholtz::saturation(water, T + 273.15)->p,
                        1e-12 * b->P_high);
            EXPECT_EQ(b->x_high, 0.0);
        } else {
            EXPECT_EQ(b->P_high, *critical_pressure(T));
            EXPECT_EQ(b->x_high, *critical_composition(T));
        }
        EXPECT_NEAR(*vl_liquid_composition(*b, b->P_low), b->x_low, 1e-12);
        EXPECT_NEAR(*vl_liquid_composition(*b, b->P_high), b->x_high, 1e-12);
        std::optional<eos::Solution> low = vl_liquid_pressure(*b, b->x_low);
        std::optional<eos::Solution> high = vl_liquid_pressure(*b, b->x_high);
        ASSERT_TRUE(low && high);
        EXPECT_NEAR(low->x, b->P_low, 1e-12 * b->P_high);
        EXPECT_NEAR(high->x, b->P_high, 1e-12 * b->P_high);
        // Between the ends, the bubble pressure of a composition gives it back.
        double P_mid = 0.5 * (b->P_low + b->P_high);
        std::optional<eos::Solution> mid =
            vl_liquid_pressure(*b, *vl_liquid_composition(*b, P_mid));
        ASSERT_TRUE(mid.has_value());
        EXPECT_TRUE(mid->converged);
        EXPECT_NEAR(mid->x, P_mid, 1e-10 * P_mid);
    }
}

TEST(VapourLiquidSurface, HasNoBubblePointOffTheBranch) {
    std::optional<VLLiquidBranch> b = vl_liquid_branch(500.0);
    ASSERT_TRUE(b.has_value());
    // Low and high refer to pressure, not to salinity: at 500 C, x_low is 0.315318 and x_high is
    // 0.045700. Adding to x_low or subtracting from x_high therefore leaves the branch.
    EXPECT_FALSE(vl_liquid_pressure(*b, b->x_low + 1e-6).has_value());   // halite saturated
    EXPECT_FALSE(vl_liquid_pressure(*b, b->x_high - 1e-6).has_value());  // below critical
    EXPECT_FALSE(vl_liquid_composition(*b, b->P_high + 1.0).has_value());
    EXPECT_FALSE(vl_liquid_composition(*b, b->P_low - 1.0).has_value());
}

TEST(VapourLiquidSurface, DewPressureGivesBackTheVapoursOfTheCheckTable) {
    // The check table's vapour compositions, each found again at its pressure: to within
    // the pressure that half a unit of the composition's last printed digit stands for.
    // Below the critical temperature of water the vapour's composition peaks inside the
    // branch (near 78 bar at 300 C, 157 bar at 350 C); a composition tabled below the peak
    // has a second, higher dew point, which is the one given, as it is the one that continues
    // pure water's boiling point: there the composition falls with pressure.
    const auto slope = [](const VLLiquidBranch& b, double P) {
        const double dP = 1e-3;
        return (*vl_vapour_composition(b, P + dP) - *vl_vapour_composition(b, P - dP)) / (2.0 * dP);
    };
    for (const VLCase& c : kVLCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << ", P = " << c.P);
        const std::optional<VLLiquidBranch> b = vl_liquid_branch(c.T);
        ASSERT_TRUE(b.has_value());
        const std::optional<eos::Solution> dew = vl_vapour_pressure(*b, c.x_vap);
        ASSERT_TRUE(dew.has_value());
        EXPECT_TRUE(dew->converged);
        EXPECT_NEAR(*vl_vapour_composition(*b, dew->x), c.x_vap, 1e-12 * c.x_vap);
        const bool below_peak = c.T < kCriticalTemperatureH2O && slope(*b, c.P) > 0.0;
        if (below_peak) {
            EXPECT_GT(dew->x, c.P);
            EXPECT_LT(slope(*b, dew->x), 0.0);
        } else {
            EXPECT_NEAR(dew->x, c.P, c.x_vap_tol / std::fabs(slope(*b, c.P)));
        }
    }
}

TEST(VapourLiquidSurface, DewPressureMeetsTheEndsOfTheBranch) {
    // Pure water boils at P_w below its critical temperature (IAPWS-95, 85.879 bar at 300 C
    // and 165.294 bar at 350 C); above it, liquid and vapour meet at the critical point of
    // the solution (281.085 bar at 400 C, 581.010 at 500 C, 916.676 at 600 C).
    struct Case {
        double T;
        double x;
        double P;
        double tolerance;
    };
    const Case kCases[] = {
        {300.0, 0.0, 85.879, 0.0005},
        {350.0, 0.0, 165.294, 0.0005},
        {400.0, *critical_composition(400.0), 281.085, 0.0005},
        {500.0, *critical_composition(500.0), 581.010, 0.0005},
        {600.0, *critical_composition(600.0), 916.676, 0.0005},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T);
        const std::optional<eos::Solution> dew = vl_vapour_pressure(*vl_liquid_branch(c.T), c.x);
        ASSERT_TRUE(dew.has_value());
        EXPECT_NEAR(dew->x, c.P, c.tolerance);
    }
    // No vapour holds more than the critical composition, nor below P_w more than its peak
    // (1.06e-6 at 300 C), nor at 800 C less than the least of its branch (4e-5 near 150 bar).
    EXPECT_FALSE(vl_vapour_pressure(*vl_liquid_branch(500.0), 0.05).has_value());
    EXPECT_FALSE(vl_vapour_pressure(*vl_liquid_branch(300.0), 1e-4).has_value());
    EXPECT_FALSE(vl_vapour_pressure(*vl_liquid_branch(800.0), 1e-6).has_value());
    EXPECT_FALSE(vl_vapour_pressure(*vl_liquid_branch(500.0), -1e-9).has_value());
}

TEST(VapourLiquidSurface, HasNoBranchWhereWaterHasNoneOrBoilsAboveEq5a) {
    // Below the triple point of water, and where IAPWS-95 water boils above the eq. 5a
    // pressure of the correlation, up to its critical temperature of water.
    for (double T : {0.0, 373.52, 373.9, 373.97, -1.0, 1000.1}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        EXPECT_FALSE(vl_liquid_branch(T).has_value());
    }
    // With 373.52 above, this places the start of the gap to within 0.01 C.
    EXPECT_TRUE(vl_liquid_branch(373.51).has_value());
    // The gap ends at the critical temperature itself, where the upper end is taken from the
    // critical curve instead of from boiling water.
    EXPECT_TRUE(vl_liquid_branch(kCriticalTemperatureH2O).has_value());
}

}  // namespace
