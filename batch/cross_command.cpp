// The command line of quardo-cross and its usage text.

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "batch/arguments.h"
#include "batch/cross.h"
#include "batch/plot.h"
#include "driver/fields.h"

namespace batch {
namespace {

// Width of the usage text's paragraphs.
constexpr std::size_t kWidth = 86;

// A text broken into lines of at most `width` characters at its blanks.
std::string wrapped(std::string_view text, std::size_t width) {
    std::string out, line;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    return line.empty() ? out : out + line + "\n";
}

// Edits (insertions, deletions, substitutions) that turn one word into the other.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

enum class Kind { File, Number, Flag };

struct OptionEntry {
    std::string_view name;
    Kind kind;
};

constexpr OptionEntry kOptions[] = {
    {"--csv", Kind::File},         {"--plot", Kind::File},           {"--geotherm", Kind::Number},
    {"--surface-t", Kind::Number}, {"--rock-density", Kind::Number}, {"--hydrostatic", Kind::Flag},
    {"--at-t", Kind::Number},      {"--uncorrected", Kind::Flag},    {"--help", Kind::Flag},
    {"--version", Kind::Flag},
};

// "unknown option X", with the option it most likely stands for.
std::string unknown_option(std::string_view given, std::string_view name) {
    std::string message = "unknown option " + driver::capped_value(given);
    const OptionEntry* nearest = nullptr;
    std::size_t best = 3;  // more edits than two is another word
    for (const OptionEntry& o : kOptions) {
        const std::size_t d = edit_distance(name, o.name);
        if (d < best) {
            best = d;
            nearest = &o;
        }
    }
    if (nearest != nullptr) message += "; did you mean " + std::string(nearest->name) + "?";
    return message;
}

// The number of an option, checked against its range; "" or the error.
std::string option_number(std::string_view name, const std::string& text, double& value) {
    std::string reason;
    const std::optional<double> v = table_number(text, reason);
    if (!v) return "option " + std::string(name) + ": " + reason;
    value = *v;
    const bool temperature = name == "--surface-t" || name == "--at-t";
    if (temperature && !(value > -273.15))
        return "option " + std::string(name) + ": " + driver::capped_value(text) +
               " is at or below absolute zero, -273.15 °C";
    if (!temperature && !(value > 0.0))
        return "option " + std::string(name) + " must be above 0, not " +
               driver::quoted_value(text);
    return {};
}

}  // namespace

std::string cross_usage() {
    std::string s =
        "Usage: quardo-cross A.csv [B.csv] [--csv FILE] [--plot FILE] [--uncorrected]\n"
        "       quardo-cross A.csv [B.csv] --geotherm C_PER_KM [--surface-t C]\n"
        "                    [--rock-density G_CM3 | --hydrostatic] [--csv FILE] [--plot FILE]\n"
        "                    [--uncorrected]\n"
        "       quardo-cross A.csv [B.csv] --at-t C [--csv FILE] [--plot FILE] [--uncorrected]\n"
        "       quardo-cross --help | --version\n"
        "\n"
        "Reads isochore tables written by quardo-batch --csv and finds where the isochores\n"
        "meet: each other, a geotherm, or an independent temperature. The isochores of\n"
        "coeval aqueous and carbonic inclusions cross at their trapping temperature and\n"
        "pressure.\n"
        "\n";
    s += wrapped(
        "Columns read, by name in any case (others are ignored): label, model, T_C, P_bar; "
        "isochore, P_host_bar, P_p05 and P_p95 where the table has them. An isochore is the "
        "rows that share label, model and isochore, in table order; its temperatures must "
        "rise. The pressure is P_host_bar, corrected for the host mineral, when the table "
        "holds values in it, and P_bar otherwise or with --uncorrected. A row whose pressure "
        "is empty ends a piece of the isochore: no line runs across it. " +
            std::string(interpret::kInterpolationRule) +
            " No line is extended beyond its first or last row.",
        kWidth);
    s += "\n"
         "Two files: every isochore of A.csv with every isochore of B.csv. One file: every\n"
         "pair of its isochores once, but not two isochores of one inclusion (one label).\n"
         "Output, one line per crossing:\n"
         "  label_a,model_a,isochore_a,label_b,model_b,isochore_b,T_C,P_bar\n"
         "\n"
         "Options:\n"
         "  --csv FILE            the output (\"-\": standard output, where it goes by default)\n"
         "  --plot FILE           the isochores in P-T space (.svg, .png or .pdf), their bands,\n"
         "                        and what was found marked: crossings as rings with a cross\n"
         "                        of their band ranges, with --geotherm the geotherm's line\n"
         "  --geotherm C_PER_KM   each isochore's crossings with the geotherm T = T0 + G z,\n"
         "                        P = rho g z instead: label,model,isochore,T_C,P_bar,depth_km\n"
         "  --surface-t C         T0, the temperature at the surface (default 20)\n"
         "  --rock-density G_CM3  rho, the density of the rock above (default 2.7: lithostatic)\n"
         "  --hydrostatic         rho = 1 g/cm3, a column of water, instead of rock\n"
         "  --at-t C              the pressure of each isochore at C (an independent\n"
         "                        thermometer) instead: label,model,isochore,T_C,P_bar; none\n"
         "                        outside the isochore's temperatures\n"
         "  --uncorrected         P_bar even where the table has P_host_bar\n"
         "  --help                this text\n"
         "  --version             the version of quardo-cross\n"
         "\n"
         "Where a table has the band columns P_p05 and P_p95 (the 5th and 95th percentiles of\n"
         "the pressure), each line also gives the range of the crossings of the band edges:\n"
         "P_p05,P_p95,T_p05,T_p95, and with --geotherm depth_p05,depth_p95 (with --at-t\n"
         "P_p05,P_p95 alone). They are empty where an isochore has no band or the bands'\n"
         "overlap leaves the tables. The bands of a host-corrected table belong to P_host_bar\n"
         "and are not used with --uncorrected. Numbers are written with as many digits as\n"
         "read back to the value found.\n"
         "\n"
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

CrossCommand parse_cross_command(const std::vector<std::string>& args) {
    CrossCommand c;
    CrossOptions& o = c.options;
    std::vector<std::string_view> given;
    bool rock_density = false;
    const auto entry_of = [](std::string_view name) {
        return std::find_if(std::begin(kOptions), std::end(kOptions),
                            [&](const OptionEntry& s) { return s.name == name; });
    };
    const ScannedArguments scanned = scan_arguments(
        args,
        [&](std::string_view name) {
            const auto entry = entry_of(name);
            return entry != std::end(kOptions) && entry->kind != Kind::Flag;
        },
        [&](const std::string& name, const std::string& argument,
            const std::optional<std::string>& value) -> std::string {
            const auto entry = entry_of(name);
            if (entry == std::end(kOptions)) return unknown_option(argument, name);
            if (std::find(given.begin(), given.end(), entry->name) != given.end())
                return "option " + name + " is given twice";
            given.push_back(entry->name);
            if (entry->kind == Kind::Flag) {
                if (value) return "option " + name + " takes no value";
                if (name == "--hydrostatic") o.geotherm.density = interpret::kHydrostaticDensity;
                if (name == "--uncorrected") o.uncorrected = true;
                return {};
            }
            if (!value || value->empty())
                return "option " + name +
                       (entry->kind == Kind::File ? " needs a file name" : " needs a number");
            if (entry->kind == Kind::File && name == "--plot") {
                o.plot = *value;
                return {};
            }
            if (entry->kind == Kind::File) {
                o.csv = *value;
                o.csv_named = true;
                return {};
            }
            double number = 0.0;
            if (std::string error = option_number(name, *value, number); !error.empty())
                return error;
            if (name == "--geotherm") {
                o.task = CrossTask::Geotherm;
                o.geotherm.gradient = number;
            } else if (name == "--surface-t") {
                o.geotherm.surface_T = number;
            } else if (name == "--rock-density") {
                o.geotherm.density = number;
                rock_density = true;
            } else {
                o.task = CrossTask::AtT;
                o.at_T = number;
            }
            return {};
        });
    c.help = scanned.help;
    c.version = scanned.version;
    c.error = scanned.error;
    if (c.help || c.version || !c.error.empty()) return c;
    const std::vector<std::string>& positional = scanned.positional;
    const auto has = [&](std::string_view n) {
        return std::find(given.begin(), given.end(), n) != given.end();
    };
    if (positional.empty()) {
        c.error = "one or two input files are needed";
        return c;
    }
    if (positional.size() > 2) {
        c.error = "unexpected argument " + driver::capped_value(positional[2]);
        return c;
    }
    if (positional.size() == 2 && positional[0] == "-" && positional[1] == "-") {
        c.error = "both inputs are standard input (-)";
        return c;
    }
    o.inputs = positional;
    if (has("--geotherm") && has("--at-t")) {
        c.error = "--geotherm and --at-t cannot both be given";
        return c;
    }
    if (has("--plot") && !plot_format(o.plot)) {
        c.error =
            "the plot file name must end in .svg, .png or .pdf: " + driver::capped_value(o.plot);
        return c;
    }
    if (rock_density && has("--hydrostatic")) {
        c.error = "--rock-density and --hydrostatic cannot both be given";
        return c;
    }
    for (std::string_view n : {"--surface-t", "--rock-density", "--hydrostatic"}) {
        if (has(n) && !has("--geotherm")) {
            c.error = "option " + std::string(n) + " needs --geotherm";
            return c;
        }
    }
    return c;
}

}  // namespace batch
