// The program's command line, its stop and its exit statuses, end to end.

#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace {

// The newline is part of the text, so a transcript compared by its end must have nothing after the
// stop line.
constexpr const char* kStop = "Stop - Program terminated.\n";
constexpr const char* kHintEnd = "; the codes are h2o, co2, hal, chm and chn (quardo --help)\n";

struct DispatchCase {
    const char* name;
    std::vector<std::string> args;
    const char* hint_start;  // the hint on standard error up to its common end
};

TEST(Dispatch, UnmatchedTailWritesScrewsVilAndStops) {
    // Each argument misses the codes in its own way. The last is 32 characters long: its escape
    // character is expected as "?" and its tail as "...", so the hint must not repeat an argument
    // raw or at full length.
    const DispatchCase cases[] = {
        {"no argument", {}, "quardo: no mode code given"},
        {"empty argument", {""}, "quardo: unknown mode code \"\""},
        {"upper case", {"H2O"}, "quardo: unknown mode code \"H2O\""},
        {"two blanks", {" h2o"}, "quardo: unknown mode code \" h2o\""},
        {"unknown code", {"xyz"}, "quardo: unknown mode code \"xyz\""},
        {"code too short", {"h2"}, "quardo: unknown mode code \"h2\""},
        {"long and with a control character",
         {"x\x1b" + std::string(30, 'y')},
         "quardo: unknown mode code \"x?yyyyyyyyyyyyyyyyyy...\""},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Options o;
        o.args = c.args;
        e2e::Run r = e2e::run_quardo("", o);
        // The whole output is compared, not searched, so a heading or prompt from a mode would
        // fail the case. The std::string is needed because two char pointers cannot be added.
        EXPECT_EQ(r.out, std::string(" screws vil\n") + kStop);
        // Status 2 sets an unmatched code apart from the 1 that ExitStatus expects when a mode has
        // started but not finished.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string(c.hint_start) + kHintEnd);
    }
}

TEST(Dispatch, CodeFollowedByMoreWordsSelectsTheMode) {
    // The water mode starts with its label heading; no "screws vil".
    for (const auto& args :
         {std::vector<std::string>{"h2o", "extra"}, std::vector<std::string>{"h2oextra"}}) {
        e2e::Options o;
        o.args = args;
        // Standard input is empty, so the mode gets no answer at all; the stop line must come even
        // then.
        e2e::Run r = e2e::run_quardo("", o);
        EXPECT_EQ(r.out.find("screws vil"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Stop - Program terminated.\n"), std::string::npos);
    }
}

TEST(Dispatch, EveryCodeReachesItsModeAndStops) {
    for (const char* code : {"h2o", "co2", "hal", "chm", "chn"}) {
        SCOPED_TRACE(code);
        e2e::Run r = e2e::run_mode(code, "");
        // An unmatched code prints this text, so its absence shows that the code was recognised.
        EXPECT_EQ(r.out.find("screws vil"), std::string::npos);
        EXPECT_TRUE(r.out.ends_with("Stop - Program terminated.\n")) << r.out;
    }
}

struct OptionCase {
    std::vector<std::string> args;
    std::vector<std::string> shown;  // texts the output holds
};

TEST(CommandLine, HelpAndVersionAnswerWithoutRunningAMode) {
    // Entries that begin and end with a newline match only a whole line, so a code's description
    // cannot pass with other text around it.
    const std::vector<std::string> usage = {
        "Usage: quardo CODE\n", "\n  h2o  pure water\n", "\n  co2  pure carbon dioxide\n",
        "\n  hal  water with sodium chloride\n", "\n  chm  carbon dioxide and water\n",
        "\n  chn  carbon dioxide, water and sodium chloride\n", "QUARDO_PRINTER",
        // Run from the build tree, in a folder of its own: the tree's page by its whole path.
        "\nSee man -l /", "/man/quardo.1 for the answers"};
    const OptionCase cases[] = {
        {{"--help"}, usage},
        {{"-h"}, usage},
        {{"--help", "h2o"}, usage},
        {{"--version"}, {std::string("quardo ") + QUARDO_VERSION + "\n"}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.args.front());
        e2e::Options o;
        o.args = c.args;
        // Answers that a mode would read: none is read.
        e2e::Run r = e2e::run_quardo("h2o\n150\n", o);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        for (const std::string& text : c.shown) {
            EXPECT_NE(r.out.find(text), std::string::npos) << text;
        }
        // Neither the stop line nor a prompt may appear: the option must be answered before a mode
        // begins, even with h2o as a second argument.
        EXPECT_EQ(r.out.find("Stop"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("ENTER"), std::string::npos) << r.out;
        if (c.args.front() == "--version") {
            EXPECT_EQ(r.out, c.shown.front());  // one line only
        }
    }
}

struct StatusCase {
    const char* name;
    const char* mode;
    const char* answers;
    int status;
    const char* before_stop;  // the end of the transcript before the stop line
};

TEST(ExitStatus, OnlyAFinishedDialogueExitsZero) {
    // Answers are fed one per line: for h2o a label, a temperature, a menu choice and the
    // more-data reply. At 374.15 the transcript must end at the refusal, so the 3 and the n go
    // unused. For co2, 31.07 is just over the 31.06 degrees quoted in the chn message. Where input
    // runs out, the open prompt still gets a newline before the stop line.
    const StatusCase cases[] = {
        {"h2o declined more data", "h2o", "A\n150\n3\nn\n", 0, " DO YOU HAVE MORE DATA ? (Y/N)n\n"},
        {"co2 declined more data", "co2", "A\n20\n3\nn\n", 0,
         " DO YOU HAVE MORE DATA TO ENTER?(Y/N)n\n"},
        {"h2o above the critical temperature", "h2o", "A\n374.15\n3\nn\n", 1,
         " NOT PURE WATER. YOU CANNOT USE THIS PROGRAM.\n"},
        {"co2 above the critical temperature", "co2", "A\n31.07\n3\nn\n", 1,
         " YOU CANNOT USE THIS PROGRAM!\n"},
        {"input ended at the more-data question", "hal", "A\nn\ni\n-5\n150\n3\n", 1,
         " DO YOU HAVE MORE DATA ? (Y/N)\n"},
        {"input ended at a refused answer", "chn", "A\n40\n", 1,
         " TH IS ABOVE THE CRITICAL TEMPERATURE OF CO2, 31.06 DEGREES.\n Enter temperature   :  "
         "\n"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Run r = e2e::run_mode(c.mode, c.answers);
        EXPECT_EQ(r.status, c.status);
        // Refusals belong to the transcript: even with status 1, standard error stays empty.
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.ends_with(std::string(c.before_stop) + kStop)) << r.out;
    }
}

}  // namespace
