// The pieces of the mode shape that the modern models use: their ladder of temperatures and
// the phase words of a one-component inclusion.

#include "modes/common/mode.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "modes/common/reference_isochores.h"

namespace {

TEST(Ladder, IsEveryMultipleOfTheStepAboveTHUpToTmax) {
    struct Case {
        double TH;
        double step;
        double tmax;
        std::vector<double> temperatures;
    };
    const Case kCases[] = {
        {200.0, 25.0, 300.0, {225.0, 250.0, 275.0, 300.0}},  // TH itself a multiple: not again
        {201.5, 25.0, 290.0, {225.0, 250.0, 275.0}},
        {-56.0, 20.0, 0.0, {-40.0, -20.0, 0.0}},
        {200.0, 25.0, 200.0, {}},  // tmax at TH: the homogenization point alone
        {200.0, 25.0, 100.0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.TH << ", step " << c.step);
        EXPECT_EQ(modes::ladder_above(c.TH, {c.step, c.tmax}), c.temperatures);
    }
    // Multiples, not sums: the 10 000th step of 0.1 is 1000 itself, the last one.
    const std::vector<double> fine = modes::ladder_above(0.0, {0.1, 1000.0});
    ASSERT_EQ(fine.size(), 10000u);
    EXPECT_EQ(fine.back(), 1000.0);
    EXPECT_EQ(fine[2], 0.30000000000000004);  // 3 x 0.1, as the table rounds it
}

TEST(PhaseColumn, ReadsTheWordsOfBothPhasesInAnyCaseAndNothingElse) {
    struct Case {
        std::string_view text;
        std::optional<eos::Phase> phase;
    };
    constexpr Case kCases[] = {
        {"liquid", eos::Phase::liquid}, {"L", eos::Phase::liquid},   {"Vapour", eos::Phase::vapour},
        {"v", eos::Phase::vapour},      {"GAS", eos::Phase::vapour}, {"g", eos::Phase::vapour},
        {" l ", eos::Phase::liquid},    {"", std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::string_view values[] = {"a", c.text};
        EXPECT_EQ(modes::phase_of(driver::Row(values), 1), c.phase);
    }
    const std::string_view wrong[] = {"a", "vap"};
    try {
        modes::phase_of(driver::Row(wrong), 1);
        ADD_FAILURE() << "not refused";
    } catch (const driver::Refused& r) {
        EXPECT_EQ(r.column, 1u);
        EXPECT_EQ(r.reason, "must be liquid, l, vapour, v, gas or g, not \"vap\"");
    }
}

}  // namespace
