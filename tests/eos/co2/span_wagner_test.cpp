// The Span-Wagner equation of CO2 against the paper's Tables 34 (saturation) and 35 (single
// phase) and against tables evaluated independently from the published coefficients
// (tests/data), each to half a unit in its last printed digit.

#include "eos/co2/span_wagner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "eos/helmholtz/helmholtz.h"
#include "tests/eos/helmholtz/reference_table.h"

namespace {

using eos::Phase;
using eos::co2::span_wagner;
using eos::helmholtz::Saturation;
using tests::helmholtz::expect_printed;
using tests::helmholtz::printed;
using tests::helmholtz::read_reference_table;

struct SaturationCase {
    double T;
    std::string_view p;
    std::string_view rho_liquid;
    std::string_view rho_vapour;
};

TEST(SpanWagner, SaturationStatesMatchTable34) {
    // T (K), p (MPa), rho' and rho'' (kg/m3).
    constexpr SaturationCase kCases[] = {
        {216.592, "0.51796", "1178.46", "13.761"}, {240, "1.2825", "1088.87", "33.295"},
        {260, "2.4188", "998.89", "64.417"},       {280, "4.1607", "883.58", "121.74"},
        {300, "6.7131", "679.24", "268.58"},       {304, "7.3555", "530.30", "406.42"},
    };
    for (const SaturationCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << " K");
        const std::optional<Saturation> s = eos::helmholtz::saturation(span_wagner(), c.T);
        ASSERT_TRUE(s.has_value());
        expect_printed(s->p, c.p, "p");
        expect_printed(s->rho_liquid, c.rho_liquid, "rho'");
        expect_printed(s->rho_vapour, c.rho_vapour, "rho''");
    }
}

struct CaloricCase {
    double T;
    Phase phase;
    std::string_view h;
    std::string_view s;
    std::string_view cp;
    std::string_view w;
};

TEST(SpanWagner, CaloricSaturationValuesMatchTable34) {
    // h (kJ/kg), s (kJ/(kg K)), cp (kJ/(kg K)), w (m/s) in the paper's reference state;
    // empty where the table is not quoted.
    constexpr CaloricCase kCases[] = {
        {216.592, Phase::liquid, "-426.74", "-2.2177", "1.9532", "975.85"},
        {216.592, Phase::vapour, "-76.364", "-0.59999", "", "222.78"},
        {300, Phase::liquid, "-223.40", "", "", "245.67"},
        {300, Phase::vapour, "-119.70", "", "", "185.33"},
    };
    for (const CaloricCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << " K, "
                                        << (c.phase == Phase::liquid ? "liquid" : "vapour"));
        const std::optional<Saturation> sat = eos::helmholtz::saturation(span_wagner(), c.T);
        ASSERT_TRUE(sat.has_value());
        const double rho = c.phase == Phase::liquid ? sat->rho_liquid : sat->rho_vapour;
        const eos::helmholtz::State s = eos::helmholtz::state(span_wagner(), rho, c.T);
        expect_printed(s.h, c.h, "h");
        if (!c.s.empty()) expect_printed(s.s, c.s, "s");
        if (!c.cp.empty()) expect_printed(s.cp, c.cp, "cp");
        expect_printed(s.w, c.w, "w");
    }
}

struct SinglePhaseCase {
    double T;
    double p;
    Phase phase;
    std::string_view rho;
    std::string_view cp;
    std::string_view w;
};

TEST(SpanWagner, SinglePhaseStatesMatchTable35) {
    // T (K), p (MPa), the phase of the root below Tc, rho (kg/m3), cp (kJ/(kg K)), w (m/s).
    constexpr SinglePhaseCase kCases[] = {
        {240, 0.05, Phase::vapour, "1.1084", "0.78815", "243.88"},
        {1100, 0.1, Phase::vapour, "0.48109", "1.2593", "494.61"},
        {280, 0.5, Phase::vapour, "9.7568", "0.87063", "257.27"},
        {230, 1.0, Phase::liquid, "1128.97", "1.9959", "879.82"},
        {290, 5.0, Phase::vapour, "148.41", "2.5783", "207.56"},
        {480, 10.0, Phase::vapour, "119.65", "1.1732", "328.74"},
        {226.679, 50, Phase::liquid, "1229.78", "1.7735", "1146.9"},
        {1100, 100, Phase::liquid, "371.36", "1.3544", "675.48"},
        {327.673, 800, Phase::liquid, "1495.70", "", ""},
    };
    for (const SinglePhaseCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << " K, p = " << c.p << " MPa");
        const std::optional<double> rho = eos::helmholtz::density(span_wagner(), c.T, c.p, c.phase);
        ASSERT_TRUE(rho.has_value());
        expect_printed(*rho, c.rho, "rho");
        const eos::helmholtz::State s = eos::helmholtz::state(span_wagner(), *rho, c.T);
        if (!c.cp.empty()) expect_printed(s.cp, c.cp, "cp");
        if (!c.w.empty()) expect_printed(s.w, c.w, "w");
    }
}

TEST(SpanWagner, SaturationMatchesTheReferenceTable) {
    // tests/data: t (C), p_sat (bar), rho' and rho'' (g/cm3), -50 to 30.9 C.
    const auto rows = read_reference_table("co2_saturation_span_wagner1996.csv");
    ASSERT_GE(rows.size(), 10u);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "t = " << row[0].value << " C");
        const std::optional<Saturation> s =
            eos::helmholtz::saturation(span_wagner(), row[0].value + 273.15);
        ASSERT_TRUE(s.has_value());
        EXPECT_NEAR(10.0 * s->p, row[1].value, row[1].half_unit);
        EXPECT_NEAR(1e-3 * s->rho_liquid, row[2].value, row[2].half_unit);
        EXPECT_NEAR(1e-3 * s->rho_vapour, row[3].value, row[3].half_unit);
    }
}

TEST(SpanWagner, IsochoresMatchTheReferenceTable) {
    // tests/data: rho (g/cm3), t (C), p (bar), 50 to 600 C; the first row of each density is
    // its rounded homogenization temperature, checked through the saturation table. That
    // evaluation agrees with this one to 2.5e-7 relative at its worst point (0.6 g/cm3,
    // 100 C: 256.75494 bar here, printed 256.76), which its rounding puts on the half.
    const auto rows = read_reference_table("co2_isochores_span_wagner1996.csv");
    ASSERT_GE(rows.size(), 25u);
    double last_rho = 0.0;
    for (const auto& row : rows) {
        const bool first_of_isochore = row[0].value != last_rho;
        last_rho = row[0].value;
        if (first_of_isochore) continue;
        SCOPED_TRACE(testing::Message() << "rho = " << row[0].value << ", t = " << row[1].value);
        const double p =
            eos::helmholtz::pressure(span_wagner(), 1e3 * row[0].value, row[1].value + 273.15);
        EXPECT_NEAR(10.0 * p, row[2].value, row[2].half_unit + 2.5e-7 * row[2].value);
    }
}

struct AncillaryCase {
    double t_C;
    std::string_view rho_liquid;
    std::string_view rho_vapour;
};

TEST(SpanWagner, AncillaryEquationsMatchTheirOwnValues) {
    // The ancillary densities (g/cm3) beside the full equation's, evaluated from the same
    // coefficients; they part from it near Tc.
    constexpr AncillaryCase kCases[] = {
        {-50, "1.15465", "0.01792"},
        {0, "0.92741", "0.09764"},
        {30.9, "0.51979", "0.41591"},
    };
    for (const AncillaryCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t_C << " C");
        const double T = c.t_C + 273.15;
        expect_printed(1e-3 * eos::helmholtz::ancillary_liquid_density(span_wagner(), T),
                       c.rho_liquid, "rho'");
        expect_printed(1e-3 * eos::helmholtz::ancillary_vapour_density(span_wagner(), T),
                       c.rho_vapour, "rho''");
    }
    // The ancillary vapour pressure closes on the triple point of the full equation.
    EXPECT_NEAR(eos::helmholtz::ancillary_vapour_pressure(span_wagner(), 216.592), 0.51796,
                4e-5 * 0.51796);
}

TEST(SpanWagner, MeltingPressureMatchesItsCheckValues) {
    expect_printed(eos::co2::melting_pressure(220.0), "16.7187", "p_melt");
    expect_printed(eos::co2::melting_pressure(250.0), "182.0759", "p_melt");
    EXPECT_NEAR(eos::co2::melting_pressure(216.592), 0.51795, 1e-12);
    EXPECT_TRUE(std::isinf(eos::co2::melting_pressure(200.0)));
}

}  // namespace
