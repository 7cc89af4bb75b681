// The command line of quardo-batch and its usage text.

#include <optional>
#include <string_view>

#include "batch/arguments.h"
#include "batch/run.h"
#include "driver/fields.h"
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

}  // namespace

std::string usage() {
    std::string s =
        "Usage: quardo-batch MODE INPUT.csv [--reports FILE] [--csv FILE] [--plot FILE]\n"
        "                    [--jobs N]\n"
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
         "  --plot FILE     the isochores drawn in P-T space; FILE ends in .svg, .png or .pdf\n"
         "  --jobs N        the rows computed on N threads (default: one per core); the\n"
         "                  outputs are the same for any N\n"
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
    std::string jobs;
    NamedOption named[] = {{"--reports", &c.options.reports, false},
                           {"--csv", &c.options.csv, false},
                           {"--plot", &c.options.plot, false},
                           {"--jobs", &jobs, false}};
    const auto find = [&](std::string_view name) -> NamedOption* {
        for (NamedOption& o : named)
            if (o.name == name) return &o;
        return nullptr;
    };
    const ScannedArguments scanned = scan_arguments(
        args, [&](std::string_view name) { return find(name) != nullptr; },
        [&](const std::string& name, const std::string& argument,
            const std::optional<std::string>& value) -> std::string {
            NamedOption* option = find(name);
            if (option == nullptr) return "unknown option " + driver::capped_value(argument);
            if (option->given) return "option " + name + " is given twice";
            option->given = true;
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
        if (o.value == &jobs || *o.value != "-") continue;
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
    if (c.options.reports.empty() && c.options.csv.empty() && c.options.plot.empty()) {
        c.options.csv = "-";
        c.options.table_by_default = true;
    }
    return c;
}

}  // namespace batch
