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
//              runs the steps below for one row of observation texts.
//
// A model of the report gives its isochores through isochores(Result). A model outside the
// report (a reference equation on a ladder of its own) is a ModelEntry with in_report false
// and the options it needs, and a function of the mode that gives its isochores from the
// observations, the result and the request's options, handed to compute_inclusion.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/fields.h"
#include "driver/report.h"
#include "eos/common/isochore.h"
#include "modes/common/observations.h"

namespace modes {

/// Options of the models that lay out their own isochores instead of following the ladder of
/// the report's table.
struct ModelOptions {
    std::optional<double> step;       // C between two isochore temperatures
    std::optional<double> tmax;       // C, the highest isochore temperature
    std::optional<eos::Phase> phase;  // the phase the fluid homogenized into
};

/// The options a model reads, as bits of ModelEntry::needs.
enum ModelNeeds : unsigned {
    kNeedsNothing = 0,
    kNeedsStep = 1u << 0,
    kNeedsTmax = 1u << 1,
    kNeedsPhase = 1u << 2,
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
};

/// What one inclusion gives a front end.
struct Inclusion {
    std::string report;                    // as the dialogue writes it; empty when not asked
    std::vector<eos::Isochore> isochores;  // in the order of the report's columns
    std::vector<std::string> values;       // one text per inclusion column of the mode
};

/// A value of an isochore that a table writes on each of its lines.
enum class IsochoreValue { Density, MolarVolume };

/// A mode as the registry lists it.
struct ModeInfo {
    std::string_view code;    // the three characters of the command line
    std::string_view system;  // the chemical system in words, as the program's help names it
    std::string_view title;   // the same, short, for tables and plots
    std::span<const ObservationColumn> columns;  // the label first
    std::span<const ModelEntry> models;          // in the order of the report's columns
    bool phase_column;  // the isochores follow the liquid and the vapour density
    std::span<const IsochoreValue> isochore_values;       // per isochore, on each table line
    std::span<const std::string_view> inclusion_columns;  // names of Inclusion::values
    std::span<const std::string_view> (*layouts)();       // every layout of the report
    driver::ModeEnd (*dialogue)(driver::Session& session);
    /// One inclusion from the texts of its observation columns, in the order of `columns`;
    /// throws driver::Refused for a value that cannot be read or that refusal() refuses.
    Inclusion (*compute)(const driver::Row& row, const Request& request);
};

/// The position of a model among the mode's models, or the count of its models when it
/// has no such model.
std::size_t model_index(const ModeInfo& mode, eos::Model model);

/// True when the request asks for the isochores of `model`.
bool requested(const Request& request, eos::Model model);

/// True when the inclusion has an isochore of `model`.
bool has_isochore_of(const Inclusion& inclusion, eos::Model model);

/// The isochores of a model outside the report, for the observations and their result, with
/// the request's options; none where the model has no value for them (or is no such model).
template <class Observations, class Result>
using ModelIsochores = std::vector<eos::Isochore> (*)(const Observations&, const Result&,
                                                      eos::Model, const ModelOptions&);

/// The steps of one inclusion, the same in every mode: the observations read from the row
/// (refused where refusal() says), the calculation, then what the request asks for: the
/// isochores of the report's models, and of each model the request names that the report
/// has none of, those `more` gives.
template <class Observations, class Result>
Inclusion compute_inclusion(const driver::Row& row, const Request& request,
                            Observations (*read)(const driver::Row&),
                            Result (*calc)(const Observations&),
                            driver::Report (*report)(std::string_view, const Observations&,
                                                     const Result&),
                            std::vector<eos::Isochore> (*isochores)(const Result&),
                            std::vector<std::string> (*values)(const Observations&, const Result&),
                            ModelIsochores<Observations, Result> more = nullptr) {
    const std::string label = row.label(0);
    const Observations obs = read(row);
    const Result result = calc(obs);
    Inclusion inc;
    if (request.report) inc.report = report(driver::report_label(label), obs, result).release();
    if (request.isochores) {
        for (eos::Isochore& iso : isochores(result))
            if (requested(request, iso.model)) inc.isochores.push_back(std::move(iso));
        for (const eos::Model model : request.models) {
            if (more == nullptr || has_isochore_of(inc, model)) continue;
            for (eos::Isochore& iso : more(obs, result, model, request.options))
                inc.isochores.push_back(std::move(iso));
        }
    }
    if (request.values) inc.values = values(obs, result);
    return inc;
}

/// The shortest text that reads back as the same number in the given precision; "" for no
/// value or a value that is not finite.
std::string number_text(std::optional<double> value, eos::Precision precision);
std::string number_text(float value);
std::string number_text(double value);

}  // namespace modes
