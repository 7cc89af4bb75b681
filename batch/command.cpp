// The command line of quardo-batch and its usage text.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "batch/arguments.h"
#include "batch/densimeter.h"
#include "batch/run.h"
#include "driver/fields.h"
#include "driver/read_double.h"
#include "eos/minerals/hp2011.h"
#include "modes/registry.h"

namespace batch {
namespace {

// The most threads --jobs may ask for.
constexpr int kMostJobs = 4096;

// The value of --jobs: a whole number from 1 to kMostJobs, digits alone.
std::optional<int> jobs_value(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kMostJobs) return std::nullopt;
    return n;
}

std::string mode_codes() {
    std::string s;
    for (const modes::ModeInfo* m : modes::all_modes())
        s += (s.empty() ? "" : ", ") + std::string(m->code);
    return s;
}

bool has_modern_model(const modes::ModeInfo& mode) {
    for (const modes::ModelEntry& m : mode.models)
        if (!m.in_report) return true;
    return false;
}

// "KKHM-1969, MRK and IAPWS-95, or classic, modern or all"
std::string model_choices(const modes::ModeInfo& mode) {
    std::string s;
    for (std::size_t k = 0; k < mode.models.size(); ++k) {
        if (k > 0) s += k + 1 == mode.models.size() ? " and " : ", ";
        s += eos::model_name(mode.models[k].model);
    }
    return s + (has_modern_model(mode) ? ", or classic, modern or all" : ", or classic or all");
}

// The models a --model list names, in the mode's order: "classic" those of the report,
// "modern" the others, "all" every one, or their names, in any case. Empty, with `error`
// set, for a name the mode does not have. The report's models alone give an empty list, the
// run of no --model.
std::vector<eos::Model> models_named(const modes::ModeInfo& mode, std::string_view list,
                                     std::string& error) {
    std::vector<bool> chosen(mode.models.size(), false);
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name = driver::trim(list.substr(start, comma - start));
        bool known = false;
        for (std::size_t k = 0; k < mode.models.size(); ++k) {
            const bool in_report = mode.models[k].in_report;
            const bool named = driver::same_word(name, "all") ||
                               (driver::same_word(name, "classic") && in_report) ||
                               (driver::same_word(name, "modern") && !in_report) ||
                               driver::same_word(name, eos::model_name(mode.models[k].model));
            chosen[k] = chosen[k] || named;
            known = known || named;
        }
        if (!known) {
            error = "mode " + std::string(mode.code) +
                    (driver::same_word(name, "modern")
                         ? " has no modern model"
                         : " has no model " + driver::quoted_value(name)) +
                    ": its models are " + model_choices(mode);
            return {};
        }
        if (comma == list.size()) break;
        start = comma + 1;
    }
    std::vector<eos::Model> models;
    bool classic = true;
    for (std::size_t k = 0; k < mode.models.size(); ++k) {
        if (chosen[k]) models.push_back(mode.models[k].model);
        classic = classic && chosen[k] == mode.models[k].in_report;
    }
    if (classic) models.clear();
    return models;
}

// A number option's value: a plain decimal as the input's numbers are, read in double
// precision; empty, with `error` set, for another text.
std::optional<double> decimal_option(const std::string& name, const std::string& text,
                                     std::string& error) {
    std::string reason;
    if (!driver::strict_real(text, reason)) {
        error = "option " + name + ": " + reason;
        return std::nullopt;
    }
    // The text is a plain decimal now; only the sign '+' is more than a double's reading takes.
    std::string_view digits = driver::trim(text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0.0;
    driver::read_double(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// A whole number of decimal digits alone; no value for another text or one beyond 2^64 - 1.
std::optional<std::uint64_t> whole_number(std::string_view text) {
    std::uint64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end)
        return std::nullopt;
    return n;
}

// Sizes a page of a journal, or a poster's figure, may have, in millimetres.
constexpr double kMinPlotSize = 20.0;
constexpr double kMaxPlotSize = 1000.0;

// The plot's size "WxH" in millimetres, each within the sizes above; empty, with `error` set,
// for another text.
std::optional<std::pair<double, double>> plot_size(const std::string& text, std::string& error) {
    error =
        "option --size needs the width and height in millimetres, each 20 to 1000, such "
        "as 120x100: " +
        driver::quoted_value(text);
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    std::string unused;
    const std::optional<double> w = decimal_option("--size", text.substr(0, x), unused);
    const std::optional<double> h = decimal_option("--size", text.substr(x + 1), unused);
    if (!w || !h || !(*w >= kMinPlotSize && *w <= kMaxPlotSize) ||
        !(*h >= kMinPlotSize && *h <= kMaxPlotSize))
        return std::nullopt;
    error.clear();
    return std::pair{*w, *h};
}

}  // namespace

std::string usage() {
    std::string s =
        "Usage: quardo-batch MODE INPUT.csv [--reports FILE] [--csv FILE] [--plot FILE]\n"
        "                    [--model LIST] [--tstep STEP] [--tmax TMAX] [--jobs N]\n"
        "                    [--host MINERAL] [--sd-th SD] [--sd-tm SD] [--sd-tv SD]\n"
        "                    [--sd-f SD] [--sd-thtot SD] [--draws N] [--seed S]\n"
        "                    [--size WxH] [--plot-tmax C] [--plot-pmax BAR] [--log-p]\n"
        "                    [--densimeter NAME|FILE] [--densimeter-degree N]\n"
        "                    [--sd-delta SD]\n"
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
        s += "\n";
    }
    s += "  h2o and co2 phase: liquid or vapour (l, v, gas, g), the phase the inclusion\n"
         "  homogenized into: its isochores alone; empty or left out: both phases.\n"
         "  hal phase: the same words; vapour: the Driesner isochore of the vapour and none\n"
         "  of the classic equations, which treat the liquid; empty or left out: the liquid.\n"
         "  hal solid: ice, nacl or halite, clat or clathrate; chn and chm phase: liquid or\n"
         "  gas; chn Tm: the clathrate melting temperature, empty for CO2 with pure water.\n"
         "  chm TH_total: the total homogenization temperature, where the Duan-Zhang-2006\n"
         "  isochore starts; a row without it gets none from that model.\n"
         "  co2 raman_delta: the splitting of the Fermi diad of a Raman spectrum, cm-1 (needs\n"
         "  --densimeter); a row has TH, raman_delta or both.\n"
         "Fields are separated by commas, semicolons or tabs, as the header line has them.\n"
         "Numbers are decimals such as -12.5 or -12,5 (a comma between digits, quoted where\n"
         "commas separate the fields; a comma alone where they do not), the sign - or the\n"
         "minus sign U+2212: no exponent, no thousands separator. Temperatures lie above\n"
         "-273.15.\n"
         "\n"
         "Equations of state of the isochores (the table's model column, the plot legend,\n"
         "--model), those of the report first, then the modern ones:\n";
    for (const modes::ModeInfo* m : modes::all_modes()) {
        s += "  " + std::string(m->code) + "  ";
        std::string modern;
        for (std::size_t k = 0; k < m->models.size(); ++k) {
            const std::string_view name = eos::model_name(m->models[k].model);
            if (!m->models[k].in_report) {
                modern += (modern.empty() ? "" : ", ") + std::string(name);
                continue;
            }
            if (k > 0) s += ", ";
            s += name;
        }
        if (!modern.empty()) s += "; modern: " + modern;
        s += "\n";
    }
    s += "  (chn: Bowers-Helgeson-1983 for a row with a clathrate melting temperature)\n"
         "The table of chn and chm has rhoCO2_SW_gcm3, the density of the CO2 phase from the\n"
         "Span-Wagner saturation state at TH.\n"
         "\n"
         "Options:\n"
         "  --reports FILE  every row's report, one after the other (\"-\": standard output)\n"
         "  --csv FILE      the isochores as a table: one line per inclusion, temperature\n"
         "                  and equation of state, with composition and density (\"-\":\n"
         "                  standard output, where it goes when no output is named)\n"
         "  --plot FILE     the isochores drawn in P-T space from their homogenization\n"
         "                  states on the liquid-vapour curve; FILE ends in .svg, .png or\n"
         "                  .pdf; a column \"group\" in the input colours by group\n"
         "  --size WxH      the plot's size in millimetres (default 120x100; a PNG has\n"
         "                  300 dots per inch)\n"
         "  --plot-tmax C   the right end of the plot's temperature axis (default: what\n"
         "                  the valid isochores reach, the modern ones where drawn)\n"
         "  --plot-pmax BAR the top of the plot's pressure axis (default: the same)\n"
         "  --log-p         a logarithmic pressure axis\n"
         "  --model LIST    the equations of state of the table and the plot, separated by\n"
         "                  commas, in any case: classic (those of the report, the default),\n"
         "                  modern, all, or their names\n"
         "  --tstep STEP    degrees C between the isochore temperatures of the modern\n"
         "                  models: TH, then every multiple of STEP above it (default 25,\n"
         "                  at least 0.01)\n"
         "  --tmax TMAX     the highest isochore temperature of the modern models, C\n"
         "                  (default 1000, at most 2000); an isochore also ends at its\n"
         "                  model's pressure limit\n"
         "  --jobs N        the rows computed on N threads (default: one per core); the\n"
         "                  outputs are the same for any N\n"
         "  --host MINERAL  the modern isochores corrected for the expansion and\n"
         "                  compression of the host: quartz, calcite, halite, almandine,\n"
         "                  grossular or pyrope (Holland and Powell 2011); column P_host_bar\n"
         "  --sd-th SD      one standard deviation of TH, C, for every row (default 0)\n"
         "  --sd-tm SD      one standard deviation of Tm, C, for every row (default 0)\n"
         "  --sd-tv SD      the same of TV, C (chm)\n"
         "  --sd-f SD       the same of F, the CO2 volume fraction (chm)\n"
         "  --sd-thtot SD   the same of TH_total, C (chm)\n"
         "  --draws N       Monte Carlo draws per row (default 1000 when a standard\n"
         "                  deviation is given by option or column)\n"
         "  --seed S        the seed of the draws, a whole number (default 1)\n"
         "  --densimeter NAME|FILE\n"
         "                  co2: the densimeter of raman_delta: Wang-2011 or Song-2009\n"
         "                  (published, each for the instrument it was made on), or FILE, a\n"
         "                  CSV of standards with the columns delta,rho (g/cm3) or\n"
         "                  delta,T_C,P_bar (a gas cell, its density from Span-Wagner)\n"
         "  --densimeter-degree N\n"
         "                  the degree of the polynomial fitted to FILE, 1 to 3 (default 2)\n"
         "  --sd-delta SD   one standard deviation of raman_delta, cm-1, for every row\n"
         "                  (default 0; the column raman_delta_sd gives a row's own)\n"
         "  --help          this text\n"
         "  --version       the version of quardo-batch\n"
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

Command parse_command(const std::vector<std::string>& args) {
    Command c;
    std::string model_list, tstep, tmax, size, plot_tmax, plot_pmax, log_p;
    std::string host, sd_th, sd_tm, sd_tv, sd_f, sd_thtot, draws, seed;
    std::string densimeter, densimeter_degree, sd_delta;
    struct NamedOption {
        std::string_view name;
        std::string* value;
        std::string_view needs;  // what an empty value lacks
        bool given;
    };
    std::string jobs;
    NamedOption named[] = {
        {"--reports", &c.options.reports, "a file name", false},
        {"--csv", &c.options.csv, "a file name", false},
        {"--plot", &c.options.plot, "a file name", false},
        {"--model", &model_list, "a list of models", false},
        {"--tstep", &tstep, "a temperature step", false},
        {"--tmax", &tmax, "a temperature", false},
        {"--size", &size, "the width and height in millimetres", false},
        {"--plot-tmax", &plot_tmax, "a temperature", false},
        {"--plot-pmax", &plot_pmax, "a pressure", false},
        {"--log-p", &log_p, "", false},
        {"--jobs", &jobs, "", false},
        {"--host", &host, "a host mineral", false},
        {"--sd-th", &sd_th, "a standard deviation", false},
        {"--sd-tm", &sd_tm, "a standard deviation", false},
        {"--sd-tv", &sd_tv, "a standard deviation", false},
        {"--sd-f", &sd_f, "a standard deviation", false},
        {"--sd-thtot", &sd_thtot, "a standard deviation", false},
        {"--draws", &draws, "a number of draws", false},
        {"--seed", &seed, "a seed", false},
        {"--densimeter", &densimeter, "a densimeter or a file of standards", false},
        {"--densimeter-degree", &densimeter_degree, "a degree", false},
        {"--sd-delta", &sd_delta, "a standard deviation", false}};
    // The options of the interpretation of the modern isochores.
    const std::string* const interpretation_values[] = {&host,     &sd_th, &sd_tm, &sd_tv,   &sd_f,
                                                        &sd_thtot, &draws, &seed,  &sd_delta};
    // The options of the Raman splittings of a co2 batch.
    const std::string* const densimeter_values[] = {&densimeter, &densimeter_degree, &sd_delta};
    // The options that shape the plot; --log-p is a switch.
    const std::string* const plot_values[] = {&size, &plot_tmax, &plot_pmax, &log_p};
    const auto find = [&](std::string_view name) -> NamedOption* {
        for (NamedOption& o : named)
            if (o.name == name) return &o;
        return nullptr;
    };
    const ScannedArguments scanned = scan_arguments(
        args, [&](std::string_view name) { return find(name) != nullptr && name != "--log-p"; },
        [&](const std::string& name, const std::string& argument,
            const std::optional<std::string>& value) -> std::string {
            NamedOption* option = find(name);
            if (option == nullptr) return "unknown option " + driver::capped_value(argument);
            if (option->given) return "option " + name + " is given twice";
            option->given = true;
            if (option->value == &log_p) {
                if (value) return "option --log-p takes no value";
                log_p = "yes";
                return {};
            }
            if (value) *option->value = *value;
            if (option->value == &jobs) {
                const std::optional<int> n = jobs_value(jobs);
                if (!n) {
                    std::string why =
                        "option --jobs needs a whole number from 1 to " + std::to_string(kMostJobs);
                    if (!jobs.empty()) why += ", not " + driver::quoted_value(jobs);
                    return why;
                }
                c.options.jobs = *n;
                return {};
            }
            if (option->value->empty())
                return "option " + name + " needs " + std::string(option->needs);
            return {};
        });
    c.help = scanned.help;
    c.version = scanned.version;
    c.error = scanned.error;
    if (c.help || c.version || !c.error.empty()) return c;
    const std::vector<std::string>& positional = scanned.positional;
    if (positional.size() != 2) {
        c.error = positional.size() < 2
                      ? "a mode and an input file are needed"
                      : "unexpected argument " + driver::capped_value(positional[2]);
        return c;
    }
    c.options.mode = positional[0];
    c.options.input = positional[1];
    const modes::ModeInfo* mode = modes::find_mode(c.options.mode);
    if (mode == nullptr) {
        c.error = "unknown mode " + driver::quoted_value(c.options.mode) + "; the modes are " +
                  mode_codes();
        return c;
    }
    if (!model_list.empty()) {
        c.options.models = models_named(*mode, model_list, c.error);
        if (!c.error.empty()) return c;
    }
    if (!tstep.empty()) {
        const std::optional<double> step = decimal_option("--tstep", tstep, c.error);
        if (!step) return c;
        if (!(*step >= kSmallestStep)) {
            c.error = "option --tstep: " + driver::capped_value(tstep) +
                      " is not at least 0.01 °C, the table's resolution";
            return c;
        }
        c.options.model_options.step = *step;
    }
    if (!tmax.empty()) {
        const std::optional<double> top = decimal_option("--tmax", tmax, c.error);
        if (!top) return c;
        if (!(*top > -273.15 && *top <= kHighestTmax)) {
            c.error = "option --tmax: " + driver::capped_value(tmax) +
                      " does not lie above -273.15 °C and at most 2000 °C";
            return c;
        }
        c.options.model_options.tmax = *top;
    }
    modes::Interpretation& how = c.options.interpretation;
    for (const NamedOption& o : named) {
        const bool raman = std::find(std::begin(densimeter_values), std::end(densimeter_values),
                                     o.value) != std::end(densimeter_values);
        if (!raman || !o.given || !mode->densimeter_columns.empty()) continue;
        c.error = "option " + std::string(o.name) +
                  " works on the Raman splittings (raman_delta) " + "of mode co2, and mode " +
                  std::string(mode->code) + " has none";
        return c;
    }
    if (!densimeter.empty()) {
        if (densimeter == "-") {
            c.error = "option --densimeter needs a densimeter (" + eos::co2::preset_names() +
                      ") or a file of standards, not standard input";
            return c;
        }
        c.options.densimeter = densimeter;
        if (const std::optional<eos::co2::Densimeter> preset =
                eos::co2::preset_densimeter(driver::trim(densimeter)))
            c.options.densimeter_choice = std::make_shared<const eos::co2::Densimeter>(*preset);
    }
    if (!densimeter_degree.empty()) {
        if (densimeter.empty() || c.options.densimeter_choice) {
            c.error = "option --densimeter-degree is the degree of a calibration from standards: " +
                      std::string(densimeter.empty() ? "give --densimeter FILE"
                                                     : "a published densimeter has its own");
            return c;
        }
        const std::optional<std::uint64_t> n = whole_number(driver::trim(densimeter_degree));
        if (!n || *n < std::uint64_t(kMinDensimeterDegree) ||
            *n > std::uint64_t(kMaxDensimeterDegree)) {
            c.error = "option --densimeter-degree needs a whole number from " +
                      std::to_string(kMinDensimeterDegree) + " to " +
                      std::to_string(kMaxDensimeterDegree) + ": " +
                      driver::quoted_value(densimeter_degree);
            return c;
        }
        c.options.densimeter_degree = int(*n);
    }
    if (!sd_delta.empty() && densimeter.empty()) {
        c.error =
            "option --sd-delta is the standard deviation of raman_delta, which needs "
            "--densimeter";
        return c;
    }
    for (const NamedOption& o : named) {
        const bool interprets =
            std::find(std::begin(interpretation_values), std::end(interpretation_values),
                      o.value) != std::end(interpretation_values);
        if (!interprets || !o.given) continue;
        if (!has_modern_model(*mode)) {
            c.error = "option " + std::string(o.name) +
                      " works on the isochores of the modern models, and mode " +
                      std::string(mode->code) + " has none";
            return c;
        }
        // The isochores of Raman splittings are modern too.
        bool modern = !densimeter.empty();
        for (const eos::Model m : c.options.models)
            modern = modern || !mode->models[modes::model_index(*mode, m)].in_report;
        if (!modern) {
            c.error = "option " + std::string(o.name) +
                      " works on the isochores of the modern models: add --model modern (or "
                      "all)";
            return c;
        }
    }
    if (!host.empty()) {
        how.host = eos::minerals::mineral(driver::trim(host));
        if (!how.host) {
            c.error = "option --host: unknown host mineral " + driver::quoted_value(host) +
                      "; the hosts are " + eos::minerals::mineral_names();
            return c;
        }
    }
    for (const auto& [name, text, sd] :
         {std::tuple{"--sd-th", &sd_th, &how.sd_TH}, std::tuple{"--sd-tm", &sd_tm, &how.sd_Tm},
          std::tuple{"--sd-tv", &sd_tv, &how.sd_TV}, std::tuple{"--sd-f", &sd_f, &how.sd_F},
          std::tuple{"--sd-thtot", &sd_thtot, &how.sd_THtot},
          std::tuple{"--sd-delta", &sd_delta, &how.sd_delta}}) {
        if (text->empty()) continue;
        const std::optional<double> value = decimal_option(name, *text, c.error);
        if (!value) return c;
        if (!(*value >= 0.0)) {
            c.error = std::string("option ") + name + ": " + driver::capped_value(*text) +
                      ": a standard deviation cannot be negative";
            return c;
        }
        *sd = *value;
        c.options.sd_given = true;
    }
    if (!draws.empty()) {
        const std::optional<std::uint64_t> n = whole_number(driver::trim(draws));
        if (!n || *n < 1 || *n > std::uint64_t(kMostDraws)) {
            c.error = "option --draws needs a whole number from 1 to " +
                      std::to_string(kMostDraws) + ": " + driver::quoted_value(draws);
            return c;
        }
        how.draws = int(*n);
    }
    if (!seed.empty()) {
        const std::optional<std::uint64_t> n = whole_number(driver::trim(seed));
        if (!n) {
            c.error = "option --seed needs a whole number from 0 to 18446744073709551615: " +
                      driver::quoted_value(seed);
            return c;
        }
        how.seed = *n;
    }
    plot::PlotOptions& plot_options = c.options.plot_options;
    if (!size.empty()) {
        const std::optional<std::pair<double, double>> mm = plot_size(size, c.error);
        if (!mm) return c;
        plot_options.width_mm = mm->first;
        plot_options.height_mm = mm->second;
    }
    if (!plot_tmax.empty()) {
        const std::optional<double> top = decimal_option("--plot-tmax", plot_tmax, c.error);
        if (!top) return c;
        if (!(*top > -273.15)) {
            c.error = "option --plot-tmax: " + driver::capped_value(plot_tmax) +
                      " does not lie above -273.15 °C";
            return c;
        }
        plot_options.tmax = *top;
    }
    if (!plot_pmax.empty()) {
        const std::optional<double> top = decimal_option("--plot-pmax", plot_pmax, c.error);
        if (!top) return c;
        if (!(*top > 0.0)) {
            c.error = "option --plot-pmax: " + driver::capped_value(plot_pmax) +
                      " is not a pressure above 0 bar";
            return c;
        }
        plot_options.pmax = *top;
    }
    plot_options.log_p = !log_p.empty();
    const NamedOption* to_stdout = nullptr;
    for (const NamedOption& o : named) {
        if (o.value == &model_list || o.value == &tstep || o.value == &tmax || o.value == &jobs ||
            o.value == &densimeter || o.value == &densimeter_degree)
            continue;
        if (std::find(std::begin(interpretation_values), std::end(interpretation_values),
                      o.value) != std::end(interpretation_values))
            continue;
        if (std::find(std::begin(plot_values), std::end(plot_values), o.value) !=
            std::end(plot_values))
            continue;
        if (*o.value != "-") continue;
        if (to_stdout != nullptr) {
            c.error = std::string(to_stdout->name) + " and " + std::string(o.name) +
                      " both name standard output (-)";
            return c;
        }
        to_stdout = &o;
    }
    if (c.options.plot == "-") {
        c.error = "the plot needs a file name";
        return c;
    }
    for (const NamedOption& o : named) {
        const bool shapes_plot = std::find(std::begin(plot_values), std::end(plot_values),
                                           o.value) != std::end(plot_values);
        if (shapes_plot && o.given && c.options.plot.empty()) {
            c.error = "option " + std::string(o.name) + " shapes the plot, which needs --plot FILE";
            return c;
        }
    }
    if (c.options.reports.empty() && c.options.csv.empty() && c.options.plot.empty()) {
        c.options.csv = "-";
        c.options.table_by_default = true;
    }
    return c;
}

}  // namespace batch
