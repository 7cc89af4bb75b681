// The program's command line and its stop, end to end.

#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace {

struct DispatchCase {
    const char* name;
    std::vector<std::string> args;
};

TEST(Dispatch, UnmatchedTailWritesScrewsVilAndStops) {
    const DispatchCase cases[] = {
        {"no argument", {}},
        {"upper case", {"H2O"}},
        {"two blanks", {" h2o"}},
        {"unknown code", {"xyz"}},
        {"code too short", {"h2"}},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Options o;
        o.args = c.args;
        e2e::Run r = e2e::run_quardo("", o);
        EXPECT_EQ(r.out, " screws vil\nStop - Program terminated.\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }
}

TEST(Dispatch, CodeFollowedByMoreWordsSelectsTheMode) {
    // The water mode starts with its label heading; no "screws vil".
    for (const auto& args : {std::vector<std::string>{"h2o", "extra"},
                             std::vector<std::string>{"h2oextra"}}) {
        e2e::Options o;
        o.args = args;
        e2e::Run r = e2e::run_quardo("", o);
        EXPECT_EQ(r.out.find("screws vil"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Stop - Program terminated.\n"), std::string::npos);
    }
}

TEST(Dispatch, EveryCodeReachesItsModeAndStops) {
    for (const char* code : {"h2o", "co2", "hal", "chm", "chn"}) {
        SCOPED_TRACE(code);
        e2e::Run r = e2e::run_mode(code, "");
        EXPECT_EQ(r.out.find("screws vil"), std::string::npos);
        EXPECT_TRUE(r.out.ends_with("Stop - Program terminated.\n")) << r.out;
    }
}

}  // namespace
