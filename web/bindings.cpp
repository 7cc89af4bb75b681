// The functions of the page's module (embind): the modes with their observations; the
// report of one inclusion exactly as the interactive program writes it, computed by the
// mode's own calculation and report code from the observations read as a batch row is read;
// and the batch of many inclusions, with quardo-batch's own command line, rows, table, plot
// and messages. Every mode is taken from the list of modes, as the programs take them.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/in_memory.h"
#include "batch/messages.h"
#include "batch/option_table.h"
#include "batch/run.h"
#include "batch/run_common.h"
#include "driver/fields.h"
#include "eos/co2/densimeter.h"
#include "eos/minerals/hp2011.h"
#include "modes/common/columns.h"
#include "modes/inclusion_report.h"
#include "modes/registry.h"

namespace {

using emscripten::val;

/// Every mode: code, fluid, its observations (name, optional) in the order of the batch's
/// input columns, and help on them in words.
val mode_list() {
    val list = val::array();
    for (const modes::ModeInfo* m : modes::all_modes()) {
        val observations = val::array();
        for (const modes::ObservationColumn& c : m->columns) {
            val column = val::object();
            column.set("name", std::string(c.name));
            column.set("optional", c.optional);
            observations.call<void>("push", column);
        }
        val mode = val::object();
        mode.set("code", std::string(m->code));
        mode.set("fluid", std::string(m->system));
        mode.set("help", std::string(m->help));
        mode.set("observations", observations);
        list.call<void>("push", mode);
    }
    return list;
}

/// A warning for the page: {code, column (the observation's name, "" for none), value,
/// limit (the temperatures, °C, as the reason writes them), label, reason (the physics in
/// words)}.
val warning_of(const modes::ModeInfo& mode, const modes::Warning& w) {
    // The single-precision values as the numbers their shortest texts read, -21.2 not
    // -21.200000762939453.
    const auto as_written = [](float v) { return std::stod(modes::number_text(v)); };
    val out = val::object();
    out.set("code", std::string(modes::warning_info(w.code).name));
    out.set("column", w.column ? std::string(mode.columns[*w.column].name) : std::string());
    out.set("value", as_written(w.value));
    out.set("limit", as_written(w.limit));
    out.set("label", w.label);
    out.set("reason", modes::warning_reason(w));
    return out;
}

/// The report of one inclusion as {report, warnings}; {column, reason, warnings} when the
/// mode refuses a value (column "" when no column is to blame). `texts` are the observations
/// as typed, in the order of the mode's observations; `warnings` what they show that cannot
/// be (warning_of).
val report(const std::string& code, const val& texts) {
    val out = val::object();
    const modes::ModeInfo* mode = modes::find_mode(code);
    if (mode == nullptr) {
        out.set("column", std::string());
        out.set("reason", "no mode " + driver::quoted_value(code));
        return out;
    }
    const std::vector<std::string> values = emscripten::vecFromJSArray<std::string>(texts);
    const std::vector<std::string_view> views(values.begin(), values.end());
    const modes::ReportOutcome outcome = modes::inclusion_report(*mode, views);
    val warnings = val::array();
    for (const modes::Warning& w : outcome.warnings)
        warnings.call<void>("push", warning_of(*mode, w));
    out.set("warnings", warnings);
    if (outcome.report) {
        out.set("report", *outcome.report);
    } else {
        out.set("column",
                outcome.column ? std::string(mode->columns[*outcome.column].name) : std::string());
        out.set("reason", outcome.reason);
    }
    return out;
}

/// The lines of a text, without their line ends.
val lines_of(std::string_view text) {
    val out = val::array();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out.call<void>("push", std::string(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// The examples, one table per mode.
struct Example {
    std::string_view mode;
    std::string_view csv;
};
constexpr Example kExamples[] = {
#include "examples.inc"
};

// The page's name of the option named `name`; "" for none the page offers.
std::string page_key_of(std::string_view name) {
    for (const batch::OptionInfo* o : batch::batch_options())
        if (o->name == name && (o->front_ends & batch::kPage) != 0) return batch::page_key(*o);
    return {};
}

// A message that kept a run from starting or from ending, in the page's words:
// {code, words, control, line}; control names what the page should mark: an option by its
// key, "standards" for the pasted standards, "table" for the rows.
val problem(std::string_view code, const std::string& words, const std::string& control,
            std::size_t line) {
    val out = val::object();
    out.set("code", std::string(code));
    out.set("words", words);
    out.set("control", control);
    out.set("line", double(line));
    return out;
}

val problem_of(const batch::UsageError& e) {
    return problem(batch::code_name(e.code),
                   batch::message_words(e, batch::Words::page, batch::batch_options()),
                   page_key_of(e.option), 0);
}

val problem_of(const batch::Message& m) {
    using batch::MessageCode;
    std::string control = "table";
    if (batch::code_name(m.code).starts_with("standards") ||
        m.code == MessageCode::cannot_read_standards)
        control = "standards";
    if (m.code == MessageCode::standards_not_read || m.code == MessageCode::needs_densimeter)
        control = page_key_of("--densimeter");
    return problem(batch::code_name(m.code), batch::message_words(m, batch::Words::page), control,
                   m.line);
}

/// quardo-batch on the rows of `csv` (standard input) in mode `code` with the command line
/// options `arguments`, on one thread: {status, table, summaryTable, reports, svg, errors,
/// summary, messages, outcome, problems}. `standards` is the CSV text of the densimeter's
/// standards that --densimeter NAME stands for when NAME is no published densimeter, where
/// `has_standards` says they were pasted (perhaps empty).
/// The table is what --csv writes, summaryTable what --summary writes; `reports` and `svg`
/// hold what --reports and --plot of an .svg file write when `reports` and `plot` ask for
/// them; `narrow` (mm, 0 for none) draws the plot that wide with its legend below it, for a
/// narrow screen. `errors` are the lines of standard error but the last, `summary` that last
/// line ("" when the run could not start), `messages` the rows left out, the notes and the
/// warnings as {line, column, reason, text, note, code, name, words, warning}, `text` in the
/// words of the command line and `words` in the page's, warning as warning_of gives it for a
/// warning, else null; `outcome` the summary in the page's words, and `problems` what kept
/// the run from starting or from ending (see problem()).
val inclusions(const std::string& code, const std::string& csv, const val& arguments, bool reports,
               bool plot, bool has_standards, const std::string& standards, double narrow) {
    std::vector<std::string> args = {"--csv",       "table.csv", "--summary",
                                     "summary.csv", "--jobs",    "1"};
    if (reports) args.insert(args.end(), {"--reports", "reports.txt"});
    if (plot) args.insert(args.end(), {"--plot", "isochores.svg"});
    for (std::string& a : emscripten::vecFromJSArray<std::string>(arguments))
        args.push_back(std::move(a));

    val out = val::object();
    out.set("status", batch::kNotRun);
    out.set("table", std::string());
    out.set("summaryTable", std::string());
    out.set("reports", std::string());
    out.set("svg", std::string());
    out.set("summary", std::string());
    out.set("outcome", std::string());
    out.set("messages", val::array());
    val problems = val::array();
    out.set("problems", problems);
    batch::Command command = batch::parse_options(code, args);
    if (has_standards) command.options.densimeter_standards = standards;
    if (narrow > 0.0) {
        command.options.plot_options.width_mm = narrow;
        command.options.plot_options.height_mm = narrow;
        command.options.plot_options.legend_below = true;
    }
    if (command.help || command.version || command.error) {
        val errors = val::array();
        errors.call<void>("push",
                          command.error ? command.message() : std::string("no such option here"));
        out.set("errors", errors);
        if (command.error) problems.call<void>("push", problem_of(*command.error));
        return out;
    }
    batch::MemoryRun run;
    try {
        run = batch::run_in_memory(csv, command.options);
    } catch (const std::exception& e) {
        val errors = val::array();
        errors.call<void>("push", std::string("the calculation failed: ") + e.what());
        out.set("errors", errors);
        problems.call<void>("push",
                            problem("calculation_failed",
                                    std::string("The calculation failed: ") + e.what(), "", 0));
        return out;
    }
    std::string_view errors = run.errors;
    if (!errors.empty() && errors.back() == '\n') errors.remove_suffix(1);
    if (run.status != batch::kNotRun) {
        const std::size_t cut = errors.rfind('\n');
        out.set("summary",
                std::string(cut == std::string_view::npos ? errors : errors.substr(cut + 1)));
        errors = cut == std::string_view::npos ? std::string_view() : errors.substr(0, cut);
        const modes::ModeInfo& mode = *modes::find_mode(command.options.mode);
        out.set("outcome",
                batch::message_words(batch::summary_message(mode, run.counts), batch::Words::page));
    }
    out.set("errors", lines_of(errors));
    out.set("status", run.status);
    out.set("table", run.table);
    out.set("summaryTable", run.summary);
    out.set("reports", run.reports);
    out.set("svg", run.svg);
    val messages = val::array();
    const modes::ModeInfo* mode = modes::find_mode(code);
    for (const batch::RowMessage& m : run.messages) {
        val message = val::object();
        message.set("line", double(m.line));
        message.set("column", double(m.column));
        message.set("reason", m.reason);
        message.set("text", m.text);
        message.set("note", m.note);
        message.set("code", std::string(batch::code_name(m.code)));
        message.set("name", m.name);
        message.set("words", batch::message_words(m.message(), batch::Words::page));
        message.set("warning",
                    m.warning && mode != nullptr ? warning_of(*mode, *m.warning) : val::null());
        messages.call<void>("push", message);
    }
    out.set("messages", messages);
    for (const batch::Message& m : run.problems) problems.call<void>("push", problem_of(m));
    // A row that needs what the run lacks ends it: the last message says what.
    if (run.counts.ended && !run.messages.empty())
        problems.call<void>("push", problem_of(run.messages.back().message()));
    return out;
}

/// The options of the batch's command line that the page offers, as its table describes
/// them: {key, name, kind, group, default, help, label, hint, choices: [{value, text}]}; key
/// is the page's name of the option, kind "flag", "file", "text", "choice", "number" or
/// "whole".
val batch_options() {
    constexpr const char* kKinds[] = {"flag", "file", "text", "choice", "number", "whole"};
    val out = val::array();
    for (const batch::OptionInfo* o : batch::batch_options()) {
        if ((o->front_ends & batch::kPage) == 0) continue;
        val option = val::object();
        option.set("key", batch::page_key(*o));
        option.set("name", std::string(o->name));
        option.set("kind", std::string(kKinds[std::size_t(o->kind)]));
        option.set("group", std::string(o->group));
        option.set("default", std::string(o->default_value));
        option.set("help", batch::option_help(*o));
        option.set("label", std::string(o->label));
        option.set("hint", std::string(o->hint));
        val choices = val::array();
        if (o->choices != nullptr) {
            for (const batch::Choice& c : o->choices()) {
                val choice = val::object();
                choice.set("value", c.value);
                choice.set("text", c.text);
                choices.call<void>("push", choice);
            }
        }
        option.set("choices", choices);
        out.call<void>("push", option);
    }
    return out;
}

/// The groups of the options, in the order of a form: {name, title, hint}.
val option_groups() {
    std::vector<batch::OptionGroup> groups(batch::batch_option_groups().begin(),
                                           batch::batch_option_groups().end());
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.form_place < b.form_place; });
    val out = val::array();
    for (const batch::OptionGroup& g : groups) {
        val group = val::object();
        group.set("name", std::string(g.name));
        group.set("title", std::string(g.title));
        group.set("hint", std::string(g.hint));
        out.call<void>("push", group);
    }
    return out;
}

/// The options the page offers that do nothing with the options of `arguments` in mode
/// `code`, each as {key, code, words}: why, in the page's words.
val inapplicable(const std::string& code, const val& arguments) {
    // With the summary, which inclusions() always writes.
    std::vector<std::string> args = {"--summary", "summary.csv"};
    for (std::string& a : emscripten::vecFromJSArray<std::string>(arguments))
        args.push_back(std::move(a));
    const std::vector<std::optional<batch::UsageError>> why =
        batch::inapplicable_options(code, args);
    const std::span<const batch::OptionInfo* const> options = batch::batch_options();
    val out = val::array();
    for (std::size_t k = 0; k < options.size() && k < why.size(); ++k) {
        if (!why[k] || (options[k]->front_ends & batch::kPage) == 0) continue;
        val state = val::object();
        state.set("key", batch::page_key(*options[k]));
        state.set("code", std::string(batch::code_name(why[k]->code)));
        state.set("words", batch::message_words(*why[k], batch::Words::page, options));
        out.call<void>("push", state);
    }
    return out;
}

/// The example table of each mode that has one: {mode: csv}.
val examples() {
    val out = val::object();
    for (const modes::ModeInfo* m : modes::all_modes())
        for (const Example& e : kExamples)
            if (e.mode == m->code) out.set(std::string(e.mode), std::string(e.csv));
    return out;
}

/// Every column of the batch's tables: {name, kind, meaning}, kind "text", "number",
/// "boolean" or "count".
val column_list() {
    constexpr std::string_view kKinds[] = {"text", "number", "boolean", "count"};
    val out = val::array();
    for (const modes::ColumnInfo& c : modes::kColumns) {
        val column = val::object();
        column.set("name", std::string(c.name));
        column.set("kind", std::string(kKinds[std::size_t(c.kind)]));
        column.set("meaning", modes::column_meaning(c.column));
        out.call<void>("push", column);
    }
    return out;
}

/// The column a header name stands for, in any of the units: {name, kind, meaning, decimals},
/// the meaning with the name's units written in and the decimals a display rounds its
/// numbers to; null for a name of no column.
val column_named(const std::string& name) {
    const std::optional<modes::NamedColumn> c = modes::column_named(name);
    if (!c) return val::null();
    constexpr std::string_view kKinds[] = {"text", "number", "boolean", "count"};
    const modes::ColumnInfo& info = modes::column_info(c->column);
    val column = val::object();
    column.set("name", name);
    column.set("kind", std::string(kKinds[std::size_t(info.kind)]));
    column.set("meaning", modes::column_meaning(c->column, c->units));
    column.set("decimals", modes::display_decimals(info.quantity, c->units));
    return column;
}

/// The host minerals by name.
val hosts() { return lines_of(eos::minerals::mineral_names("\n")); }

/// The published densimeters by name.
val densimeters() { return lines_of(eos::co2::preset_names("\n")); }

}  // namespace

EMSCRIPTEN_BINDINGS(quardo) {
    emscripten::function("modes", &mode_list);
    emscripten::function("report", &report);
    emscripten::function("inclusions", &inclusions);
    emscripten::function("batchOptions", &batch_options);
    emscripten::function("hosts", &hosts);
    emscripten::function("columns", &column_list);
    emscripten::function("columnNamed", &column_named);
    emscripten::function("densimeters", &densimeters);
    emscripten::function("optionGroups", &option_groups);
    emscripten::function("inapplicable", &inapplicable);
    emscripten::function("examples", &examples);
}
