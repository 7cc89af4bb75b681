// The isochore table of the "hal" mode: its ladder, the spline rows, the straight line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "eos/h2o_nacl/bowers_helgeson1983.h"
#include "eos/h2o_nacl/potter_brown1977.h"
#include "modes/hal/calc.h"

namespace {

using modes::hal::IsochoreRow;
using modes::hal::Observations;
using modes::hal::PpbSource;
using modes::hal::Properties;

modes::hal::LastSolid code(const char* s) {
    std::string c(s);
    c.resize(40, ' ');
    return modes::hal::solid_of(c);
}

struct Inclusion {
    Observations obs;
    Properties p;
    std::vector<IsochoreRow> rows;
};

Inclusion run(const char* solid, float Tm, float TH) {
    Inclusion inc;
    inc.obs = Observations{code(solid), Tm, TH};
    inc.p = modes::hal::compute_properties(inc.obs);
    inc.rows = modes::hal::isochore_table(inc.obs, inc.p);
    return inc;
}

struct LadderCase {
    float TH;
    std::size_t rows;
    float first_t;
};

TEST(HalIsochores, RowsStartAtTheFirstLadderTemperatureNotBelowHomogenization) {
    constexpr LadderCase cases[] = {
        {150.0f, 12, 200.0f},  {200.0f, 12, 200.0f},  // 200 exactly gives the row at 200
        {-5.0f, 14, 0.0f},     {0.0f, 14, 0.0f},     {100.0f, 13, 100.0f},
        {1300.0f, 1, 1300.0f}, {1350.0f, 0, 0.0f},
    };
    for (const LadderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Th = " << c.TH);
        Inclusion inc = run("ICE", -5.0f, c.TH);
        ASSERT_EQ(inc.rows.size(), c.rows);
        for (std::size_t r = 0; r < inc.rows.size(); ++r)
            EXPECT_NEAR(inc.rows[r].t, c.first_t + 100.0f * float(r), 1e-3);
    }
}

TEST(HalIsochores, MrkColumnIsWrittenForEveryRow) {
    for (float TH : {-5.0f, 150.0f, 380.0f}) {
        SCOPED_TRACE(testing::Message() << "Th = " << TH);
        Inclusion inc = run("ICE", -5.0f, TH);
        for (const IsochoreRow& row : inc.rows) {
            EXPECT_TRUE(std::isfinite(row.Pmrk)) << row.t;
            EXPECT_EQ(row.Pmrk, eos::h2o_nacl::mrk_pressure(row.t + 273.15f, inc.p.W, inc.p.V));
        }
    }
}

TEST(HalIsochores, RowsAtZeroAndHundredNeverEnterTheStraightLine) {
    Inclusion inc = run("NACL", 100.0f, 50.0f);
    ASSERT_EQ(inc.rows.size(), 13u);
    EXPECT_EQ(inc.rows[0].source, PpbSource::Spline);
    ASSERT_TRUE(inc.rows[0].Ppb.has_value());
    EXPECT_FALSE(inc.rows[0].in_fit);
    // From 200 on, every spline row with a value enters the sums.
    for (const IsochoreRow& row : inc.rows) {
        if (row.t >= 200.0f && row.source == PpbSource::Spline) {
            EXPECT_EQ(row.in_fit, row.Ppb.has_value()) << row.t;
        }
    }
}

TEST(HalIsochores, StraightLineRunsThroughHomogenizationAndTheSplineRows) {
    // Halite melting at 100 C (28 wt%), homogenization at 50 C: the 100 C row comes from the
    // spline but stays out; the 200 C row is the only other point of the line.
    Inclusion inc = run("NACL", 100.0f, 50.0f);
    ASSERT_EQ(inc.rows[1].source, PpbSource::Spline);
    ASSERT_TRUE(inc.rows[1].in_fit);
    const double t1 = 50.0, p1 = double(*inc.p.Ph);
    const double t2 = double(inc.rows[1].t), p2 = double(*inc.rows[1].Ppb);
    int line_rows = 0;
    for (std::size_t r = 2; r < inc.rows.size(); ++r) {
        const IsochoreRow& row = inc.rows[r];
        SCOPED_TRACE(testing::Message() << "t = " << row.t);
        ASSERT_EQ(row.source, PpbSource::Line);
        ASSERT_TRUE(row.Ppb.has_value());
        EXPECT_FALSE(row.in_fit);
        double expected = p1 + (p2 - p1) * (double(row.t) - t1) / (t2 - t1);
        EXPECT_NEAR(*row.Ppb, expected, 1e-3 * std::fabs(expected));
        ++line_rows;
    }
    EXPECT_EQ(line_rows, 11);
}

TEST(HalIsochores, HomogenizationPointWithoutPressureStaysOutOfTheLine) {
    // Pure water homogenizing at 380 C: no vapour pressure there, so the line runs through
    // the spline rows only.
    Inclusion inc = run("ICE", 0.0f, 380.0f);
    ASSERT_FALSE(inc.p.Ph.has_value());
    std::vector<std::pair<double, double>> points;
    for (const IsochoreRow& row : inc.rows) {
        if (row.in_fit) points.emplace_back(double(row.t), double(*row.Ppb));
    }
    ASSERT_EQ(points.size(), 2u);
    bool any_line = false;
    for (const IsochoreRow& row : inc.rows) {
        if (row.source != PpbSource::Line) continue;
        any_line = true;
        auto [t1, p1] = points[0];
        auto [t2, p2] = points[1];
        double expected = p1 + (p2 - p1) * (double(row.t) - t1) / (t2 - t1);
        ASSERT_TRUE(row.Ppb.has_value());
        EXPECT_NEAR(*row.Ppb, expected, 1e-3 * std::fabs(expected)) << row.t;
    }
    EXPECT_TRUE(any_line);
}

TEST(HalIsochores, IsochoreBelowTheLowestLevelHasNoTablePressure) {
    // Pure water homogenizing at 300 C: at 300 C the isochore is at the vapour pressure,
    // about 86 bars, below the 100-bar level of the table.
    Inclusion inc = run("ICE", 0.0f, 300.0f);
    ASSERT_FALSE(inc.rows.empty());
    const IsochoreRow& row = inc.rows[0];
    EXPECT_EQ(row.source, PpbSource::Spline);
    EXPECT_FALSE(row.Ppb.has_value());
    EXPECT_FALSE(row.in_fit);
    EXPECT_GE(eos::h2o_nacl::level_densities(row.t, inc.p.m)[0], inc.p.rho);
}

TEST(HalIsochores, StraightLineNeedsTwoTemperatures) {
    // A dense brine homogenizing at 0 C: the 0 and 100 C rows stay out of the line and at
    // 200 C the isochore already lies above 2000 bars, so only the homogenization point is
    // in the sums: no line, and every row from 200 on has no table pressure.
    Inclusion inc = run("NACL", 0.0f, 0.0f);
    ASSERT_EQ(inc.rows.size(), 14u);
    for (std::size_t r = 2; r < 14; ++r) {
        SCOPED_TRACE(testing::Message() << "t = " << inc.rows[r].t);
        EXPECT_EQ(inc.rows[r].source, PpbSource::Line);
        EXPECT_FALSE(inc.rows[r].Ppb.has_value());
    }
}

TEST(HalIsochores, HomogenizationPointAndASplineRowAtTheSameTemperatureMakeNoLine) {
    // Built by hand: homogenization at exactly 200 C, the isochore density equal to the
    // 2000-bar density at 200 C, so the 200 C row is a spline row at the same temperature
    // as the homogenization point; at 300 C the line would need a second temperature.
    Observations obs{code("ICE"), -5.0f, 200.0f};
    Properties p = modes::hal::compute_properties(obs);
    p.rho = eos::h2o_nacl::level_densities(200.0f, p.m)[13];
    std::vector<IsochoreRow> rows = modes::hal::isochore_table(obs, p);
    ASSERT_GE(rows.size(), 2u);
    ASSERT_EQ(rows[0].source, PpbSource::Spline);
    ASSERT_TRUE(rows[0].in_fit);
    EXPECT_NEAR(*rows[0].Ppb, 2000.0, 0.05);
    ASSERT_EQ(rows[1].source, PpbSource::Line);
    EXPECT_FALSE(rows[1].Ppb.has_value());
}

TEST(HalIsochores, SplineRowAtALevelDensityGivesThatLevelsPressure) {
    // The interval search: a density equal to that of level j lands on the end of interval
    // j - 1, whose cubic gives the level's pressure.
    Observations obs{code("ICE"), -10.0f, 150.0f};
    Properties p = modes::hal::compute_properties(obs);
    const std::array<float, 14> DEN = eos::h2o_nacl::level_densities(200.0f, p.m);
    for (std::size_t j : {1u, 4u, 9u, 10u, 13u}) {
        SCOPED_TRACE(testing::Message() << "level " << j + 1);
        p.rho = DEN[j];
        std::vector<IsochoreRow> rows = modes::hal::isochore_table(obs, p);
        ASSERT_EQ(rows[0].source, PpbSource::Spline);
        ASSERT_TRUE(rows[0].Ppb.has_value());
        EXPECT_NEAR(*rows[0].Ppb, eos::h2o_nacl::kPLEVEL[j], 0.05);
    }
}

TEST(HalIsochores, DensityBetweenLevelsGivesAPressureBetweenThem) {
    Observations obs{code("ICE"), -10.0f, 150.0f};
    Properties p = modes::hal::compute_properties(obs);
    const std::array<float, 14> DEN = eos::h2o_nacl::level_densities(300.0f, p.m);
    p.rho = 0.5f * (DEN[5] + DEN[6]);
    std::vector<IsochoreRow> rows = modes::hal::isochore_table(obs, p);
    ASSERT_TRUE(rows[1].Ppb.has_value());
    EXPECT_GT(*rows[1].Ppb, 600.0f);
    EXPECT_LT(*rows[1].Ppb, 700.0f);
}

TEST(HalIsochores, NothingCarriesOverFromOneInclusionToTheNext) {
    Inclusion first = run("ICE", -10.0f, 150.0f);
    run("NACL", 0.0f, 0.0f);
    Inclusion again = run("ICE", -10.0f, 150.0f);
    ASSERT_EQ(first.rows.size(), again.rows.size());
    for (std::size_t r = 0; r < first.rows.size(); ++r) {
        EXPECT_EQ(first.rows[r].Ppb, again.rows[r].Ppb);
        EXPECT_EQ(first.rows[r].Pmrk, again.rows[r].Pmrk);
    }
}

}  // namespace
