// Command tail and mode dispatch, in process.

#include "driver/quardo.h"

#include <gtest/gtest.h>

#include <sstream>

#include "modes/registry.h"

namespace {

TEST(CommandTail, BlankThenArgumentsJoinedBySingleBlanks) {
    const char* none[] = {"quardo"};
    const char* one[] = {"quardo", "h2o"};
    const char* blank[] = {"quardo", " h2o"};
    const char* more[] = {"quardo", "h2o", "extra", "words"};
    EXPECT_EQ(driver::command_tail(1, none), "");
    EXPECT_EQ(driver::command_tail(2, one), " h2o");
    EXPECT_EQ(driver::command_tail(2, blank), "  h2o");
    EXPECT_EQ(driver::command_tail(4, more), " h2o extra words");
    std::string long_arg(300, 'x');
    const char* huge[] = {"quardo", long_arg.c_str()};
    // The limit of 127 holds for the whole tail. Its leading blank counts, so 126 of the 300 x's
    // remain.
    EXPECT_EQ(driver::command_tail(2, huge).size(), 127u);
}

// The code is taken by position, at indexes 1 to 3, without skipping blanks. It has three
// characters even when the tail is shorter, because missing ones are filled with NUL.
TEST(ModeCode, CharactersTwoToFourOfTheTail) {
    EXPECT_EQ(driver::mode_code(" h2o"), "h2o");
    EXPECT_EQ(driver::mode_code(" h2o extra"), "h2o");
    EXPECT_EQ(driver::mode_code("  h2o"), " h2");
    EXPECT_EQ(driver::mode_code(""), std::string(3, '\0'));
    // The explicit length keeps the trailing NUL in the expected string. Without it the literal
    // would end at "h2" and compare as two characters.
    EXPECT_EQ(driver::mode_code(" h2"), std::string("h2\0", 3));
}

TEST(Quardo, UnmatchedCodeWritesScrewsVilThenTheStopLineAndAHint) {
    // Each tail misses for its own reason: capitals are not folded, a second blank shifts the code
    // to " h2", " h2" yields h2 and a NUL, and "h2o" without the leading blank yields "2o" and a
    // NUL.
    for (const char* tail : {"", " H2O", "  h2o", " xyz", " h2", "h2o"}) {
        SCOPED_TRACE(tail);
        std::istringstream in;
        std::ostringstream out, errors;
        driver::Console con(in, out, true, false);
        // Errors get a stream of their own, so the screen text can be compared exactly while the
        // hint is looked for separately.
        driver::Session session{con, driver::system_destinations(), &errors};
        EXPECT_EQ(driver::QUARDO(tail, session, modes::dialogue_modes()), driver::kExitUnknownCode);
        EXPECT_EQ(out.str(), " screws vil\nStop - Program terminated.\n");
        EXPECT_TRUE(
            errors.str().ends_with("; the codes are h2o, co2, hal, chm and chn (quardo --help)\n"))
            << errors.str();
    }
}

// Two modes of a test, to show that the dispatcher runs whatever modes it is given.
int g_runs_of_abc = 0;
// NoMoreData is the ending that QUARDO turns into kExitDone. The counter shows that the mode
// really ran, which the status alone would not.
driver::ModeEnd run_abc(driver::Session&) {
    ++g_runs_of_abc;
    return driver::ModeEnd::NoMoreData;
}
driver::ModeEnd run_xyz(driver::Session&) { return driver::ModeEnd::Refused; }
constexpr driver::ModeEntry kTestModes[] = {{"abc", "a test system", run_abc},
                                            {"xyz", "another", run_xyz}};

TEST(Quardo, RunsTheModeItIsGivenAndNamesOnlyThose) {
    struct Case {
        const char* tail;
        int status;
        int runs_of_abc;
        const char* errors_end;
    };
    // " xyzzy" selects xyz because only characters two to four count. " h2o" is unknown here, as
    // the codes come from the table passed in.
    const Case kCases[] = {
        {" abc", driver::kExitDone, 1, ""},
        {" xyzzy", driver::kExitUnfinished, 0, ""},
        {" h2o", driver::kExitUnknownCode, 0, "; the codes are abc and xyz (quardo --help)\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tail);
        // The counter outlives a case. Without the reset, the run of " abc" would still be counted
        // in the two cases that expect 0.
        g_runs_of_abc = 0;
        std::istringstream in;
        std::ostringstream out, errors;
        driver::Console con(in, out, true, false);
        driver::Session session{con, driver::system_destinations(), &errors};
        EXPECT_EQ(driver::QUARDO(c.tail, session, kTestModes), c.status);
        EXPECT_EQ(g_runs_of_abc, c.runs_of_abc);
        // An empty errors_end matches any text, so this line tests the hint only for the unknown
        // code.
        EXPECT_TRUE(errors.str().ends_with(c.errors_end)) << errors.str();
        EXPECT_TRUE(out.str().ends_with("Stop - Program terminated.\n"));
    }
    const std::string usage = driver::usage_text(kTestModes, "man -l man/quardo.1");
    EXPECT_NE(usage.find("\n  abc  a test system\n  xyz  another\n"), std::string::npos) << usage;
    EXPECT_TRUE(usage.ends_with(
        "\nSee man -l man/quardo.1 for the answers, answers from a file and the exit statuses.\n"))
        << usage;
}

}  // namespace
