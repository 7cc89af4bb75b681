// Command tail and mode dispatch, in process.

#include <gtest/gtest.h>

#include <sstream>

#include "driver/quardo.h"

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
    EXPECT_EQ(driver::command_tail(2, huge).size(), 127u);
}

TEST(ModeCode, CharactersTwoToFourOfTheTail) {
    EXPECT_EQ(driver::mode_code(" h2o"), "h2o");
    EXPECT_EQ(driver::mode_code(" h2o extra"), "h2o");
    EXPECT_EQ(driver::mode_code("  h2o"), " h2");
    EXPECT_EQ(driver::mode_code(""), std::string(3, '\0'));
    EXPECT_EQ(driver::mode_code(" h2"), std::string("h2\0", 3));
}

TEST(Quardo, UnmatchedCodeWritesScrewsVilThenTheStopLineAndAHint) {
    for (const char* tail : {"", " H2O", "  h2o", " xyz", " h2", "h2o"}) {
        SCOPED_TRACE(tail);
        std::istringstream in;
        std::ostringstream out, errors;
        driver::Console con(in, out, true, false);
        driver::Session session{con, driver::system_destinations(), &errors};
        EXPECT_EQ(driver::QUARDO(tail, session), driver::kExitUnknownCode);
        EXPECT_EQ(out.str(), " screws vil\nStop - Program terminated.\n");
        EXPECT_TRUE(errors.str().ends_with(
            "; the codes are h2o, co2, hal, chm and chn (quardo --help)\n"))
            << errors.str();
    }
}

}  // namespace
