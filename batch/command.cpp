// The command line of quardo-batch and its usage text.

#include <string_view>

#include "batch/mode.h"
#include "batch/run.h"

namespace batch {

std::string usage() {
    std::string s =
        "Usage: quardo-batch MODE INPUT.csv [--reports FILE] [--csv FILE] [--plot FILE]\n"
        "\n"
        "Runs the calculation of one quardo mode on every row of a CSV file (a header row,\n"
        "then one row per inclusion) and writes the same reports as the interactive program,\n"
        "a table of the isochores and a plot of them in P-T space.\n"
        "\n"
        "Modes and the columns they read (header names in any case; other columns are\n"
        "ignored):\n";
    for (const ModeInfo* m : all_modes()) {
        s += "  " + std::string(m->code) + "  " + std::string(m->fluid) + ": ";
        for (std::size_t k = 0; k < m->inputs.size(); ++k) {
            if (k > 0) s += ", ";
            s += m->inputs[k].name;
        }
        s += "\n";
    }
    s += "  hal solid: ice, nacl or clat (clathrate); chn and chm phase: liquid or gas;\n"
         "  chn Tm: the clathrate melting temperature, empty for CO2 with pure water.\n"
         "Numbers are decimals such as -12.5: no exponent, no thousands separator.\n"
         "\n"
         "Options:\n"
         "  --reports FILE  every row's report, one after the other (\"-\": standard output)\n"
         "  --csv FILE      the isochores as a table: one line per inclusion, temperature\n"
         "                  and equation of state, with composition and density\n"
         "  --plot FILE     the isochores drawn in P-T space; FILE ends in .svg, .png or .pdf\n"
         "  --help          this text\n"
         "\n"
         "A row that cannot be used (a missing or unreadable value, or one the interactive\n"
         "mode refuses) is named on standard error with its line, column and reason, and\n"
         "left out. Exit status: 0 every row used, 2 some rows left out, 1 the command line\n"
         "or the input could not be used or an output could not be written.\n";
    return s;
}

Command parse_command(const std::vector<std::string>& args) {
    Command c;
    std::vector<std::string> positional;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options_end || a == "-" || a.empty() || a[0] != '-') {
            positional.push_back(a);
            continue;
        }
        if (a == "--") {
            options_end = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            c.help = true;
            return c;
        }
        std::string name = a, value;
        bool has_value = false;
        if (const std::size_t eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            has_value = true;
        }
        std::string* target = name == "--reports" ? &c.options.reports
                              : name == "--csv"   ? &c.options.csv
                              : name == "--plot"  ? &c.options.plot
                                                  : nullptr;
        if (target == nullptr) {
            c.error = "unknown option " + a;
            return c;
        }
        if (!has_value) {
            if (i + 1 == args.size()) {
                c.error = "option " + name + " needs a file name";
                return c;
            }
            value = args[++i];
        }
        if (value.empty()) {
            c.error = "option " + name + " needs a file name";
            return c;
        }
        *target = value;
    }
    if (positional.size() != 2) {
        c.error = positional.size() < 2 ? "a mode and an input file are needed"
                                        : "unexpected argument " + positional[2];
        return c;
    }
    c.options.mode = positional[0];
    c.options.input = positional[1];
    if (c.options.reports == "-" && c.options.csv == "-")
        c.error = "the reports and the table cannot both go to standard output";
    if (c.options.plot == "-") c.error = "the plot needs a file name";
    return c;
}

}  // namespace batch
