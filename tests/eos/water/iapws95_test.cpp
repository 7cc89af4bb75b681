// The IAPWS-95 equation of water against the verification values of the release
// (IAPWS R6-95(2018), Tables 6, 7 and 8) and against tables evaluated independently with
// the same formulation (tests/data), each to half a unit in its last printed digit.

#include "eos/water/iapws95.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "eos/helmholtz/helmholtz.h"
#include "tests/eos/helmholtz/reference_table.h"

namespace {

using eos::Phase;
using eos::helmholtz::Derivatives;
using eos::helmholtz::Saturation;
using eos::water::iapws95;
using tests::helmholtz::expect_printed;
using tests::helmholtz::printed;
using tests::helmholtz::read_reference_table;

// The functions under test take reduced density and temperature, not rho and T, and an ordered
// list pairs each derivative with its printed string. The mixed derivative of the ideal part is
// checked apart from that list.
TEST(Iapws95, DerivativesOfTheHelmholtzEnergyMatchTable6) {
    // T = 500 K, rho = 838.025 kg/m3: phi, phi_delta, phi_deltadelta, phi_tau, phi_tautau,
    // phi_deltatau of the ideal-gas and the residual part.
    constexpr std::string_view kIdeal[] = {"2.04797733", "0.384236747", "-0.147637878",
                                           "9.04611106", "-1.93249185"};
    // Six entries against five for the ideal part: the extra last one is phi_deltatau. The strings
    // keep trailing zeros, so "-0.364366650" is held to its ninth decimal.
    constexpr std::string_view kResidual[] = {"-3.42693206", "-0.364366650", "0.856063701",
                                              "-5.81403435", "-2.23440737",  "-1.12176915"};
    // Reduced by the critical density of 322 kg/m3 and the critical temperature of 647.096 K:
    // delta = 838.025 / 322 = 2.6026 and tau = 647.096 / 500 = 1.294192. Note that tau is the
    // inverse ratio, Tc / T.
    const double delta = 838.025 / 322.0;
    const double tau = 647.096 / 500.0;
    const Derivatives o = eos::helmholtz::ideal(iapws95(), delta, tau);
    const Derivatives r = eos::helmholtz::residual(iapws95(), delta, tau);
    // The order must follow the string arrays above, since the loops pair by index alone and the
    // failure label does not name the derivative.
    const double ideal[] = {o.phi, o.phi_delta, o.phi_deltadelta, o.phi_tau, o.phi_tautau};
    const double residual[] = {r.phi,     r.phi_delta,  r.phi_deltadelta,
                               r.phi_tau, r.phi_tautau, r.phi_deltatau};
    for (std::size_t i = 0; i < std::size(kIdeal); ++i)
        expect_printed(ideal[i], kIdeal[i], "ideal");
    // The ideal-gas part is a function of delta plus a function of tau, so its mixed derivative is
    // exactly zero and needs no tolerance.
    EXPECT_EQ(o.phi_deltatau, 0.0);
    for (std::size_t i = 0; i < std::size(kResidual); ++i)
        expect_printed(residual[i], kResidual[i], "residual");
}

// T in K and rho in kg/m3 are exact inputs. The results stay text because the number of printed
// digits sets the tolerance: p in MPa, cv and s in kJ/(kg K), w in m/s.
struct SinglePhaseCase {
    double T;
    double rho;
    std::string_view p;
    std::string_view cv;
    std::string_view w;
    std::string_view s;
};

TEST(Iapws95, SinglePhaseStatesMatchTable7) {
    constexpr SinglePhaseCase kCases[] = {
        // Printed as 0.0992418352; independent double-precision evaluations agree on its
        // first nine digits only.
        {300, 996.556, "0.099241835", "4.13018112", "1501.51914", "0.393062643"},
        {300, 1005.308, "20.0022515", "4.06798347", "1534.92501", "0.387405401"},
        {300, 1188.202, "700.004704", "3.46135580", "2443.57992", "0.132609616"},
        {500, 0.435, "0.0999679423", "1.50817541", "548.314253", "7.94488271"},
        {500, 4.532, "0.999938125", "1.66991025", "535.739001", "6.82502725"},
        {500, 838.025, "10.0003858", "3.22106219", "1271.28441", "2.56690919"},
        {500, 1084.564, "700.000405", "3.07437693", "2412.00877", "2.03237509"},
        {647, 358.0, "22.0384756", "6.18315728", "252.145078", "4.32092307"},
        {900, 0.241, "0.100062559", "1.75890657", "724.027147", "9.16653194"},
        {900, 52.615, "20.000069", "1.93510526", "698.445674", "6.59070225"},
        {900, 870.769, "700.000006", "2.66422350", "2019.33608", "4.17223802"},
    };
    for (const SinglePhaseCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << " K, rho = " << c.rho);
        // Density comes before temperature here, the reverse of the table's columns. Both are
        // doubles, so swapped arguments would still compile.
        const eos::helmholtz::State s = eos::helmholtz::state(iapws95(), c.rho, c.T);
        expect_printed(s.p, c.p, "p");
        // The pressure is reachable both through the full state and through this separate call, so
        // each is held to the same printed digits.
        expect_printed(eos::helmholtz::pressure(iapws95(), c.rho, c.T), c.p, "pressure()");
        expect_printed(s.cv, c.cv, "cv");
        expect_printed(s.w, c.w, "w");
        expect_printed(s.s, c.s, "s");
    }
}

// Pressure in MPa, densities in kg/m3, enthalpies in kJ/kg and entropies in kJ/(kg K), again as
// text to keep the printed precision.
struct SaturationCase {
    double T;
    std::string_view p;
    std::string_view rho_liquid;
    std::string_view rho_vapour;
    std::string_view h_liquid;
    std::string_view h_vapour;
    std::string_view s_liquid;
    std::string_view s_vapour;
};

TEST(Iapws95, SaturationStatesMatchTable8) {
    constexpr SaturationCase kCases[] = {
        {275, "0.698451167e-3", "999.887406", "0.00550664919", "7.75972202", "2504.28995",
         "0.0283094670", "9.10660121"},
        {450, "0.932203564", "890.341250", "4.81200360", "749.161585", "2774.41078", "2.10865845",
         "6.60921221"},
        {625, "16.9082693", "567.090385", "118.290280", "1686.26976", "2550.71625", "3.80194683",
         "5.18506121"},
    };
    for (const SaturationCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << " K");
        const std::optional<Saturation> s = eos::helmholtz::saturation(iapws95(), c.T);
        // Stops the test before the dereferences below, which are undefined on an empty optional.
        ASSERT_TRUE(s.has_value());
        expect_printed(s->p, c.p, "p");
        expect_printed(s->rho_liquid, c.rho_liquid, "rho'");
        expect_printed(s->rho_vapour, c.rho_vapour, "rho''");
        // Enthalpy and entropy are evaluated at the densities just solved, not at the printed
        // ones, so an error in the saturation solution shows up here too.
        const eos::helmholtz::State l = eos::helmholtz::state(iapws95(), s->rho_liquid, c.T);
        const eos::helmholtz::State v = eos::helmholtz::state(iapws95(), s->rho_vapour, c.T);
        expect_printed(l.h, c.h_liquid, "h'");
        expect_printed(v.h, c.h_vapour, "h''");
        expect_printed(l.s, c.s_liquid, "s'");
        expect_printed(v.s, c.s_vapour, "s''");
    }
}

TEST(Iapws95, SaturationMatchesTheReferenceTable) {
    // tests/data: t (C), p_sat (bar), rho' and rho'' (g/cm3), 25 to 370 C, and 373.9 C
    // from the same evaluation.
    auto rows = read_reference_table("water_saturation_iapws95.csv");
    // Without a minimum row count, a truncated table could let the loop pass after checking little
    // or nothing.
    ASSERT_GE(rows.size(), 60u);
    // 373.9 C is 647.05 K, only 0.046 K below the critical temperature, where the two densities
    // draw close together and the phases are hardest to separate.
    rows.push_back(
        {printed("373.9"), printed("220.517"), printed("0.349501"), printed("0.294367")});
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "t = " << row[0].value << " C");
        const std::optional<Saturation> s =
            eos::helmholtz::saturation(iapws95(), row[0].value + 273.15);
        ASSERT_TRUE(s.has_value());
        // The solver works in MPa and kg/m3, the table in bar and g/cm3, hence the factors 10 and
        // 1e-3. For "220.517" the tolerance is 0.0005 bar.
        EXPECT_NEAR(10.0 * s->p, row[1].value, row[1].half_unit);
        EXPECT_NEAR(1e-3 * s->rho_liquid, row[2].value, row[2].half_unit);
        EXPECT_NEAR(1e-3 * s->rho_vapour, row[3].value, row[3].half_unit);
    }
}

TEST(Iapws95, TriplePointMatchesTheRelease) {
    // 273.16 K: p = 611.655 Pa, rho' = 999.793 kg/m3, rho'' = 0.00485458 kg/m3.
    const std::optional<Saturation> s = eos::helmholtz::saturation(iapws95(), 273.16);
    ASSERT_TRUE(s.has_value());
    // 611.655 Pa written in MPa; the exponent form keeps the six printed digits, so the tolerance
    // stays at 0.0005 Pa.
    expect_printed(s->p, "611.655e-6", "p");
    expect_printed(s->rho_liquid, "999.793", "rho'");
    expect_printed(s->rho_vapour, "0.00485458", "rho''");
}

TEST(Iapws95, IsochoresMatchTheReferenceTable) {
    // tests/data: rho (g/cm3), t (C), p (bar) along isochores to 600 C and 7500 bar. The
    // first row of each density is its homogenization temperature, rounded; the pressure
    // there is checked through the saturation table instead.
    const auto rows = read_reference_table("water_isochores_iapws95.csv");
    ASSERT_GE(rows.size(), 45u);
    // No isochore has zero density, so the very first row also counts as the start of one.
    double last_rho = 0.0;
    int points = 0;
    for (const auto& row : rows) {
        // Exact comparison works because equal decimal text reads back as the same double. Rows of
        // one density must stay adjacent, or a later row would be skipped as a new start.
        const bool first_of_isochore = row[0].value != last_rho;
        last_rho = row[0].value;
        if (first_of_isochore) continue;
        SCOPED_TRACE(testing::Message() << "rho = " << row[0].value << ", t = " << row[1].value);
        const double p =
            eos::helmholtz::pressure(iapws95(), 1e3 * row[0].value, row[1].value + 273.15);
        EXPECT_NEAR(10.0 * p, row[2].value, row[2].half_unit);
        ++points;
    }
    // Counts the rows really compared, since skipping the first row of each isochore lowers the
    // total below the row count checked above.
    EXPECT_GE(points, 40);
}

struct AncillaryCase {
    double T;
    std::string_view p;
    std::string_view rho_liquid;
    std::string_view rho_vapour;
};

// The ancillaries are separate fits that only approximate the equation's own saturation states, so
// they need their own values: at 625 K the liquid density is 566.849 here but 567.090385 from the
// full solution.
TEST(Iapws95, AncillaryEquationsMatchTheirOwnValues) {
    // Wagner & Pruss (1993) ancillaries as evaluated with python3-iapws: p (MPa), rho',
    // rho'' (kg/m3).
    constexpr AncillaryCase kCases[] = {
        {275, "6.984359e-4", "999.8843", "0.005506112"},
        {450, "0.9322032", "890.3437", "4.811919"},
        {625, "16.90817", "566.849", "118.2415"},
    };
    for (const AncillaryCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << " K");
        expect_printed(eos::helmholtz::ancillary_vapour_pressure(iapws95(), c.T), c.p, "p");
        expect_printed(eos::helmholtz::ancillary_liquid_density(iapws95(), c.T), c.rho_liquid,
                       "rho'");
        expect_printed(eos::helmholtz::ancillary_vapour_density(iapws95(), c.T), c.rho_vapour,
                       "rho''");
    }
}

struct MeltingCase {
    double T;
    std::string_view p;
};

TEST(Iapws95, MeltingPressuresMatchTheReleaseCheckValues) {
    // Check values of Wagner et al. (2011) for the ices V, VI and VII (MPa); the ice V and
    // ice VI curves meet at their triple point.
    constexpr MeltingCase kCases[] = {
        {265, "479.640"},
        {320, "1356.76"},
        {550, "6308.71"},
        {273.31, "632.400"},
    };
    for (const MeltingCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << " K");
        expect_printed(eos::water::melting_pressure(c.T), c.p, "p_melt");
    }
    // The largest double below 273.31 falls on the ice V side, while the table row tests 273.31
    // itself, so together they show that the pressure does not jump at the join.
    EXPECT_NEAR(eos::water::melting_pressure(std::nextafter(273.31, 0.0)), 632.4, 1e-3);
    // Temperatures below and above the range of the curves give infinity, not NaN or an error, so
    // a finite pressure compared with the result always lies below it.
    EXPECT_TRUE(std::isinf(eos::water::melting_pressure(250.0)));
    EXPECT_TRUE(std::isinf(eos::water::melting_pressure(800.0)));
}

}  // namespace
