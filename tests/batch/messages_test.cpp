// The table of the batch's messages: every code worded in every front end, the page's words
// naming its controls and the lines of its table, and the rules that say why an option does
// nothing, as the command line's reading gives them.

#include "batch/messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/in_memory.h"
#include "batch/run.h"
#include "modes/common/warnings.h"

namespace {

using batch::Message;
using batch::MessageCode;
using batch::UsageCode;
using batch::UsageError;
using batch::Words;

// Words no message of the page may hold: the command line's options and files.
void expect_page_words(const std::string& words) {
    // These are EXPECT checks, so one bad message reports every rule it breaks, with its full
    // text. Two dashes stand for an option spelled as on the command line; a single hyphen passes.
    EXPECT_EQ(words.find("--"), std::string::npos) << words;
    EXPECT_EQ(words.find("standard input"), std::string::npos) << words;
    EXPECT_EQ(words.find("quardo-batch"), std::string::npos) << words;
    // find_first_of matches either brace alone, so a placeholder left half replaced is caught as
    // well as a whole one such as {other:option}.
    EXPECT_EQ(words.find_first_of("{}"), std::string::npos) << words;
}

// Each entry of the table is rendered three times from one sample error, and only the form of the
// words is checked here. The exact texts are pinned for chosen codes in
// ThePageNamesItsControlsAndTheLinesOfItsTable.
TEST(MessageTable, EveryUsageCodeHasItsWordsInEveryFrontEnd) {
    // The set serves twice: a failed insert shows a repeated name at once, and its final size is
    // compared with the enumeration after the loop.
    std::set<std::string_view> names;
    for (const batch::MessageEntry<UsageCode>& e : batch::usage_entries()) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(names.insert(e.name).second) << "a name given twice";
        // Looking the code up again must lead back to this entry's name. As names are also unique,
        // two entries cannot share a code: the lookup would give one name for both. The count of
        // names is therefore a count of distinct codes.
        EXPECT_EQ(batch::code_name(e.code), e.name);
        // ASSERT leaves the whole test here, since an empty text would pass the searches for
        // forbidden words below without proving anything.
        ASSERT_FALSE(e.command_line.empty());
        ASSERT_FALSE(e.page.empty());
        // A real option of the page's, and another where the words name a second one.
        const bool two = std::string_view(e.page).find("{other:option}") != std::string::npos;
        // The fields are the code, the option, the value, the other word and the detail. All are
        // filled, so a placeholder has something to show. Where the words render the other word as
        // an option, it must be one that batch_options knows, hence --tstep; elsewhere a plain
        // word such as h2o will do.
        const UsageError error{e.code, "--host", "1.5", two ? "--tstep" : "h2o", "detail"};
        // The options are passed in because each front end names them differently: --tstep on the
        // command line, tstep in Python, and the label of its control on the page.
        const std::string command_line =
            batch::message_words(error, Words::command_line, batch::batch_options());
        const std::string python =
            batch::message_words(error, Words::python, batch::batch_options());
        const std::string page = batch::message_words(error, Words::page, batch::batch_options());
        // usage_message is the short way to the same words, and the two routes must not drift
        // apart.
        EXPECT_EQ(command_line, batch::usage_message(error));
        EXPECT_EQ(command_line.find_first_of("{}"), std::string::npos) << command_line;
        expect_page_words(page);
        // Python names the options by their keywords.
        EXPECT_EQ(python.find("--"), std::string::npos) << python;
        // Python's words are held to fewer rules than the page's: no dashes and no braces, but
        // nothing is said about standard input or the program's name.
        EXPECT_EQ(python.find_first_of("{}"), std::string::npos) << python;
    }
    // The enumerators count up from 0, so the last one's value plus one is the number of codes.
    // This relies on deviation_needs_densimeter being last: a code added after it must take its
    // place here, or one without an entry would go unnoticed.
    EXPECT_EQ(names.size(), std::size_t(UsageCode::deviation_needs_densimeter) + 1);
}

// The same walk as for the usage codes, over the messages about a run and its rows. These are
// rendered without the list of options.
TEST(MessageTable, EveryMessageCodeHasItsWordsInEveryFrontEnd) {
    std::set<std::string_view> names;
    for (const batch::MessageEntry<MessageCode>& e : batch::message_entries()) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(names.insert(e.name).second) << "a name given twice";
        EXPECT_EQ(batch::code_name(e.code), e.name);
        ASSERT_FALSE(e.command_line.empty());
        ASSERT_FALSE(e.page.empty());
        // The fields are code, line, column, name, value, other, detail and reason, in that order.
        // Every one is given, so whichever of them an entry's words use, the rendering has text to
        // put there.
        const Message m{e.code, 3, 4, "TH", "104.0", "h2o", "label, TH", "the reason"};
        // Only leftover braces are looked for in these two, since the command line's words may
        // well name options and files.
        for (const Words w : {Words::command_line, Words::python}) {
            const std::string words = batch::message_words(m, w);
            EXPECT_EQ(words.find_first_of("{}"), std::string::npos) << words;
        }
        expect_page_words(batch::message_words(m, Words::page));
    }
    // As above, this holds while standards_too_few is the last enumerator.
    EXPECT_EQ(names.size(), std::size_t(MessageCode::standards_too_few) + 1);
}

// The page's words, as a person using the page reads them; Python's, with its keywords.
TEST(MessageTable, ThePageNamesItsControlsAndTheLinesOfItsTable) {
    // Fields left out of a case are empty. For unknown_option the option is empty, the value is
    // what was typed and the other word is the suggestion. The typed name is no known option, so
    // it has no label: the page drops its dashes (--tsteps becomes tsteps), and Python also turns
    // inner hyphens into underscores (--sd-tj becomes sd_tj).
    const struct {
        UsageError error;
        Words words;
        const char* text;
    } usage[] = {
        {{UsageCode::needs_modern_model, "--host"},
         Words::page,
         "Host mineral needs a modern model: choose modern or all under Models"},
        {{UsageCode::step_below_resolution, "--tstep", "0.001", "0.01"},
         Words::page,
         "Temperature step of the modern isochores, °C: 0.001 is not at least 0.01 °C, the "
         "table's resolution"},
        {{UsageCode::unknown_option, {}, "--tsteps", "--tstep"},
         Words::page,
         "There is no option tsteps; did you mean Temperature step of the modern isochores, °C?"},
        {{UsageCode::degree_of_published, "--densimeter-degree"},
         Words::page,
         "Degree of the polynomial fitted to the standards is the degree of a calibration from "
         "your standards: a published densimeter has its own"},
        {{UsageCode::needs_modern_model, "--host"},
         Words::python,
         "option host works on the isochores of the modern models: give models=\"modern\" (or "
         "\"all\")"},
        {{UsageCode::unknown_option, {}, "--sd-tj", "--sd-th"},
         Words::python,
         "unknown keyword sd_tj; did you mean sd_th?"},
        {{UsageCode::needs_modern_model, "--host"},
         Words::command_line,
         "option --host works on the isochores of the modern models: add --model modern (or all)"},
    };
    for (const auto& c : usage) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(batch::message_words(c.error, c.words, batch::batch_options()), c.text);
    }
    const struct {
        Message message;
        Words words;
        const char* text;
    } messages[] = {
        {{MessageCode::missing_column, 1, 0, "TH", "mode h2o", "", "label, TH, phase"},
         Words::page,
         "Line 1 of the table has no column TH; the columns are label, TH, phase"},
        {{MessageCode::missing_column, 1, 0, "TH", "mode h2o", "", "label, TH, phase"},
         Words::command_line,
         "the header has no column \"TH\"; mode h2o reads the columns label, TH, phase"},
        {{.code = MessageCode::row_left_out,
          .line = 3,
          .column = 4,
          .name = "TH",
          .reason = "not a decimal number: \"hot\""},
         Words::page,
         "Line 3, column TH: not a decimal number: \"hot\""},
        {{.code = MessageCode::row_left_out,
          .line = 3,
          .column = 4,
          .name = "TH",
          .reason = "not a decimal number: \"hot\""},
         Words::command_line,
         "column 4 (TH): not a decimal number: \"hot\""},
        // A field beyond the header has no name; a reason about the whole row no field.
        {{.code = MessageCode::row_left_out, .line = 5, .column = 6, .reason = "more fields"},
         Words::page,
         "Line 5, field 6: more fields"},
        {{.code = MessageCode::row_left_out, .line = 5, .column = 6, .reason = "more fields"},
         Words::command_line,
         "column 6: more fields"},
        {{.code = MessageCode::row_left_out, .line = 7, .reason = "no isochore"},
         Words::page,
         "Line 7: no isochore"},
        {{.code = MessageCode::model_note, .line = 6, .column = 3, .name = "Tm", .reason = "212"},
         Words::page,
         "Note on line 6, column Tm: 212"},
        {{.code = MessageCode::model_note, .line = 6, .column = 3, .name = "Tm", .reason = "212"},
         Words::command_line,
         "note: column 3 (Tm): 212"},
        {{.code = MessageCode::needs_densimeter,
          .line = 2,
          .column = 3,
          .name = "raman_delta",
          .value = "104.0",
          .reason = "104.0: a Raman splitting needs a densimeter: a published one"},
         Words::page,
         "Line 2, column raman_delta: 104.0: a Raman splitting needs a densimeter: choose one "
         "under Densimeter"},
        {{.code = MessageCode::run_summary, .value = "1", .other = "1", .detail = "0"},
         Words::page,
         "1 row: 1 used, 0 left out"},
        {{.code = MessageCode::run_summary,
          .value = "8",
          .other = "5",
          .detail = "3",
          .reason = "; 1 refused by Driesner"},
         Words::command_line,
         "8 rows, 5 used, 3 left out; 1 refused by Driesner"},
        {{.code = MessageCode::standards_too_few,
          .name = "std.csv",
          .value = "1",
          .other = "2",
          .detail = "3"},
         Words::page,
         "1 standard is too few: a polynomial of degree 2 needs at least 3"},
        {{.code = MessageCode::standards_too_few,
          .name = "std.csv",
          .value = "2",
          .other = "2",
          .detail = "3"},
         Words::command_line,
         "the densimeter's standards std.csv: 2 standards are too few: a polynomial of degree 2 "
         "needs at least 3"},
        {{.code = MessageCode::standards_row,
          .line = 3,
          .column = 2,
          .name = "rho",
          .other = "std.csv",
          .reason = "not a decimal number: \"x\""},
         Words::page,
         "Line 3 of your standards, column rho: not a decimal number: \"x\""},
        {{.code = MessageCode::standards_not_read, .name = "my.csv"},
         Words::page,
         "Densimeter: \"my.csv\" is no published densimeter; choose one, or paste your standards"},
    };
    for (const auto& c : messages) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(batch::message_words(c.message, c.words), c.text);
    }
}

// A warning on a row's observations: the command line's words those of the warnings' own
// table (as quardo-cross and the dialogue give them), the page's naming the line; every code,
// with and without the inclusion's label, the column and the column's name.
TEST(MessageTable, AWarningOnARowIsWordedInEveryFrontEnd) {
    // Column 0 means that the warning concerns no single field, so the place is empty. A column
    // without a name is given by its number alone.
    const struct {
        std::size_t column;
        const char* name;
        const char* where;  // the command line's
    } places[] = {{0, "", ""}, {3, "Tm", "column 3 (Tm)"}, {5, "", "column 5"}};
    for (const modes::WarningInfo& info : modes::kWarnings) {
        // The second label holds quotation marks itself, so both tables must treat quotes inside a
        // quoted label alike.
        for (const std::string_view label : {"", "Qtz \"1\""}) {
            for (const auto& p : places) {
                SCOPED_TRACE(testing::Message() << info.name << " [" << label << "] " << p.where);
                // The same two temperatures serve every code. They need not make physical sense
                // for each warning, since both sides of the comparison are built from this one
                // object.
                const modes::Warning w{info.code, std::nullopt, -25.0f, -21.2f, std::string(label)};
                // The message carries the reason as finished text, taken from the warning, while
                // line, column, name and label travel as separate fields for each front end to
                // arrange.
                const Message m{.code = MessageCode::observation_warning,
                                .line = 4,
                                .column = p.column,
                                .name = p.name,
                                .other = std::string(label),
                                .reason = modes::warning_reason(w)};
                // Two separate routes to one sentence: the batch's table builds the place from the
                // column and name, whereas the warnings' own table is handed it ready made.
                EXPECT_EQ(batch::message_words(m, Words::command_line),
                          modes::command_line_warning(w, p.where));
                const std::string page = batch::message_words(m, Words::page);
                expect_page_words(page);
                // No colon is expected straight after the line number, because the inclusion and
                // the column may come between, depending on the case. The reason must still close
                // the sentence.
                EXPECT_TRUE(page.starts_with("Warning on line 4")) << page;
                EXPECT_TRUE(page.ends_with(": " + m.reason)) << page;
            }
        }
    }
    // The loop checks only the start and end of the page's words, so one full sentence is pinned
    // here to fix the order of the middle: line, inclusion, column.
    const Message halite{.code = MessageCode::observation_warning,
                         .line = 6,
                         .column = 3,
                         .name = "Tm",
                         .other = "Qtz-3",
                         .reason = "halite dissolves at 300 °C"};
    EXPECT_EQ(batch::message_words(halite, Words::page),
              "Warning on line 6 (inclusion \"Qtz-3\"), column Tm: halite dissolves at 300 °C");
}

// Exercises the small language in which the tables are written, through render_words directly, so
// that a fault in a form shows apart from the wording of any message.
TEST(MessageTable, TheFormsOfAValue) {
    // The value is 45 characters long to pass the cut at 40, other is "1" to select the singular,
    // and detail is empty to stand for something not given. Line and column stay unset.
    const Message m{.code = MessageCode::run_summary,
                    .value = std::string(45, 'x'),
                    .other = "1",
                    .detail = ""};
    // With :c the value is cut to 40 characters and dots, and :q also puts quotes around that. The
    // form one|many picks the first word for "1" and the second for an empty value. After ? the
    // text appears only if the field is given, after ! only if it is empty, and that text may hold
    // placeholders: "a {other} b" gives "a 1 b". The field's place, {%field}, is empty without a
    // column.
    const struct {
        const char* words;
        std::string text;
    } cases[] = {
        {"[{value:c}]", "[" + std::string(40, 'x') + "...]"},
        {"[{value:q}]", "[\"" + std::string(40, 'x') + "...\"]"},
        {"{other:one|many} {other?given}{other!none}", "one given"},
        {"{detail:one|many}{detail?given}{detail!none}", "manynone"},
        {"{detail!a {other} b}", "a 1 b"},
        {"{@--tstep}", "Temperature step of the modern isochores, °C"},
        {"{%field}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(batch::render_words(c.words, m, Words::page), c.text);
    }
    // The same @ form that gave the control's label on the page gives the keyword here, and the
    // option as typed in the line below.
    EXPECT_EQ(batch::render_words("{@--tstep}", m, Words::python), "tstep");
    EXPECT_EQ(batch::render_words("{@--sd-th}", m, Words::command_line), "--sd-th");
    // An unknown name or an unclosed brace is a mistake in the table itself, not in a user's
    // input, so it throws instead of printing the raw text.
    EXPECT_THROW(batch::render_words("{nothing}", m, Words::page), std::logic_error);
    EXPECT_THROW(batch::render_words("{value", m, Words::page), std::logic_error);
}

// Why an option does nothing with the others is what the reading of a command line that
// gives it refuses it for: the page disables its control with that reason, and a control it
// keeps enabled is one the command line takes.
TEST(OptionRules, AnOptionThatDoesNothingIsWhatTheCommandLineRefuses) {
    // Each case asks about one option beside the others already given; an empty code means that
    // the option has an effect there.
    const struct {
        const char* mode;
        std::vector<std::string> args;
        const char* option;
        const char* value;
        std::optional<UsageCode> code;
    } cases[] = {
        {"h2o", {}, "--host", "quartz", UsageCode::needs_modern_model},
        {"h2o", {"--model", "classic"}, "--sd-th", "0.5", UsageCode::needs_modern_model},
        {"h2o", {"--model", "modern"}, "--host", "quartz", std::nullopt},
        {"hal", {"--model", "all"}, "--draws", "100", std::nullopt},
        {"chn", {"--model", "all"}, "--seed", "3", UsageCode::mode_without_modern_model},
        // A value that cannot be read does not hide the others.
        {"h2o", {"--tstep", "abc", "--model", "modern"}, "--host", "quartz", std::nullopt},
        // The isochores of Raman splittings are modern.
        {"co2", {"--densimeter", "Wang-2011"}, "--host", "quartz", std::nullopt},
        {"co2", {}, "--densimeter-degree", "3", UsageCode::degree_needs_standards},
        {"co2",
         {"--densimeter", "Wang-2011"},
         "--densimeter-degree",
         "3",
         UsageCode::degree_of_published},
        {"co2", {"--densimeter", "std.csv"}, "--densimeter-degree", "3", std::nullopt},
        {"co2", {}, "--sd-delta", "0.05", UsageCode::deviation_needs_densimeter},
        {"co2", {"--densimeter", "Song-2009"}, "--sd-delta", "0.05", std::nullopt},
        {"h2o", {}, "--densimeter", "Wang-2011", UsageCode::densimeter_not_in_mode},
        {"h2o", {}, "--tstep", "10", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.option);
        // The answer has one entry per option, in the order of batch_options, and is empty where
        // the option applies. The option under test is not among the arguments: the question is
        // what would happen if it were given.
        const std::vector<std::optional<UsageError>> why =
            batch::inapplicable_options(c.mode, c.args);
        const std::span<const batch::OptionInfo* const> options = batch::batch_options();
        // The index found in the options is used on the answers too, so their sizes must agree
        // before anything is looked up.
        ASSERT_EQ(why.size(), options.size());
        std::size_t k = 0;
        while (k < options.size() && options[k]->name != c.option) ++k;
        // Without this stop, a misspelt option in the cases would read past the end of the
        // answers.
        ASSERT_LT(k, options.size());
        // Comparing optionals covers both ways to fail: a reason where none is due, and the wrong
        // reason or none where one is.
        EXPECT_EQ(why[k] ? std::optional(why[k]->code) : std::nullopt, c.code);
        // The command line that gives it, its other values readable.
        std::vector<std::string> args;
        // The arguments are taken in pairs of name and value, so a case must not use the
        // --name=value form. An unreadable value would be an error of its own and hide the one
        // looked for: --tstep abc --model modern becomes --model modern alone.
        for (std::size_t i = 0; i < c.args.size(); i += 2)
            if (c.args[i + 1] != "abc") args.insert(args.end(), {c.args[i], c.args[i + 1]});
        args.insert(args.end(), {c.option, c.value});
        const batch::Command command = batch::parse_options(c.mode, args);
        // The parser must reach the same code as inapplicable_options, or the same absence of one.
        EXPECT_EQ(command.error ? std::optional(command.error->code) : std::nullopt, c.code)
            << command.message();
        // Both must also blame the same option; this can be compared only where both gave an
        // error.
        if (why[k] && command.error) {
            EXPECT_EQ(why[k]->option, command.error->option);
        }
    }
    // A densimeter where there are no splittings makes no isochore modern.
    const std::vector<std::optional<UsageError>> why =
        batch::inapplicable_options("h2o", {"--densimeter", "Wang-2011"});
    for (std::size_t k = 0; k < why.size(); ++k)
        if (batch::batch_options()[k]->name == "--host") {
            // ASSERT, because the next line reads the error. In mode co2 the same densimeter makes
            // --host usable, as the cases above show; in h2o the option must still be refused for
            // want of a modern model.
            ASSERT_TRUE(why[k]);
            EXPECT_EQ(why[k]->code, UsageCode::needs_modern_model);
        }
}

}  // namespace
