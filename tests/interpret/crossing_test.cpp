// Crossings of isochores with each other, with a temperature and with geotherms.

#include "interpret/crossing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace {

using interpret::Crossing;
using interpret::Geotherm;
using interpret::IsochorePoint;
using Line = std::vector<IsochorePoint>;

// Rows of P = P0 + slope (T - T0) at the given temperatures (C, bar, bar/K).
Line straight(double T0, double P0, double slope, std::vector<double> T) {
    // T0 and P0 only anchor the line and need not be a row: straight(0, 1750, 0, {50, 450}) gives
    // two rows at 1750 bar. Rows keep the order of T, so the caller must pass rising temperatures
    // to get a line the crossing functions accept.
    Line line;
    for (double t : T) line.push_back({t, P0 + slope * (t - T0)});
    return line;
}

// expected is compared index by index, so its crossings must stand in rising temperature. An empty
// list means a valid answer without crossings, which differs from a refusal.
struct CrossingCase {
    const char* what;
    Line a, b;
    std::vector<Crossing> expected;
};

TEST(IsochoreCrossing, FindsEveryCrossingInTheCommonRange) {
    // In the first case 2900 / 15 = 193.33 K above 100 C gives a crossing at 293.33 C and 2033.33
    // bar, inside the common range of 150 to 600 C. The second case starts b at 450 C, so the same
    // crossing falls outside and must not be extrapolated.
    const CrossingCase kCases[] = {
        {"straight lines on different rows: 100 + 10 (T - 100) = 3000 - 5 (T - 100)",
         straight(100, 100, 10, {100, 250, 400, 600}),
         straight(100, 3000, -5, {150, 300, 500, 650}),
         {{100.0 + 2900.0 / 15.0, 100.0 + 10.0 * 2900.0 / 15.0}}},
        {"the same lines would cross outside the common range",
         straight(100, 100, 10, {100, 250, 400, 600}),
         straight(100, 3000, -5, {450, 500, 650}),
         {}},
        {"parallel lines",
         straight(100, 100, 10, {100, 600}),
         straight(100, 150, 10, {50, 700}),
         {}},
        {"temperature ranges apart",
         straight(100, 100, 10, {100, 300}),
         straight(100, 3000, -5, {400, 600}),
         {}},
        {"a polyline that bends back crosses a constant pressure three times",
         {{100, 1000}, {200, 2000}, {300, 1500}, {400, 2500}},
         straight(0, 1750, 0, {50, 450}),
         {{175, 1750}, {250, 1750}, {325, 1750}}},
        {"a crossing on a table row counts once",
         {{100, 1000}, {200, 2000}, {300, 3000}},
         {{100, 3000}, {200, 2000}, {300, 1000}},
         {{200, 2000}}},
        {"a shared stretch gives its first point",
         {{100, 1000}, {200, 2000}, {300, 2500}},
         {{100, 1000}, {200, 2000}, {300, 3500}},
         {{100, 1000}}},
        {"ranges that meet in one temperature",
         straight(0, 1000, 1, {100, 200}),
         {{200, 1200}, {300, 0}},
         {{200, 1200}}},
    };
    for (const CrossingCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Exchanging the two lines must change neither the crossings nor their order, even where
        // the rows differ or a stretch is shared.
        for (bool swapped : {false, true}) {
            const auto found =
                swapped ? interpret::crossings(c.b, c.a) : interpret::crossings(c.a, c.b);
            ASSERT_TRUE(found);
            // The sizes must agree before the loop, since it indexes expected with found's length.
            ASSERT_EQ(found->size(), c.expected.size());
            for (std::size_t i = 0; i < found->size(); ++i) {
                EXPECT_NEAR((*found)[i].T, c.expected[i].T, 1e-9);
                EXPECT_NEAR((*found)[i].P, c.expected[i].P, 1e-9);
            }
        }
    }
}

// Isochores of every shape the sweep must not miss a crossing of: random walks in pressure
// on rows of a shared ladder and on rows of their own, lines that bend back, single rows,
// lines that share rows, touch at a row or run together for a stretch.
std::vector<Line> isochores_of_every_shape() {
    // The fixed seed repeats the same engine sequence on each run, so a failing pair keeps its
    // indices. Another standard library may still draw other lines from it, as the distribution's
    // algorithm is not prescribed.
    std::mt19937 random(20240615);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Line> lines;
    for (int k = 0; k < 300; ++k) {
        Line line;
        double T = 100.0 + 400.0 * unit(random);
        double P = 3000.0 * unit(random);
        // unit stays below 1, so this gives 1 to 12 rows, single-row lines included.
        const int rows = 1 + int(12.0 * unit(random));
        const bool ladder = k % 3 == 0;
        // Rounding up to a multiple of 25 (312.4 becomes 325) puts each third walk on the same
        // ladder. Those multiples are exact in a double, so rows of different lines coincide
        // exactly in temperature.
        if (ladder) T = 25.0 * std::ceil(T / 25.0);
        for (int r = 0; r < rows; ++r) {
            line.push_back({T, P});
            // Both steps are positive, at least 1 K off the ladder, which keeps the temperatures
            // strictly rising as an isochore needs.
            T += ladder ? 25.0 : 1.0 + 60.0 * unit(random);
            // Steps run from -180 to +420 bar: about three in ten fall, so lines bend back and can
            // cross another line more than once.
            P += 600.0 * (unit(random) - 0.3);
        }
        lines.push_back(std::move(line));
    }
    const Line shaped[] = {
        {{100, 1000}, {200, 2000}, {300, 3000}},
        {{100, 3000}, {200, 2000}, {300, 1000}},  // crosses the one before on a row
        {{150, 1500}, {200, 2000}, {250, 1200}},  // touches both at (200, 2000)
        {{100, 1000}, {200, 2000}, {300, 3500}},  // runs with the first up to 200
        {{200, 2000}},                            // a single row on the others' crossing
        {{400, 500}},                             // a single row alone
        {{120, 1200}, {180, 1800}},               // on the first for its whole range
        {{300, 1000}, {350, 1000}, {400, 1000}},  // starts where the second ends
    };
    lines.insert(lines.end(), std::begin(shaped), std::end(shaped));
    return lines;
}

TEST(MeetingCandidates, NameEveryPairThatCrosses) {
    const std::vector<Line> lines = isochores_of_every_shape();
    // The spans only view the rows held by lines, which must stay alive and unchanged while they
    // are used.
    const std::vector<std::span<const IsochorePoint>> spans(lines.begin(), lines.end());
    const auto named = interpret::meeting_candidates(spans);
    // The set makes the lookup below cheap and indifferent to the order in which pairs are named.
    const std::set<std::pair<std::size_t, std::size_t>> candidates(named.begin(), named.end());
    std::size_t crossing_pairs = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            // Trying each pair directly is the reference. The check goes one way: a candidate that
            // does not cross is allowed, a crossing pair left unnamed is a failure.
            const auto found = interpret::crossings(lines[i], lines[j]);
            ASSERT_TRUE(found);
            if (found->empty()) continue;
            ++crossing_pairs;
            EXPECT_EQ(candidates.count({i, j}), 1u) << i << " and " << j << " cross";
        }
    }
    // Guards against an empty success: with few crossing pairs the loop above would prove little.
    ASSERT_GT(crossing_pairs, 1000u);
    // The smaller index comes first. The lookup of {i, j} with i < j relies on this.
    for (const auto& [a, b] : named) EXPECT_LT(a, b);
}

TEST(MeetingCandidates, AFanOfIsochoresThatNeverMeetNamesNoPair) {
    // Each steeper and higher than the one before: every box overlaps every other, no two
    // lines meet.
    std::vector<Line> lines;
    // At a given temperature neighbours lie 1 + 0.01 (T - 100) bar apart: 1 bar at 100 C, 6 bar at
    // 600 C. The gap would close only at 0 C, far below the tables. First rows are staggered by
    // 0.05 K, so the lines start one after another, up to 199.95 C.
    for (int k = 0; k < 2000; ++k)
        lines.push_back(
            straight(100.0, 1.0 + k, 1.0 + 0.01 * k, {100.0 + 0.05 * k, 300, 450, 600}));
    const std::vector<std::span<const IsochorePoint>> spans(lines.begin(), lines.end());
    // Here the count must be exactly zero, which a method that merely names too many pairs would
    // fail.
    EXPECT_EQ(interpret::meeting_candidates(spans).size(), 0u);
}

TEST(IsochoreCrossing, RefusesPolylinesThatAreNotIsochores) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Line good = straight(100, 100, 10, {100, 600});
    // In order: no rows, equal temperatures, falling temperatures, a NaN pressure, an infinite
    // temperature.
    const Line kBad[] = {{},
                         {{100, 1000}, {100, 2000}},
                         {{200, 1000}, {100, 2000}},
                         {{100, 1000}, {200, nan}},
                         {{100, 1000}, {std::numeric_limits<double>::infinity(), 2000}}};
    for (const Line& bad : kBad) {
        SCOPED_TRACE(testing::Message() << bad.size() << " rows");
        EXPECT_FALSE(interpret::is_isochore(bad));
        EXPECT_FALSE(interpret::crossings(good, bad));
        EXPECT_FALSE(interpret::pressure_at(bad, 150.0));
        EXPECT_FALSE(interpret::geotherm_crossings(bad, Geotherm{30.0, 10.0, 2.7}));
    }
    // One row is enough for an isochore; only the empty line is too short.
    EXPECT_TRUE(interpret::is_isochore(Line{{100, 1000}}));
}

TEST(IsochoreAtTemperature, InterpolatesLinearlyBetweenRows) {
    const Line bent{{100, 1000}, {200, 2000}, {300, 1500}, {400, 2500}};
    struct Case {
        double T;
        std::optional<double> P;
    };
    // Both end rows belong to the range, and nothing is extrapolated past them: 400 C has a value,
    // 400.0001 C has none. Between rows, 275 C gives 2000 - 0.75 * 500 = 1625 bar.
    const Case kCases[] = {
        {100, 1000},   {150, 1500}, {200, 2000},    {275, 1625},        {400, 2500},
        {399.5, 2495}, {99.9, {}},  {400.0001, {}}, {std::nan(""), {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "T = " << c.T << " C");
        const std::optional<double> P = interpret::pressure_at(bent, c.T);
        ASSERT_EQ(P.has_value(), c.P.has_value());
        if (P) {
            EXPECT_NEAR(*P, *c.P, 1e-9);
        }
    }
    // A single row leaves nothing to interpolate with, yet its own temperature must still return
    // its pressure.
    EXPECT_EQ(interpret::pressure_at(Line{{250, 700}}, 250.0), 700.0);
}

TEST(GeothermCrossing, SatisfiesTheIsochoreAndTheGeotherm) {
    // An isochore rising 20 bar/K from 100 bar at 200 C, bent at 400 C.
    const Line iso{{200, 100}, {300, 2100}, {400, 4100}, {700, 8600}};
    struct Case {
        const char* what;
        Geotherm geotherm;
        std::size_t count;
    };
    // The two cases without a crossing differ in cause. From a surface at 800 C the geotherm only
    // gets hotter and stays past the last row at 700 C. At 1 C/km from 150 C, 200 C is reached at
    // 50 km, where 98.0665 * 3.0 * 50 is about 14710 bar against the isochore's 100, and the
    // geotherm stays above it up to 700 C.
    const Case kCases[] = {
        {"lithostatic, 30 C/km, 2.7 g/cm3", {30.0, 10.0, 2.7}, 1},
        {"hydrostatic, 30 C/km", {30.0, 10.0, interpret::kHydrostaticDensity}, 1},
        {"warm, 50 C/km", {50.0, 25.0, 2.65}, 1},
        {"a surface hotter than the isochore", {30.0, 800.0, 2.7}, 0},
        {"steep geotherm the isochore never reaches", {1.0, 150.0, 3.0}, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const auto found = interpret::geotherm_crossings(iso, c.geotherm);
        ASSERT_TRUE(found);
        ASSERT_EQ(found->size(), c.count);
        for (const interpret::GeothermCrossing& x : *found) {
            EXPECT_GE(x.depth, 0.0);
            EXPECT_NEAR(x.T, c.geotherm.surface_T + c.geotherm.gradient * x.depth, 1e-9);
            // P = rho g z: g/cm3 * m/s2 * km in bar.
            EXPECT_NEAR(x.P, c.geotherm.density * 1000.0 * 9.80665 * x.depth * 1000.0 / 1e5,
                        1e-9 * x.P);
            // Ties the point to the isochore as well as the geotherm. value() throws if T lies
            // outside the table, which fails the test.
            EXPECT_NEAR(x.P, interpret::pressure_at(iso, x.T).value(), 1e-9 * x.P);
        }
    }
    // The lithostatic case by hand: 100 + 20 (T - 200) = 98.0665 * 2.7 (T - 10) / 30 below 400 C.
    const double k = 98.0665 * 2.7 / 30.0;
    // This gives about 341.1 C at 11.04 km, below the bend at 400 C, so the slope of 20 bar/K
    // applies.
    const double T = (3900.0 - 10.0 * k) / (20.0 - k);
    const auto found = interpret::geotherm_crossings(iso, Geotherm{30.0, 10.0, 2.7});
    EXPECT_NEAR(found->at(0).T, T, 1e-9);
    EXPECT_NEAR(found->at(0).depth, (T - 10.0) / 30.0, 1e-9);
}

TEST(GeothermCrossing, RefusesGeothermsWithoutGradientOrDensity) {
    const Line iso = straight(200, 100, 20, {200, 700});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Gradient and density must be positive, and NaN is refused in each of the three fields.
    for (const Geotherm& g :
         {Geotherm{0.0, 10.0, 2.7}, Geotherm{-30.0, 10.0, 2.7}, Geotherm{30.0, 10.0, 0.0},
          Geotherm{30.0, nan, 2.7}, Geotherm{nan, 10.0, 2.7}, Geotherm{30.0, 10.0, nan}}) {
        SCOPED_TRACE(testing::Message()
                     << g.gradient << " C/km, " << g.surface_T << " C, " << g.density << " g/cm3");
        EXPECT_FALSE(interpret::geotherm_crossings(iso, g));
    }
}

// Straight bands: a = 100 + 20 (T - 200) +- 100 bar, b = 4000 - 5 (T - 200) +- 50 bar. The
// edges da, db cross at T = 356 + (db - da)/25, P = 100 + 20 (T - 200) + da.
struct StraightBands : testing::Test {
    // The strict comparison keeps T_last from appearing twice, which would break the rising order:
    // 700 gives rows at 200 to 700 C, 357 gives 200, 300 and 357 C.
    static Line edge(double P0, double slope, double offset, double T_last) {
        std::vector<double> T;
        for (double t = 200.0; t < T_last; t += 100.0) T.push_back(t);
        T.push_back(T_last);
        return straight(200, P0 + offset, slope, T);
    }
    // The edges are built afresh for each test, so a test may overwrite them without affecting the
    // others.
    Line a05 = edge(100, 20, -100, 700), a50 = edge(100, 20, 0, 700), a95 = edge(100, 20, 100, 700);
    Line b05 = edge(4000, -5, -50, 700), b50 = edge(4000, -5, 0, 700),
         b95 = edge(4000, -5, 50, 700);
    static Crossing corner(double da, double db) {
        const double T = 356.0 + (db - da) / 25.0;
        return {T, 100.0 + 20.0 * (T - 200.0) + da};
    }
};

TEST_F(StraightBands, CrossingCarriesTheRangeOfTheEdgeCrossings) {
    const auto found = interpret::band_crossings({a05, a50, a95}, {b05, b50, b95});
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    const interpret::BandCrossing& x = found->front();
    EXPECT_NEAR(x.p50.T, 356.0, 1e-9);
    EXPECT_NEAR(x.p50.P, 3220.0, 1e-9);
    // The extremes come from different corners: temperature runs from 350 C at (100, -50) to 362 C
    // at (-100, 50), pressure from 3160 bar at (-100, -50) to 3280 bar at (100, 50). Taking both
    // bounds from one pair of corners would give too narrow a pressure range.
    const Crossing corners[] = {corner(-100, -50), corner(-100, 50), corner(100, -50),
                                corner(100, 50)};
    double T_lo = 1e9, T_hi = -1e9, P_lo = 1e9, P_hi = -1e9;
    for (const Crossing& c : corners) {
        T_lo = std::min(T_lo, c.T);
        T_hi = std::max(T_hi, c.T);
        P_lo = std::min(P_lo, c.P);
        P_hi = std::max(P_hi, c.P);
    }
    EXPECT_NEAR(x.T_p05.value(), T_lo, 1e-9);  // 350 C
    EXPECT_NEAR(x.T_p95.value(), T_hi, 1e-9);  // 362 C
    EXPECT_NEAR(x.P_p05.value(), P_lo, 1e-9);  // 3160 bar
    EXPECT_NEAR(x.P_p95.value(), P_hi, 1e-9);  // 3280 bar
}

TEST_F(StraightBands, BoundsHaveNoValueWhenTheOverlapLeavesTheTables) {
    // b's table ends at 357 C: the median lines cross at 356 C, two corners lie beyond.
    b05 = edge(4000, -5, -50, 357);
    b50 = edge(4000, -5, 0, 357);
    b95 = edge(4000, -5, 50, 357);
    // The corners at 358 and 362 C lie past the table while those at 350 and 354 C are inside. All
    // four bounds are still dropped, since a range over the remaining corners would look complete;
    // the median crossing stays.
    const auto found = interpret::band_crossings({a05, a50, a95}, {b05, b50, b95});
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_NEAR(found->front().p50.T, 356.0, 1e-9);
    EXPECT_FALSE(found->front().T_p05 || found->front().T_p95 || found->front().P_p05 ||
                 found->front().P_p95);
    // A malformed edge refuses the whole call, unlike a table that is merely too short.
    b50.back().T = std::nan("");
    EXPECT_FALSE(interpret::band_crossings({a05, a50, a95}, {b05, b50, b95}));
}

TEST_F(StraightBands, GeothermCrossingCarriesTheEdgesCrossingsWithTheGeotherm) {
    const Geotherm g{30.0, 10.0, 2.7};
    const auto found = interpret::band_geotherm_crossings({a05, a50, a95}, g);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    const interpret::BandGeothermCrossing& x = found->front();
    // 100 + da + 20 (T - 200) = k (T - 10): the higher edge crosses at the lower temperature.
    const double k = 98.0665 * 2.7 / 30.0;
    // With k near 8.83, da = 100 gives about 332.2 C and da = -100 about 350.1 C. The lower bound
    // in temperature therefore comes from a95 and the upper from a05.
    auto T_of = [k](double da) { return (3900.0 - da - 10.0 * k) / (20.0 - k); };
    EXPECT_NEAR(x.p50.T, T_of(0.0), 1e-9);
    EXPECT_NEAR(x.T_p05.value(), T_of(100.0), 1e-9);
    EXPECT_NEAR(x.T_p95.value(), T_of(-100.0), 1e-9);
    // Pressure and depth both rise with temperature along the geotherm, so their bounds come from
    // the same edges as those of T.
    EXPECT_NEAR(x.P_p05.value(), k * (T_of(100.0) - 10.0), 1e-9);
    EXPECT_NEAR(x.P_p95.value(), k * (T_of(-100.0) - 10.0), 1e-9);
    EXPECT_NEAR(x.depth_p05.value(), (T_of(100.0) - 10.0) / 30.0, 1e-9);
    EXPECT_NEAR(x.depth_p95.value(), (T_of(-100.0) - 10.0) / 30.0, 1e-9);
}

}  // namespace
