#include "python/tables.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/cross.h"
#include "batch/csv_input.h"
#include "batch/in_memory.h"
#include "batch/messages.h"
#include "batch/option_table.h"
#include "batch/plot.h"
#include "batch/run.h"
#include "eos/common/models.h"
#include "modes/common/columns.h"
#include "modes/inclusion_report.h"
#include "modes/registry.h"
#include "plot/svg.h"
#include "python/raman.h"

namespace python {
namespace {

namespace py = pybind11;

// Every mode: (code, system, [(observation, optional)], [model names], help on the
// observations), in batch order.
py::list mode_list() {
    py::list list;
    for (const modes::ModeInfo* m : modes::all_modes()) {
        py::list columns;
        for (const modes::ObservationColumn& c : m->columns)
            columns.append(py::make_tuple(std::string(c.name), c.optional));
        py::list models;
        for (const modes::ModelEntry& e : m->models)
            models.append(std::string(eos::model_name(e.model)));
        list.append(py::make_tuple(std::string(m->code), std::string(m->system), columns, models,
                                   std::string(m->help)));
    }
    return list;
}

// The name of a kind of column, as the package's Python part reads it.
std::string kind_name(modes::ColumnKind kind) {
    switch (kind) {
        case modes::ColumnKind::text:
            return "text";
        case modes::ColumnKind::number:
            return "number";
        case modes::ColumnKind::boolean:
            return "boolean";
        case modes::ColumnKind::count:
            return "count";
    }
    return "text";
}

// The kind of the column a header name stands for, in any unit; None for a name of no column.
py::object column_kind(const std::string& name) {
    const std::optional<modes::NamedColumn> c = modes::column_named(name);
    if (!c) return py::none();
    return py::str(kind_name(modes::column_info(c->column).kind));
}

// Every column of the programs' tables: (name, kind, meaning), and the suffixes of the two
// isochores of a pair in quardo-cross's table.
py::tuple column_list() {
    py::list columns;
    for (const modes::ColumnInfo& c : modes::kColumns)
        columns.append(py::make_tuple(std::string(c.name), kind_name(c.kind),
                                      modes::column_meaning(c.column)));
    py::list sides;
    for (const std::string_view side : modes::kPairSides) sides.append(std::string(side));
    return py::make_tuple(columns, sides);
}

// The options of a program as its table describes them, each a dict: name, keyword, value,
// kind, group, default, help, label, python (a keyword of this module), page (a control of
// the web page) and choices [(value, text)].
py::list option_list(std::span<const batch::OptionInfo* const> options) {
    constexpr const char* kKinds[] = {"flag", "file", "text", "choice", "number", "whole"};
    py::list list;
    for (const batch::OptionInfo* o : options) {
        py::dict d;
        d["name"] = std::string(o->name);
        d["keyword"] = batch::option_keyword(*o);
        d["value"] = std::string(o->value);
        d["kind"] = kKinds[std::size_t(o->kind)];
        d["group"] = std::string(o->group);
        d["default"] = std::string(o->default_value);
        d["help"] = batch::option_help(*o);
        d["label"] = std::string(o->label);
        d["python"] = (o->front_ends & batch::kPython) != 0;
        d["page"] = (o->front_ends & batch::kPage) != 0;
        py::list choices;
        if (o->choices != nullptr)
            for (const batch::Choice& c : o->choices())
                choices.append(py::make_tuple(c.value, c.text));
        d["choices"] = choices;
        list.append(d);
    }
    return list;
}

// The report of one inclusion from its observation texts in column order, with what its
// observations show that cannot be: (report, "", [(warning, column, reason)]), column the
// name of the observation or None; (None, "COLUMN: reason", warnings) when the mode refuses a
// value.
py::tuple report(const std::string& code, const std::vector<std::string>& texts) {
    const modes::ModeInfo* mode = modes::find_mode(code);
    if (mode == nullptr) throw py::value_error("no mode " + driver::quoted_value(code));
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    modes::ReportOutcome outcome;
    {
        py::gil_scoped_release unlocked;
        outcome = modes::inclusion_report(*mode, views);
    }
    py::list warnings;
    for (const modes::Warning& w : outcome.warnings) {
        py::object column = py::none();
        if (w.column) column = py::str(std::string(mode->columns[*w.column].name));
        warnings.append(py::make_tuple(std::string(modes::warning_info(w.code).name), column,
                                       modes::warning_reason(w)));
    }
    if (outcome.report) return py::make_tuple(*outcome.report, std::string(), warnings);
    const std::string why =
        outcome.column ? std::string(mode->columns[*outcome.column].name) + ": " + outcome.reason
                       : outcome.reason;
    return py::make_tuple(py::none(), why, warnings);
}

// quardo-cross with the arguments `args` (options, then one input name per text) on the
// texts, without the interpreter's lock; ValueError with the program's message for a command
// line it refuses.
batch::CrossRun run_cross(const std::vector<std::string>& args,
                          const std::vector<std::string>& texts) {
    const batch::CrossCommand command = batch::parse_cross_command(args);
    if (command.help || command.version) throw py::value_error("no --help or --version here");
    if (command.error)
        throw py::value_error(
            batch::message_words(*command.error, batch::Words::python, batch::cross_options()));
    if (command.options.inputs.size() != texts.size())
        throw py::value_error("one text per input is needed");
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    py::gil_scoped_release unlocked;
    return batch::cross_in_memory(views, command.options);
}

// quardo-cross as run_cross runs it: {status, csv, messages, errors}.
py::dict cross(const std::vector<std::string>& args, const std::vector<std::string>& texts) {
    const batch::CrossRun run = run_cross(args, texts);
    py::dict out;
    out["status"] = run.status;
    out["csv"] = run.csv;
    out["messages"] = run.messages;
    out["errors"] = run.errors;
    return out;
}

// quardo-batch in `mode` with the arguments `args` (those after MODE and INPUT.csv) on the
// CSV text `csv`, without the interpreter's lock: the standards of --densimeter FILE are the
// text `standards`, and a densimeter handle stands for --densimeter. ValueError with the
// program's message for a command line it refuses.
batch::MemoryRun run_batch(const std::string& mode, const std::vector<std::string>& args,
                           const std::string& csv, const std::optional<std::string>& standards,
                           const std::optional<DensimeterHandle>& densimeter) {
    batch::Command command = batch::parse_options(mode, args);
    if (command.help || command.version) throw py::value_error("no --help or --version here");
    if (command.error)
        throw py::value_error(
            batch::message_words(*command.error, batch::Words::python, batch::batch_options()));
    if (standards) command.options.densimeter_standards = *standards;
    if (densimeter) command.options.densimeter_choice = densimeter->densimeter;
    py::gil_scoped_release unlocked;
    return batch::run_in_memory(std::string_view(csv), command.options);
}

// What kept a run from starting or from ending, in Python's words, one a line: a message
// about a line of the input after "line N: "; standard error where there is none.
std::string problems_of(const batch::MemoryRun& run) {
    std::vector<batch::Message> all = run.problems;
    if (run.counts.ended && !run.messages.empty()) all.push_back(run.messages.back().message());
    std::string out;
    for (const batch::Message& m : all) {
        if (!out.empty()) out += '\n';
        if (m.line > 0 && m.code != batch::MessageCode::standards_row)
            out += "line " + std::to_string(m.line) + ": ";
        out += batch::message_words(m, batch::Words::python);
    }
    return all.empty() ? run.errors : out;
}

// quardo-batch as run_batch runs it, with "--csv -" or "--summary -" among the arguments:
// {status, table, summary, errors, problems, messages}, each message a tuple (line, column,
// text, used, note, warning, name, reason): warning the code of a warning (None for other
// messages), name the header's name of its column and reason its physics in words; problems
// as problems_of gives them, for a run that did not end.
py::dict inclusions(const std::string& mode, const std::vector<std::string>& args,
                    const std::string& csv, const std::optional<std::string>& standards,
                    const std::optional<DensimeterHandle>& densimeter) {
    const batch::MemoryRun run = run_batch(mode, args, csv, standards, densimeter);
    py::list messages;
    for (const batch::RowMessage& m : run.messages) {
        py::object warning = py::none();
        if (m.warning) warning = py::str(std::string(modes::warning_info(m.warning->code).name));
        messages.append(
            py::make_tuple(m.line, m.column, m.text, m.used, m.note, warning, m.name, m.reason));
    }
    py::dict out;
    out["status"] = run.status;
    out["table"] = run.table;
    out["summary"] = run.summary;
    out["errors"] = run.errors;
    out["problems"] = run.status == batch::kNotRun ? problems_of(run) : std::string();
    out["messages"] = messages;
    return out;
}

// The plot of a run: the SVG document for no file name, else "" with the plot written to the
// file in the format its extension names; ValueError when it cannot be written.
std::string plot_of(const std::optional<plot::Scene>& scene, const std::string& file) {
    if (!scene) throw py::value_error("no plot was drawn");
    if (file.empty()) return plot::svg_document(*scene);
    std::string why;
    {
        py::gil_scoped_release unlocked;
        why = batch::write_plot(file, *scene);
    }
    if (!why.empty()) throw py::value_error("cannot write " + file + ": " + why);
    return {};
}

// The plot of quardo-batch in `mode` with the arguments `args` (those of inclusions, the
// plot's own options among them) on the CSV text `csv`, drawn as plot_of draws it.
std::string inclusions_plot(const std::string& mode, std::vector<std::string> args,
                            const std::string& csv, const std::string& file,
                            const std::optional<std::string>& standards,
                            const std::optional<DensimeterHandle>& densimeter) {
    args.insert(args.end(), {"--plot", file.empty() ? "plot.svg" : file});
    const batch::MemoryRun run = run_batch(mode, args, csv, standards, densimeter);
    if (run.status == batch::kNotRun) throw py::value_error(problems_of(run));
    return plot_of(run.scene, file);
}

// The plot of quardo-cross with the arguments `args` on the texts, drawn as plot_of draws it.
std::string cross_plot(std::vector<std::string> args, const std::vector<std::string>& texts,
                       const std::string& file) {
    args.insert(args.begin(), {"--plot", file.empty() ? "plot.svg" : file});
    const batch::CrossRun run = run_cross(args, texts);
    if (run.status == batch::kNotRun) throw py::value_error(run.errors);
    return plot_of(run.scene, file);
}

// The line on which each record of a CSV text starts, unreadable records among them, in
// order: the header first.
std::vector<std::size_t> record_lines(const std::string& text) {
    const batch::CsvText csv = batch::parse_csv(text);
    std::vector<std::size_t> lines;
    lines.reserve(csv.records.size() + csv.errors.size());
    for (const batch::Record& r : csv.records) lines.push_back(r.line);
    for (const batch::SyntaxError& e : csv.errors) lines.push_back(e.line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The number of fields of the header of a CSV text, its first record, as the programs read
// it; 0 for a text without one.
std::size_t header_width(const std::string& text) {
    batch::CsvReader reader(text);
    batch::CsvItem item;
    if (!reader.next(item) || item.unreadable) return 0;
    return item.record.fields.size();
}

}  // namespace

void bind_tables(py::module_& m) {
    m.def("modes", &mode_list,
          "modes() -> list of (code, system, [(observation, optional)], [models], help)\n\n"
          "Every mode of the programs, in the order of quardo-batch's usage text.");
    m.def("columns", &column_list,
          "columns() -> ([(name, kind, meaning)], [pair suffixes])\n\n"
          "Every column of the tables of quardo-batch and quardo-cross, its kind (text, number,\n"
          "boolean or count) and meaning, and the suffixes quardo-cross gives the columns of\n"
          "the two isochores of a pair.");
    m.def("column_kind", &column_kind, py::arg("name"),
          "column_kind(name) -> str or None\n\n"
          "The kind (text, number, boolean or count) of the column of the programs' tables a\n"
          "header name stands for, in any of the units (P_MPa, T_K); None for no column.");
    m.def(
        "batch_options", [] { return option_list(batch::batch_options()); },
        "batch_options() -> list of dict\n\n"
        "The options of quardo-batch as its table describes them: name, keyword, value, kind,\n"
        "group, default, help, label, python, page, choices.");
    m.def(
        "cross_options", [] { return option_list(batch::cross_options()); },
        "cross_options() -> list of dict\n\n"
        "The options of quardo-cross, as batch_options() describes those of quardo-batch.");
    m.def("report", &report, py::arg("code"), py::arg("texts"),
          "report(code, texts) -> (str or None, refusal, [(warning, column, reason)])\n\n"
          "The classic report of one inclusion from the texts of its observations in the\n"
          "order of the mode's columns, with the warnings on what its observations show;\n"
          "no report and the refusal \"COLUMN: reason\" for a refused value.");
    m.def("cross", &cross, py::arg("args"), py::arg("texts"),
          "cross(args, texts) -> dict(status, csv, messages, errors)\n\n"
          "quardo-cross with the command-line arguments args, whose input names stand for\n"
          "the tables in texts; ValueError with the program's message for a bad command line.");
    m.def("inclusions", &inclusions, py::arg("mode"), py::arg("args"), py::arg("csv"),
          py::arg("standards") = py::none(), py::arg("densimeter") = py::none(),
          "inclusions(mode, args, csv, standards=None, densimeter=None) -> dict(status, table,\n"
          "summary, errors, problems, messages)\n\n"
          "quardo-batch in mode with the arguments after MODE and INPUT.csv on the CSV text\n"
          "csv, read by the program's own parser; messages\n"
          "are (line, column, text, used, note, warning, name, reason), warning the code of a\n"
          "warning or None; problems: what stopped a run of status 1, in the module's words;\n"
          "standards: the CSV text of --densimeter FILE;\n"
          "densimeter: a DensimeterHandle for --densimeter. ValueError with the program's\n"
          "message in the module's words (keywords for options) for a bad command line.");
    m.def("inclusions_plot", &inclusions_plot, py::arg("mode"), py::arg("args"), py::arg("csv"),
          py::arg("file"), py::arg("standards") = py::none(), py::arg("densimeter") = py::none(),
          "inclusions_plot(mode, args, csv, file, standards=None, densimeter=None) -> str\n\n"
          "The plot quardo-batch --plot draws for the same arguments and rows: written to file\n"
          "(.svg, .png or .pdf), or for file \"\" returned as an SVG document.");
    m.def("cross_plot", &cross_plot, py::arg("args"), py::arg("texts"), py::arg("file"),
          "cross_plot(args, texts, file) -> str\n\n"
          "The plot quardo-cross --plot draws for the same arguments and tables: written to\n"
          "file (.svg, .png or .pdf), or for file \"\" returned as an SVG document.");
    m.def("header_width", &header_width, py::arg("text"),
          "header_width(text) -> int\n\n"
          "The number of fields of the header of a CSV text, as the programs read it.");
    m.def("record_lines", &record_lines, py::arg("text"),
          "record_lines(text) -> list of int\n\n"
          "The line on which each record of a CSV text starts, as the programs read it.");
}

}  // namespace python
