// The tables of options of quardo-batch and quardo-cross: what each entry gives the reading
// of the command line, the usage text and the manual pages.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/cross.h"
#include "batch/in_memory.h"
#include "batch/option_table.h"
#include "batch/run.h"
#include "modes/registry.h"
#include "tests/batch/batch_support.h"

namespace {

using batch::OptionInfo;
using batch::OptionKind;
using batch::UsageCode;

// Both programs behind one shape, so that a single loop can run the same checks on each. The
// tables and usage texts are reached through functions and built or fetched when a test asks for
// them; `manual` is the path of the page to read.
struct Program {
    const char* name;
    std::span<const OptionInfo* const> (*options)();
    std::string (*usage)();
    const char* manual;
};
// The order matters: AMistypedOptionNamesTheNearestOne picks a program by its index here, 0 for
// quardo-batch and 1 for quardo-cross.
const Program kPrograms[] = {
    {"quardo-batch", batch::batch_options, batch::usage, QUARDO_MAN_DIR "/quardo-batch.1"},
    {"quardo-cross", batch::cross_options, batch::cross_usage, QUARDO_MAN_DIR "/quardo-cross.1"},
};

// The error of a command line of the program, after the arguments it needs to run.
std::optional<batch::UsageError> error_of(const Program& p, std::vector<std::string> args) {
    // The name picks the parser, and any other name falls through to the cross parser. The
    // operands go in front of the tested arguments so that the error that comes back is about the
    // option and not about a missing mode or file.
    if (std::string_view(p.name) == "quardo-batch") {
        args.insert(args.begin(), {"h2o", "in.csv"});
        return batch::parse_command(args).error;
    }
    args.insert(args.begin(), "a.csv");
    return batch::parse_cross_command(args).error;
}

// The text of a manual page's macro arguments without its escapes: "\-" a dash, "\fR" and
// the like nothing.
std::string plain(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is copied as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
        } else if (text[i + 1] == '-') {
            out += '-';
            ++i;
        } else if (text[i + 1] == 'f' && i + 2 < text.size()) {
            // Skips the `f` and the font letter, and the loop's own step moves past them: in
            // `\fRx` the next character read is `x`. Only one-letter font names are covered.
            i += 2;
        } else {
            // For an escape not handled here only the backslash is copied; the character after it
            // is read on the next turn.
            out += text[i];
        }
    }
    return out;
}

// The arguments of a macro line (".BI \-\-host " MINERAL""), quotes removed.
std::vector<std::string> arguments(std::string_view line) {
    std::vector<std::string> args;
    // Starting at the first blank leaves out the macro's own name. A line without a blank gives
    // npos and so an empty list.
    std::size_t i = line.find(' ');
    while (i != std::string_view::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        // Blanks at the end of the line would otherwise add an empty argument.
        if (i == line.size()) break;
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            // With no closing quote `end` is npos, the length becomes huge and substr cuts it to
            // the rest of the line; `i` then turns npos and ends the loop. The unquoted branch
            // relies on the same clamping for the last word.
            args.emplace_back(line.substr(i + 1, end - i - 1));
            i = end == std::string_view::npos ? end : end + 1;
        } else {
            const std::size_t end = line.find(' ', i);
            args.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return args;
}

// Strips blanks and commas from both ends only. In `.BI` the blank between name and value sits
// inside the quotes, so ` MINERAL` or ` MINERAL, ` has to become `MINERAL` before it can equal the
// table's value.
std::string trimmed(std::string s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == ',')) s.erase(s.begin());
    while (!s.empty() && (s.back() == ' ' || s.back() == ',')) s.pop_back();
    return s;
}

// What a manual page says of the options: the names its synopsis holds, and those its
// tagged paragraphs describe, each with its value ("" for a flag).
struct Manual {
    std::set<std::string> synopsis;
    std::map<std::string, std::string> described;
};

// One pass over the lines, with `section` carrying the last `.SH` heading forward. Synopsis names
// are taken only from macro lines in that section, while tagged paragraphs are read in every
// section.
Manual read_manual(const std::string& path) {
    Manual m;
    const std::vector<std::string> lines = batchtest::lines_of(batchtest::read_file(path));
    std::string section;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (line.starts_with(".SH ")) section = line.substr(4);
        if (section == "SYNOPSIS" && line.starts_with(".")) {
            for (const std::string& a : arguments(line)) {
                const std::string word = plain(a);
                // The whole argument becomes the name, so an option counts only where the page
                // gives it an argument of its own, without a bracket before it or a value after
                // it.
                if (word.starts_with("--")) m.synopsis.insert(word);
            }
        }
        // The tag of a paragraph is on the line after `.TP`, so a `.TP` on the last line has none
        // and `lines[k + 1]` stays in range.
        if (line != ".TP" || k + 1 == lines.size()) continue;
        const std::string& tag = lines[k + 1];
        const bool bold_italic = tag.starts_with(".BI ");
        if (!bold_italic && !tag.starts_with(".B ")) continue;
        const std::vector<std::string> args = arguments(tag);
        // .BI alternates bold names and italic values; .B is a name alone.
        for (std::size_t j = 0; j < args.size(); j += bold_italic ? 2 : 1) {
            const std::string name = plain(args[j]);
            if (!name.starts_with("--")) continue;
            std::string value;
            // A `.BI` line with an odd number of arguments ends in a name without a value, which
            // is recorded as "" like a flag.
            if (bold_italic && j + 1 < args.size()) {
                value = trimmed(plain(args[j + 1]));
            }
            // A later paragraph for the same name replaces the earlier value.
            m.described[name] = value;
        }
    }
    return m;
}

TEST(OptionTable, EveryOptionIsInTheManualPageAndEveryOptionThereIsInTheTable) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const Manual m = read_manual(p.manual);
        // Stops here if nothing was read from the page; otherwise the loop from page to table
        // would pass without checking a name.
        ASSERT_FALSE(m.described.empty());
        // These two are described in the manual but are not entries of the option tables, so they
        // are added by hand for the reverse check below.
        std::set<std::string> table = {"--help", "--version"};
        for (const OptionInfo* o : p.options()) {
            const std::string name(o->name);
            SCOPED_TRACE(name);
            table.insert(name);
            EXPECT_TRUE(m.synopsis.count(name)) << "in the synopsis";
            const auto described = m.described.find(name);
            // An ASSERT because the next check dereferences the iterator. It ends the whole test,
            // so later options and programs go unchecked until the name is described.
            ASSERT_NE(described, m.described.end()) << "described";
            EXPECT_EQ(described->second, o->value) << "its value";
            EXPECT_EQ(o->kind == OptionKind::flag, o->value.empty());
        }
        for (const auto& [name, value] : m.described) EXPECT_TRUE(table.count(name)) << name;
    }
}

TEST(OptionTable, TheUsageListsEveryOptionWithItsValueAndHelp) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const std::string usage = p.usage();
        const std::string synopsis = usage.substr(0, usage.find("\n\n"));
        std::set<std::string> names;
        for (const OptionInfo* o : p.options()) {
            SCOPED_TRACE(o->name);
            EXPECT_TRUE(names.insert(std::string(o->name)).second) << "one entry per name";
            EXPECT_TRUE(o->name.starts_with("--"));
            EXPECT_NE(synopsis.find(batch::option_syntax(*o, false)), std::string::npos);
            // Its name and value at the start of a line, its help beside it or under it.
            const std::string syntax = batch::option_syntax(*o, false);
            // The match starts with a line end and two blanks, three characters, so `at + 3 +
            // syntax.size()` is the character just after the syntax. It must be a blank or a line
            // end, which rules out a match on the front part of a longer entry.
            const std::size_t at = usage.find("\n  " + syntax);
            ASSERT_NE(at, std::string::npos);
            const char after = usage[at + 3 + syntax.size()];
            EXPECT_TRUE(after == ' ' || after == '\n');
            // The first words of its help stand beside it.
            const std::string help = batch::option_help(*o);
            // Cuts at the first blank from position 12 on, so help beginning "Write the table as"
            // is searched for as "Write the table". Help without such a blank is searched for
            // whole. A line break within these words would make the search fail.
            EXPECT_NE(usage.find(help.substr(0, help.find(' ', 12))), std::string::npos);
            EXPECT_FALSE(o->label.empty());
            // Choices written into the help come from the option's list of them.
            if (o->help.find("{choices}") != std::string_view::npos) {
                EXPECT_NE(o->choices, nullptr);
            }
            EXPECT_EQ(help.find("{choices}"), std::string::npos);
        }
        for (const std::string& line : batchtest::lines_of(usage))
            EXPECT_LE(line.size(), batch::kUsageWidth) << line;
    }
}

TEST(OptionTable, TheBatchUsageGivesEveryModeItsColumnsAndHelp) {
    // Blanks and line ends as one blank: the words as the registry holds them.
    const auto flat = [](std::string_view text) {
        std::string out;
        for (const char c : text) {
            const char b = c == '\n' ? ' ' : c;
            // A blank is dropped at the start and after another blank, so "a \n  b" becomes "a b".
            // Usage and registry text both go through this, which makes the place where the usage
            // wraps its lines irrelevant.
            if (b != ' ' || (!out.empty() && out.back() != ' ')) out += b;
        }
        return out;
    };
    const std::string usage = flat(batch::usage());
    for (const modes::ModeInfo* m : modes::all_modes()) {
        SCOPED_TRACE(m->code);
        EXPECT_FALSE(m->help.empty());
        EXPECT_NE(usage.find(std::string(m->code) + " " + std::string(m->title) + ": label"),
                  std::string::npos);
        EXPECT_NE(usage.find(flat(m->help)), std::string::npos);
        if (!m->models_help.empty()) {
            EXPECT_NE(usage.find(flat(m->models_help)), std::string::npos);
        }
    }
}

TEST(OptionTable, ReadingFaultsNameTheOption) {
    for (const Program& p : kPrograms) {
        for (const OptionInfo* o : p.options()) {
            const std::string name(o->name);
            SCOPED_TRACE(name);
            // A flag is repeated bare, since a value would be an error of its own. Other options
            // get `x`, which need not be a valid value: the repetition has to be reported ahead of
            // a bad value.
            const std::string some = o->kind == OptionKind::flag ? "" : "=x";
            std::optional<batch::UsageError> twice = error_of(p, {name + some, name + some});
            ASSERT_TRUE(twice);
            EXPECT_EQ(twice->code, UsageCode::given_twice);
            EXPECT_EQ(twice->option, name);
            // `--name=` gives a value that is present but empty. A flag must refuse having one at
            // all, an option with a `needs` text must report that text, and for the rest only the
            // option named in the error is checked.
            std::optional<batch::UsageError> empty = error_of(p, {name + "="});
            ASSERT_TRUE(empty);
            if (o->kind == OptionKind::flag) {
                EXPECT_EQ(empty->code, UsageCode::takes_no_value);
            } else if (!o->needs.empty()) {
                EXPECT_EQ(empty->code, UsageCode::needs_value);
                EXPECT_EQ(empty->detail, o->needs);
            } else {
                // The reading itself refuses an empty value, naming the option.
                EXPECT_EQ(empty->option, name);
            }
            EXPECT_EQ(empty->option, name);
        }
    }
}

TEST(OptionTable, AMistypedOptionNamesTheNearestOne) {
    struct Case {
        std::size_t program;
        const char* typed;
        const char* nearest;  // "" for none
    };
    // `--geotherm` belongs to quardo-cross and `--tstep` to quardo-batch; typed to the other
    // program they get no suggestion, so the candidates come from the program's own options.
    // `--help` and `--version` are candidates too.
    constexpr Case kCases[] = {
        {0, "--tsteps", "--tstep"},       {0, "--cvs", "--csv"},
        {0, "--modle", "--model"},        {0, "--hepl", "--help"},
        {0, "--plot-pmx", "--plot-pmax"}, {0, "--geotherm", ""},
        {1, "--geoterm", "--geotherm"},   {1, "--tstep", ""},
        {1, "--versoin", "--version"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        const std::optional<batch::UsageError> e = error_of(kPrograms[c.program], {c.typed});
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, UsageCode::unknown_option);
        EXPECT_EQ(e->other, c.nearest);
        // An empty `nearest` leaves out the second half. For `--cvs` the full message is "unknown
        // option --cvs; did you mean --csv?".
        EXPECT_EQ(batch::usage_message(*e),
                  std::string("unknown option ") + c.typed +
                      (*c.nearest ? std::string("; did you mean ") + c.nearest + "?" : ""));
    }
}

TEST(OptionTable, KeywordsAndPageKeysFollowTheNames) {
    struct Case {
        const char* name;
        const char* keyword;
        const char* key;
    };
    // Usually the leading dashes go and the inner ones become `_` in the keyword or a capital in
    // the page key: `--sd-th` gives `sd_th` and `sdTh`. `--model` is the exception, with `models`
    // for both.
    constexpr Case kCases[] = {
        {"--model", "models", "models"}, {"--sd-th", "sd_th", "sdTh"},
        {"--log-p", "log_p", "logP"},    {"--plot-tmax", "plot_tmax", "plotTmax"},
        {"--tstep", "tstep", "tstep"},   {"--rock-density", "rock_density", "rockDensity"},
    };
    // Entries of both programs by name; where both have a name, the one from quardo-cross is kept,
    // as it comes last.
    std::map<std::string, const OptionInfo*> all;
    for (const Program& p : kPrograms)
        for (const OptionInfo* o : p.options()) all[std::string(o->name)] = o;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Must stop the test on a missing name: `all[c.name]` would insert a null pointer and the
        // next line would dereference it.
        ASSERT_TRUE(all.count(c.name));
        EXPECT_EQ(batch::option_keyword(*all[c.name]), c.keyword);
        EXPECT_EQ(batch::page_key(*all[c.name]), c.key);
    }
}

TEST(OptionTable, AnOptionGivenItsDefaultChangesNothing) {
    const std::string water = batchtest::read_file(QUARDO_EXAMPLES_DIR "/h2o.csv");
    const std::string co2 = batchtest::read_file(QUARDO_EXAMPLES_DIR "/co2.csv");
    // CO2 splittings with standards on the cubic of Wang et al. (2011) for the options of the
    // Raman splittings.
    const std::string raman = "label,TH,phase,raman_delta\nA,,,104.0\nB,20,liquid,104.71\n";
    std::string standards = "delta,rho\n";
    // Eight rows from 102.9 to 105.0, which enclose both splittings of the sample rows. The bound
    // is 105.05 and not 105.0 so that rounding in the repeated 0.3 steps cannot drop the last row.
    for (double d = 102.9; d < 105.05; d += 0.3)
        standards += std::to_string(d) + "," +
                     std::to_string(47513.64243 - 1374.824414 * d + 13.25586152 * d * d -
                                    0.04258891551 * d * d * d) +
                     "\n";
    std::size_t defaults = 0;
    for (const OptionInfo* o : batch::batch_options()) {
        if (o->default_value.empty()) continue;
        SCOPED_TRACE(o->name);
        ++defaults;
        // A run that every option acts on: modern isochores with draws, and a plot.
        const bool splittings = o->group == "raman";
        std::vector<std::string> args = {"--csv", "-", "--plot", "p.svg"};
        // Options set here must have no default of their own, or appending it below would give
        // them twice. `--model` has one, so it is left out when its own turn comes.
        if (splittings)
            args.insert(args.end(), {"--densimeter", "standards", "--sd-delta", "0.05"});
        else if (o->name != "--model")
            args.insert(args.end(), {"--model", "all", "--sd-th", "0.5"});
        const std::string_view mode = splittings ? "co2" : "h2o";
        batch::Command plain = batch::parse_options(mode, args);
        args.insert(args.end(), {std::string(o->name), std::string(o->default_value)});
        batch::Command given = batch::parse_options(mode, args);
        ASSERT_FALSE(plain.error) << plain.message();
        ASSERT_FALSE(given.error) << given.message();
        // Both commands get the same standards as text, so a difference between the two runs can
        // only come from the appended option.
        plain.options.densimeter_standards = given.options.densimeter_standards = standards;
        const std::string& rows = splittings ? raman : water;
        const batch::MemoryRun a = batch::run_in_memory(rows, plain.options);
        const batch::MemoryRun b = batch::run_in_memory(rows, given.options);
        // Asks for at least three lines of table, so that two runs that both produced nothing
        // cannot pass as equal.
        EXPECT_GT(batchtest::lines_of(a.table).size(), 2u) << a.errors;
        EXPECT_EQ(a.table, b.table);
        EXPECT_EQ(a.svg, b.svg);
        EXPECT_EQ(a.errors, b.errors);
    }
    // The tables of the examples, crossed on a geotherm.
    std::vector<std::string> tables;
    for (const std::string* rows : {&water, &co2}) {
        const batch::Command c =
            batch::parse_options(rows == &water ? "h2o" : "co2", {"--model", "all"});
        tables.push_back(batch::run_in_memory(*rows, c.options).table);
    }
    // These views point into the strings of `tables`, which must not be changed or added to while
    // the crossings below use them.
    const std::vector<std::string_view> texts(tables.begin(), tables.end());
    for (const OptionInfo* o : batch::cross_options()) {
        if (o->default_value.empty()) continue;
        SCOPED_TRACE(o->name);
        ++defaults;
        // The file names only satisfy the parser; the tables crossed are those in `texts`. `plain`
        // is parsed before the default is appended to the same list.
        std::vector<std::string> args = {"a.csv", "b.csv", "--geotherm", "30"};
        const batch::CrossCommand plain = batch::parse_cross_command(args);
        args.insert(args.end(), {std::string(o->name), std::string(o->default_value)});
        const batch::CrossCommand given = batch::parse_cross_command(args);
        ASSERT_FALSE(plain.error) << plain.message();
        ASSERT_FALSE(given.error) << given.message();
        const batch::CrossRun a = batch::cross_in_memory(texts, plain.options);
        const batch::CrossRun b = batch::cross_in_memory(texts, given.options);
        EXPECT_GT(batchtest::lines_of(a.csv).size(), 1u);
        EXPECT_EQ(a.csv, b.csv);
    }
    // Counts the options tried over both programs, so the test fails if the tables lose their
    // defaults and the loops skip everything.
    EXPECT_GE(defaults, 6u);
}

}  // namespace
