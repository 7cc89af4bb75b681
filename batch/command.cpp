// The command line of quardo-batch: its table of options, the rules between them, and its
// usage text.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "batch/densimeter.h"
#include "batch/option_table.h"
#include "batch/run.h"
#include "driver/fields.h"
#include "driver/read_double.h"
#include "eos/minerals/hp2011.h"
#include "modes/registry.h"

namespace batch {
namespace {

// The most threads --jobs may ask for.
constexpr int kMostJobs = 4096;

// Sizes a page of a journal, or a poster's figure, may have, in millimetres.
constexpr double kMinPlotSize = 20.0;
// Both limits are allowed sizes: plot_size accepts exactly 20 and exactly 1000.
constexpr double kMaxPlotSize = 1000.0;

// Joins the codes in the order of all_modes(), as "a, b, c". parse_command puts this list into the
// error for an unknown mode, so a mode added to the registry shows up there without a change here.
std::string mode_codes() {
    std::string s;
    for (const modes::ModeInfo* m : modes::all_modes())
        s += (s.empty() ? "" : ", ") + std::string(m->code);
    return s;
}

// One model outside the report is enough, and a mode without models has none. model_choices uses
// the answer to offer the word "modern", and inapplicable uses it to refuse the interpretation's
// options for a mode that could never satisfy them.
bool has_modern_model(const modes::ModeInfo& mode) {
    for (const modes::ModelEntry& m : mode.models)
        if (!m.in_report) return true;
    return false;
}

// "KKHM-1969, MRK and IAPWS-95, or classic, modern or all"
std::string model_choices(const modes::ModeInfo& mode) {
    std::string s;
    for (std::size_t k = 0; k < mode.models.size(); ++k) {
        // No separator goes before the first name, " and " goes before the last and ", " before
        // the others: three models give "A, B and C", two give "A and B", and a single one stands
        // alone.
        if (k > 0) s += k + 1 == mode.models.size() ? " and " : ", ";
        s += eos::model_name(mode.models[k].model);
    }
    return s + (has_modern_model(mode) ? ", or classic, modern or all" : ", or classic or all");
}

// The models a --model list names, in the mode's order: "classic" those of the report,
// "modern" the others, "all" every one, or their names, in any case. The report's models
// alone give an empty list, the run of no --model.
std::optional<UsageError> models_named(const modes::ModeInfo& mode, std::string_view list,
                                       std::vector<eos::Model>& models) {
    // One flag for each entry of mode.models, at the same index. Collecting flags instead of
    // models makes the order and the repeats of the list irrelevant: "B,A,B" chooses A and B once
    // each, in the mode's order.
    std::vector<bool> chosen(mode.models.size(), false);
    std::size_t start = 0;
    while (true) {
        // find gives npos when no comma is left, and min turns that into the end of the list, so
        // the last name is cut like the others. After a trailing comma start equals list.size(),
        // which substr still accepts, and one more, empty name is looked up.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name = driver::trim(list.substr(start, comma - start));
        bool known = false;
        for (std::size_t k = 0; k < mode.models.size(); ++k) {
            const bool in_report = mode.models[k].in_report;
            // A name may match several models ("all", "classic", "modern"), so the loop goes
            // through every entry and does not stop at the first match.
            const bool named = driver::same_word(name, "all") ||
                               (driver::same_word(name, "classic") && in_report) ||
                               (driver::same_word(name, "modern") && !in_report) ||
                               driver::same_word(name, eos::model_name(mode.models[k].model));
            // Names only add to the choice: a later name never takes back what an earlier one
            // chose.
            chosen[k] = chosen[k] || named;
            known = known || named;
        }
        // Each name must match at least one model by itself. One bad name refuses the whole list,
        // and models keeps what it held, since it is cleared only after the last name has been
        // accepted.
        if (!known) {
            // "modern" can only end up here when every model of the mode belongs to the report,
            // because otherwise it would have matched one. That is a different mistake from a
            // misspelt name, so it has its own code.
            const bool modern = driver::same_word(name, "modern");
            return UsageError{modern ? UsageCode::no_modern_model : UsageCode::unknown_model,
                              "--model", std::string(name), std::string(mode.code),
                              model_choices(mode)};
        }
        // Tested after the name has been handled, so that the last name, which has no comma behind
        // it, is read too.
        if (comma == list.size()) break;
        start = comma + 1;
    }
    models.clear();
    // Stays true only while the choice equals the report's set exactly. With two models of the
    // report and one modern model, the flags {1,1,0} are classic, while {1,0,0} and {1,1,1} are
    // not.
    bool classic = true;
    for (std::size_t k = 0; k < mode.models.size(); ++k) {
        if (chosen[k]) models.push_back(mode.models[k].model);
        classic = classic && chosen[k] == mode.models[k].in_report;
    }
    // A list that spells out the report's models is thus the same run as no --model at all.
    // has_modern_isochores depends on it only in that an empty list contributes no modern model.
    if (classic) models.clear();
    return std::nullopt;
}

// A number option's value: a plain decimal as the input's numbers are, read in double
// precision; empty, with `error` set, for another text.
std::optional<double> decimal_value(std::string_view option, const std::string& text,
                                    std::optional<UsageError>& error) {
    // strict_real puts its explanation here, and it travels as the last field of the error.
    std::string reason;
    // This check has to come before the conversion: what read_double returns is not looked at
    // below, so the form of the text is decided here alone. The error quotes the text as it was
    // given, untrimmed.
    if (!driver::strict_real(text, reason)) {
        error = UsageError{UsageCode::not_a_number, std::string(option), text, {}, reason};
        return std::nullopt;
    }
    // The text is a plain decimal now; only the sign '+' is more than a double's reading takes.
    std::string_view digits = driver::trim(text);
    // The test for empty comes first because front() of an empty view is undefined.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0.0;
    driver::read_double(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// A whole number of decimal digits alone; no value for another text or one beyond 2^64 - 1.
std::optional<std::uint64_t> whole_number(std::string_view text) {
    // from_chars takes no leading space and no '+', so callers that allow surrounding blanks trim
    // the text first, as read_draws and read_seed do.
    std::uint64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n);
    // from_chars stops at the first character that is no digit and still reports success, so stop
    // has to be compared with end: "12x" reads 12 but stops at the x and is refused. A number too
    // large for 64 bits comes back through error.
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end)
        return std::nullopt;
    return n;
}

// The value of --jobs: a whole number from 1 to kMostJobs, digits alone.
std::optional<int> jobs_value(std::string_view text) {
    // Four characters are enough for 4096 and keep n at 9999 or less, so the sum below cannot
    // overflow. The length counts leading zeros as well: "0004" is 4, but "00004" is refused.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int n = 0;
    for (const char c : text) {
        // Signs and blanks are refused here too. Unlike --draws and --seed, the value of --jobs is
        // not trimmed by its reader.
        if (c < '0' || c > '9') return std::nullopt;
        // "128" goes through 1, 12 and 128.
        n = n * 10 + (c - '0');
    }
    // Four digits can still say 0 or a number from 4097 to 9999, which end here.
    if (n < 1 || n > kMostJobs) return std::nullopt;
    return n;
}

// The plot's size "WxH" in millimetres, each within the sizes above.
std::optional<std::pair<double, double>> plot_size(const std::string& text) {
    // The first x of either case divides the text, so "120x100" and "120X100" are the same size.
    // In "120x100x5" the second half is "100x5", which is not a decimal, and the size is refused.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    // decimal_value needs somewhere to put its error, but the reason for one half is dropped:
    // read_size reports a single error for the whole text.
    std::optional<UsageError> unused;
    const std::optional<double> w = decimal_value("--size", text.substr(0, x), unused);
    // An x at the very end makes x + 1 equal to the length, which substr accepts; the empty half
    // is then left to decimal_value.
    const std::optional<double> h = decimal_value("--size", text.substr(x + 1), unused);
    // The two numbers are tested for presence before they are dereferenced. The ranges are written
    // as "not inside", so that a value which compares false with everything, a NaN, would be
    // refused as well.
    if (!w || !h || !(*w >= kMinPlotSize && *w <= kMaxPlotSize) ||
        !(*h >= kMinPlotSize && *h <= kMaxPlotSize))
        return std::nullopt;
    return std::pair{*w, *h};
}

using Read = std::optional<UsageError>;

// The readers from here on share one signature so that kOptions can hold them beside their
// descriptions. Each stores its value in the Options and returns nothing, or returns the error
// that ends the reading. The file names are stored as they come; check_rules later judges "-" and
// how the outputs go together.
Read read_reports(const std::string& v, Options& o) {
    o.reports = v;
    return std::nullopt;
}
// Left empty together with the three other outputs, this field is set to "-" by check_rules, which
// makes the table the default output.
Read read_csv(const std::string& v, Options& o) {
    o.csv = v;
    return std::nullopt;
}
// A "-" is stored here without complaint and refused in check_rules, after the rule that only one
// output may go to standard output.
Read read_plot(const std::string& v, Options& o) {
    o.plot = v;
    return std::nullopt;
}
// Beyond naming the file, a summary is what allows the options of the kSummary group: inapplicable
// refuses them while this field is empty.
Read read_summary(const std::string& v, Options& o) {
    o.summary = v;
    return std::nullopt;
}
// In degrees C whatever the temperature unit of the outputs. Absolute zero itself is refused:
// -273.15 fails and -273.14 passes.
Read read_at_t(const std::string& v, Options& o) {
    Read error;
    const std::optional<double> T = decimal_value("--at-t", v, error);
    if (!T) return error;
    if (!(*T > -273.15)) return UsageError{UsageCode::at_absolute_zero, "--at-t", v};
    o.at_T = *T;
    return std::nullopt;
}
// read_unit is handed the field to fill, so the pressure and the temperature reader differ only in
// the option's name, for the errors, and in the field.
Read read_pressure_unit(const std::string& v, Options& o) {
    return read_unit("--pressure-unit", v, o.units.pressure);
}
Read read_temperature_unit(const std::string& v, Options& o) {
    return read_unit("--temperature-unit", v, o.units.temperature);
}
// The mode must be known before this runs, because the result of find_mode is dereferenced without
// a test and the names are looked up among that mode's models. parse_command checks the mode
// before it reads any value, and inapplicable_options skips the reading for an unknown mode.
Read read_model(const std::string& v, Options& o) {
    return models_named(*modes::find_mode(o.mode), v, o.models);
}
Read read_tstep(const std::string& v, Options& o) {
    Read error;
    const std::optional<double> step = decimal_value("--tstep", v, error);
    if (!step) return error;
    // The smallest step itself is allowed; zero and negative steps fail here too. The error
    // carries the limit as text, taken from the constant, so the message follows a change of it.
    if (!(*step >= kSmallestStep))
        return UsageError{UsageCode::step_below_resolution, "--tstep", v,
                          modes::number_text(kSmallestStep)};
    o.model_options.step = *step;
    return std::nullopt;
}
Read read_tmax(const std::string& v, Options& o) {
    Read error;
    const std::optional<double> top = decimal_value("--tmax", v, error);
    if (!top) return error;
    // The range is open below and closed above: absolute zero is refused, kHighestTmax is
    // accepted.
    if (!(*top > -273.15 && *top <= kHighestTmax))
        return UsageError{UsageCode::temperature_out_of_range, "--tmax", v,
                          modes::number_text(kHighestTmax)};
    o.model_options.tmax = *top;
    return std::nullopt;
}
Read read_jobs(const std::string& v, Options& o) {
    const std::optional<int> n = jobs_value(v);
    // jobs_value does not say what was wrong, so every refusal, whether "0", "x" or "5000", gets
    // the same message with the allowed range.
    if (!n)
        return UsageError{
            UsageCode::bad_thread_count, "--jobs", v, {}, "from 1 to " + std::to_string(kMostJobs)};
    o.jobs = *n;
    return std::nullopt;
}
Read read_host(const std::string& v, Options& o) {
    // Stored before it is tested, unlike in the other readers: an unknown mineral leaves host
    // empty even if it was set before. The name is trimmed, and the error lists the names that
    // would have been accepted.
    o.interpretation.host = eos::minerals::mineral(driver::trim(v));
    if (!o.interpretation.host)
        return UsageError{UsageCode::unknown_host, "--host", v, {}, eos::minerals::mineral_names()};
    return std::nullopt;
}
// Shared by the six --sd-* options. sd is a reference to the field of `o` that belongs to the
// option, and option is the name that appears in the errors, so a caller must pass a matching
// pair.
Read read_deviation(std::string_view option, const std::string& v, double& sd, Options& o) {
    Read error;
    const std::optional<double> value = decimal_value(option, v, error);
    if (!value) return error;
    // Zero is a valid deviation; only values below it are refused.
    if (!(*value >= 0.0)) return UsageError{UsageCode::negative_deviation, std::string(option), v};
    sd = *value;
    // Records that a deviation was given, even when its value is 0, so this cannot be told later
    // from the numbers alone.
    o.sd_given = true;
    return std::nullopt;
}
Read read_sd_th(const std::string& v, Options& o) {
    return read_deviation("--sd-th", v, o.interpretation.sd_TH, o);
}
Read read_sd_tm(const std::string& v, Options& o) {
    return read_deviation("--sd-tm", v, o.interpretation.sd_Tm, o);
}
Read read_sd_tv(const std::string& v, Options& o) {
    return read_deviation("--sd-tv", v, o.interpretation.sd_TV, o);
}
Read read_sd_f(const std::string& v, Options& o) {
    return read_deviation("--sd-f", v, o.interpretation.sd_F, o);
}
Read read_sd_thtot(const std::string& v, Options& o) {
    return read_deviation("--sd-thtot", v, o.interpretation.sd_THtot, o);
}
// Digits with optional blanks around them, from 1 to kMostDraws.
Read read_draws(const std::string& v, Options& o) {
    const std::optional<std::uint64_t> n = whole_number(driver::trim(v));
    // The range is checked on 64 bits before the value is narrowed to int below. In the other
    // order 4294967297, which is 2^32 + 1, would be cut to 1 on a 32-bit int and pass.
    if (!n || *n < 1 || *n > std::uint64_t(kMostDraws))
        return UsageError{UsageCode::bad_whole_number,
                          "--draws",
                          v,
                          {},
                          "from 1 to " + std::to_string(kMostDraws)};
    o.interpretation.draws = int(*n);
    return std::nullopt;
}
// Every 64-bit value is a seed, 0 included, so there is no range to check here: whole_number
// already refuses 18446744073709551616, one more than the largest.
Read read_seed(const std::string& v, Options& o) {
    const std::optional<std::uint64_t> n = whole_number(driver::trim(v));
    if (!n)
        return UsageError{
            UsageCode::bad_whole_number, "--seed", v, {}, "from 0 to 18446744073709551615"};
    o.interpretation.seed = *n;
    return std::nullopt;
}
Read read_size(const std::string& v, Options& o) {
    // Width and height are accepted or refused together, so an error never leaves a new width
    // beside an old height.
    const std::optional<std::pair<double, double>> mm = plot_size(v);
    if (!mm) return UsageError{UsageCode::bad_plot_size, "--size", v};
    o.plot_options.width_mm = mm->first;
    o.plot_options.height_mm = mm->second;
    return std::nullopt;
}
Read read_plot_tmax(const std::string& v, Options& o) {
    Read error;
    const std::optional<double> top = decimal_value("--plot-tmax", v, error);
    if (!top) return error;
    // Only the lower limit is checked. The axis is not bound by kHighestTmax as --tmax is, and the
    // error therefore carries no limit.
    if (!(*top > -273.15)) return UsageError{UsageCode::temperature_out_of_range, "--plot-tmax", v};
    o.plot_options.tmax = *top;
    return std::nullopt;
}
Read read_plot_pmax(const std::string& v, Options& o) {
    Read error;
    const std::optional<double> top = decimal_value("--plot-pmax", v, error);
    if (!top) return error;
    // Zero is refused whether or not the axis is logarithmic: the options are read one by one, and
    // this reader does not look at log_p.
    if (!(*top > 0.0)) return UsageError{UsageCode::pressure_not_positive, "--plot-pmax", v};
    o.plot_options.pmax = *top;
    return std::nullopt;
}
// A switch has no value, so the text is ignored; being called at all is what turns the logarithmic
// axis on.
Read read_log_p(const std::string&, Options& o) {
    o.plot_options.log_p = true;
    return std::nullopt;
}
// The value is either the name of a published densimeter or a file of standards. Both are kept in
// o.densimeter, but only a published one sets densimeter_choice, so a non-empty densimeter with no
// choice means a file. The rules for --densimeter-degree in inapplicable depend on that pair.
Read read_densimeter(const std::string& v, Options& o) {
    if (v == "-")
        return UsageError{UsageCode::densimeter_from_standard_input,
                          "--densimeter",
                          v,
                          {},
                          eos::co2::preset_names()};
    // Kept exactly as given, since it may be a file name; only the lookup among the published
    // names below uses a trimmed copy.
    o.densimeter = v;
    // A text that is no published name is not an error here. It is taken for a file, which this
    // reader does not open.
    if (const std::optional<eos::co2::Densimeter> preset =
            eos::co2::preset_densimeter(driver::trim(v)))
        o.densimeter_choice = std::make_shared<const eos::co2::Densimeter>(*preset);
    return std::nullopt;
}
Read read_densimeter_degree(const std::string& v, Options& o) {
    const std::optional<std::uint64_t> n = whole_number(driver::trim(v));
    // The limits are converted to the unsigned type of the number so that both sides of each
    // comparison have the same type. The value fits an int once it has passed, which makes the
    // narrowing below exact.
    if (!n || *n < std::uint64_t(kMinDensimeterDegree) || *n > std::uint64_t(kMaxDensimeterDegree))
        return UsageError{UsageCode::bad_whole_number,
                          "--densimeter-degree",
                          v,
                          {},
                          "from " + std::to_string(kMinDensimeterDegree) + " to " +
                              std::to_string(kMaxDensimeterDegree)};
    o.densimeter_degree = int(*n);
    return std::nullopt;
}
// Although it belongs to the Raman group, this deviation also sets sd_given, like those of the
// interpretation.
Read read_sd_delta(const std::string& v, Options& o) {
    return read_deviation("--sd-delta", v, o.interpretation.sd_delta, o);
}

// A mode's words under its line of the usage, indented beside its code; "" for none.
std::string indented(std::string_view words) {
    return filled(std::string(7, ' '), words_of(words), kUsageWidth, 7);
}

// The first text of each pair is a word that models_named understands, the second is for display.
// The names of single models work in --model as well but are not offered here, as they depend on
// the mode.
std::vector<Choice> model_list_choices() {
    return {{"classic", "classic (those of the report)"}, {"modern", "modern"}, {"all", "all"}};
}

// The names of a list written one to a line.
std::vector<std::string> names_of(const std::string& lines) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // A line break at the end adds no empty name: "a\nb\n" gives "a" and "b", because start then
    // equals the size. An empty line in the middle would give an empty name.
    while (start < lines.size()) {
        // As in models_named, min turns a missing line break into the end of the text, so the last
        // name needs none behind it.
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        names.push_back(lines.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// The bare name is what read_densimeter looks up; "(published)" belongs only to the text shown.
// The names are asked for one to a line because names_of splits at line breaks alone, which keeps
// a name with blanks or commas whole.
std::vector<Choice> densimeter_choices() {
    std::vector<Choice> out;
    for (const std::string& name : names_of(eos::co2::preset_names("\n")))
        out.push_back({name, name + " (published)"});
    return out;
}

// Both limits are included, as in read_densimeter_degree, which checks against the same two
// constants.
std::vector<Choice> degree_choices() {
    std::vector<Choice> out;
    for (int n = kMinDensimeterDegree; n <= kMaxDensimeterDegree; ++n)
        out.push_back({std::to_string(n), std::to_string(n)});
    return out;
}

// The value and the text shown are the same here, a name from the list that read_host also prints
// in its error.
std::vector<Choice> host_choices() {
    std::vector<Choice> out;
    for (const std::string& name : names_of(eos::minerals::mineral_names("\n")))
        out.push_back({name, name});
    return out;
}

// The groups of the options, in the order of the usage text.
constexpr std::string_view kOutput = "output";
// These constants do more than sort the usage text. check_rules and inapplicable choose their
// rules by the group, so moving an option to another group changes when it is accepted. An option
// in this one is refused unless --summary is given.
constexpr std::string_view kSummary = "summary";
constexpr std::string_view kUnits = "units";
// A given option of this group needs --plot. The option --plot itself is in kOutput and so is not
// caught by its own rule.
constexpr std::string_view kPlot = "plot";
constexpr std::string_view kModel = "model";
constexpr std::string_view kRun = "run";
// Options of this group need a mode with a modern model and a run that asks for modern isochores.
constexpr std::string_view kInterpretation = "interpretation";
// Options of this group need a mode that has densimeter columns. check_rules tests them before the
// interpretation's.
constexpr std::string_view kRaman = "raman";
constexpr OptionGroup kGroups[] = {
    {kOutput, "Outputs", {}, 0},
    {kSummary, "Pressure at a temperature",
     "The summary's pressure on each isochore at the temperature of an independent "
     "thermometer.",
     5},
    {kUnits, "Units", {}, 6},
    {kPlot, "Plot", {}, 7},
    {kModel, "Equations of state", {}, 1},
    {kRun, "Run", {}, 2},
    {kInterpretation, "Host mineral and uncertainty",
     "For the isochores of the modern models: the host's expansion and compression, and bands "
     "from Monte Carlo draws of the observations.",
     3},
    {kRaman, "Raman densimeter (CO2)",
     "For a splitting Δ of the CO2 Fermi diad (raman_delta). A published densimeter holds for "
     "the instrument it was made on: on another, its densities may be off by 0.05 g/cm³ or "
     "more; standards of your own are better.",
     4},
};

// Every option of quardo-batch, in the order of the synopsis.
const Option<Options> kOptions[] = {
    {{.name = "--reports",
      .value = "FILE",
      .kind = OptionKind::file,
      .group = kOutput,
      .help = "every row's report, one after the other (\"-\": standard output)",
      .needs = "a file name",
      .label = "Reports of every row"},
     read_reports},
    {{.name = "--csv",
      .value = "FILE",
      .kind = OptionKind::file,
      .group = kOutput,
      .help = "the isochores as a table: one line per inclusion, temperature and equation of "
              "state, with composition and density (\"-\": standard output, where it goes "
              "when no output is named)",
      .needs = "a file name",
      .label = "Isochore table"},
     read_csv},
    {{.name = "--summary",
      .value = "FILE",
      .kind = OptionKind::file,
      .group = kOutput,
      .help = "one line per input row and model (and isochore): row, the input's own columns "
              "as given, model, the values at homogenization, the isochore's slope there, "
              "the interpretation asked for, and why a model gives the row none (\"-\": "
              "standard output)",
      .needs = "a file name",
      .label = "Summary"},
     read_summary},
    {{.name = "--plot",
      .value = "FILE",
      .kind = OptionKind::file,
      .group = kOutput,
      .help = "the isochores drawn in P-T space from their homogenization states on the "
              "liquid-vapour curve; FILE ends in .svg, .png or .pdf; a column \"group\" in the "
              "input colours by group",
      .needs = "a file name",
      .label = "Plot"},
     read_plot},
    {{.name = "--at-t",
      .value = "C",
      .kind = OptionKind::number,
      .group = kSummary,
      .help = "the summary's P_at_T_bar: each isochore's pressure at C (an independent "
              "thermometer's temperature, in C whatever --temperature-unit), with its host "
              "correction and band where those are asked for; none below homogenization",
      .needs = "a temperature",
      .label = "Temperature of an independent thermometer, °C",
      .front_ends = kPython | kPage},
     read_at_t},
    {{.name = "--pressure-unit",
      .value = "UNIT",
      .kind = OptionKind::choice,
      .group = kUnits,
      .default_value = "bar",
      .help = "the unit of every pressure of the table, the summary and the plot: {choices}; "
              "the columns are named by it (P_MPa); options and the input stay in bar",
      .needs = "a unit",
      .label = "Pressures in",
      .front_ends = kPython | kPage,
      .choices = pressure_unit_choices},
     read_pressure_unit},
    {{.name = "--temperature-unit",
      .value = "UNIT",
      .kind = OptionKind::choice,
      .group = kUnits,
      .default_value = "C",
      .help = "the same for temperatures: {choices} (T_K = T_C + 273.15); options and the "
              "input stay in C",
      .needs = "a unit",
      .label = "Temperatures in",
      .front_ends = kPython | kPage,
      .choices = temperature_unit_choices},
     read_temperature_unit},
    {{.name = "--model",
      .value = "LIST",
      .kind = OptionKind::text,
      .group = kModel,
      .default_value = "classic",
      .help = "the equations of state of the table and the plot, separated by commas, in any "
              "case: classic (those of the report), modern, all, or their names",
      .needs = "a list of models",
      .label = "Models",
      .hint = "Classic: the equations of the report, the same as the report's numbers; modern: "
              "the reference equations of today; all: both.",
      .keyword = "models",
      .front_ends = kPython | kPage,
      .choices = model_list_choices},
     read_model},
    {{.name = "--tstep",
      .value = "STEP",
      .kind = OptionKind::number,
      .group = kModel,
      .default_value = "25",
      .help = "degrees C between the isochore temperatures of the modern models: TH, then "
              "every multiple of STEP above it, at least 0.01",
      .needs = "a temperature step",
      .label = "Temperature step of the modern isochores, °C",
      .front_ends = kPython | kPage},
     read_tstep},
    {{.name = "--tmax",
      .value = "TMAX",
      .kind = OptionKind::number,
      .group = kModel,
      .default_value = "1000",
      .help = "the highest isochore temperature of the modern models, C, at most 2000; an "
              "isochore also ends at its model's pressure limit",
      .needs = "a temperature",
      .label = "Highest temperature of the modern isochores, °C",
      .front_ends = kPython | kPage},
     read_tmax},
    {{.name = "--jobs",
      .value = "N",
      .kind = OptionKind::whole,
      .group = kRun,
      .help = "the rows computed on N threads (default: one per core); the outputs are the "
              "same for any N",
      .label = "Threads",
      .front_ends = kPython},
     read_jobs},
    {{.name = "--host",
      .value = "MINERAL",
      .kind = OptionKind::choice,
      .group = kInterpretation,
      .help = "the modern isochores corrected for the expansion and compression of the host: "
              "{choices} (Holland and Powell 2011); column P_host_bar",
      .needs = "a host mineral",
      .label = "Host mineral",
      .hint = "Corrects the modern isochores for the expansion and compression of the host "
              "(Holland and Powell 2011).",
      .front_ends = kPython | kPage,
      .choices = host_choices},
     read_host},
    {{.name = "--sd-th",
      .value = "SD",
      .kind = OptionKind::number,
      .group = kInterpretation,
      .help = "one standard deviation of TH, C, for every row (default 0)",
      .needs = "a standard deviation",
      .label = "Standard deviation of TH, °C",
      .front_ends = kPython | kPage},
     read_sd_th},
    {{.name = "--sd-tm",
      .value = "SD",
      .kind = OptionKind::number,
      .group = kInterpretation,
      .help = "one standard deviation of Tm, C, for every row (default 0)",
      .needs = "a standard deviation",
      .label = "Standard deviation of Tm, °C",
      .front_ends = kPython | kPage},
     read_sd_tm},
    {{.name = "--sd-tv",
      .value = "SD",
      .kind = OptionKind::number,
      .group = kInterpretation,
      .help = "the same of TV, C (chm)",
      .needs = "a standard deviation",
      .label = "Standard deviation of TV, °C",
      .front_ends = kPython},
     read_sd_tv},
    {{.name = "--sd-f",
      .value = "SD",
      .kind = OptionKind::number,
      .group = kInterpretation,
      .help = "the same of F, the CO2 volume fraction (chm)",
      .needs = "a standard deviation",
      .label = "Standard deviation of F",
      .front_ends = kPython},
     read_sd_f},
    {{.name = "--sd-thtot",
      .value = "SD",
      .kind = OptionKind::number,
      .group = kInterpretation,
      .help = "the same of TH_total, C (chm)",
      .needs = "a standard deviation",
      .label = "Standard deviation of TH_total, °C",
      .front_ends = kPython},
     read_sd_thtot},
    {{.name = "--draws",
      .value = "N",
      .kind = OptionKind::whole,
      .group = kInterpretation,
      .help = "Monte Carlo draws per row (default 1000 when a standard deviation is given by "
              "option or column)",
      .needs = "a number of draws",
      .label = "Monte Carlo draws",
      .hint = "1000 where a standard deviation is given and this is left empty.",
      .front_ends = kPython | kPage},
     read_draws},
    {{.name = "--seed",
      .value = "S",
      .kind = OptionKind::whole,
      .group = kInterpretation,
      .default_value = "1",
      .help = "the seed of the draws, a whole number",
      .needs = "a seed",
      .label = "Seed of the draws",
      .front_ends = kPython | kPage},
     read_seed},
    {{.name = "--size",
      .value = "WxH",
      .kind = OptionKind::text,
      .group = kPlot,
      .default_value = "120x100",
      .help = "the plot's size in millimetres, each 20 to 1000; a PNG has 300 dots per inch",
      .needs = "the width and height in millimetres",
      .label = "Size of the plot, mm"},
     read_size},
    {{.name = "--plot-tmax",
      .value = "C",
      .kind = OptionKind::number,
      .group = kPlot,
      .help = "the right end of the plot's temperature axis (default: what the valid "
              "isochores reach, the modern ones where drawn)",
      .needs = "a temperature",
      .label = "Right end of the temperature axis, °C",
      .front_ends = kPage},
     read_plot_tmax},
    {{.name = "--plot-pmax",
      .value = "BAR",
      .kind = OptionKind::number,
      .group = kPlot,
      .help = "the top of the plot's pressure axis (default: the same)",
      .needs = "a pressure",
      .label = "Top of the pressure axis, bar",
      .front_ends = kPage},
     read_plot_pmax},
    {{.name = "--log-p",
      .kind = OptionKind::flag,
      .group = kPlot,
      .help = "a logarithmic pressure axis",
      .label = "Logarithmic pressure axis",
      .front_ends = kPage},
     read_log_p},
    {{.name = "--densimeter",
      .value = "NAME|FILE",
      .kind = OptionKind::text,
      .group = kRaman,
      .help = "co2: the densimeter of raman_delta: {choices} (published, each for the instrument "
              "it was made on), or FILE, a CSV of standards with the columns delta,rho (g/cm3) "
              "or delta,T_C,P_bar (a gas cell, its density from Span-Wagner)",
      .needs = "a densimeter or a file of standards",
      .label = "Densimeter",
      .front_ends = kPython | kPage,
      .choices = densimeter_choices},
     read_densimeter},
    {{.name = "--densimeter-degree",
      .value = "N",
      .kind = OptionKind::whole,
      .group = kRaman,
      .default_value = "2",
      .help = "the degree of the polynomial fitted to FILE, 1 to 3",
      .needs = "a degree",
      .label = "Degree of the polynomial fitted to the standards",
      .front_ends = kPython | kPage,
      .choices = degree_choices},
     read_densimeter_degree},
    {{.name = "--sd-delta",
      .value = "SD",
      .kind = OptionKind::number,
      .group = kRaman,
      .help = "one standard deviation of raman_delta, cm-1, for every row (default 0; the "
              "column raman_delta_sd gives a row's own)",
      .needs = "a standard deviation",
      .label = "Standard deviation of Δ, cm⁻¹",
      .front_ends = kPython | kPage},
     read_sd_delta},
};

// Built once, at the first call, and kept to the end of the program, so the spans and pointers
// handed out stay valid. read_line works from this list while the rules index kOptions with the
// same k, so the order here must remain that of the table.
const std::vector<const OptionInfo*>& infos() {
    static const std::vector<const OptionInfo*> all = option_infos<Options>(kOptions);
    return all;
}

// True when the options ask for modern isochores: of a modern model, or of Raman splittings
// in a mode that has them.
bool has_modern_isochores(const modes::ModeInfo& mode, const Options& o) {
    // A densimeter counts only in a mode with a column for the splittings; there it brings modern
    // isochores whatever --model says.
    bool modern = !o.densimeter.empty() && !mode.densimeter_columns.empty();
    // An empty list, the run of the report's models, adds nothing. The index found for each model
    // is used without a test, so the models must belong to this mode, as those chosen by
    // models_named do.
    for (const eos::Model m : o.models)
        modern = modern || !mode.models[modes::model_index(mode, m)].in_report;
    return modern;
}

// The rules between the options, once each has been read: the densimeter's options and the
// interpretation where they apply (inapplicable), one output at most goes to standard
// output, the plot has a file name, the summary's options have a summary (inapplicable) and
// what shapes the plot needs one.
std::optional<UsageError> check_rules(const ReadLine& line, Options& o) {
    // The Raman splittings' options first, then the interpretation's, each in the table's order.
    for (const std::string_view group : {kRaman, kInterpretation}) {
        // The whole table is walked once for each of the two groups, and the first rule broken is
        // the one reported. With both a Raman option and an interpretation option out of place,
        // the Raman one is named, even if the other came first on the command line.
        for (std::size_t k = 0; k < std::size(kOptions); ++k) {
            const OptionInfo& info = kOptions[k].info;
            // given[k] is the value given for kOptions[k], or empty when the option was absent.
            // Options that were not given are never refused, even where they would not apply.
            if (info.group != group || !line.given[k]) continue;
            if (std::optional<UsageError> e = inapplicable(info, o)) return e;
        }
    }
    // The first output option that was given "-", in the table's order; a second one is an error
    // that names both.
    const OptionInfo* to_stdout = nullptr;
    for (std::size_t k = 0; k < std::size(kOptions); ++k) {
        const OptionInfo& info = kOptions[k].info;
        // An option that was not given has an empty optional here, which compares unequal to "-",
        // so this one test also skips the absent ones.
        if (info.kind != OptionKind::file || line.given[k] != "-") continue;
        if (to_stdout != nullptr)
            return UsageError{UsageCode::both_standard_output,
                              std::string(to_stdout->name),
                              {},
                              std::string(info.name)};
        to_stdout = &info;
    }
    // After the rule above, so "--csv - --plot -" is reported as two outputs on standard output,
    // and "--plot -" alone as a plot without a file.
    if (o.plot == "-") return UsageError{UsageCode::plot_needs_file};
    for (std::size_t k = 0; k < std::size(kOptions); ++k) {
        const OptionInfo& info = kOptions[k].info;
        // Only now, after the outputs have been checked, because these options depend on one of
        // them.
        if (info.group != kSummary || !line.given[k]) continue;
        if (std::optional<UsageError> e = inapplicable(info, o)) return e;
    }
    for (std::size_t k = 0; k < std::size(kOptions); ++k) {
        const OptionInfo& info = kOptions[k].info;
        // Even an option that repeats its default, such as "--size 120x100", needs a plot, because
        // what counts is that it was given and not its value.
        if (info.group == kPlot && line.given[k] && o.plot.empty())
            return UsageError{UsageCode::needs_plot, std::string(info.name)};
    }
    // Comes last, so that the "-" set here does not take part in the rules above. With no output
    // named, the table goes to standard output.
    if (o.reports.empty() && o.csv.empty() && o.summary.empty() && o.plot.empty()) {
        o.csv = "-";
        // Lets later code tell this default from a "--csv -" that was asked for, since both leave
        // the same csv field.
        o.table_by_default = true;
    }
    return std::nullopt;
}

}  // namespace

// The list is a static of infos(), so the span stays valid for the rest of the program.
std::span<const OptionInfo* const> batch_options() { return infos(); }

std::span<const OptionGroup> batch_option_groups() { return kGroups; }

// Judges an option as if it had been given, against the other values in `o`, and does not check
// whether it was. check_rules asks only about options on the command line, while
// inapplicable_options asks about the whole table. Options of the groups without a rule here
// always apply.
std::optional<UsageError> inapplicable(const OptionInfo& option, const Options& o) {
    const modes::ModeInfo* mode = modes::find_mode(o.mode);
    // Without a known mode there is nothing to judge against, so no option is refused.
    // parse_command reports an unknown mode itself, before the rules run.
    if (mode == nullptr) return std::nullopt;
    if (option.group == kRaman) {
        // The Raman splittings of modes with a column of them, with a densimeter.
        if (mode->densimeter_columns.empty()) {
            // The codes of the modes that do have such a column, so that the error can say where
            // the option would work.
            std::vector<std::string> with;
            for (const modes::ModeInfo* m : modes::all_modes())
                if (!m->densimeter_columns.empty()) with.emplace_back(m->code);
            return UsageError{UsageCode::densimeter_not_in_mode,
                              std::string(option.name),
                              {},
                              std::string(mode->code),
                              joined(with, " and ")};
        }
        // The degree shapes the polynomial fitted to a file of standards. It is refused without a
        // densimeter, as there is nothing to fit, and with a published one, where
        // densimeter_choice is set; the two cases have codes of their own. Only a densimeter that
        // is a file passes.
        if (option.name == "--densimeter-degree" && (o.densimeter.empty() || o.densimeter_choice))
            return UsageError{o.densimeter.empty() ? UsageCode::degree_needs_standards
                                                   : UsageCode::degree_of_published,
                              std::string(option.name)};
        // The deviation, unlike the degree, is accepted with a published densimeter as well as
        // with a file.
        if (option.name == "--sd-delta" && o.densimeter.empty())
            return UsageError{UsageCode::deviation_needs_densimeter, std::string(option.name)};
    }
    // The summary's pressure at a temperature, with a summary.
    if (option.group == kSummary && o.summary.empty())
        return UsageError{UsageCode::needs_option, std::string(option.name), {}, "--summary FILE"};
    // Two separate refusals. A mode without any modern model can never take the option, and the
    // error names the mode. A mode that has some, but whose run asks for none, can be mended by a
    // modern --model or, where it has the columns, by --densimeter, so it is tested second.
    if (option.group == kInterpretation) {
        if (!has_modern_model(*mode))
            return UsageError{UsageCode::mode_without_modern_model,
                              std::string(option.name),
                              {},
                              std::string(mode->code)};
        if (!has_modern_isochores(*mode, o))
            return UsageError{UsageCode::needs_modern_model, std::string(option.name)};
    }
    return std::nullopt;
}

// Gives one entry for every option of the table, in its order, whether or not it is among args:
// empty where the option applies, else the reason it does not. For an unknown mode all entries are
// empty.
std::vector<std::optional<UsageError>> inapplicable_options(std::string_view mode,
                                                            const std::vector<std::string>& args) {
    Options o;
    o.mode = mode;
    // Puts the mode and a "-" in the places of MODE and INPUT.csv, so that the line has the form
    // read_line gets from parse_command.
    std::vector<std::string> line = {std::string(mode), "-"};
    line.insert(line.end(), args.begin(), args.end());
    // An error of the line is not reported from here; only the values found in it are used. They
    // are all read into `o` before the first option is judged, since the answer for one depends on
    // others: --sd-delta, for instance, on --densimeter.
    const ReadLine read = read_line(infos(), line);
    // Every value that can be read, whatever the others.
    if (modes::find_mode(mode) != nullptr)
        for (std::size_t k = 0; k < std::size(kOptions) && k < read.given.size(); ++k)
            if (read.given[k]) static_cast<void>(kOptions[k].read(*read.given[k], o));
    std::vector<std::optional<UsageError>> out;
    for (const Option<Options>& option : kOptions) out.push_back(inapplicable(option.info, o));
    return out;
}

// The modes, their columns and models, and the options come from the same tables that the parser
// uses, so an addition there appears here by itself. The paragraphs between them are fixed text,
// and what they say of modes, columns and limits has to be kept in step by hand.
std::string usage() {
    // The two positional arguments open the synopsis, and the options follow in the order of
    // kOptions.
    std::vector<std::string> items = {"MODE", "INPUT.csv"};
    for (const OptionInfo* o : infos()) items.push_back(option_syntax(*o));
    std::string s =
        filled("Usage: quardo-batch", items, kUsageWidth, 20) +
        "       quardo-batch --help | --version\n"
        "\n"
        "Runs the calculation of one quardo mode on every row of a CSV file (a header row,\n"
        "then one row per inclusion) and writes the same reports as the interactive program,\n"
        "a table of the isochores and a plot of them in P-T space.\n"
        "\n"
        "Modes and the columns they read (header names in any case; other columns are\n"
        "ignored):\n";
    for (const modes::ModeInfo* m : modes::all_modes()) {
        s += "  " + std::string(m->code) + "  " + std::string(m->title) + ": ";
        for (std::size_t k = 0; k < m->columns.size(); ++k) {
            if (k > 0) s += ", ";
            s += m->columns[k].name;
        }
        s += "\n" + indented(m->help);
    }
    s += "Fields are separated by commas, semicolons or tabs, as the header line has them.\n"
         "Numbers are decimals such as -12.5 or -12,5 (a comma between digits, quoted where\n"
         "commas separate the fields; a comma alone where they do not), the sign - or the\n"
         "minus sign U+2212: no exponent, no thousands separator. Temperatures lie above\n"
         "-273.15.\n"
         "\n"
         "Equations of state of the isochores (the table's model column, the plot legend,\n"
         "--model), those of the report first, then the modern ones:\n";
    // Both are filled in the loop over the modes and printed after it, so that the list of models
    // is not broken up by longer remarks.
    std::vector<std::string> with_CO2_density;
    std::string notes;
    for (const modes::ModeInfo* m : modes::all_modes()) {
        s += "  " + std::string(m->code) + "  ";
        // The modern names are set aside while the report's go straight into the line, and are
        // added behind them after "; modern: ".
        std::string modern;
        for (std::size_t k = 0; k < m->models.size(); ++k) {
            const std::string_view name = eos::model_name(m->models[k].model);
            if (!m->models[k].in_report) {
                modern += (modern.empty() ? "" : ", ") + std::string(name);
                continue;
            }
            // The comma depends on the place in mode.models, not on whether a name was already
            // written, so the models of the report must stand before the modern ones there. With a
            // modern model first, the line would open with a comma.
            if (k > 0) s += ", ";
            s += name;
        }
        // A mode with the report's models alone gets no "; modern:" part.
        if (!modern.empty()) s += "; modern: " + modern;
        s += "\n";
        // The closing parenthesis is joined to the text before it is split into words, so it stays
        // attached to the last word and cannot end up alone on a line.
        if (!m->models_help.empty())
            notes += filled("  (" + std::string(m->code) + ":",
                            words_of(std::string(m->models_help) + ")"), kUsageWidth, 3);
        // Collects the modes whose table has the rho_CO2 column, for the sentence after the list.
        if (std::find(m->inclusion_columns.begin(), m->inclusion_columns.end(),
                      modes::TableColumn::rho_CO2) != m->inclusion_columns.end())
            with_CO2_density.emplace_back(m->code);
    }
    s += notes;
    // The column's name and meaning are taken from its description, so this sentence says the same
    // as the table's own definition.
    const modes::ColumnInfo& rho_CO2 = modes::column_info(modes::TableColumn::rho_CO2);
    s += wrapped("The table of " + joined(with_CO2_density, " and ") + " has " +
                 std::string(rho_CO2.name) + ": " + std::string(rho_CO2.meaning) + ".");
    s += "\n"
         "Options:\n" +
         options_usage(infos(), kGroups, "quardo-batch") +
         "\n"
         "Uncertainty (modern models only): the columns TH_sd, Tm_sd, TV_sd, F_sd and\n"
         "THtot_sd of the input give a row's own standard deviations and win over the --sd-*\n"
         "options; an empty field takes the option's value. Each draw takes TH and Tm (chm:\n"
         "TH, TV, F and TH_total) from normal distributions and computes the whole chain\n"
         "again (salinity or bulk, Ph, density, isochore, host correction); at a temperature\n"
         "below its own TH a draw has the pressure of its liquid-vapour curve (chm: below its\n"
         "own TH_total it is outside). The table gains P_p05, P_p50, P_p95 (percentiles of\n"
         "the pressure, of P_host_bar with --host), for hal W_p05, W_p95, and draws_out: the\n"
         "draws outside the model at that temperature (above the critical temperature, no\n"
         "salinity, no pressure), left out of the percentiles. The same seed gives the same\n"
         "numbers on any number of threads. Lines of the classic models leave these columns\n"
         "empty.\n"
         "\n"
         "Raman splittings (co2, --densimeter): each gives the density of the densimeter\n"
         "and Span-Wagner lines of isochore \"raman\" (columns raman_delta, rho_gcm3,\n"
         "V_cm3mol, TH_C where the saturated density is that density, Ph_bar), whatever\n"
         "--model says; lines outside the densimeter's range are not valid. With draws, the\n"
         "splitting is drawn with its standard deviation and, for FILE, the coefficients\n"
         "with their covariance; the table gains rho_p05 and rho_p95. The densimeter's\n"
         "coefficients, residual standard deviation and range go to standard error.\n"
         "\n"
         "Each output is written under a temporary name beside FILE and renamed over it only\n"
         "when the whole run succeeded: a failed or interrupted run changes no file. No\n"
         "output may be the input or another output.\n"
         "\n"
         "A row that cannot be used (a missing or unreadable value, or one the interactive\n"
         "mode refuses) is named on standard error with its line, column and reason, and\n"
         "left out. A modern model that cannot take a row (TH above the critical or below\n"
         "the triple point of its equation, say) names it the same way and gives it no\n"
         "isochore; the other models still do. A row of a kind a model is not for (hal:\n"
         "halite dissolving after the vapour bubble, clathrate melting for Driesner, the\n"
         "vapour for the classic equations) gets a note.\n"
         "Exit status: 0 every row used, 2 some rows left out or refused by a model asked\n"
         "for, 1 the command line or the input could not be used or an output could not\n"
         "be written.\n";
    return s;
}

// Works in stages, each needing the one before: the line is split into positional arguments and
// option texts, the mode is checked, the texts are turned into values, and the rules between them
// are applied. The first error ends the work, and the options then hold only what was read up to
// that point.
Command parse_command(const std::vector<std::string>& args) {
    Command c;
    const ReadLine line = read_line(infos(), args);
    c.help = line.help;
    c.version = line.version;
    c.error = line.error;
    // Before the positional arguments are counted, so that --help or --version alone is a complete
    // command line.
    if (c.help || c.version || c.error) return c;
    const std::vector<std::string>& positional = line.positional;
    if (positional.size() != 2) {
        // With more than two positional arguments the third is the one named, however many follow
        // it.
        c.error = positional.size() < 2
                      ? UsageError{UsageCode::mode_and_input_needed}
                      : UsageError{UsageCode::unexpected_argument, {}, positional[2]};
        return c;
    }
    // Has to be set before the values are read, because read_model looks its names up among the
    // models of this mode.
    c.options.mode = positional[0];
    c.options.input = positional[1];
    // Guards the reading below as well as the message: read_model dereferences the mode without a
    // test of its own.
    if (modes::find_mode(c.options.mode) == nullptr) {
        c.error = UsageError{UsageCode::unknown_mode, {}, c.options.mode, {}, mode_codes()};
        return c;
    }
    c.error = read_values<Options>(kOptions, line, c.options);
    // The rules compare values with each other, so they run only when every value could be read.
    // This call also fills in the default output, so the options are complete only after it.
    if (!c.error) c.error = check_rules(line, c.options);
    return c;
}

// Empty when there is no error, which includes a command line that asked for the help or the
// version.
std::string Command::message() const { return error ? usage_message(*error) : std::string(); }

}  // namespace batch
