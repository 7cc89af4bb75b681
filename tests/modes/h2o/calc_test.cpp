// Calculations of the "h2o" mode: saturation at TH and the isochore table.

#include "modes/h2o/calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

using modes::h2o::IsochoreRow;
using modes::h2o::Result;

struct LadderCase {
    float TH;
    std::size_t rows;
    float first_t;
};

constexpr LadderCase kLadder[] = {
    {150.0f, 24, 150.0f},  // the row at TH itself is written
    {160.0f, 23, 200.0f}, {-50.0f, 28, -50.0f}, {-100.0f, 28, -50.0f}, {1.0f, 26, 50.0f},
    {0.0f, 27, 0.0f},     {-20.0f, 27, 0.0f},   {373.0f, 19, 400.0f},  {372.0f, 19, 400.0f},
};

TEST(WaterIsochores, StartAtTheFirstMultipleOf50NotBelowTH) {
    for (const LadderCase& c : kLadder) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.TH);
        Result r = modes::h2o::calc({c.TH});
        ASSERT_EQ(r.rows.size(), c.rows);
        EXPECT_NEAR(r.rows.front().t, c.first_t, 1e-3f);
        EXPECT_NEAR(r.rows.back().t, 1300.0f, 1e-3f);
        for (std::size_t k = 1; k < r.rows.size(); ++k)
            EXPECT_NEAR(r.rows[k].t - r.rows[k - 1].t, 50.0f, 1e-3f);
    }
}

TEST(WaterIsochores, RowTemperaturesCarryTheSinglePrecisionSum) {
    // The row temperature is a running single-precision sum of 50 K steps from 173.15 K, so
    // 250 to 500 C come out a few 1e-5 degrees high.
    Result r = modes::h2o::calc({-50.0f});
    ASSERT_EQ(r.rows.size(), 28u);
    float Tk = 173.15f;
    for (const IsochoreRow& row : r.rows) {
        Tk = Tk + 50.0f;
        EXPECT_EQ(row.t, Tk - 273.15f);
    }
    for (int k = 6; k <= 11; ++k) {  // 250 to 500 C
        SCOPED_TRACE(testing::Message() << "row " << k);
        float round_t = -50.0f + 50.0f * float(k);
        EXPECT_GT(r.rows[std::size_t(k)].t, round_t);
        EXPECT_LT(r.rows[std::size_t(k)].t - round_t, 1e-4f);
    }
}

TEST(WaterIsochores, FourHundredRowUsesTheSecondAttractionFit) {
    // t = 400.00003 > 400: a(t) of 400 < t < 600. The first fit has the larger attraction, so
    // with it the liquid value of an inclusion homogenizing at 150 C would lie about 16 bar
    // lower.
    Result r = modes::h2o::calc({150.0f});
    const IsochoreRow& row = r.rows[5];
    ASSERT_NEAR(row.t, 400.0f, 1e-3f);
    EXPECT_GT(row.t, 400.0f);
    const double Tk = double(row.t) + 273.15, V = double(r.VL), b = 14.6;
    const double first_fit =
        (74.174 + 0.2132 * 400.0 - 0.0004421 * 400.0 * 400.0 + 2.8623e-7 * 400.0 * 400.0 * 400.0) *
        0.987 / 1.013 * 1e6;
    const double with_first_fit =
        83.143 * Tk / (V - b) - first_fit / ((b * V + V * V) * std::sqrt(Tk));
    EXPECT_NEAR(double(row.liquid_mrk) - with_first_fit, 16.0, 1.0);
}

TEST(WaterIsochores, ColumnsForAnInclusionHomogenizingAt150C) {
    Result r = modes::h2o::calc({150.0f});
    ASSERT_EQ(r.rows.size(), 24u);
    EXPECT_NEAR(r.P, 4.75f, 0.005f);
    EXPECT_EQ(r.vL, 1.0f / r.rhoL);
    EXPECT_EQ(r.vV, 1.0f / r.rhoV);
    EXPECT_EQ(r.VL, 18.01534f * r.vL);
    EXPECT_EQ(r.VV, 18.01534f * r.vV);
    // At TH both isochores start at the saturation pressure; the liquid one climbs to about
    // 6.3e4 bar at 1300 C, the vapour one to about 18 bar.
    EXPECT_NEAR(r.rows.front().liquid, 5.0f, 0.5f);
    EXPECT_NEAR(r.rows.front().vapour, 5.0f, 0.5f);
    EXPECT_NEAR(r.rows.back().liquid, 6.3e4f, 0.05e4f);
    EXPECT_NEAR(r.rows.back().vapour, 18.0f, 0.5f);
    for (std::size_t k = 1; k < r.rows.size(); ++k) {
        EXPECT_GT(r.rows[k].liquid, r.rows[k - 1].liquid);
        EXPECT_GT(r.rows[k].vapour, r.rows[k - 1].vapour);
    }
    // The vapour is nearly ideal: MRK and the water equation agree to a few percent.
    for (const IsochoreRow& row : r.rows)
        EXPECT_NEAR(row.vapour_mrk, row.vapour, 0.05f * row.vapour);
}

TEST(WaterIsochores, NearCriticalInclusionHasEqualColumns) {
    for (float TH : {372.5f, 374.14f}) {
        SCOPED_TRACE(testing::Message() << "TH = " << TH);
        Result r = modes::h2o::calc({TH});
        EXPECT_EQ(r.rhoL, 0.317f);
        EXPECT_EQ(r.rhoV, 0.317f);
        EXPECT_EQ(r.P, 220.9f);
        EXPECT_EQ(r.n, 0);
        ASSERT_EQ(r.rows.size(), 19u);
        EXPECT_NEAR(r.rows.front().t, 400.0f, 1e-3f);
        for (const IsochoreRow& row : r.rows) {
            EXPECT_EQ(row.liquid, row.vapour);
            EXPECT_EQ(row.liquid_mrk, row.vapour_mrk);
        }
    }
}

struct RefusalCase {
    float TH;
    bool refused;
    const char* after;  // the words after the value, when refused
};
constexpr RefusalCase kRefusals[] = {
    {150.0f, false, ""},
    {374.14f, false, ""},  // the critical temperature itself is accepted
    {374.15f, true, " is above the critical temperature of water, 374.14 °C"},
    {-273.14f, false, ""},
    {-273.15f, true, " is at or below absolute zero, -273.15 °C"},
};

TEST(WaterRefusal, AboveTheCriticalTemperatureOrAtAbsoluteZero) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(testing::Message() << "TH = " << c.TH);
        const std::optional<modes::Refusal> r = modes::h2o::refusal({c.TH});
        ASSERT_EQ(r.has_value(), c.refused);
        if (r) {
            EXPECT_EQ(r->column, std::size_t(modes::h2o::kTH));
            EXPECT_EQ(r->after, c.after);
        }
    }
}

TEST(WaterIsochores, FourIsochoresFollowTheReportsColumns) {
    const Result r = modes::h2o::calc({150.0f});
    const std::vector<eos::Isochore> iso = modes::h2o::isochores(r);
    ASSERT_EQ(iso.size(), 4u);
    struct Expected {
        eos::Model model;
        eos::Phase phase;
        float IsochoreRow::*P;
        float rho;
        double valid_up_to_bar;
    };
    // The 1969 equation's points above 2000 bar are extrapolations (its isochores run away from
    // IAPWS-95 there); MRK has no stated limit.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const Expected expected[] = {
        {eos::Model::Kkhm1969, eos::Phase::liquid, &IsochoreRow::liquid, r.rhoL, 2000.0},
        {eos::Model::Kkhm1969, eos::Phase::vapour, &IsochoreRow::vapour, r.rhoV, 2000.0},
        {eos::Model::WaterMrk, eos::Phase::liquid, &IsochoreRow::liquid_mrk, r.rhoL, kNone},
        {eos::Model::WaterMrk, eos::Phase::vapour, &IsochoreRow::vapour_mrk, r.rhoV, kNone},
    };
    bool some_extrapolated = false;
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(iso[k].model, expected[k].model);
        EXPECT_EQ(iso[k].phase, expected[k].phase);
        EXPECT_EQ(iso[k].precision, eos::Precision::Single);
        EXPECT_EQ(iso[k].rho, double(expected[k].rho));
        ASSERT_EQ(iso[k].points.size(), r.rows.size());
        for (std::size_t j = 0; j < r.rows.size(); ++j) {
            EXPECT_EQ(iso[k].points[j].T, double(r.rows[j].t));
            EXPECT_EQ(iso[k].points[j].P, double(r.rows[j].*expected[k].P));
            const float P = r.rows[j].*expected[k].P;
            EXPECT_EQ(iso[k].points[j].valid, double(P) <= expected[k].valid_up_to_bar);
            some_extrapolated = some_extrapolated || !iso[k].points[j].valid;
        }
    }
    // TH 150 C: the liquid isochore passes 2000 bar on its way to about 6.3e4 bar at 1300 C.
    EXPECT_TRUE(some_extrapolated);
}

}  // namespace
