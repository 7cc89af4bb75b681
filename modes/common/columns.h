#pragma once
// The columns of the tables the batch programs write: the isochore table of quardo-batch
// (--csv), which quardo-cross reads back, its summary of one line per inclusion and model
// (--summary), and quardo-cross's own table of crossings. Each column is listed here once,
// with what its fields hold and in which unit; the writers, the reader, the Python module
// and the web page take the names from here, and a mode names the columns of its values per
// inclusion (ModeInfo::inclusion_columns) by these entries. A column of pressures or
// temperatures whose name ends in its unit ("P_bar", "T_C") is named by the unit of the
// table ("P_MPa", "T_K"); its values are rewritten exactly in that unit.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "modes/common/units.h"

namespace modes {

/// What the fields of a column hold.
enum class ColumnKind {
    text,     // words, as written
    number,   // a decimal number; empty where there is no value
    boolean,  // true or false
    count,    // a whole number; empty where there is none
};

/// The quantity of a number column, which fixes its unit.
enum class Quantity {
    none,
    temperature,    // C
    pressure,       // bar
    pressure_rate,  // bar per C
    density,        // g/cm3
    molar_volume,   // cm3/mol
    mass_percent,   // mass % NaCl
    mole_fraction,  // 0 to 1
    volume_fraction,
    molality,    // mol per kg of water
    depth,       // km
    wavenumber,  // cm-1
};

/// A quantity: the decimals a display rounds its values to (in bar and C: a pressure in MPa
/// gets one more, in kbar three more), the digits that matter for an inclusion.
struct QuantityInfo {
    Quantity quantity;
    int decimals;
};

inline constexpr QuantityInfo kQuantities[] = {
    {Quantity::none, 0},          {Quantity::temperature, 1},   {Quantity::pressure, 1},
    {Quantity::pressure_rate, 2}, {Quantity::density, 4},       {Quantity::molar_volume, 2},
    {Quantity::mass_percent, 2},  {Quantity::mole_fraction, 4}, {Quantity::volume_fraction, 2},
    {Quantity::molality, 3},      {Quantity::depth, 2},         {Quantity::wavenumber, 3},
};
static_assert(std::size(kQuantities) == std::size_t(Quantity::wavenumber) + 1,
              "every quantity has its entry");

/// The decimals a display rounds a quantity to in the given units.
int display_decimals(Quantity quantity, const Units& units);

/// Every column, in the order of kColumns.
enum class TableColumn : unsigned char {
    // The isochore table, in its order: the input row, the point, the isochore's values
    // (ModeInfo::isochore_values), the inclusion's (ModeInfo::inclusion_columns), the
    // interpretation.
    row,
    label,
    T,
    model,
    isochore,
    P,
    valid,
    rho,
    V,
    // The values per inclusion that the modes name.
    solid,
    phase,
    Tm,
    TH,
    TV,
    F,
    W,
    X_NaCl,  // hal's name of the mole fraction of NaCl
    XNaCl,   // chn's
    XH2O,
    XCO2,
    m,
    Ph,
    rho_CO2,
    raman_delta,
    // The interpretation of the modern isochores.
    P_host,
    P_p05,
    P_p50,
    P_p95,
    W_p05,
    W_p95,
    rho_p05,
    rho_p95,
    draws_out,
    // quardo-cross's table of crossings adds these.
    T_p05,
    T_p95,
    depth,
    depth_p05,
    depth_p95,
    // The summary adds these.
    dPdT,
    P_at_T,
    valid_at_T,
    P_at_T_p05,
    P_at_T_p50,
    P_at_T_p95,
    refused,
    warnings,
};

/// A column: its name in the header (in bar and C), what its fields hold, and a short
/// description with the unit ("{P}" and "{T}" stand for the pressure and temperature unit).
/// An echo repeats an observation as the model read it: the summary, which keeps the
/// input's own columns, leaves it out.
struct ColumnInfo {
    TableColumn column;
    std::string_view name;
    ColumnKind kind;
    Quantity quantity;
    std::string_view meaning;
    bool echo = false;
};

inline constexpr ColumnInfo kColumns[] = {
    {TableColumn::row, "row", ColumnKind::count, Quantity::none,
     "the line of the input on which the inclusion's row starts"},
    {TableColumn::label, "label", ColumnKind::text, Quantity::none, "the inclusion's label"},
    {TableColumn::T, "T_C", ColumnKind::number, Quantity::temperature,
     "temperature of the isochore point, {T}, to 0.01 degree"},
    {TableColumn::model, "model", ColumnKind::text, Quantity::none, "equation of state"},
    {TableColumn::isochore, "isochore", ColumnKind::text, Quantity::none,
     "the phase whose density the isochore follows: liquid or vapour"},
    {TableColumn::P, "P_bar", ColumnKind::number, Quantity::pressure,
     "pressure on the isochore, {P}"},
    {TableColumn::valid, "valid", ColumnKind::boolean, Quantity::none,
     "true where the point lies in its model's stated range"},
    {TableColumn::rho, "rho_gcm3", ColumnKind::number, Quantity::density,
     "density of the fluid, g/cm3"},
    {TableColumn::V, "V_cm3mol", ColumnKind::number, Quantity::molar_volume,
     "molar volume of the fluid, cm3/mol"},
    {TableColumn::solid, "solid", ColumnKind::text, Quantity::none, "the solid that melted last",
     true},
    {TableColumn::phase, "phase", ColumnKind::text, Quantity::none,
     "the phase the inclusion homogenized into", true},
    {TableColumn::Tm, "Tm_C", ColumnKind::number, Quantity::temperature,
     "final melting temperature, {T}", true},
    {TableColumn::TH, "TH_C", ColumnKind::number, Quantity::temperature,
     "homogenization temperature, {T}"},
    {TableColumn::TV, "TV_C", ColumnKind::number, Quantity::temperature,
     "temperature of the CO2 volume estimate, {T}", true},
    {TableColumn::F, "F", ColumnKind::number, Quantity::volume_fraction,
     "CO2 volume fraction at TV", true},
    {TableColumn::W, "W_wtpct", ColumnKind::number, Quantity::mass_percent,
     "salinity, mass % NaCl"},
    {TableColumn::X_NaCl, "X_NaCl", ColumnKind::number, Quantity::mole_fraction,
     "mole fraction of NaCl"},
    {TableColumn::XNaCl, "XNaCl", ColumnKind::number, Quantity::mole_fraction,
     "mole fraction of NaCl"},
    {TableColumn::XH2O, "XH2O", ColumnKind::number, Quantity::mole_fraction,
     "mole fraction of H2O"},
    {TableColumn::XCO2, "XCO2", ColumnKind::number, Quantity::mole_fraction,
     "mole fraction of CO2"},
    {TableColumn::m, "m_molkg", ColumnKind::number, Quantity::molality,
     "molality of NaCl, mol/kg of water"},
    {TableColumn::Ph, "Ph_bar", ColumnKind::number, Quantity::pressure,
     "homogenization pressure, {P}"},
    {TableColumn::rho_CO2, "rhoCO2_SW_gcm3", ColumnKind::number, Quantity::density,
     "density of the CO2 phase at TH from the Span-Wagner saturation state, g/cm3"},
    {TableColumn::raman_delta, "raman_delta", ColumnKind::number, Quantity::wavenumber,
     "splitting of the Fermi diad of the Raman spectrum of CO2, cm-1", true},
    {TableColumn::P_host, "P_host_bar", ColumnKind::number, Quantity::pressure,
     "pressure on the isochore corrected for the host mineral, {P}"},
    {TableColumn::P_p05, "P_p05", ColumnKind::number, Quantity::pressure,
     "5th percentile of the pressure over the draws, {P}"},
    {TableColumn::P_p50, "P_p50", ColumnKind::number, Quantity::pressure,
     "50th percentile of the pressure over the draws, {P}"},
    {TableColumn::P_p95, "P_p95", ColumnKind::number, Quantity::pressure,
     "95th percentile of the pressure over the draws, {P}"},
    {TableColumn::W_p05, "W_p05", ColumnKind::number, Quantity::mass_percent,
     "5th percentile of the salinity over the draws, mass % NaCl"},
    {TableColumn::W_p95, "W_p95", ColumnKind::number, Quantity::mass_percent,
     "95th percentile of the salinity over the draws, mass % NaCl"},
    {TableColumn::rho_p05, "rho_p05", ColumnKind::number, Quantity::density,
     "5th percentile of the density of a Raman splitting over the draws, g/cm3"},
    {TableColumn::rho_p95, "rho_p95", ColumnKind::number, Quantity::density,
     "95th percentile of the density of a Raman splitting over the draws, g/cm3"},
    {TableColumn::draws_out, "draws_out", ColumnKind::count, Quantity::none,
     "draws outside the model at that temperature"},
    {TableColumn::T_p05, "T_p05", ColumnKind::number, Quantity::temperature,
     "lowest temperature of the crossings of the band edges, {T}"},
    {TableColumn::T_p95, "T_p95", ColumnKind::number, Quantity::temperature,
     "highest temperature of the crossings of the band edges, {T}"},
    {TableColumn::depth, "depth_km", ColumnKind::number, Quantity::depth,
     "depth of the crossing with the geotherm, km"},
    {TableColumn::depth_p05, "depth_p05", ColumnKind::number, Quantity::depth,
     "shallowest depth of the crossings of the band edges, km"},
    {TableColumn::depth_p95, "depth_p95", ColumnKind::number, Quantity::depth,
     "deepest depth of the crossings of the band edges, km"},
    {TableColumn::dPdT, "dPdT_bar_per_C", ColumnKind::number, Quantity::pressure_rate,
     "slope of the isochore at homogenization, from its model, {P} per {T}"},
    {TableColumn::P_at_T, "P_at_T_bar", ColumnKind::number, Quantity::pressure,
     "pressure on the isochore at --at-t, {P}; none below homogenization"},
    {TableColumn::valid_at_T, "valid_at_T", ColumnKind::boolean, Quantity::none,
     "true where the pressure at --at-t lies in its model's stated range"},
    {TableColumn::P_at_T_p05, "P_at_T_p05", ColumnKind::number, Quantity::pressure,
     "5th percentile of the pressure at --at-t over the draws, {P}"},
    {TableColumn::P_at_T_p50, "P_at_T_p50", ColumnKind::number, Quantity::pressure,
     "50th percentile of the pressure at --at-t over the draws, {P}"},
    {TableColumn::P_at_T_p95, "P_at_T_p95", ColumnKind::number, Quantity::pressure,
     "95th percentile of the pressure at --at-t over the draws, {P}"},
    {TableColumn::refused, "refused", ColumnKind::text, Quantity::none,
     "why the model gives the row no values, as standard error says it; empty where it does"},
    {TableColumn::warnings, "warnings", ColumnKind::text, Quantity::none,
     "what is doubtful about the row's observations, separated by \"; \""},
};

namespace detail {
constexpr bool in_order() {
    for (std::size_t k = 0; k < std::size(kColumns); ++k)
        if (std::size_t(kColumns[k].column) != k) return false;
    return true;
}
}  // namespace detail
static_assert(detail::in_order(), "kColumns in the order of TableColumn");
static_assert(std::size(kColumns) == std::size_t(TableColumn::warnings) + 1,
              "every column has its entry");

/// The entry of a column.
constexpr const ColumnInfo& column_info(TableColumn c) { return kColumns[std::size_t(c)]; }

/// The name of a column in the header of a table in bar and C.
constexpr std::string_view column_name(TableColumn c) { return column_info(c).name; }

/// The name of a column in the header of a table in the given units: "P_MPa" for P_bar in
/// MPa, "dPdT_MPa_per_K"; the name in bar and C for a column whose name carries no unit.
std::string column_name(TableColumn c, const Units& units);

/// What a column holds, with its units written in.
std::string column_meaning(TableColumn c, const Units& units = {});

/// True when the name of a column carries its unit (P_bar, T_C, but not P_p05).
bool carries_unit(TableColumn c);

/// A header's name read as a column's: the column and the units its name carries (those of
/// its quantity; the others bar and C).
struct NamedColumn {
    TableColumn column;
    Units units;
};

/// The column a header name stands for, in any unit and any case; none for a name of no
/// column.
std::optional<NamedColumn> column_named(std::string_view name);

/// A value of a column of `quantity` in bar and C, as the table writes it, rewritten exactly
/// in the given units: pressures moved by their power of ten, temperatures raised by
/// 273.15 for K, rates of pressure per degree moved as their pressure. "" stays "".
std::string value_in_units(std::string_view text, Quantity quantity, const Units& units);

/// The same the other way: a value written in the given units rewritten in bar and C.
std::string value_from_units(std::string_view text, Quantity quantity, const Units& units);

/// The two sides of a pair of isochores in quardo-cross's table of crossings: a column of
/// each side's isochore is named with "_a" or "_b" after its own name ("label_a").
inline constexpr std::array<std::string_view, 2> kPairSides = {"_a", "_b"};

}  // namespace modes
