// The columns of the tables in other units: their names, the column a name stands for, and
// their values rewritten exactly.

#include "modes/common/columns.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using modes::PressureUnit;
using modes::TableColumn;
using modes::TemperatureUnit;
using modes::Units;

// Together these two cover a change of both units and a change of pressure alone: under kKbar a
// temperature has to come through untouched, while under kMPaK it shifts by 273.15.
constexpr Units kMPaK{PressureUnit::MPa, TemperatureUnit::K};
constexpr Units kKbar{PressureUnit::kbar, TemperatureUnit::C};

TEST(ColumnUnits, NamesCarryTheUnitsOfTheirQuantity) {
    struct Case {
        TableColumn column;
        Units units;
        const char* name;
    };
    // The slope is the one column here whose name holds two units, pressure per temperature, so a
    // change of either must show in it: dPdT_MPa_per_K against dPdT_kbar_per_C.
    const Case kCases[] = {
        {TableColumn::P, kMPaK, "P_MPa"},
        {TableColumn::P, kKbar, "P_kbar"},
        {TableColumn::T, kMPaK, "T_K"},
        {TableColumn::T, kKbar, "T_C"},
        {TableColumn::TH, kMPaK, "TH_K"},
        {TableColumn::Ph, kKbar, "Ph_kbar"},
        {TableColumn::P_host, kMPaK, "P_host_MPa"},
        {TableColumn::P_at_T, kMPaK, "P_at_T_MPa"},
        {TableColumn::dPdT, kMPaK, "dPdT_MPa_per_K"},
        {TableColumn::dPdT, kKbar, "dPdT_kbar_per_C"},
        // Names without a unit keep it out: the band's unit is that of the pressures.
        {TableColumn::P_p05, kMPaK, "P_p05"},
        {TableColumn::T_p95, kMPaK, "T_p95"},
        {TableColumn::rho, kMPaK, "rho_gcm3"},
        {TableColumn::depth, kMPaK, "depth_km"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modes::column_name(c.column, c.units), c.name);
        // The lookup gets the text alone, without the units it was written in, so the name itself
        // has to identify the column. The assertion after it stops the test before an empty result
        // is dereferenced.
        const std::optional<modes::NamedColumn> named = modes::column_named(c.name);
        ASSERT_TRUE(named);
        EXPECT_EQ(named->column, c.column);
    }
    // Names are matched whatever their case, and a unit the tables do not offer, such as psi or F,
    // gives an empty result rather than a column in default units.
    EXPECT_EQ(modes::column_named("p_mpa")->units.pressure, PressureUnit::MPa);
    EXPECT_FALSE(modes::column_named("P_psi"));
    EXPECT_FALSE(modes::column_named("T_F"));
}

TEST(ColumnUnits, InBarAndCEveryNameIsTheListedOneAndNamesStayDistinct) {
    for (const Units& u : {Units{}, kMPaK, kKbar, Units{PressureUnit::kbar, TemperatureUnit::K}}) {
        // The set starts afresh for each choice of units, because names need to differ only within
        // one table: rho_gcm3 recurs under every choice.
        std::set<std::string> names;
        for (const modes::ColumnInfo& c : modes::kColumns) {
            const std::string name = modes::column_name(c.column, u);
            if (u.is_default()) {
                EXPECT_EQ(name, c.name);
            }
            EXPECT_TRUE(names.insert(name).second) << name;
            // Every name leads back to its column and the units it carries.
            const std::optional<modes::NamedColumn> named = modes::column_named(name);
            ASSERT_TRUE(named) << name;
            EXPECT_EQ(named->column, c.column) << name;
            // The units can be read back only from a name that holds them. P_p05 reads the same in
            // bar and in MPa, so columns of that kind are left out of the comparison.
            if (c.quantity == modes::Quantity::pressure && modes::carries_unit(c.column)) {
                EXPECT_EQ(named->units.pressure, u.pressure) << name;
            }
            if (c.quantity == modes::Quantity::temperature && modes::carries_unit(c.column)) {
                EXPECT_EQ(named->units.temperature, u.temperature) << name;
            }
        }
    }
}

TEST(ColumnUnits, MeaningsNameTheUnits) {
    EXPECT_EQ(modes::column_meaning(TableColumn::P), "pressure on the isochore, bar");
    EXPECT_EQ(modes::column_meaning(TableColumn::P, kMPaK), "pressure on the isochore, MPa");
    EXPECT_EQ(modes::column_meaning(TableColumn::dPdT, kMPaK),
              "slope of the isochore at homogenization, from its model, MPa per K");
    // An opening brace left in a meaning would be a unit placeholder that was never filled in.
    for (const modes::ColumnInfo& c : modes::kColumns)
        EXPECT_EQ(modes::column_meaning(c.column, kMPaK).find('{'), std::string::npos) << c.name;
}

TEST(ColumnUnits, ValuesAreRewrittenExactlyAndBack) {
    struct Case {
        modes::Quantity quantity;
        Units units;
        const char* bar_and_C;
        const char* other;
    };
    // The values are compared as text, digit for digit. From bar to MPa the decimal point moves
    // one place and to kbar three, with all 17 digits kept; 185.2 C becomes 185.2 + 273.15 =
    // 458.35 K; an empty cell stays empty.
    const Case kCases[] = {
        {modes::Quantity::pressure, kMPaK, "1642.3656179231975", "164.23656179231975"},
        {modes::Quantity::pressure, kKbar, "1642.3656179231975", "1.6423656179231975"},
        {modes::Quantity::pressure_rate, kMPaK, "16.5", "1.65"},  // K and C of one size
        {modes::Quantity::temperature, kMPaK, "185.2", "458.35"},
        {modes::Quantity::temperature, kKbar, "185.2", "185.2"},
        {modes::Quantity::density, kMPaK, "0.9254", "0.9254"},
        {modes::Quantity::pressure, kMPaK, "", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bar_and_C);
        EXPECT_EQ(modes::value_in_units(c.bar_and_C, c.quantity, c.units), c.other);
        // The way back must restore the very same digits, so a rounding in either direction fails
        // here.
        EXPECT_EQ(modes::value_from_units(c.other, c.quantity, c.units), c.bar_and_C);
    }
}

TEST(ColumnUnits, DisplaysKeepTheResolutionOfThePressureInEveryUnit) {
    EXPECT_EQ(modes::display_decimals(modes::Quantity::pressure, {}), 1);  // 0.1 bar
    // A step of 0.1 bar is 0.01 MPa or 0.0001 kbar, hence two and four decimals; a kelvin is as
    // large as a degree C, so temperatures keep one.
    EXPECT_EQ(modes::display_decimals(modes::Quantity::pressure, kMPaK), 2);
    EXPECT_EQ(modes::display_decimals(modes::Quantity::pressure, kKbar), 4);
    EXPECT_EQ(modes::display_decimals(modes::Quantity::temperature, kMPaK), 1);
    EXPECT_EQ(modes::display_decimals(modes::Quantity::density, {}), 4);
}

}  // namespace
