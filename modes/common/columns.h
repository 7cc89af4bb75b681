#pragma once
// The columns of the tables the batch programs write: the isochore table of quardo-batch
// (--csv), which quardo-cross reads back, and quardo-cross's own table of crossings. Each
// column is listed here once, with what its fields hold and in which unit; the writers, the
// reader, the Python module and the web page take the names from here, and a mode names the
// columns of its values per inclusion (ModeInfo::inclusion_columns) by these entries.

#include <array>
#include <cstddef>
#include <string_view>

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
    density,        // g/cm3
    molar_volume,   // cm3/mol
    mass_percent,   // mass % NaCl
    mole_fraction,  // 0 to 1
    volume_fraction,
    molality,    // mol per kg of water
    depth,       // km
    wavenumber,  // cm-1
};

/// Every column, in the order of kColumns.
enum class TableColumn : unsigned char {
    // The isochore table, in its order: the point, the isochore's values (ModeInfo::
    // isochore_values), the inclusion's (ModeInfo::inclusion_columns), the interpretation.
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
};

/// A column: its name in the header, what its fields hold, and a short description with the
/// unit.
struct ColumnInfo {
    TableColumn column;
    std::string_view name;
    ColumnKind kind;
    Quantity quantity;
    std::string_view meaning;
};

inline constexpr ColumnInfo kColumns[] = {
    {TableColumn::label, "label", ColumnKind::text, Quantity::none, "the inclusion's label"},
    {TableColumn::T, "T_C", ColumnKind::number, Quantity::temperature,
     "temperature of the isochore point, C, to 0.01 degree"},
    {TableColumn::model, "model", ColumnKind::text, Quantity::none, "equation of state"},
    {TableColumn::isochore, "isochore", ColumnKind::text, Quantity::none,
     "the phase whose density the isochore follows: liquid or vapour"},
    {TableColumn::P, "P_bar", ColumnKind::number, Quantity::pressure,
     "pressure on the isochore, bar"},
    {TableColumn::valid, "valid", ColumnKind::boolean, Quantity::none,
     "true where the point lies in its model's stated range"},
    {TableColumn::rho, "rho_gcm3", ColumnKind::number, Quantity::density,
     "density of the fluid, g/cm3"},
    {TableColumn::V, "V_cm3mol", ColumnKind::number, Quantity::molar_volume,
     "molar volume of the fluid, cm3/mol"},
    {TableColumn::solid, "solid", ColumnKind::text, Quantity::none, "the solid that melted last"},
    {TableColumn::phase, "phase", ColumnKind::text, Quantity::none,
     "the phase the inclusion homogenized into"},
    {TableColumn::Tm, "Tm_C", ColumnKind::number, Quantity::temperature,
     "final melting temperature, C"},
    {TableColumn::TH, "TH_C", ColumnKind::number, Quantity::temperature,
     "homogenization temperature, C"},
    {TableColumn::TV, "TV_C", ColumnKind::number, Quantity::temperature,
     "temperature of the CO2 volume estimate, C"},
    {TableColumn::F, "F", ColumnKind::number, Quantity::volume_fraction,
     "CO2 volume fraction at TV"},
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
     "homogenization pressure, bar"},
    {TableColumn::rho_CO2, "rhoCO2_SW_gcm3", ColumnKind::number, Quantity::density,
     "density of the CO2 phase at TH from the Span-Wagner saturation state, g/cm3"},
    {TableColumn::raman_delta, "raman_delta", ColumnKind::number, Quantity::wavenumber,
     "splitting of the Fermi diad of the Raman spectrum of CO2, cm-1"},
    {TableColumn::P_host, "P_host_bar", ColumnKind::number, Quantity::pressure,
     "pressure on the isochore corrected for the host mineral, bar"},
    {TableColumn::P_p05, "P_p05", ColumnKind::number, Quantity::pressure,
     "5th percentile of the pressure over the draws, bar"},
    {TableColumn::P_p50, "P_p50", ColumnKind::number, Quantity::pressure,
     "50th percentile of the pressure over the draws, bar"},
    {TableColumn::P_p95, "P_p95", ColumnKind::number, Quantity::pressure,
     "95th percentile of the pressure over the draws, bar"},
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
     "lowest temperature of the crossings of the band edges, C"},
    {TableColumn::T_p95, "T_p95", ColumnKind::number, Quantity::temperature,
     "highest temperature of the crossings of the band edges, C"},
    {TableColumn::depth, "depth_km", ColumnKind::number, Quantity::depth,
     "depth of the crossing with the geotherm, km"},
    {TableColumn::depth_p05, "depth_p05", ColumnKind::number, Quantity::depth,
     "shallowest depth of the crossings of the band edges, km"},
    {TableColumn::depth_p95, "depth_p95", ColumnKind::number, Quantity::depth,
     "deepest depth of the crossings of the band edges, km"},
};

namespace detail {
constexpr bool in_order() {
    for (std::size_t k = 0; k < std::size(kColumns); ++k)
        if (std::size_t(kColumns[k].column) != k) return false;
    return true;
}
}  // namespace detail
static_assert(detail::in_order(), "kColumns in the order of TableColumn");
static_assert(std::size(kColumns) == std::size_t(TableColumn::depth_p95) + 1,
              "every column has its entry");

/// The entry of a column.
constexpr const ColumnInfo& column_info(TableColumn c) { return kColumns[std::size_t(c)]; }

/// The name of a column in the header.
constexpr std::string_view column_name(TableColumn c) { return column_info(c).name; }

/// The two sides of a pair of isochores in quardo-cross's table of crossings: a column of
/// each side's isochore is named with "_a" or "_b" after its own name ("label_a").
inline constexpr std::array<std::string_view, 2> kPairSides = {"_a", "_b"};

}  // namespace modes
