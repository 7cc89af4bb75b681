#pragma once
// The shape every mode has, and what the registry (modes/registry.h) holds of each.
//
// A mode is a folder modes/<code>/ with
//   calc.h     Observations, the observation columns kColumns, refusal(obs) -> the reason
//              they are not computed, calc(obs) -> Result (pure, no text) and
//              isochores(Result) -> the isochores of the report's table;
//   report.h   report(label, obs, Result) -> driver::Report, and layouts(): every layout of
//              its statements;
//   dialogue.h the entry of the interactive dialogue, which asks the observations with the
//              mode's own prompts and refuses with its own messages where refusal() says;
//   mode.h     the registry entry kMode: the columns read into observations (read), the
//              per-inclusion values of a table (values), the models, and compute, which
//              runs the steps below for one row of observation texts. What a modern
//              equation computes reads the row's numbers in double precision.
//
// A model of the report gives its isochores through isochores(Result). A model outside the
// report (a reference equation on a ladder of its own) is a ModelEntry with in_report false
// and the options it needs, and a function of the mode that gives its isochores from the
// observations, the result and the request's options, handed to compute_inclusion.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/fields.h"
#include "driver/report.h"
#include "eos/common/isochore.h"
#include "modes/common/columns.h"
#include "modes/common/interpretation.h"
#include "modes/common/observations.h"
#include "modes/common/warnings.h"

namespace eos::co2 {
struct Densimeter;
}

namespace modes {

/// Options of the models that lay out their own isochores instead of following the ladder of
/// the report's table: the first point at the homogenization temperature, then every
/// multiple of `step` above it up to `tmax`.
struct ModelOptions {
    double step = 25.0;    // C between two isochore temperatures
    double tmax = 1000.0;  // C, the highest isochore temperature
    /// The densimeter of the co2 mode's Raman splittings; none: a row with one is refused.
    const eos::co2::Densimeter* densimeter = nullptr;
};

/// The options a model reads, as bits of ModelEntry::needs.
enum ModelNeeds : unsigned {
    kNeedsNothing = 0,
    kNeedsStep = 1u << 0,
    kNeedsTmax = 1u << 1,
};

/// One equation of state of a mode.
struct ModelEntry {
    eos::Model model;
    bool in_report = true;           // its isochores are among the columns of the report's table
    unsigned needs = kNeedsNothing;  // the ModelNeeds it reads
};

/// What a front end asks of one inclusion.
struct Request {
    bool report = true;     // the report text
    bool isochores = true;  // the isochores
    bool values = true;     // the per-inclusion values of a table
    /// The models whose isochores are wanted; empty: every model of the report.
    std::span<const eos::Model> models;
    ModelOptions options;
    /// Curves of the report's isochores for a plot (eos::Isochore::curve), their points at
    /// most options.step apart and at most this many to an isochore; 0: none.
    std::size_t curve_points = 0;
    /// The host correction and the Monte Carlo of the modern models' isochores.
    Interpretation interpretation;
    /// For a summary: each isochore's slope at its homogenization (IsochoreResult::dPdT).
    bool slope = false;
    /// For a summary: each isochore's point at this temperature (C), with its interpretation
    /// there for a modern isochore; none: no such point.
    std::optional<double> at_T = std::nullopt;
};

/// True when the request asks for the interpretation of the modern isochores.
inline bool interpreting(const Request& request) {
    return request.interpretation.host.has_value() || request.interpretation.draws > 0;
}

/// Why a model outside the report gives an inclusion no isochore: the observation column
/// whose value it cannot take and why. A refusal leaves the inclusion out of the model's
/// results; a note (`counted` false) says that the inclusion is of a kind the model is not
/// for, which is no fault of the row.
struct ModelRefusal {
    eos::Model model;
    std::size_t column;
    std::string reason;  // from the mode: why; in Inclusion::refusals: the whole message
    bool counted = true;
    bool whole = false;  // the mode wrote the whole message (a note on an isochore it gives)
};

/// One isochore of an inclusion with what its model and its interpretation give beside it.
struct IsochoreResult {
    eos::Isochore isochore;
    /// The inclusion's values as a model outside the report gives them (its own
    /// homogenization pressure, salinity or density), to stand for Inclusion::values on the
    /// table lines of this isochore; empty for the report's isochores and when values are not
    /// asked.
    std::vector<std::string> values = {};
    /// What its interpretation gives; empty for the report's isochores and when the request
    /// asks for none.
    IsochoreInterpretation interpretation = {};
    /// The slope dP/dT of the isochore at its homogenization (bar/C), from its model's
    /// points just above it, where the request asks for it and the model has those points in
    /// its range.
    std::optional<double> dPdT = std::nullopt;
    /// Its point at the request's at_T, where it asks for one and the model has it (none
    /// below homogenization); with the interpretation there, for a modern isochore.
    std::optional<eos::IsochorePoint> at_T = std::nullopt;
    IsochoreInterpretation at_T_interpretation = {};
};

/// A model's point of one of its isochores at a temperature (C); none where it has no value.
using PointAt = std::function<std::optional<eos::IsochorePoint>(double T)>;

/// The temperature step (C) of the slope at homogenization: the slope is that of the
/// parabola through the points at TH, TH + step and TH + 2 step. The single-precision values
/// of the classic equations carry seven digits, which a step of 0.5 C keeps to a part in
/// 10^5 of the slope; double precision takes a step ten times finer, which leaves the
/// curvature of an isochore near the critical point a part in 10^6.
constexpr double slope_step(eos::Precision precision) {
    return precision == eos::Precision::Single ? 0.5 : 0.05;
}

/// Sets the slope at homogenization and the point at request.at_T of an isochore, as the
/// request asks, from `at`, its model's point at a temperature: the isochore's own point
/// where it has one at that temperature (to the table's 0.01 C). A point with a pressure
/// below zero is not valid; the slope needs its three points valid.
void add_point_values(IsochoreResult& result, const Request& request, const PointAt& at);

/// The point of an isochore at exactly T (C), of its points; none when it has none there.
std::optional<eos::IsochorePoint> point_of(const eos::Isochore& isochore, double T);

/// What one inclusion gives a front end.
struct Inclusion {
    std::string report;                   // as the dialogue writes it; empty when not asked
    std::vector<IsochoreResult> results;  // per isochore, in the order of the report's columns
    std::vector<std::string> values;      // one text per inclusion column of the mode
    /// The models asked for that give the inclusion no isochore, in the order asked, each
    /// reason written out: the value as written, then "no <model> isochore" and why.
    std::vector<ModelRefusal> refusals;
    /// What its observations show that cannot be, labelled (modes/common/warnings.h).
    std::vector<Warning> warnings;
};

/// A value of an isochore that a table writes on each of its lines.
enum class IsochoreValue { Density, MolarVolume };

/// The liquid-vapour curve a plot draws for a mode's inclusions: that of the fluid itself,
/// that of pure water for comparison with a solution, or none.
enum class PhaseBoundary { none, water, co2, pure_water };

/// A mode as the registry lists it.
struct ModeInfo {
    std::string_view code;    // the three characters of the command line
    std::string_view system;  // the chemical system in words, as the program's help names it
    std::string_view title;   // the same, short, for tables and plots
    std::span<const ObservationColumn> columns;  // the label first
    std::span<const ModelEntry> models;          // in the order of the report's columns
    bool phase_column;  // the isochores follow the liquid and the vapour density
    std::span<const IsochoreValue> isochore_values;  // per isochore, on each table line
    /// The same when a model outside the report is asked: the report's values and those the
    /// modern models add.
    std::span<const IsochoreValue> model_isochore_values;
    std::span<const TableColumn> inclusion_columns;  // the columns of Inclusion::values
    std::span<const std::string_view> (*layouts)();  // every layout of the report
    driver::ModeEnd (*dialogue)(driver::Session& session);
    /// One inclusion from the texts of its observation columns, in the order of `columns`;
    /// throws driver::Refused for a value that cannot be read or that refusal() refuses.
    Inclusion (*compute)(const driver::Row& row, const Request& request);
    PhaseBoundary boundary = PhaseBoundary::none;  // the curve its isochores start from
    /// The columns of Inclusion::values when a densimeter is given (co2: those and the Raman
    /// splitting); empty for a mode without Raman splittings.
    std::span<const TableColumn> densimeter_columns = {};
    /// What its observation columns take where their names do not say it, in words
    /// ("solid: ice, nacl or clat ..."), for the usage texts and the Python module's help.
    std::string_view help = {};
    /// What its models do beyond their names, in words; "" for nothing.
    std::string_view models_help = {};
    /// The checks of the observations of a row, in the order of `columns`, labelled, as a row
    /// that is computed has them in Inclusion::warnings (without those on the values of its
    /// result); for a row that is left out and a table read back. A value that cannot be read
    /// is not checked.
    std::vector<Warning> (*warnings)(const driver::Row& row) = nullptr;
};

/// The position of a model among the mode's models, or the count of its models when it
/// has no such model.
std::size_t model_index(const ModeInfo& mode, eos::Model model);

/// True when the request asks for the isochores of `model`.
bool requested(const Request& request, eos::Model model);

/// True when the request shows what the warning concerns: every warning on observations, and
/// one on a model's values where the report or that model's isochores are asked for.
bool shows(const Request& request, const Warning& warning);

/// True when the inclusion has an isochore of `model`.
bool has_isochore_of(const Inclusion& inclusion, eos::Model model);

/// Marks every point (of the points and of the curve) with a pressure below zero as beyond its
/// model's range: no model is stated for negative pressures, whatever its own limits say.
void flag_negative_pressures(eos::Isochore& isochore);

/// Marks every point (of the points and of the curve) as beyond its model's range: the
/// inclusion is none that the model treats.
void flag_invalid(eos::Isochore& isochore);

/// A model's refusal with its whole message: the value of its column as the row writes it
/// (nothing where it is empty), "no <model> isochore" and the mode's reason.
ModelRefusal model_refusal(const driver::Row& row, ModelRefusal refusal);

/// The curve of an isochore (eos::Isochore::curve) with the request's spacing: the isochore's
/// own points, and between two of them (and between its start and its first point) as many
/// points of `at`, the model's point at a temperature (C), as it takes to leave no gap wider
/// than request.options.step, evenly spaced; coarser where the whole curve would have more
/// than request.curve_points points. Empty when the request asks for no curves, and when
/// `at` has no point: a model that gives values at its table's temperatures alone.
std::vector<eos::IsochorePoint> isochore_curve(
    const eos::Isochore& iso, const Request& request,
    const std::function<std::optional<eos::IsochorePoint>(double)>& at);

/// The point of one of the report's isochores at a temperature (C) other than those of its
/// table, from the same equation and its range as the table's points; none for a model that
/// has values at its table's temperatures alone.
template <class Observations, class Result>
using CurvePoint = std::optional<eos::IsochorePoint> (*)(const Observations&, const Result&,
                                                         const eos::Isochore&, double T);

/// The temperatures (C) of a model's own isochore above the homogenization temperature TH
/// (C): every multiple of options.step above TH up to options.tmax, in increasing order.
std::vector<double> ladder_above(double TH, const ModelOptions& options);

/// An isochore of a model outside the report with what its interpretation needs (a chain
/// with neither pressures nor a measured density: none), and its point at any temperature at
/// or above its homogenization, from the same equation and range as its points (empty for a
/// model that gives points at its own temperatures alone).
struct ModernIsochore {
    eos::Isochore isochore;
    ModernChain chain;
    PointAt at = nullptr;
};

/// What a model outside the report gives one inclusion: its isochores (none where it has no
/// value for them), the inclusion's values as it gives them (when the request asks for
/// values) and, where it gives no isochore, why.
struct ModelOutput {
    std::vector<ModernIsochore> isochores;
    std::vector<std::string> values;
    std::optional<ModelRefusal> refusal;
};

/// Adds what a model outside the report gives to the inclusion: its refusal, with its whole
/// message, its isochores with its values and, where the request asks for it, their
/// interpretation.
void add_model_output(Inclusion& inclusion, const driver::Row& row, ModelOutput out,
                      const Request& request);

/// The isochores of a model outside the report, for the observations and their result, with
/// the request's options. A modern model reads its observations from the row in double
/// precision (driver::Row::decimal), not from the single-precision Observations of the classic
/// calculation.
template <class Observations, class Result>
using ModelIsochores = ModelOutput (*)(const driver::Row&, const Observations&, const Result&,
                                       eos::Model, const Request&);

/// The checks of observations that the calculation has computed, which explain what its
/// result shows (the blanks of a report's column).
template <class Observations, class Result>
using ResultChecks = std::vector<Warning> (*)(const Observations&, const Result&);

/// The steps of one inclusion, the same in every mode: the observations read from the row
/// (refused where refusal() says) and their `checks`, the calculation and what
/// `result_checks` finds in it (those warnings the request shows()), then what the request
/// asks for: the isochores of the report's models, and of each model the request names that
/// the report has none of, what `more` gives; their negative pressures flagged as
/// extrapolated, and every point of the report's isochores where a warning says that the
/// classic equations do not treat the inclusion. With curves, slopes or a point at a
/// temperature asked for, the report's isochores get theirs from `curve`, flagged the same.
template <class Observations, class Result>
Inclusion compute_inclusion(
    const driver::Row& row, const Request& request, Observations (*read)(const driver::Row&),
    std::vector<Warning> (*checks)(const Observations&), Result (*calc)(const Observations&),
    driver::Report (*report)(std::string_view, const Observations&, const Result&),
    std::vector<eos::Isochore> (*isochores)(const Result&),
    std::vector<std::string> (*values)(const driver::Row&, const Observations&, const Result&),
    ModelIsochores<Observations, Result> more = nullptr,
    CurvePoint<Observations, Result> curve = nullptr,
    ResultChecks<Observations, Result> result_checks = nullptr) {
    const std::string label = row.label(0);
    const Observations obs = read(row);
    Inclusion inc;
    inc.warnings = checks(obs);
    const Result result = calc(obs);
    if (result_checks != nullptr)
        for (Warning& w : result_checks(obs, result))
            if (shows(request, w)) inc.warnings.push_back(std::move(w));
    inc.warnings = labelled(std::move(inc.warnings), label);
    if (request.report) inc.report = report(driver::report_label(label), obs, result).release();
    if (request.isochores) {
        for (eos::Isochore& iso : isochores(result))
            if (requested(request, iso.model)) inc.results.push_back({std::move(iso), {}, {}});
        if (curve != nullptr && request.curve_points > 0)
            for (IsochoreResult& r : inc.results)
                r.isochore.curve = isochore_curve(r.isochore, request, [&](double T) {
                    return curve(obs, result, r.isochore, T);
                });
        const bool invalid = invalidates_classic(inc.warnings);
        if (invalid)
            for (IsochoreResult& r : inc.results) flag_invalid(r.isochore);
        if (curve != nullptr && (request.slope || request.at_T))
            for (IsochoreResult& r : inc.results)
                add_point_values(r, request, [&](double T) {
                    std::optional<eos::IsochorePoint> p = curve(obs, result, r.isochore, T);
                    if (p && invalid) p->valid = false;
                    return p;
                });
        for (const eos::Model model : request.models) {
            if (more == nullptr || has_isochore_of(inc, model)) continue;
            add_model_output(inc, row, more(row, obs, result, model, request), request);
        }
        for (IsochoreResult& r : inc.results) flag_negative_pressures(r.isochore);
    }
    if (request.values) inc.values = values(row, obs, result);
    return inc;
}

/// The shortest text that reads back as the same number in the given precision; "" for no
/// value or a value that is not finite.
std::string number_text(std::optional<double> value, eos::Precision precision);
std::string number_text(float value);
std::string number_text(double value);

}  // namespace modes
