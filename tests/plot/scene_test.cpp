// The plot's scene: its axes, the inclusions it keeps, the phase boundary and the legend,
// read from the scene itself (the renderers' geometry is checked in tests/batch).

#include "plot/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modes/registry.h"
#include "plot/text.h"

namespace {

using plot::Marker;
using plot::Path;
using plot::Role;
using plot::Scene;
using plot::Text;

template <class T>
std::vector<T> items_of(const Scene& s, Role role) {
    std::vector<T> out;
    for (const plot::Item& item : s.items)
        if (const T* x = std::get_if<T>(&item); x != nullptr && x->role == role) out.push_back(*x);
    return out;
}

std::vector<std::string> legend_texts(const Scene& s) {
    std::vector<std::string> out;
    for (const Text& t : items_of<Text>(s, Role::legend)) out.push_back(t.text);
    return out;
}

bool has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// A straight isochore from (T0, P0) rising by dPdT, every 100 C up to T1, valid up to Pvalid.
eos::Isochore line(eos::Model model, double T0, double P0, double dPdT, double T1,
                   double Pvalid = 1e300, std::optional<eos::Phase> phase = std::nullopt) {
    eos::Isochore iso{model, phase};
    iso.start = eos::StatePoint{T0, P0};
    for (double T = std::ceil(T0 / 100.0) * 100.0; T <= T1; T += 100.0) {
        const double P = P0 + dPdT * (T - T0);
        iso.points.push_back({T, P, P <= Pvalid});
    }
    return iso;
}

const modes::ModeInfo& mode(std::string_view code) { return *modes::find_mode(code); }

// From 150 C and 4 bar, 10 bar per degree: 1504 bar at 300 C, the last point within 2000 bar.
plot::PlotData one_hal_inclusion() {
    plot::PlotData data;
    plot::PlotInclusion inc{"a"};
    inc.isochores = {line(eos::Model::PotterBrown1977, 150.0, 4.0, 10.0, 1300.0, 2000.0)};
    data.add(std::move(inc));
    return data;
}

TEST(PlotAxes, LimitsComeFromTheValidPartsUnlessTheUserSetsThem) {
    const plot::PlotData data = one_hal_inclusion();
    const Scene s = plot::build_scene(mode("hal"), data, {});
    EXPECT_EQ(s.P.lo, 0.0);
    // Just above the last valid point (a margin of 3 %, rounded up to a fifth of a tick
    // step), far below the first extrapolated one.
    const double step = s.P.ticks[1] - s.P.ticks[0];
    EXPECT_GE(s.P.hi, 1.03 * 1504.0);
    EXPECT_LT(s.P.hi, 1.03 * 1504.0 + step / 5.0);
    EXPECT_LE(s.P.ticks.back(), s.P.hi);
    EXPECT_GT(s.P.ticks.back() + step, s.P.hi);
    EXPECT_LE(s.T.lo, 150.0);
    EXPECT_GE(s.T.hi, 300.0);
    EXPECT_LT(s.T.hi, 400.0);
    // Ticks lie on the axis, evenly.
    ASSERT_GE(s.T.ticks.size(), 3u);
    for (std::size_t i = 2; i < s.T.ticks.size(); ++i)
        EXPECT_NEAR(s.T.ticks[i] - s.T.ticks[i - 1], s.T.ticks[1] - s.T.ticks[0], 1e-9);
    EXPECT_GE(s.T.ticks.front(), s.T.lo);
    EXPECT_LE(s.T.ticks.back(), s.T.hi);

    plot::PlotOptions o;
    o.tmax = 650.0;
    o.pmax = 3300.0;
    const Scene fixed = plot::build_scene(mode("hal"), data, o);
    EXPECT_EQ(fixed.T.hi, 650.0);
    EXPECT_EQ(fixed.P.hi, 3300.0);
    EXPECT_LE(fixed.P.ticks.back(), 3300.0);

    o = {};
    o.log_p = true;
    const Scene log = plot::build_scene(mode("hal"), data, o);
    EXPECT_TRUE(log.P.log);
    EXPECT_EQ(log.P.lo, 1.0);  // the decades of the valid pressures, 4 to 1504 bar
    EXPECT_EQ(log.P.hi, 10000.0);
    EXPECT_EQ(log.P.ticks, (std::vector<double>{1.0, 10.0, 100.0, 1000.0, 10000.0}));
    EXPECT_EQ(log.P.minor_ticks.size(), 4u * 8u);
    // A decade of the axis is a constant distance on the page.
    EXPECT_NEAR(log.at(200.0, 10.0).y - log.at(200.0, 100.0).y,
                log.at(200.0, 1000.0).y - log.at(200.0, 10000.0).y, 1e-9);
}

TEST(PlotAxes, ModernIsochoresSetTheAxesAndWhatLiesBeyondIsCut) {
    // A classic isochore valid to 20 kbar and 1300 C beside a modern one valid to 5 kbar and
    // 600 C, both from 150 C.
    plot::PlotData data;
    plot::PlotInclusion inc{"a"};
    inc.isochores = {line(eos::Model::WaterMrk, 150.0, 5.0, 17.0, 1300.0),
                     line(eos::Model::Iapws95, 150.0, 5.0, 11.0, 600.0, 5000.0)};
    data.add(std::move(inc));
    const Scene s = plot::build_scene(mode("h2o"), data, {});
    const double top = 5.0 + 11.0 * 400.0;  // the last valid IAPWS-95 point, at 550 C
    EXPECT_GE(s.P.hi, top);
    EXPECT_LE(s.P.hi, 1.25 * top);
    EXPECT_GE(s.T.hi, 550.0);
    EXPECT_LE(s.T.hi, 1.25 * 550.0);
    // The classic line leaves through the frame's top.
    const std::vector<Path> lines = items_of<Path>(s, Role::isochore);
    ASSERT_EQ(lines.size(), 2u);
    double highest = 1e300;
    for (const auto& piece : lines[0].pieces)
        for (const plot::Point& p : piece) highest = std::min(highest, p.y);
    EXPECT_DOUBLE_EQ(highest, s.area.top);
    // The modern model alone gone: the classic line's valid parts span the axes.
    plot::PlotData classic;
    plot::PlotInclusion only{"a"};
    only.isochores = {line(eos::Model::WaterMrk, 150.0, 5.0, 17.0, 1300.0)};
    classic.add(std::move(only));
    const Scene c = plot::build_scene(mode("h2o"), classic, {});
    EXPECT_GE(c.P.hi, 5.0 + 17.0 * 1150.0);
    EXPECT_GE(c.T.hi, 1300.0);
}

TEST(PlotAxes, OnALogarithmicAxisTheLineBetweenTwoPointsIsTheCurveItIs) {
    // From 1 to 1001 bar between 100 and 200 C: pressure linear in temperature, which on a
    // logarithmic axis rises steeply first.
    eos::Isochore iso{eos::Model::PotterBrown1977};
    iso.points = {{100.0, 1.0, true}, {200.0, 1001.0, true}};
    plot::PlotData data;
    data.add({"a", "", {iso}});
    plot::PlotOptions o;
    o.log_p = true;
    const Scene s = plot::build_scene(mode("hal"), data, o);
    const std::vector<Path> lines = items_of<Path>(s, Role::isochore);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 1u);
    const std::vector<plot::Point>& drawn = lines[0].pieces[0];
    EXPECT_GE(drawn.size(), 3.0 / 0.02);  // three decades in steps of a fiftieth
    const double decade = s.at(100.0, 10.0).y - s.at(100.0, 100.0).y;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const double T =
            s.T.lo + (drawn[i].x - s.area.left) / (s.area.right - s.area.left) * (s.T.hi - s.T.lo);
        const double P = s.P.lo * std::pow(10.0, (s.area.bottom - drawn[i].y) / decade);
        EXPECT_NEAR(P, 1.0 + 10.0 * (T - 100.0), 1e-9 * P) << T;
        if (i > 0) {
            EXPECT_LE(drawn[i - 1].y - drawn[i].y, 0.02 * decade + 1e-9);
        }
    }
}

TEST(PlotAxes, PageIsTheSizeAskedForInMillimetres) {
    plot::PlotOptions o;
    o.width_mm = 85.0;
    o.height_mm = 70.0;
    const Scene s = plot::build_scene(mode("hal"), one_hal_inclusion(), o);
    EXPECT_NEAR(s.width, 85.0 / 25.4 * 72.0, 1e-9);
    EXPECT_GT(s.area.left, 0.0);
    EXPECT_LT(s.area.right, s.width);
    EXPECT_LT(s.area.bottom, s.height);
    // As tall as asked, or taller by the legend below the plot: the plot area is the same.
    o.height_mm = 200.0;
    const Scene tall = plot::build_scene(mode("hal"), one_hal_inclusion(), o);
    EXPECT_NEAR(tall.height, 200.0 / 25.4 * 72.0, 1e-9) << "the legend inside the area";
    const double asked = 70.0 / 25.4 * 72.0;
    EXPECT_GE(s.height, asked - 1e-9);
    const double below = asked - s.area.bottom;
    EXPECT_NEAR(tall.height - tall.area.bottom, below, 1e-9);
    ASSERT_GT(s.height, asked) << "this legend does not fit inside";
    for (const Text& t : items_of<Text>(s, Role::legend)) {
        EXPECT_GT(t.at.y - t.size, asked - 3.0) << t.text;
    }
    // Every text lies on the page.
    for (const plot::Item& item : s.items) {
        const Text* t = std::get_if<Text>(&item);
        if (t == nullptr || t->vertical) continue;
        SCOPED_TRACE(t->text);
        EXPECT_GE(t->left.x, 0.0);
        EXPECT_LE(t->left.x + plot::text_width(t->text, t->size), s.width + 1e-9);
        EXPECT_GE(t->at.y - t->size, 0.0);
        EXPECT_LE(t->at.y, s.height);
    }
}

TEST(PlotAxes, ALegendAskedBelowLeavesTheAreaAndGoesUnderIt) {
    plot::PlotOptions o;
    o.width_mm = 85.0;
    o.height_mm = 200.0;
    const Scene inside = plot::build_scene(mode("hal"), one_hal_inclusion(), o);
    ASSERT_NEAR(inside.height, 200.0 / 25.4 * 72.0, 1e-9) << "this legend fits inside";
    o.legend_below = true;
    const Scene below = plot::build_scene(mode("hal"), one_hal_inclusion(), o);
    EXPECT_GT(below.height, inside.height);
    EXPECT_EQ(legend_texts(below), legend_texts(inside));
    for (const Text& t : items_of<Text>(below, Role::legend)) {
        EXPECT_GT(t.at.y - t.size, inside.height - 3.0) << t.text;
        EXPECT_LE(t.at.y, below.height) << t.text;
    }
}

// Critical points of IAPWS-95 (Wagner and Pruss 2002: 647.096 K, 22.064 MPa) and of Span and
// Wagner (1996: 304.1282 K, 7.3773 MPa), and one saturation state of each curve (IAPWS-95 at
// 300 C: 85.8790 bar, IAPWS R6-95(2018); Span and Wagner 1996, Table 34, at 0 C: 34.8514 bar).
TEST(PlotScene, PhaseBoundaryEndsAtTheFluidsCriticalPoint) {
    struct Case {
        const char* mode;
        double Tc, pc, T, p;
        const char* legend;
    };
    const Case kCases[] = {
        {"h2o", 373.946, 220.64, 300.0, 85.8790, "L\u2013V curve, IAPWS-95"},
        {"hal", 373.946, 220.64, 300.0, 85.8790, "water L\u2013V, IAPWS-95"},
        {"co2", 30.9782, 73.773, 0.0, 34.8514, "L\u2013V curve, Span-Wagner"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        plot::PlotOptions o;
        o.tmax = 500.0;
        o.pmax = 300.0;
        // An inclusion below the curve's temperatures, so the axis holds all of it.
        plot::PlotData data;
        plot::PlotInclusion inc{"a"};
        inc.isochores = {line(mode(c.mode).models[0].model, -50.0, 1.0, 1.0, 100.0)};
        data.add(std::move(inc));
        const Scene s = plot::build_scene(mode(c.mode), data, o);
        const std::vector<Marker> cp = items_of<Marker>(s, Role::critical_point);
        ASSERT_EQ(cp.size(), 1u);
        const plot::Point at = s.at(c.Tc, c.pc);
        EXPECT_NEAR(cp[0].at.x, at.x, 1e-3);
        EXPECT_NEAR(cp[0].at.y, at.y, 1e-3);
        // The curve passes through the saturation state: some segment of it crosses T there
        // at the page height of p, within the width of the line.
        const std::vector<Path> curve = items_of<Path>(s, Role::boundary);
        ASSERT_EQ(curve.size(), 1u);
        const plot::Point sat = s.at(c.T, c.p);
        bool crossed = false;
        for (const auto& piece : curve[0].pieces)
            for (std::size_t i = 1; i < piece.size(); ++i) {
                const plot::Point a = piece[i - 1], b = piece[i];
                if (!(a.x <= sat.x && sat.x <= b.x)) continue;
                const double y = a.y + (b.y - a.y) * (sat.x - a.x) / (b.x - a.x);
                EXPECT_NEAR(y, sat.y, 0.3);
                crossed = true;
            }
        EXPECT_TRUE(crossed);
        EXPECT_TRUE(has(legend_texts(s), c.legend));
    }
    // The fluids of chn and chm are mixtures: no curve.
    const Scene chn = plot::build_scene(mode("chn"), one_hal_inclusion(), {});
    EXPECT_TRUE(items_of<Path>(chn, Role::boundary).empty());
    EXPECT_TRUE(items_of<Marker>(chn, Role::critical_point).empty());
}

TEST(PlotScene, StartMarkerSitsOnTheHomogenizationStateOfARealInclusion) {
    // Water homogenizing at 150 C: saturation at 4.76165 bar (IAPWS-95, R6-95(2018)); the
    // classic equation gives it to 0.02 bar, well within a pixel of 300 dpi (0.24 pt).
    const std::string_view values[] = {"w", "150"};
    modes::Request request;
    request.report = false;
    modes::Inclusion inc = mode("h2o").compute(driver::Row(values), request);
    plot::PlotData data;
    data.add(plot::plot_inclusion("w", "", std::move(inc)));
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log);
        plot::PlotOptions o;
        o.log_p = log;
        const Scene s = plot::build_scene(mode("h2o"), data, o);
        // Four isochores, one state: liquid and vapour start there, a filled mark inside an
        // open ring.
        const std::vector<Marker> starts = items_of<Marker>(s, Role::start);
        ASSERT_EQ(starts.size(), 2u);
        const plot::Point at = s.at(150.0, 4.76165);
        for (const Marker& m : starts) {
            EXPECT_NEAR(m.at.x, at.x, 0.24);
            EXPECT_NEAR(m.at.y, at.y, 0.24);
        }
        EXPECT_EQ(starts[0].fill, (plot::Rgb{1.0, 1.0, 1.0}));
        EXPECT_EQ(starts[0].outline, plot::inclusion_colour(0));
        EXPECT_EQ(starts[1].fill, plot::inclusion_colour(0));
        EXPECT_GT(starts[0].radius, starts[1].radius + starts[0].outline_width);
    }
}

TEST(PlotScene, VapourIsochoresAreMarkedAndLiquidOnesNot) {
    const eos::Model kkhm = eos::Model::Kkhm1969;
    plot::PlotData both, liquid;
    plot::PlotInclusion a{"a"};
    a.isochores = {line(kkhm, 150.0, 5.0, 10.0, 1300.0, 1e300, eos::Phase::liquid),
                   line(kkhm, 150.0, 5.0, 0.01, 1300.0, 1e300, eos::Phase::vapour)};
    plot::PlotInclusion b{"b"};
    b.isochores = {a.isochores[0]};
    both.add(std::move(a));
    liquid.add(std::move(b));
    const Scene s = plot::build_scene(mode("h2o"), both, {});
    const std::vector<Path> lines = items_of<Path>(s, Role::isochore);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, lines[1].width);  // told apart by marks, not by width
    EXPECT_EQ(lines[0].dash, lines[1].dash);
    // A mark on each ladder point of the vapour line (12 points, 100 C apart).
    EXPECT_EQ(items_of<Marker>(s, Role::vapour_marker).size(), 12u);
    EXPECT_TRUE(has(legend_texts(s), "homogenized to vapour"));
    EXPECT_TRUE(has(legend_texts(s), "homogenized to liquid"));

    const Scene l = plot::build_scene(mode("h2o"), liquid, {});
    EXPECT_TRUE(items_of<Marker>(l, Role::vapour_marker).empty());
    EXPECT_FALSE(has(legend_texts(l), "homogenized to vapour"));
    // The liquid's start filled, in the inclusion's colour.
    const std::vector<Marker> starts = items_of<Marker>(l, Role::start);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].fill, plot::inclusion_colour(0));
}

TEST(PlotStyles, OneDashPatternPerModelNameAndNoneDotted) {
    for (const eos::ModelName& a : eos::kModelNames) {
        SCOPED_TRACE(a.name);
        EXPECT_NE(plot::model_dash(a.model), plot::extrapolated_dash());
        for (const eos::ModelName& b : eos::kModelNames)
            EXPECT_EQ(plot::model_dash(a.model) == plot::model_dash(b.model), a.name == b.name)
                << b.name;
    }
}

TEST(PlotScene, AnIsochoreIsDrawnThroughItsCurveWhereItHasOne) {
    eos::Isochore iso = line(eos::Model::PotterBrown1977, 150.0, 4.0, 10.0, 400.0);
    // The curve between the rows, bent away from their chords.
    for (double T = 160.0; T <= 400.0; T += 10.0)
        iso.curve.push_back({T, 4.0 + 10.0 * (T - 150.0) + 0.2 * (T - 150.0) * (T - 150.0), true});
    plot::PlotData data;
    plot::PlotInclusion inc{"a"};
    inc.isochores = {iso};
    data.add(std::move(inc));
    const Scene s = plot::build_scene(mode("hal"), data, {});
    const std::vector<Path> lines = items_of<Path>(s, Role::isochore);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 1u);
    const std::vector<plot::Point>& drawn = lines[0].pieces[0];
    ASSERT_EQ(drawn.size(), 1 + iso.curve.size());  // the start, then the curve
    for (std::size_t i = 0; i < iso.curve.size(); ++i) {
        const plot::Point at = s.at(iso.curve[i].T, *iso.curve[i].P);
        if (!s.area.contains(at)) continue;
        EXPECT_NEAR(drawn[i + 1].x, at.x, 1e-9);
        EXPECT_NEAR(drawn[i + 1].y, at.y, 1e-9);
    }
}

TEST(PlotData, KeepsAnEvenShareOfManyInclusionsInTheirOrder) {
    plot::PlotData data(true, 100);
    for (std::size_t i = 0; i < 1000; ++i) {
        plot::PlotInclusion inc{"i" + std::to_string(i), i % 3 == 0 ? "A" : "B"};
        // The last one, not kept, reaches furthest.
        inc.isochores = {
            line(eos::Model::PotterBrown1977, 150.0, 4.0, 15.0, i == 999 ? 900.0 : 400.0)};
        data.add(std::move(inc));
    }
    EXPECT_EQ(data.total(), 1000u);
    EXPECT_LE(data.kept().size(), 100u);
    EXPECT_EQ(data.stride(), 16u);
    EXPECT_EQ(data.kept().size(), 1000u / 16u + 1u);
    for (std::size_t k = 0; k < data.kept().size(); ++k) {
        EXPECT_EQ(data.kept()[k].index, 16u * k);
        EXPECT_EQ(data.kept()[k].inclusion.label, "i" + std::to_string(16 * k));
    }
    // Every inclusion counted in its group, kept or not.
    ASSERT_EQ(data.groups().size(), 2u);
    EXPECT_EQ(data.groups()[0].name, "A");
    EXPECT_EQ(data.groups()[0].count, 334u);
    EXPECT_EQ(data.groups()[1].count, 666u);
    const Scene s = plot::build_scene(mode("hal"), data, {});
    // The axes cover every inclusion, drawn or not.
    EXPECT_GE(s.T.hi, 900.0);
    EXPECT_GE(s.P.hi, 4.0 + 15.0 * 750.0);
    const std::vector<std::string> legend = legend_texts(s);
    EXPECT_TRUE(has(legend, "A (334)"));
    EXPECT_TRUE(has(legend, "B (666)"));
    EXPECT_TRUE(has(legend, "63 of 1000 drawn"));
}

TEST(PlotData, ThinsALongIsochoreButKeepsItsEndsAndChangesOfValidity) {
    eos::Isochore iso{eos::Model::Iapws95, eos::Phase::liquid};
    for (int i = 0; i < 10000; ++i) iso.points.push_back({0.1 * i, 10.0 * i, i < 6543});
    iso.points[7001].P = std::nullopt;
    plot::PlotData data;
    data.add({"a", "", {iso}});
    const std::vector<eos::IsochorePoint>& kept = data.kept()[0].inclusion.isochores[0].points;
    EXPECT_LE(kept.size(), 2u * plot::kMaxIsochorePoints);
    const auto kept_T = [&](int i) {
        return std::any_of(kept.begin(), kept.end(),
                           [&](const eos::IsochorePoint& p) { return p.T == 0.1 * i; });
    };
    for (int i : {0, 6542, 6543, 7000, 7001, 7002, 9999}) EXPECT_TRUE(kept_T(i)) << i;
}

TEST(PlotLegend, ColoursByInclusionUpToTenThenByGroup) {
    const auto scene_of = [](std::size_t n, bool grouped) {
        plot::PlotData data(grouped);
        for (std::size_t i = 0; i < n; ++i) {
            plot::PlotInclusion inc{"Qtz-" + std::to_string(i), i == 0 ? "" : "vein"};
            inc.isochores = {
                line(eos::Model::PotterBrown1977, 150.0 + double(i), 4.0, 15.0, 400.0)};
            data.add(std::move(inc));
        }
        return plot::build_scene(mode("hal"), data, {});
    };
    const Scene ten = scene_of(10, false);
    std::vector<Path> lines = items_of<Path>(ten, Role::isochore);
    ASSERT_EQ(lines.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(*lines[i].stroke, plot::inclusion_colour(i));
        EXPECT_TRUE(has(legend_texts(ten), "Qtz-" + std::to_string(i)));
    }

    const Scene eleven = scene_of(11, false);
    for (const Path& p : items_of<Path>(eleven, Role::isochore))
        EXPECT_EQ(*p.stroke, plot::inclusion_colour(0));
    EXPECT_TRUE(has(legend_texts(eleven), "11 inclusions"));
    EXPECT_FALSE(has(legend_texts(eleven), "Qtz-0"));

    const Scene grouped = scene_of(4, true);
    lines = items_of<Path>(grouped, Role::isochore);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(*lines[0].stroke, plot::inclusion_colour(0));
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(*lines[i].stroke, plot::inclusion_colour(1));
    EXPECT_TRUE(has(legend_texts(grouped), "no group (1)"));
    EXPECT_TRUE(has(legend_texts(grouped), "vein (3)"));
}

TEST(PlotLegend, ManyLinesGoBelowThePlotInColumnsOfBoundedHeight) {
    // 500 inclusions in 500 groups, on a small page.
    plot::PlotData data(true);
    for (std::size_t i = 0; i < 500; ++i) {
        plot::PlotInclusion inc{"i", "group " + std::to_string(i)};
        inc.isochores = {
            line(eos::Model::PotterBrown1977, 100.0 + double(i % 200), 4.0, 15.0, 1300.0, 2000.0),
            line(eos::Model::BowersHelgeson1983, 100.0 + double(i % 200), 4.0, 17.0, 1300.0,
                 2000.0)};
        data.add(std::move(inc));
    }
    plot::PlotOptions o;
    o.width_mm = 80.0;
    o.height_mm = 60.0;
    const Scene s = plot::build_scene(mode("hal"), data, o);
    const std::vector<Text> texts = items_of<Text>(s, Role::legend);
    ASSERT_FALSE(texts.empty());
    // Below the plot, none of it inside the page's height asked for, and no taller than 14
    // lines of 9 pt.
    const double asked = 60.0 / 25.4 * 72.0;
    for (const Text& t : texts) {
        EXPECT_GT(t.at.y - t.size, asked - 3.0) << t.text;
        EXPECT_LE(t.at.y, s.height);
        EXPECT_GE(t.left.x, 0.0);
        EXPECT_LE(t.left.x + plot::text_width(t.text, t.size), s.width + 1e-9) << t.text;
    }
    EXPECT_LE(s.height - asked, 14.0 * 9.0 + 4.0);
    // Columns side by side.
    std::vector<double> columns;
    for (const Text& t : texts)
        if (std::none_of(columns.begin(), columns.end(),
                         [&](double x) { return std::fabs(x - t.left.x) < 1e-6; }))
            columns.push_back(t.left.x);
    EXPECT_GE(columns.size(), 2u);
    // The groups that found no room are counted in one line, those beyond the groups kept by
    // name too.
    std::size_t shown = 0;
    for (const Text& t : texts) shown += t.text.starts_with("group ") ? 1 : 0;
    ASSERT_LT(shown, 500u);
    EXPECT_TRUE(
        has(legend_texts(s), "\u2026 and more groups (" + std::to_string(500 - shown) + ")"));
    EXPECT_EQ(data.groups().size(), plot::kMaxGroups);
    EXPECT_EQ(data.other_count(), 500u - plot::kMaxGroups);
    EXPECT_EQ(items_of<Path>(s, Role::isochore).size(), 1000u);  // every inclusion drawn
    // Fewer groups: the line counts them.
    plot::PlotData fewer(true);
    for (std::size_t i = 0; i < 100; ++i) {
        plot::PlotInclusion inc{"i", "group " + std::to_string(i % 50)};
        inc.isochores = {line(eos::Model::PotterBrown1977, 150.0, 4.0, 15.0, 400.0)};
        fewer.add(std::move(inc));
    }
    const Scene f = plot::build_scene(mode("hal"), fewer, o);
    shown = 0;
    for (const Text& t : items_of<Text>(f, Role::legend))
        shown += t.text.starts_with("group ") ? 1 : 0;
    EXPECT_TRUE(has(legend_texts(f), "\u2026 and " + std::to_string(50 - shown) + " more groups (" +
                                         std::to_string(2 * (50 - shown)) + ")"));
    EXPECT_TRUE(has(legend_texts(s), "Potter-Brown-1977"));
}

}  // namespace
