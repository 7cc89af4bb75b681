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

namespace {

// An isochore starting at (TH, Ph) with its model's point function P(T) = Ph + b (T - TH) +
// c (T - TH)^2, valid up to `valid_to`.
struct Parabola {
    double TH, Ph, b, c, valid_to;
    modes::IsochoreResult result() const {
        eos::Isochore iso{eos::Model::Iapws95};
        iso.start = eos::StatePoint{TH, Ph};
        iso.points = {{TH, Ph, true}};
        return {iso};
    }
    modes::PointAt at() const {
        return [*this](double T) -> std::optional<eos::IsochorePoint> {
            const double x = T - TH;
            return eos::IsochorePoint{T, Ph + b * x + c * x * x, T <= valid_to};
        };
    }
};

TEST(PointValues, TheSlopeAtHomogenizationIsThatOfTheModelsCurve) {
    // The one-sided difference of second order is exact for a parabola: the slope at TH is b.
    const Parabola p{200.0, 15.5, 16.25, -0.01, 1000.0};
    modes::Request request;
    request.slope = true;
    modes::IsochoreResult r = p.result();
    modes::add_point_values(r, request, p.at());
    ASSERT_TRUE(r.dPdT);
    // Within the rounding of pressures of some 16 bar over the step of 0.05 C.
    EXPECT_NEAR(*r.dPdT, 16.25, 1e-10);
    EXPECT_FALSE(r.at_T);  // not asked for

    // A point of the three beyond the model's range, or an isochore with no homogenization
    // state to start from: no slope.
    const Parabola near_limit{200.0, 15.5, 16.25, -0.01, 200.07};
    r = near_limit.result();
    modes::add_point_values(r, request, near_limit.at());
    EXPECT_FALSE(r.dPdT);
    r = p.result();
    r.isochore.start.reset();
    modes::add_point_values(r, request, p.at());
    EXPECT_FALSE(r.dPdT);
}

TEST(PointValues, ThePointAtATemperatureIsNoneBelowHomogenization) {
    const Parabola p{200.0, 15.5, 16.0, 0.0, 500.0};
    struct Case {
        double T;
        std::optional<double> P;
        bool valid;
    };
    const Case kCases[] = {
        {300.0, 15.5 + 1600.0, true},
        {200.0, 15.5, true},  // at TH: Ph
        {600.0, 15.5 + 6400.0, false},
        {199.0, std::nullopt, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.T);
        modes::Request request;
        request.at_T = c.T;
        modes::IsochoreResult r = p.result();
        modes::add_point_values(r, request, p.at());
        EXPECT_FALSE(r.dPdT);
        ASSERT_EQ(r.at_T.has_value(), c.P.has_value());
        if (!r.at_T) continue;
        EXPECT_EQ(r.at_T->P, c.P);
        EXPECT_EQ(r.at_T->valid, c.valid);
    }
    // A pressure below zero is not valid, whatever the model's range says.
    const Parabola falling{200.0, 15.5, -1.0, 0.0, 1000.0};
    modes::Request request;
    request.at_T = 300.0;
    modes::IsochoreResult r = falling.result();
    modes::add_point_values(r, request, falling.at());
    ASSERT_TRUE(r.at_T);
    EXPECT_FALSE(r.at_T->valid);
}

}  // namespace
