#pragma once
// What an inclusion's observations show that cannot be. Each mode's checks (a pure function
// of its calculation, observations in) give a list of typed warnings: a code and its values,
// the inclusion's label, the observation and the physics it contradicts. A warning leaves
// nothing out; the front ends word it from the one table here, each naming the observation in
// its own terms (a column of the command line's table, a keyword in Python, a field of the
// page, the inclusion of the dialogue).

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/fields.h"
#include "eos/common/models.h"

namespace modes {

/// Every kind of warning, in the order of kWarnings.
enum class WarningCode : unsigned char {
    ice_below_eutectic,           // ice melting below the H2O-NaCl eutectic
    ice_above_zero,               // ice melting above 0 C
    ice_after_homogenization,     // homogenization below the final melting of ice
    halite_after_homogenization,  // halite dissolving above the homogenization temperature
    table_below_lowest_level,     // a blank of the density table: below its 100 bar
    table_above_highest_level,    // a blank of the density table: above 2000 bar, no line
    table_spline_failed,          // a blank of the density table: its spline has no value
    clathrate_above_co2_hydrate,  // clathrate melting above the limit of pure CO2 hydrate
    below_water_triple_point,     // homogenization of water below its triple point
    below_co2_triple_point,       // homogenization of CO2 below its triple point
};

/// One warning. `value` and `limit` are temperatures (C, in the single precision of the classic
/// calculations, which the checks compare in) whose meaning the code fixes: the observation
/// and the physics it contradicts (a eutectic, a triple point, another observation), or for a
/// blank of the density table the first and the last temperature of the blank rows.
struct Warning {
    WarningCode code;
    /// The observation column it names (an index into the mode's columns); none where it
    /// concerns the inclusion's table rather than one observation.
    std::optional<std::size_t> column;
    float value;
    float limit;
    std::string label = {};  // the inclusion's label as its outputs show it
};

/// What the table holds of each code.
struct WarningInfo {
    WarningCode code;
    std::string_view name;  // for a program or a page to tell the codes apart
    /// The physics in words: "{value}" and "{limit}" stand for the warning's temperatures,
    /// "{range}" for the value alone where it equals the limit, else "value to limit".
    std::string_view text;
    /// True when the observation is no homogenization of the liquid and vapour that the
    /// classic equations take: none of their points is valid.
    bool invalidates_classic;
    /// The model whose values it explains, where it concerns them rather than the
    /// observations: given where those values are shown (the report, or that model's isochores).
    std::optional<eos::Model> model = std::nullopt;
};

inline constexpr WarningInfo kWarnings[] = {
    {WarningCode::ice_below_eutectic, "ice_below_eutectic",
     "ice melting at {value} °C lies below the H2O-NaCl eutectic, {limit} °C: impossible for "
     "water with NaCl alone; other salts (CaCl2, MgCl2) are likely",
     false},
    {WarningCode::ice_above_zero, "ice_above_zero",
     "ice melting at {value} °C lies above {limit} °C: a dissolved salt lowers the melting of "
     "ice, never raises it",
     false},
    {WarningCode::ice_after_homogenization, "ice_after_homogenization",
     "homogenization at {value} °C lies below the final melting of ice at {limit} °C: ice was "
     "left when the bubble vanished, so it is no homogenization of the liquid, and no point of "
     "the classic isochores is valid",
     true},
    {WarningCode::halite_after_homogenization, "halite_after_homogenization",
     "halite dissolves at {value} °C, above the homogenization at {limit} °C: the liquid is "
     "halite-saturated at TH, and the isochore starts at the halite dissolution, {value} °C",
     false},
    {WarningCode::table_below_lowest_level, "table_below_lowest_level",
     "the Potter-Brown-1977 column is blank at {range} °C: the isochore lies there below the "
     "lowest pressure of its density table, 100 bar",
     false, eos::Model::PotterBrown1977},
    {WarningCode::table_above_highest_level, "table_above_highest_level",
     "the Potter-Brown-1977 column is blank at {range} °C: the isochore lies there above the "
     "highest pressure of its density table, 2000 bar, and no two rows within the table give the "
     "straight line that continues it",
     false, eos::Model::PotterBrown1977},
    {WarningCode::table_spline_failed, "table_spline_failed",
     "the Potter-Brown-1977 column is blank at {range} °C: the spline through the levels of its "
     "density table has no value there",
     false, eos::Model::PotterBrown1977},
    {WarningCode::clathrate_above_co2_hydrate, "clathrate_above_co2_hydrate",
     "clathrate melting at {value} °C lies above {limit} °C, the highest melting of pure CO2 "
     "hydrate: other gases (CH4, N2) in the clathrate are likely",
     false},
    {WarningCode::below_water_triple_point, "below_water_triple_point",
     "homogenization at {value} °C lies below the triple point of water, {limit} °C, where no "
     "liquid and vapour coexist: it is no liquid-vapour homogenization, and no point of the "
     "classic isochores is valid",
     true},
    {WarningCode::below_co2_triple_point, "below_co2_triple_point",
     "homogenization at {value} °C lies below the triple point of CO2, {limit} °C, where no "
     "liquid and vapour coexist: it is no liquid-vapour homogenization, and no point of the "
     "classic isochores is valid",
     true},
};

namespace detail {
constexpr bool warnings_in_order() {
    for (std::size_t k = 0; k < std::size(kWarnings); ++k)
        if (std::size_t(kWarnings[k].code) != k) return false;
    return true;
}
}  // namespace detail
static_assert(detail::warnings_in_order(), "kWarnings in the order of WarningCode");
static_assert(std::size(kWarnings) == std::size_t(WarningCode::below_co2_triple_point) + 1,
              "every warning has its entry");

/// The entry of a code.
constexpr const WarningInfo& warning_info(WarningCode code) { return kWarnings[std::size_t(code)]; }

/// Limits of the checks, C: ice melts at 0 in pure water; pure CO2 hydrate melts at 10 at
/// most (its quadruple point with liquid CO2).
inline constexpr float kIceMeltingInPureWater = 0.0f;
inline constexpr float kCo2HydrateMeltingLimit = 10.0f;
/// The triple points as their reference equations have them (IAPWS-95: 273.16 K;
/// Span & Wagner 1996: 216.592 K), C.
inline constexpr float kWaterTriplePoint = 0.01f;
inline constexpr float kCo2TriplePoint = -56.558f;

/// The physics of a warning in words, its temperatures written out: "ice melting at -25 °C
/// lies below the H2O-NaCl eutectic, -21.2 °C: ...".
std::string warning_reason(const Warning& warning);

/// The warning as a row message of quardo-batch and quardo-cross: "warning: inclusion "A",
/// column 3 (Tm): " and the reason; `where` names the column ("column 3 (Tm)"; "" for none),
/// and a row without a label names no inclusion.
std::string command_line_warning(const Warning& warning, std::string_view where);

/// The warning as the interactive program writes it on standard error:
/// "quardo: warning: inclusion "A": " and the reason, and a line end.
std::string dialogue_warning(const Warning& warning);

/// Writes the warnings of an inclusion of the interactive program on `errors`, each as
/// dialogue_warning gives it, labelled with `label` (its 40 characters; the blanks around it
/// are not shown); with `column`, only those that name that observation column.
void write_warnings(std::ostream& errors, std::string_view label, std::span<const Warning> warnings,
                    std::optional<std::size_t> column = std::nullopt);

/// True when one of the warnings says that no point of the classic isochores is valid.
bool invalidates_classic(std::span<const Warning> warnings);

/// The warnings with the label set: an inclusion's, for its outputs.
std::vector<Warning> labelled(std::vector<Warning> warnings, std::string_view label);

/// A temperature of an observation column (C) as a check reads it: NaN, which no check
/// takes, where the row's text cannot be read as one or lies at or below absolute zero
/// (which the row's refusal says). The checks look at every row, those left out too.
float checked_temperature(const driver::Row& row, std::size_t column);

/// The label of a row for its warnings, repaired to UTF-8 where it cannot be read as a label.
std::string checked_label(const driver::Row& row);

}  // namespace modes
