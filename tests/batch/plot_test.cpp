// The isochore plot: formats, colours, and the paths an SVG file holds.

#include "batch/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "modes/chn/mode.h"
#include "modes/h2o/mode.h"
#include "tests/batch/batch_support.h"
#include "tests/batch/svg_paths.h"

namespace {

TEST(BatchPlot, FormatFollowsTheExtension) {
    EXPECT_EQ(batch::plot_format("a.svg"), batch::PlotFormat::Svg);
    EXPECT_EQ(batch::plot_format("dir.x/a.PNG"), batch::PlotFormat::Png);
    EXPECT_EQ(batch::plot_format("a.Pdf"), batch::PlotFormat::Pdf);
    EXPECT_EQ(batch::plot_format("a.svg.gif"), std::nullopt);
    EXPECT_EQ(batch::plot_format("svg"), std::nullopt);
}

TEST(BatchPlot, ColoursAreDistinctAndNeverGrey) {
    std::set<std::tuple<int, int, int>> seen;
    for (std::size_t n = 0; n < 500; ++n) {
        SCOPED_TRACE(n);
        const batch::Rgb c = batch::inclusion_colour(n);
        for (double v : {c.r, c.g, c.b}) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
        // Far from grey: the axes and the legend samples use grey.
        EXPECT_GT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 0.1);
        // Distinct as the SVG writes them (to 0.1 percent).
        EXPECT_TRUE(seen.insert({int(c.r * 1000.0), int(c.g * 1000.0), int(c.b * 1000.0)}).second);
    }
}

// An inclusion of the "chn" mode's three models (by their index) with values where `has`
// says so.
modes::Inclusion chn_like(std::vector<std::vector<bool>> has, std::vector<std::size_t> models) {
    modes::Inclusion inc;
    for (std::size_t s = 0; s < models.size(); ++s) {
        eos::Isochore iso{modes::chn::kMode.models[models[s]].model};
        for (std::size_t row = 0; row < has.size(); ++row) {
            iso.points.push_back({100.0 * double(row), std::nullopt, true});
            if (has[row][s]) iso.points.back().P = 100.0 + 50.0 * double(row + s);
        }
        inc.isochores.push_back(std::move(iso));
    }
    return inc;
}

std::vector<svgtest::StrokedPath> curves_of(const std::vector<batch::PlotItem>& items,
                                            const modes::ModeInfo& mode) {
    batchtest::TempDir dir;
    const std::string file = (dir / "p.svg").string();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(batch::draw_plot(f, batch::PlotFormat::Svg, mode, items), "");
    std::fclose(f);
    const auto paths = svgtest::stroked_paths(file);
    EXPECT_TRUE(paths.has_value());
    std::vector<svgtest::StrokedPath> curves;
    if (paths)
        for (const auto& p : *paths)
            if (!svgtest::is_grey(p.stroke)) curves.push_back(p);
    return curves;
}

TEST(BatchPlot, OnePathPerIsochoreWithItsGapsAsSubpaths) {
    // First inclusion: PMRK everywhere; HJG at rows 1, 2 and 4 (a gap at 3, a lone value).
    const modes::Inclusion a =
        chn_like({{true, false}, {true, true}, {true, true}, {true, false}, {true, true}}, {0, 1});
    // Second: the clathrate model, values missing at both ends.
    const modes::Inclusion b = chn_like({{false}, {true}, {true}, {false}}, {2});
    // Third: no value at all, so no path.
    const modes::Inclusion c = chn_like({{false, false}, {false, false}}, {0, 1});
    const std::vector<batch::PlotItem> items = {{"a", &a}, {"b, with a comma", &b}, {"c", &c}};
    const std::vector<svgtest::StrokedPath> curves = curves_of(items, modes::chn::kMode);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0].subpaths, 1);
    EXPECT_EQ(curves[1].subpaths, 2);
    EXPECT_EQ(curves[2].subpaths, 1);
    EXPECT_EQ(curves[0].stroke, curves[1].stroke);
    EXPECT_NE(curves[0].stroke, curves[2].stroke);
    const std::set<std::string> dashes = {curves[0].dasharray, curves[1].dasharray,
                                          curves[2].dasharray};
    EXPECT_EQ(dashes.size(), 3u);
}

TEST(BatchPlot, VapourIsochoresAreThinner) {
    // Rows at 150 and 200 C: KKHM liquid and vapour, then MRK liquid and vapour.
    const eos::Model kkhm = eos::Model::Kkhm1969, mrk = eos::Model::WaterMrk;
    const eos::Phase liquid = eos::Phase::liquid, vapour = eos::Phase::vapour;
    modes::Inclusion inc;
    inc.isochores = {
        {kkhm, liquid, eos::Precision::Single, {{150.0, 5.0}, {200.0, 500.0}}},
        {kkhm, vapour, eos::Precision::Single, {{150.0, 5.0}, {200.0, 7.0}}},
        {mrk, liquid, eos::Precision::Single, {{150.0, 5.0}, {200.0, 480.0}}},
        {mrk, vapour, eos::Precision::Single, {{150.0, 5.0}, {200.0, 7.0}}},
    };
    const std::vector<svgtest::StrokedPath> curves = curves_of({{"w", &inc}}, modes::h2o::kMode);
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_GT(curves[0].width, curves[1].width);
    EXPECT_EQ(curves[0].width, curves[2].width);
    EXPECT_EQ(curves[1].width, curves[3].width);
}

TEST(BatchPlot, ManyInclusionsAndOddLabelsStillDraw) {
    std::vector<modes::Inclusion> incs;
    for (int i = 0; i < 300; ++i) incs.push_back(chn_like({{true, true}, {true, true}}, {0, 1}));
    std::vector<batch::PlotItem> items;
    const std::string odd[] = {"", "Latin-1 \xE9t\xE9", std::string(200, 'x'), "\xE2\x82\xAC"};
    for (std::size_t i = 0; i < incs.size(); ++i) items.push_back({odd[i % 4], &incs[i]});
    EXPECT_EQ(curves_of(items, modes::chn::kMode).size(), 600u);
    // No inclusion at all: axes and an empty legend.
    EXPECT_EQ(curves_of({}, modes::chn::kMode).size(), 0u);
}

}  // namespace

namespace {

// Length of the UTF-8 character that starts at byte i.
std::size_t character_length(const std::string& s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

TEST(BatchPlot, LegendLabelIsTheLongestPrefixThatFits) {
    const std::string ellipsis = "\u2026";
    std::string euros;
    for (int i = 0; i < 100; ++i) euros += "\xE2\x82\xAC";
    const std::string labels[] = {
        "Qtz-1",
        std::string(25, 'x'),
        std::string(200, 'W'),
        euros + "x",
        "Qtz \xE9t\xE9 " + std::string(60, 'm'),
        std::string(100000, 'i'),
    };
    for (const std::string& label : labels) {
        SCOPED_TRACE(label.substr(0, 30));
        const std::string shown = batch::legend_label(label);
        const std::string drawable = driver::repaired_utf8(label);
        if (batch::legend_text_width(drawable) <= batch::kLegendTextRoom) {
            EXPECT_EQ(shown, drawable);
            continue;
        }
        ASSERT_TRUE(shown.ends_with(ellipsis)) << shown;
        const std::string prefix = shown.substr(0, shown.size() - ellipsis.size());
        ASSERT_EQ(drawable.compare(0, prefix.size(), prefix), 0) << "not a prefix";
        // Measured as a whole string, not glyph by glyph as the fitting does.
        EXPECT_LE(batch::legend_text_width(shown), batch::kLegendTextRoom + 1e-9);
        const std::size_t next = prefix.size() + character_length(drawable, prefix.size());
        EXPECT_GT(batch::legend_text_width(drawable.substr(0, next) + ellipsis),
                  batch::kLegendTextRoom)
            << "one more character would fit";
    }
}

}  // namespace
