#pragma once
// The tables of a batch: the isochore table, one CSV line per inclusion, isochore point and
// equation of state, with the inclusion's composition and density beside it; and its
// summary, one line per inclusion and model (and isochore), with the input's own columns
// beside the values at homogenization. Both take their values from the same results of an
// inclusion, so a summary line holds what the first table line of its isochore holds.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modes/common/mode.h"

namespace batch {

/// What fixes the columns of a run's tables: the mode, the models asked for (none: the
/// report's), the interpretation, whether a densimeter gives isochores, the units the
/// pressures and temperatures are written in, and the summary's --at-t (C).
struct TableShape {
    const modes::ModeInfo* mode = nullptr;
    std::span<const eos::Model> models = {};
    modes::Interpretation how = {};
    bool densimeter = false;
    modes::Units units = {};
    std::optional<double> at_T = std::nullopt;
};

/// The values per isochore on each line of a table of the given models (none: the report's):
/// the mode's, or, with a model outside the report or a densimeter (whose isochores are
/// modern), those the modern models have.
std::span<const modes::IsochoreValue> table_isochore_values(const modes::ModeInfo& mode,
                                                            std::span<const eos::Model> models,
                                                            bool densimeter = false);

/// The header line: row, label, T_C, model, (isochore: the phase, or "raman" for the density
/// of a Raman splitting,) P_bar, valid, the mode's values per isochore and its values per
/// inclusion (with a densimeter, those with the splitting), then what the interpretation
/// asks: P_host_bar with a host; P_p05, P_p50, P_p95, then W_p05, W_p95 where the mode has a
/// salinity, rho_p05, rho_p95 with a densimeter, and draws_out with draws. T_C is the
/// temperature to 0.01 degree, the others in full; valid is true where the point lies in its
/// model's stated range, false where the pressure is extrapolated (or below zero). Pressures
/// and temperatures in the shape's units, their columns named by them.
std::string table_header(const TableShape& shape);

/// Appends the lines of one inclusion, from the input row that starts on line `row`: its
/// isochores' points in increasing temperature, and at one temperature in the order of the
/// report's columns, each point that has a finite value. The values per inclusion are the
/// model's own on the lines of a model outside the report; the interpretation's are empty on
/// the lines of the report's models.
void append_table_lines(std::string& out, const TableShape& shape, std::size_t row,
                        std::string_view label, const modes::Inclusion& inclusion);

/// The columns of a summary, worked out once for a run from its shape: the values at
/// homogenization, each from the isochore itself (its density or molar volume) or from the
/// values per inclusion (at `index` among the mode's columns of them); the interpretation's
/// columns; and the models, in the mode's order, that each row has lines of.
struct SummaryColumns {
    struct Value {
        modes::TableColumn column;
        std::optional<modes::IsochoreValue> own;
        std::size_t index;
    };
    std::vector<Value> values;
    std::vector<modes::TableColumn> interpretation;
    std::vector<eos::Model> models;
};
SummaryColumns summary_columns(const TableShape& shape);

/// The header of the summary of an input whose header names the columns `input`: row, the
/// input's columns as given, model, (isochore,) the values at homogenization (the mode's
/// composition, TH_C, Ph_bar, rho_gcm3, V_cm3mol and the rest of its values per inclusion
/// but those that repeat an observation), dPdT_bar_per_C; with --at-t P_at_T_bar and
/// valid_at_T, P_host_bar with a host, P_at_T_p05, P_at_T_p50, P_at_T_p95 with draws; with
/// draws W_p05, W_p95 where the mode has a salinity and rho_p05, rho_p95 with a densimeter,
/// and draws_out with --at-t; then refused and warnings.
std::string summary_header(const TableShape& shape, const SummaryColumns& columns,
                           std::span<const std::string> input);

/// A model's refusal of a row as standard error shows it (after "SOURCE:LINE: ").
struct ModelMessage {
    eos::Model model;
    std::string text;
};

/// A warning on a row as its summary lines write it: the physics in words, on the lines of
/// every model, or of `model` alone where it explains that model's values.
struct SummaryWarning {
    std::optional<eos::Model> model;
    std::string text;
};

/// The warnings of an inclusion as the summary writes them, in their order.
std::vector<SummaryWarning> summary_warnings(std::span<const modes::Warning> warnings);

/// One input row as the summary takes it: its line, its fields (as many as the header
/// names are written; those it lacks empty), and what it gave: its inclusion, or why it was
/// left out; the messages of the models that refused it, and what its observations show that
/// cannot be.
struct SummaryRow {
    std::size_t line = 0;
    std::span<const std::string> fields = {};
    const modes::Inclusion* inclusion = nullptr;  // none: the row was left out
    std::string_view left_out = {};               // why, where it was
    std::span<const ModelMessage> refusals = {};
    std::span<const SummaryWarning> warnings = {};
};

/// Appends the summary lines of one row, `fields` of the header's count: for each model
/// asked (none: the report's), in the mode's order, one line per isochore it gives, or one
/// line whose refused column says why it gives none; then the isochores of other models the
/// row gave (a Raman splitting's). The warnings column holds the row's warnings that concern
/// the line's model, "; " between them.
void append_summary_lines(std::string& out, const TableShape& shape, const SummaryColumns& columns,
                          std::size_t fields, const SummaryRow& row);

/// A field as a CSV writer writes it: quoted (quotes doubled) when it holds a comma, a
/// quote, a line break or blanks at either end.
std::string csv_field(std::string_view text);

}  // namespace batch
