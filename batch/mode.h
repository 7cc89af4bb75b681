#pragma once
// What the batch knows of each calculation mode: its input columns, its equations of state
// and output columns, and the step that turns one row into the mode's report and
// isochores through the mode's own calculation and report code.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/fields.h"
#include "eos/common/models.h"

namespace batch {

using driver::capped_value;
using driver::quoted_value;
using driver::Refused;
using driver::repaired_utf8;
using driver::report_label;
using driver::Row;
using driver::same_word;
using driver::trim;
using eos::Model;
using eos::model_name;

/// A number as the mode computed it; its precision fixes how the table writes it.
struct Number {
    enum class Kind { None, Single, Double };
    Kind kind = Kind::None;
    double value = 0.0;

    Number() = default;
    Number(float v) : kind(Kind::Single), value(double(v)) {}
    Number(double v) : kind(Kind::Double), value(v) {}
    /// A value the mode does not have.
    static Number none() { return Number(); }
    bool present() const { return kind != Kind::None; }
};

/// The shortest text that reads back as the same value in its own precision; "" for none.
std::string format_number(const Number& n);

/// One isochore of an inclusion: the equation of state (an index into the mode's models),
/// the phase whose density it follows ("" where the mode has one isochore per model) and
/// the values of the mode's per-isochore table columns.
struct Series {
    std::size_t model = 0;
    std::string_view isochore;
    std::vector<std::string> columns;
};

/// Everything one row gives: the report as the interactive mode writes it, the isochores
/// and the values of the mode's per-inclusion table columns.
struct Inclusion {
    std::string report;
    std::vector<Series> series;
    std::vector<Number> T;  // row temperatures, C
    std::vector<Number> P;  // bar, row by row, one per series (none where a model has no value)
    std::vector<std::string> columns;

    const Number& pressure(std::size_t row, std::size_t series_index) const {
        return P[row * series.size() + series_index];
    }
};

/// An input column: its name in the header (any case) and whether it may be left empty.
struct InputColumn {
    std::string_view name;
    bool optional = false;
};

struct ModeInfo {
    std::string_view code;
    std::string_view fluid;
    std::span<const InputColumn> inputs;                  // the first is always the label
    std::span<const Model> models;                        // equations of state, in report order
    bool isochore_column;                                 // the table has an "isochore" column
    std::span<const std::string_view> series_columns;     // per-isochore table columns
    std::span<const std::string_view> inclusion_columns;  // per-inclusion table columns
    /// Computes one row, given as the values of `inputs` in order; throws Refused.
    Inclusion (*compute)(const Row& row);
};

/// The mode of a code, or nullptr.
const ModeInfo* find_mode(std::string_view code);
/// Every mode, in the order the program lists them.
std::span<const ModeInfo* const> all_modes();

// The modes, one source file each.
extern const ModeInfo kH2oMode;
extern const ModeInfo kCo2Mode;
extern const ModeInfo kHalMode;
extern const ModeInfo kChnMode;
extern const ModeInfo kChmMode;

}  // namespace batch
