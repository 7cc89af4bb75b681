// The command line of quardo-batch and its usage text.

#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "batch/arguments.h"
#include "batch/run.h"
#include "driver/fields.h"
#include "modes/registry.h"

namespace batch {
namespace {

// A plain decimal number (an optional sign, digits, at most one point, no exponent).
std::optional<double> decimal(std::string_view text) {
    std::size_t digits = 0, points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (!((c == '-' || c == '+') && i == 0))
            return std::nullopt;
    }
    if (digits == 0 || points > 1 || text.size() > 40) return std::nullopt;
    return std::strtod(std::string(text).c_str(), nullptr);
}

// The plot's size "WxH" in millimetres.
std::optional<std::pair<double, double>> plot_size(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<double> w = decimal(text.substr(0, x)), h = decimal(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

// Sizes a page of a journal, or a poster's figure, may have, in millimetres.
constexpr double kMinPlotSize = 20.0;
constexpr double kMaxPlotSize = 1000.0;

std::string mode_codes() {
    std::string s;
    for (const modes::ModeInfo* m : modes::all_modes())
        s += (s.empty() ? "" : ", ") + std::string(m->code);
    return s;
}

}  // namespace

std::string usage() {
    std::string s =
        "Usage: quardo-batch MODE INPUT.csv [--reports FILE] [--csv FILE] [--plot FILE]\n"
        "                    [--size WxH] [--plot-tmax C] [--plot-pmax BAR] [--log-p]\n"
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
    s += "  hal solid: ice, nacl or clat (clathrate); chn and chm phase: liquid or gas;\n"
         "  chn Tm: the clathrate melting temperature, empty for CO2 with pure water.\n"
         "Fields are separated by commas, semicolons or tabs, as the header line has them.\n"
         "Numbers are decimals such as -12.5, or -12,5 where fields are not separated by\n"
         "commas: no exponent, no thousands separator. Temperatures lie above -273.15.\n"
         "\n"
         "Equations of state of the isochores (the table's model column, the plot legend):\n";
    for (const modes::ModeInfo* m : modes::all_modes()) {
        s += "  " + std::string(m->code) + "  ";
        for (std::size_t k = 0; k < m->models.size(); ++k) {
            if (k > 0) s += ", ";
            s += eos::model_name(m->models[k].model);
        }
        s += "\n";
    }
    s += "  (chn: Bowers-Helgeson-1983 for a row with a clathrate melting temperature)\n"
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
         "  --plot-tmax C   the right end of the plot's temperature axis (default: the\n"
         "                  highest temperature of a valid isochore point)\n"
         "  --plot-pmax BAR the top of the plot's pressure axis (default: the highest\n"
         "                  valid pressure)\n"
         "  --log-p         a logarithmic pressure axis\n"
         "  --help          this text\n"
         "  --version       the version of quardo-batch\n"
         "\n"
         "Each output is written under a temporary name beside FILE and renamed over it only\n"
         "when the whole run succeeded: a failed or interrupted run changes no file. No\n"
         "output may be the input or another output.\n"
         "\n"
         "A row that cannot be used (a missing or unreadable value, or one the interactive\n"
         "mode refuses) is named on standard error with its line, column and reason, and\n"
         "left out. Exit status: 0 every row used, 2 some rows left out, 1 the command line\n"
         "or the input could not be used or an output could not be written.\n";
    return s;
}

Command parse_command(const std::vector<std::string>& args) {
    Command c;
    struct NamedOption {
        std::string_view name;
        std::string* value;
        bool given;
    };
    NamedOption named[] = {{"--reports", &c.options.reports, false},
                           {"--csv", &c.options.csv, false},
                           {"--plot", &c.options.plot, false}};
    NamedOption plot_named[] = {{"--size", nullptr, false},
                                {"--plot-tmax", nullptr, false},
                                {"--plot-pmax", nullptr, false},
                                {"--log-p", nullptr, false}};
    const auto find = [&](std::string_view name) -> NamedOption* {
        for (NamedOption& o : named)
            if (o.name == name) return &o;
        for (NamedOption& o : plot_named)
            if (o.name == name) return &o;
        return nullptr;
    };
    plot::PlotOptions& plot_options = c.options.plot_options;
    // The plot's options: "" or what is wrong with the value.
    const auto plot_option = [&](const std::string& name,
                                 const std::optional<std::string>& value) -> std::string {
        if (name == "--log-p") {
            if (value) return "option --log-p takes no value";
            plot_options.log_p = true;
            return {};
        }
        const std::string given = value ? driver::quoted_value(*value) : "nothing";
        if (name == "--size") {
            const auto size = value ? plot_size(*value) : std::nullopt;
            if (!size || !(size->first >= kMinPlotSize && size->first <= kMaxPlotSize) ||
                !(size->second >= kMinPlotSize && size->second <= kMaxPlotSize))
                return "option --size needs the width and height in millimetres, each 20 to "
                       "1000, such as 120x100: " +
                       given;
            plot_options.width_mm = size->first;
            plot_options.height_mm = size->second;
            return {};
        }
        const std::optional<double> v = value ? decimal(*value) : std::nullopt;
        if (name == "--plot-tmax") {
            if (!v || !(*v > -273.15))
                return "option --plot-tmax needs a temperature in C above -273.15, such as "
                       "600: " +
                       given;
            plot_options.tmax = *v;
        } else {
            if (!v || !(*v > 0.0))
                return "option --plot-pmax needs a pressure in bar above 0, such as 3000: " + given;
            plot_options.pmax = *v;
        }
        return {};
    };
    const ScannedArguments scanned = scan_arguments(
        args, [&](std::string_view name) { return find(name) != nullptr && name != "--log-p"; },
        [&](const std::string& name, const std::string& argument,
            const std::optional<std::string>& value) -> std::string {
            NamedOption* option = find(name);
            if (option == nullptr) return "unknown option " + driver::capped_value(argument);
            if (option->value == nullptr) {
                if (option->given) return "option " + name + " is given twice";
                option->given = true;
                return plot_option(name, value);
            }
            if (option->given) return "option " + name + " is given twice";
            option->given = true;
            if (value) *option->value = *value;
            if (option->value->empty()) return "option " + name + " needs a file name";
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
    if (modes::find_mode(c.options.mode) == nullptr) {
        c.error = "unknown mode " + driver::quoted_value(c.options.mode) + "; the modes are " +
                  mode_codes();
        return c;
    }
    const NamedOption* to_stdout = nullptr;
    for (const NamedOption& o : named) {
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
    for (const NamedOption& o : plot_named) {
        if (o.given && c.options.plot.empty()) {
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
