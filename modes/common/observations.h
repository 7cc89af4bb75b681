#pragma once
// Observations as the front ends other than the dialogue read them, as named columns of
// text (a spreadsheet row, the fields of a form), and the refusal of observations that a
// mode does not compute. The dialogue asks the same observations with its own prompts and
// refuses with its own messages, from the same refusal functions.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "driver/fields.h"
#include "driver/promptio.h"

namespace modes {

/// One observation of a mode as a column: its name (matched in any case) and whether it may
/// be left empty. Column 0 of every mode is the label.
struct ObservationColumn {
    std::string_view name;
    bool optional = false;
    /// A column that may stand in the header instead of this one (the Raman splitting of a
    /// CO2 inclusion for its homogenization temperature); a row then needs one of them.
    std::string_view instead = {};
};

/// Why observations are not computed: the column refused, and the reason in words before
/// and after the value as it was written ("the CO2 fraction " 1.5 " does not lie between 0
/// and 1").
struct Refusal {
    std::size_t column;
    std::string_view before;
    std::string_view after;
};

/// The refusal of a temperature at or below absolute zero, in `column`.
constexpr Refusal absolute_zero_refusal(std::size_t column) {
    return {column, "", " is at or below absolute zero, -273.15 °C"};
}

/// True when `refusal` refuses `column`. The dialogue asks one observation after another and
/// checks each as it comes; the later observations still hold values that are accepted.
inline bool refuses(const std::optional<Refusal>& refusal, std::size_t column) {
    return refusal && refusal->column == column;
}

/// The test of one answer in a dialogue: it sets the observation `field` of `obs` to the
/// answer and accepts it unless `refusal_of(obs)` refuses its column.
template <class Obs, class Field, class RefusalOf>
auto accepting(Obs& obs, Field field, std::size_t column, RefusalOf refusal_of) {
    return [&obs, field, column, refusal_of](float value) {
        obs.*field = value;
        return !refuses(refusal_of(obs), column);
    };
}

/// Leaves out the row when `refusal` has a value: the reason around the column's text.
inline void check(const driver::Row& row, const std::optional<Refusal>& refusal) {
    if (!refusal) return;
    row.refuse(refusal->column, std::string(refusal->before) +
                                    std::string(row.text(refusal->column)) +
                                    std::string(refusal->after));
}

}  // namespace modes
