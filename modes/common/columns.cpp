/*
 * Names the table columns in a chosen pair of units and rewrites their values as decimal text.
 * carries_unit decides whether a name ends in its unit; column_name swaps that ending, and
 * column_named reverses it by generating the possible names and comparing. value_in_units and
 * value_from_units are inverse conversions with bar and C as the common base. Everything is looked
 * up in constant tables, and no state is kept.
 */
#include "modes/common/columns.h"

#include "driver/decimal_text.h"
#include "driver/fields.h"

namespace modes {
namespace {

// The end of the name of a column in bar and C that names its unit, by its quantity; "" for a
// quantity without one of those units.
std::string_view unit_suffix(Quantity q) {
    switch (q) {
        case Quantity::pressure:
            return "_bar";
        case Quantity::temperature:
            return "_C";
        case Quantity::pressure_rate:
            return "_bar_per_C";
        default:
            return {};
    }
}

// The same end in the given units.
std::string suffix_in(Quantity q, const Units& u) {
    // Both names are fetched at once because a pressure rate uses the two together, as in
    // "_MPa_per_K".
    const std::string P(unit_info(u.pressure).name), T(unit_info(u.temperature).name);
    switch (q) {
        case Quantity::pressure:
            return "_" + P;
        case Quantity::temperature:
            return "_" + T;
        case Quantity::pressure_rate:
            return "_" + P + "_per_" + T;
        default:
            return {};
    }
}

// The text with each "{P}" and "{T}" replaced by the unit's name.
std::string with_units(std::string_view text, const Units& u) {
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // The length test keeps the look-ahead inside the text; an unmatched brace is copied as it
        // stands.
        if (text[k] == '{' && k + 2 < text.size() && text[k + 2] == '}' &&
            (text[k + 1] == 'P' || text[k + 1] == 'T')) {
            out += text[k + 1] == 'P' ? unit_info(u.pressure).name : unit_info(u.temperature).name;
            // Together with the loop's own increment this passes all three characters of the
            // placeholder.
            k += 2;
            continue;
        }
        out += text[k];
    }
    return out;
}

}  // namespace

int display_decimals(Quantity quantity, const Units& units) {
    // Indexed by the enum value, so kQuantities must stay in the order of Quantity.
    const int decimals = kQuantities[std::size_t(quantity)].decimals;
    // A larger unit makes the number smaller, so its power of ten is added: 1 decimal in bar
    // becomes 2 in MPa. Temperatures only shift by an offset and keep theirs.
    if (quantity == Quantity::pressure || quantity == Quantity::pressure_rate)
        return decimals + unit_info(units.pressure).power;
    return decimals;
}

bool carries_unit(TableColumn c) {
    const ColumnInfo& info = column_info(c);
    const std::string_view suffix = unit_suffix(info.quantity);
    // The empty test is needed because every name ends with "". The name itself must be checked as
    // well: P_p05 is a pressure but has no unit ending.
    return !suffix.empty() && info.name.ends_with(suffix);
}

std::string column_name(TableColumn c, const Units& units) {
    const ColumnInfo& info = column_info(c);
    if (!carries_unit(c) || units.is_default()) return std::string(info.name);
    // carries_unit has confirmed the ending, so the subtraction cannot wrap: "P_at_T_bar" leaves
    // "P_at_T", to which "_MPa" is added.
    const std::string_view stem =
        info.name.substr(0, info.name.size() - unit_suffix(info.quantity).size());
    return std::string(stem) + suffix_in(info.quantity, units);
}

std::string column_meaning(TableColumn c, const Units& units) {
    return with_units(column_info(c).meaning, units);
}

std::optional<NamedColumn> column_named(std::string_view name) {
    for (const ColumnInfo& info : kColumns) {
        if (!carries_unit(info.column)) {
            if (driver::same_word(name, info.name)) return NamedColumn{info.column, {}};
            continue;
        }
        // A pressure rate is tried with every pair of units, while the skips below hold the unit a
        // name does not show at its default, so that "P_MPa" is not tied to a temperature unit.
        for (const PressureUnitInfo& p : kPressureUnits) {
            for (const TemperatureUnitInfo& t : kTemperatureUnits) {
                const Units units{p.unit, t.unit};
                // Only the units the name carries count; the others stay bar and C.
                if (info.quantity == Quantity::pressure && t.unit != TemperatureUnit::C) continue;
                if (info.quantity == Quantity::temperature && p.unit != PressureUnit::bar) continue;
                if (driver::same_word(name, column_name(info.column, units)))
                    return NamedColumn{info.column, units};
            }
        }
    }
    return std::nullopt;
}

std::string value_in_units(std::string_view text, Quantity quantity, const Units& units) {
    switch (quantity) {
        case Quantity::pressure:
        // Only the pressure unit matters for a rate, as a degree is the same size in C and K.
        case Quantity::pressure_rate:
            if (units.pressure == PressureUnit::bar) break;
            return driver::scaled_by_power_of_ten(text, -unit_info(units.pressure).power);
        case Quantity::temperature:
            if (units.temperature == TemperatureUnit::C) break;
            return driver::plus_decimal(text, unit_info(units.temperature).offset);
        default:
            break;
    }
    return std::string(text);
}

std::string value_from_units(std::string_view text, Quantity quantity, const Units& units) {
    switch (quantity) {
        case Quantity::pressure:
        case Quantity::pressure_rate:
            if (units.pressure == PressureUnit::bar) break;
            return driver::scaled_by_power_of_ten(text, unit_info(units.pressure).power);
        case Quantity::temperature:
            if (units.temperature == TemperatureUnit::C) break;
            // The offset is itself text, negated by putting a minus sign in front, so the unit
            // table must hold it unsigned.
            return driver::plus_decimal(text,
                                        "-" + std::string(unit_info(units.temperature).offset));
        default:
            break;
    }
    return std::string(text);
}

}  // namespace modes
