// The command line of quardo-cross: its table of options, the rules between them, and its
// usage text.

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "batch/cross.h"
#include "batch/option_table.h"
#include "batch/plot.h"
#include "driver/fields.h"

namespace batch {
namespace {

using Read = std::optional<UsageError>;

// The number of an option; what it must be is checked by the caller.
std::optional<double> number_of(std::string_view option, const std::string& text, Read& error) {
    // Option values go through the reader of the table cells, so both keep one set of rules:
    // surrounding blanks and a leading plus sign are accepted, while an empty text, inf, nan,
    // trailing characters and values beyond double precision are refused. The reason found there
    // travels in the error. Without a number, the result is empty and error is set; otherwise
    // error is left as it was.
    std::string reason;
    const std::optional<double> v = table_number(text, reason);
    if (!v) error = UsageError{UsageCode::not_a_number, std::string(option), text, {}, reason};
    return v;
}

// A temperature above absolute zero (C).
std::optional<double> temperature_of(std::string_view option, const std::string& text,
                                     Read& error) {
    const std::optional<double> v = number_of(option, text, error);
    // The limit itself is refused: -273.15 fails the comparison and -273.14 passes. An empty v has
    // already set its own error in number_of, so it falls through to the return below with that
    // error kept.
    if (v && !(*v > -273.15)) {
        error = UsageError{UsageCode::at_absolute_zero, std::string(option), text};
        return std::nullopt;
    }
    return v;
}

// A number above zero.
std::optional<double> positive_of(std::string_view option, const std::string& text, Read& error) {
    const std::optional<double> v = number_of(option, text, error);
    // Zero is refused along with negative numbers, since a gradient or a density of 0 would
    // describe no usable geotherm. For example, 0 gives not_positive, 0.1 is returned, and a text
    // that is no number keeps the error of number_of.
    if (v && !(*v > 0.0)) {
        error = UsageError{UsageCode::not_positive, std::string(option), text};
        return std::nullopt;
    }
    return v;
}

// The readers from here on share one signature so that kOptions can hold them beside their
// descriptions: each stores its value in the options and returns no value on success, or the
// error. This one also records that the option was given, because "--csv -" leaves csv equal to
// its default and could not be told from an absent option.
Read read_csv(const std::string& v, CrossOptions& o) {
    o.csv = v;
    o.csv_named = true;
    return std::nullopt;
}
Read read_plot(const std::string& v, CrossOptions& o) {
    // The format is checked while the command line is read, so a name that plot_format does not
    // accept stops the program before any table is opened. The options then keep an empty plot,
    // which means that none is wanted.
    if (!plot_format(v)) return UsageError{UsageCode::plot_format, "--plot", v};
    o.plot = v;
    return std::nullopt;
}
Read read_geotherm(const std::string& v, CrossOptions& o) {
    Read error;
    const std::optional<double> g = positive_of("--geotherm", v, error);
    if (!g) return error;
    // The task changes only once the gradient has been accepted. The reader of --at-t writes the
    // same field, so with both options the one read later would win; check_rules refuses that pair
    // before the options are used.
    o.task = CrossTask::Geotherm;
    o.geotherm.gradient = *g;
    return std::nullopt;
}
// Sets the temperature without choosing the geotherm task. Given alone, it would have no effect on
// the crossings, which is why check_rules demands --geotherm with it. The value is in C whatever
// --temperature-unit says.
Read read_surface_t(const std::string& v, CrossOptions& o) {
    Read error;
    const std::optional<double> T = temperature_of("--surface-t", v, error);
    if (!T) return error;
    o.geotherm.surface_T = *T;
    return std::nullopt;
}
Read read_rock_density(const std::string& v, CrossOptions& o) {
    Read error;
    const std::optional<double> rho = positive_of("--rock-density", v, error);
    if (!rho) return error;
    o.geotherm.density = *rho;
    return std::nullopt;
}
// Writes the field that --rock-density also writes, so the outcome of giving both would depend on
// the reading order; check_rules excludes the pair. As a flag it has no value, and the text passed
// in is ignored.
Read read_hydrostatic(const std::string&, CrossOptions& o) {
    o.geotherm.density = interpret::kHydrostaticDensity;
    return std::nullopt;
}
Read read_at_t(const std::string& v, CrossOptions& o) {
    Read error;
    const std::optional<double> T = temperature_of("--at-t", v, error);
    if (!T) return error;
    // Choosing the task and storing its temperature go together: at_T starts at 0.0, which is
    // itself a valid temperature, so only the task tells whether at_T counts.
    o.task = CrossTask::AtT;
    o.at_T = *T;
    return std::nullopt;
}
Read read_uncorrected(const std::string&, CrossOptions& o) {
    o.uncorrected = true;
    return std::nullopt;
}
Read read_pressure_unit(const std::string& v, CrossOptions& o) {
    // The unit is stored for the output only. It converts nothing that was read from other
    // options, so the order of the options on the command line does not matter.
    return read_unit("--pressure-unit", v, o.units.pressure);
}
Read read_temperature_unit(const std::string& v, CrossOptions& o) {
    return read_unit("--temperature-unit", v, o.units.temperature);
}

// The groups of the options, in the order of the usage text.
constexpr std::string_view kOutput = "output";
// This group carries a rule as well as a heading: check_rules makes each option in it, other than
// --geotherm itself, need --geotherm, and cross_usage lists the group only in the synopsis of that
// task. An option that also serves the other tasks belongs in another group.
constexpr std::string_view kGeotherm = "geotherm";
// No synopsis takes this group as a whole; cross_usage places --at-t by hand. A further option put
// here would have to be added to its synopsis there.
constexpr std::string_view kTemperature = "temperature";
// Options of this group, like those of the outputs and the units, appear in the synopsis of all
// three tasks.
constexpr std::string_view kPressure = "pressure";
constexpr std::string_view kUnits = "units";
constexpr OptionGroup kGroups[] = {{kOutput, "Outputs"},
                                   {kGeotherm, "Geotherm"},
                                   {kTemperature, "Temperature"},
                                   {kPressure, "Pressure"},
                                   {kUnits, "Units"}};

// Every option of quardo-cross, in the order of the synopsis.
const Option<CrossOptions> kOptions[] = {
    {{.name = "--csv",
      .value = "FILE",
      .kind = OptionKind::file,
      .group = kOutput,
      .help = "the output (\"-\": standard output, where it goes by default)",
      .needs = "a file name",
      .label = "Table of the crossings"},
     read_csv},
    {{.name = "--plot",
      .value = "FILE",
      .kind = OptionKind::file,
      .group = kOutput,
      .help = "the isochores in P-T space (.svg, .png or .pdf), their bands, and what was found "
              "marked: crossings as rings with a cross of their band ranges, with --geotherm "
              "the geotherm's line",
      .needs = "a file name",
      .label = "Plot"},
     read_plot},
    {{.name = "--geotherm",
      .value = "C_PER_KM",
      .kind = OptionKind::number,
      .group = kGeotherm,
      .help = "each isochore's crossings with the geotherm T = T0 + G z, P = rho g z, instead "
              "of the crossings of two isochores",
      .needs = "a number",
      .label = "Geothermal gradient, °C/km",
      .front_ends = kPython},
     read_geotherm},
    {{.name = "--surface-t",
      .value = "C",
      .kind = OptionKind::number,
      .group = kGeotherm,
      .default_value = "20",
      .help = "T0, the temperature at the surface",
      .needs = "a number",
      .label = "Temperature at the surface, °C",
      .front_ends = kPython},
     read_surface_t},
    {{.name = "--rock-density",
      .value = "G_CM3",
      .kind = OptionKind::number,
      .group = kGeotherm,
      .default_value = "2.7",
      .help = "rho, the density of the rock above: lithostatic",
      .needs = "a number",
      .label = "Density of the rock above, g/cm3",
      .front_ends = kPython},
     read_rock_density},
    {{.name = "--hydrostatic",
      .kind = OptionKind::flag,
      .group = kGeotherm,
      .help = "rho = 1 g/cm3, a column of water, instead of rock",
      .label = "Hydrostatic: a column of water",
      .front_ends = kPython},
     read_hydrostatic},
    {{.name = "--at-t",
      .value = "C",
      .kind = OptionKind::number,
      .group = kTemperature,
      .help = "the pressure of each isochore at C (an independent thermometer) instead; none "
              "outside the isochore's temperatures",
      .needs = "a number",
      .label = "Temperature of an independent thermometer, °C",
      .front_ends = kPython},
     read_at_t},
    {{.name = "--uncorrected",
      .kind = OptionKind::flag,
      .group = kPressure,
      .help = "P_bar even where the table has P_host_bar",
      .label = "Pressures without the host correction",
      .front_ends = kPython},
     read_uncorrected},
    {{.name = "--pressure-unit",
      .value = "UNIT",
      .kind = OptionKind::choice,
      .group = kUnits,
      .default_value = "bar",
      .help = "the unit of the crossings' pressures and the plot's axis: {choices}; the "
              "columns are named by it (P_MPa)",
      .needs = "a unit",
      .label = "Pressures in",
      .front_ends = kPython,
      .choices = pressure_unit_choices},
     read_pressure_unit},
    {{.name = "--temperature-unit",
      .value = "UNIT",
      .kind = OptionKind::choice,
      .group = kUnits,
      .default_value = "C",
      .help = "the same for temperatures: {choices}; --at-t and --surface-t stay in C",
      .needs = "a unit",
      .label = "Temperatures in",
      .front_ends = kPython,
      .choices = temperature_unit_choices},
     read_temperature_unit},
};

// Built on the first call and kept for the life of the program, because cross_options hands out a
// span over this vector. Its entries must stay in the order of kOptions: index_of counts in
// kOptions, and its result is used as an index here too.
const std::vector<const OptionInfo*>& infos() {
    static const std::vector<const OptionInfo*> all = option_infos<CrossOptions>(kOptions);
    return all;
}

// The index of an option in kOptions.
std::size_t index_of(std::string_view name) {
    // A linear search is enough for so short a table. A name that is not in it gives
    // std::size(kOptions), one past the last entry, and the callers index with the result
    // unchecked, so only names listed in kOptions may be passed.
    std::size_t k = 0;
    while (k < std::size(kOptions) && kOptions[k].info.name != name) ++k;
    return k;
}

// The rules between the options, once each has been read: one task, one density of the
// column above, and the geotherm's own options with a geotherm.
std::optional<UsageError> check_rules(const ReadLine& line) {
    // The rules look at what was given on the line, not at the values in the options, since a
    // given value may equal its default: "--rock-density 2.7" leaves the density unchanged but
    // still clashes with --hydrostatic.
    const auto has = [&](std::string_view name) { return line.given[index_of(name)].has_value(); };
    if (has("--geotherm") && has("--at-t"))
        return UsageError{UsageCode::exclusive, "--geotherm", {}, "--at-t"};
    if (has("--rock-density") && has("--hydrostatic"))
        return UsageError{UsageCode::exclusive, "--rock-density", {}, "--hydrostatic"};
    // The options are tried in table order and the first offender is named. With "--hydrostatic
    // --surface-t 10" and no --geotherm, the error names --surface-t, which comes earlier in
    // kOptions. An option added to the group is covered without a change here.
    for (const OptionInfo* o : infos())
        if (o->group == kGeotherm && o->name != "--geotherm" && has(o->name) && !has("--geotherm"))
            return UsageError{UsageCode::needs_option, std::string(o->name), {}, "--geotherm"};
    return std::nullopt;
}

// The synopsis of one task: the program's name and inputs, what the task needs, and the
// options that go with it.
std::string form(std::string_view lead, std::vector<std::string> items,
                 std::initializer_list<std::string_view> groups) {
    // The items passed in come first, then the options group by group in the order asked for, each
    // group in table order. The vector is taken by value, so appending to it leaves the caller's
    // own list untouched.
    for (const std::string_view group : groups)
        for (const OptionInfo* o : infos())
            if (o->group == group) items.push_back(option_syntax(*o));
    return filled(std::string(lead) + " A.csv [B.csv]", items, kUsageWidth, 20);
}

}  // namespace

std::span<const OptionInfo* const> cross_options() { return infos(); }

std::string cross_usage() {
    // References into the option table, so that the loop below can recognize --geotherm by its
    // address and leave it out of the options that merely accompany it.
    const OptionInfo& geotherm = *infos()[index_of("--geotherm")];
    const OptionInfo& at_t = *infos()[index_of("--at-t")];
    std::vector<std::string> geotherm_options;
    for (const OptionInfo* o : infos())
        if (o->group == kGeotherm && o != &geotherm) geotherm_options.push_back(option_syntax(*o));
    // Put in front so that the synopsis opens with the option that selects the task, followed by
    // those that depend on it.
    geotherm_options.insert(geotherm_options.begin(), option_syntax(geotherm, false));
    std::string s =
        form("Usage: quardo-cross", {}, {kOutput, kPressure, kUnits}) +
        form("       quardo-cross", geotherm_options, {kOutput, kPressure, kUnits}) +
        form("       quardo-cross", {option_syntax(at_t, false)}, {kOutput, kPressure, kUnits}) +
        "       quardo-cross --help | --version\n"
        "\n"
        "Reads isochore tables written by quardo-batch --csv and finds where the isochores\n"
        "meet: each other, a geotherm, or an independent temperature. The isochores of\n"
        "coeval aqueous and carbonic inclusions cross at their trapping temperature and\n"
        "pressure.\n"
        "\n";
    // The split follows the column table of the reader, so a column that becomes optional there
    // moves in the help by itself. As the table stands, the label, model, temperature and pressure
    // are required.
    std::vector<std::string> required, optional;
    for (const modes::ObservationColumn& c : cross_table_columns())
        (c.optional ? optional : required).emplace_back(c.name);
    s += wrapped(
        "Columns read, by name in any case (others are ignored): " + joined(required, ", ") + "; " +
        joined(optional, " and ") +
        " where the table has them. An isochore is the rows that share label, model and "
        "isochore, in table order; its temperatures must rise. The pressure is P_host_bar, "
        "corrected for the host mineral, when the table holds values in it, and P_bar otherwise "
        "or with --uncorrected. A row whose pressure is empty ends a piece of the isochore: no "
        "line runs across it. " +
        std::string(interpret::kInterpolationRule) +
        " No line is extended beyond its first or last row. A table may be in any of the units "
        "of quardo-batch --pressure-unit and --temperature-unit (T_K, P_MPa, ...): its "
        "values are read exactly in C and bar, and a note names the units it was read in.");
    // The three headers come from cross_header, without a band and in the default units, so the
    // help shows the names that the output really uses. The band columns are described separately
    // below.
    s += "\n"
         "Two files: every isochore of A.csv with every isochore of B.csv. One file: every\n"
         "pair of its isochores once, but not two isochores of one inclusion (one label).\n"
         "Output, one line per crossing:\n"
         "  " +
         cross_header(CrossTask::Pairs, false) +
         "\n"
         "with --geotherm, one line per crossing of an isochore with the geotherm:\n"
         "  " +
         cross_header(CrossTask::Geotherm, false) +
         "\n"
         "with --at-t, one line per isochore that reaches the temperature:\n"
         "  " +
         cross_header(CrossTask::AtT, false) +
         "\n"
         "\n"
         "Options:\n" +
         options_usage(infos(), kGroups, "quardo-cross") + "\n";
    // The band columns are likewise listed from cross_band_columns for each task rather than
    // spelled out, which keeps this paragraph in step with the tables written.
    s += wrapped(
        "Where a table has the band columns P_p05 and P_p95 (the 5th and 95th "
        "percentiles of the pressure), each line also gives the range of the crossings "
        "of the band edges: " +
        column_list(cross_band_columns(CrossTask::Pairs)) + ", with --geotherm " +
        column_list(cross_band_columns(CrossTask::Geotherm)) + " and with --at-t " +
        column_list(cross_band_columns(CrossTask::AtT)) +
        ". They are empty where an isochore has no band or the bands' overlap leaves "
        "the tables. The bands of a host-corrected table belong to P_host_bar and are "
        "not used with --uncorrected. Numbers are written with as many digits as read "
        "back to the value found.");
    s += "\n"
         "The output is written under a temporary name beside FILE and renamed over it only\n"
         "when complete: a failed or interrupted run changes no file. The output may not be\n"
         "an input, nor the two inputs one file.\n"
         "\n"
         "A row that cannot be used (an unreadable number, a temperature that does not rise\n"
         "along its isochore) is named on standard error with its line, column and reason,\n"
         "and left out; a row with an empty pressure is not a fault. Exit status: 0 no row\n"
         "left out, 2 some rows left out, 1 the command line or an input could not be used\n"
         "or the output could not be written.\n";
    return s;
}

// Checks run from the shape of the line to its meaning: the options are split from the inputs, the
// inputs are counted, the values are read, and last the rules between options are applied. The
// first failure ends the work, so the options are complete only when help, version and error are
// all unset.
CrossCommand parse_cross_command(const std::vector<std::string>& args) {
    CrossCommand c;
    const ReadLine line = read_line(infos(), args);
    c.help = line.help;
    c.version = line.version;
    c.error = line.error;
    // A request for help or the version returns before the inputs are counted, so "--help" alone
    // is not met with a complaint about missing tables.
    if (c.help || c.version || c.error) return c;
    const std::vector<std::string>& positional = line.positional;
    if (positional.empty()) {
        c.error = UsageError{UsageCode::inputs_needed};
        return c;
    }
    // The third input is the first one too many and is the one named: for "a.csv b.csv c.csv
    // d.csv" the error shows c.csv.
    if (positional.size() > 2) {
        c.error = UsageError{UsageCode::unexpected_argument, {}, positional[2]};
        return c;
    }
    // Standard input can be read through only once, so it can stand for one of the two tables but
    // not both. A single "-" is accepted.
    if (positional.size() == 2 && positional[0] == "-" && positional[1] == "-") {
        c.error = UsageError{UsageCode::both_inputs_standard_input};
        return c;
    }
    c.options.inputs = positional;
    c.error = read_values<CrossOptions>(kOptions, line, c.options);
    // A value that cannot be read is reported ahead of a clash between options: "--geotherm x
    // --at-t 300" is told that x is not a number, not that the two exclude each other.
    if (!c.error) c.error = check_rules(line);
    return c;
}

std::string CrossCommand::message() const { return error ? usage_message(*error) : std::string(); }

}  // namespace batch
