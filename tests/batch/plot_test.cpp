// The isochore plot as drawn: formats, colours, the font, and the geometry of the SVG files
// read back, from cairo and from the plain SVG writer, against the scene they draw.

#include "batch/plot.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "batch/cross.h"
#include "eos/minerals/hp2011.h"
#include "modes/chn/mode.h"
#include "modes/registry.h"
#include "plot/font_metrics.h"
#include "plot/svg.h"
#include "plot/text.h"
#include "tests/batch/batch_support.h"
#include "tests/batch/svg_paths.h"

namespace {

using namespace std::string_literals;
using plot::Scene;
using svgtest::Drawing;
using svgtest::Shape;

const modes::ModeInfo& mode(std::string_view code) { return *modes::find_mode(code); }

// The cairo rendering of a scene in a format, written to a file of the folder.
std::string cairo_file(const batchtest::TempDir& dir, const Scene& s, batch::PlotFormat format,
                       const std::string& name) {
    const std::string file = (dir / name).string();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(batch::draw_with_cairo(f, format, s), "");
    std::fclose(f);
    return file;
}

Drawing cairo_drawing(const Scene& s) {
    batchtest::TempDir dir;
    const std::optional<Drawing> d =
        svgtest::read_drawing(cairo_file(dir, s, batch::PlotFormat::Svg, "p.svg"));
    EXPECT_TRUE(d.has_value());
    return d.value_or(Drawing{});
}

Drawing plain_drawing(const Scene& s) {
    batchtest::TempDir dir;
    batchtest::write_file(dir / "p.svg", plot::svg_document(s));
    const std::optional<Drawing> d = svgtest::read_drawing((dir / "p.svg").string());
    EXPECT_TRUE(d.has_value());
    return d.value_or(Drawing{});
}

// The inclusions of rows of observation texts, as the batch computes them.
plot::PlotData inclusions(std::string_view code,
                          const std::vector<std::vector<std::string_view>>& rows,
                          bool grouped = false) {
    plot::PlotData data(grouped);
    modes::Request request;
    request.report = false;
    for (const auto& values : rows) {
        modes::Inclusion inc = mode(code).compute(driver::Row(values), request);
        data.add(plot::plot_inclusion(std::string(values[0]), "", std::move(inc)));
    }
    return data;
}

// The examples of examples/*.csv, and a hal row whose Bowers-Helgeson pressures start below
// zero.
const std::vector<std::vector<std::string_view>> kWater = {
    {"Cal-1", "128.4"}, {"Cal-2", "165.0"}, {"Qtz-5, trail", "242.7"}};
const std::vector<std::vector<std::string_view>> kBrines = {
    {"Qtz-1 primary", "ice", "-3.5", "185.2"},
    {"Qtz-1 secondary", "ice", "-1.2", "142.0"},
    {"Qtz-2, cluster A", "ice", "-10.4", "236.5"},
    {"Fl-3", "nacl", "212.0", "165.0"},
    {"Fl-4", "clat", "6.2", "280.0"},
    {"low", "ice", "-3.05", "95"}};

bool near(const svgtest::Colour& c, const plot::Rgb& r) {
    return std::fabs(c.r - r.r) < 1e-3 && std::fabs(c.g - r.g) < 1e-3 &&
           std::fabs(c.b - r.b) < 1e-3;
}

bool near(svgtest::Point p, plot::Point q, double tol = 0.01) {
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}
bool near(svgtest::Point p, svgtest::Point q) { return near(p, plot::Point{q.x, q.y}); }

// The points of a sub-path as cairo keeps them: in its fixed point of 1/256, without a line to
// the point it is at (a dot of two equal points stays), and a line that goes on in the same
// direction merged with the one before.
std::vector<plot::Point> as_cairo_keeps(const std::vector<plot::Point>& piece) {
    struct Fixed {
        long x, y;
    };
    // Rounded to the nearest, ties to even, as cairo converts.
    const auto fixed = [](plot::Point p) {
        return Fixed{std::lrint(p.x * 256.0), std::lrint(p.y * 256.0)};
    };
    std::vector<plot::Point> out;
    std::vector<Fixed> f;
    for (const plot::Point& p : piece) {
        const Fixed q = fixed(p);
        if (!f.empty() && q.x == f.back().x && q.y == f.back().y) continue;
        if (f.size() >= 2) {
            const Fixed a = f[f.size() - 2], b = f.back();
            const long dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = q.x - b.x, dy2 = q.y - b.y;
            if (dx1 * dy2 == dy1 * dx2 && dx1 * dx2 + dy1 * dy2 > 0) {
                f.back() = q;
                out.back() = p;
                continue;
            }
        }
        f.push_back(q);
        out.push_back(p);
    }
    if (out.size() == 1 && piece.size() > 1) out.push_back(out[0]);
    return out;
}

// The drawing holds the scene: one shape per item in the same order with the same geometry
// and paint, to a hundredth of a point (cairo keeps 1/256).
void expect_same_geometry(const Scene& s, const Drawing& d, bool from_cairo) {
    ASSERT_EQ(d.shapes.size(), s.items.size());
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "item " << i);
        const Shape& shape = d.shapes[i];
        if (const plot::Path* p = std::get_if<plot::Path>(&s.items[i])) {
            SCOPED_TRACE(plot::role_name(p->role));
            ASSERT_EQ(shape.kind, Shape::Kind::path);
            if (!from_cairo) {
                EXPECT_EQ(shape.cls, plot::role_name(p->role));
            }
            ASSERT_EQ(shape.pieces.size(), p->pieces.size());
            for (std::size_t k = 0; k < p->pieces.size(); ++k) {
                const std::vector<plot::Point> expected =
                    from_cairo ? as_cairo_keeps(p->pieces[k]) : p->pieces[k];
                ASSERT_EQ(shape.pieces[k].size(), expected.size());
                for (std::size_t j = 0; j < expected.size(); ++j)
                    EXPECT_TRUE(near(shape.pieces[k][j], expected[j]))
                        << shape.pieces[k][j].x << "," << shape.pieces[k][j].y;
            }
            ASSERT_EQ(shape.stroke.has_value(), p->stroke.has_value());
            if (p->stroke) {
                EXPECT_TRUE(near(*shape.stroke, *p->stroke));
                EXPECT_NEAR(shape.stroke_width, p->width, 1e-6);
                EXPECT_NEAR(shape.stroke_opacity, p->stroke_opacity, 1e-3);
                ASSERT_EQ(shape.dash.size(), p->dash.size());
                for (std::size_t k = 0; k < p->dash.size(); ++k)
                    EXPECT_NEAR(shape.dash[k], p->dash[k], 1e-6);
            }
            ASSERT_EQ(shape.fill.has_value(), p->fill.has_value());
            if (p->fill) {
                EXPECT_TRUE(near(*shape.fill, *p->fill));
                EXPECT_NEAR(shape.fill_opacity, p->fill_opacity, 1e-3);
            }
        } else if (const plot::Marker* m = std::get_if<plot::Marker>(&s.items[i])) {
            ASSERT_EQ(shape.kind,
                      m->shape == plot::Shape::circle ? Shape::Kind::circle : Shape::Kind::square);
            EXPECT_TRUE(near(shape.centre, m->at));
            EXPECT_NEAR(shape.radius, m->radius, 0.01);
            ASSERT_TRUE(shape.fill.has_value());
            EXPECT_TRUE(near(*shape.fill, m->fill));
            EXPECT_EQ(shape.stroke.has_value(), m->outline_width > 0.0);
        } else {
            const plot::Text& t = std::get<plot::Text>(s.items[i]);
            ASSERT_EQ(shape.kind, Shape::Kind::text);
            if (from_cairo) {
                // cairo places the glyphs where the scene's font table starts them.
                EXPECT_TRUE(near(shape.at, t.left)) << t.text;
                EXPECT_GT(shape.glyphs, 0u);
            } else {
                EXPECT_TRUE(near(shape.at, t.at)) << t.text;
                EXPECT_EQ(shape.content, t.text);
                EXPECT_EQ(shape.rotated, t.vertical);
                EXPECT_EQ(shape.anchor, t.anchor == plot::Anchor::start    ? "start"
                                        : t.anchor == plot::Anchor::middle ? "middle"
                                                                           : "end");
            }
        }
    }
}

// A straight isochore: points every 100 C from T0, P rising by dPdT, valid where `valid`
// says (true when it runs out).
eos::Isochore line(eos::Model model, double T0, double P0, double dPdT, std::size_t n,
                   std::vector<bool> valid = {}) {
    eos::Isochore iso{model};
    for (std::size_t k = 0; k < n; ++k)
        iso.points.push_back(
            {T0 + 100.0 * double(k), P0 + dPdT * 100.0 * double(k), k >= valid.size() || valid[k]});
    return iso;
}

// The same bent upwards (P grows by 100 bar more with each step), so that no three of its
// points lie on one straight line.
eos::Isochore bent(eos::Model model, double T0, double P0, double dPdT, std::size_t n,
                   std::vector<bool> valid = {}) {
    eos::Isochore iso = line(model, T0, P0, dPdT, n, std::move(valid));
    for (std::size_t k = 0; k < n; ++k) *iso.points[k].P += 100.0 * double(k * k);
    return iso;
}

// Two inclusions with a band of uncertainty and a host-corrected isochore each.
plot::PlotData interpreted() {
    plot::PlotData data;
    for (int i = 0; i < 2; ++i) {
        plot::PlotInclusion inc{"inc " + std::to_string(i)};
        // Bent, so that no renderer merges the band's points into longer segments.
        inc.isochores = {bent(eos::Model::PotterBrown1977, 200.0, 100.0 + 50 * i, 12.0, 5)};
        inc.corrected = {bent(eos::Model::PotterBrown1977, 200.0, 300.0 + 50 * i, 12.0, 5)};
        inc.bands.push_back({});
        for (const eos::IsochorePoint& p : inc.isochores[0].points) {
            inc.bands.back().lower.push_back({p.T, *p.P - 150.0});
            inc.bands.back().upper.push_back({p.T, *p.P + 150.0});
        }
        data.add(std::move(inc));
    }
    return data;
}

TEST(BatchPlot, BothRenderersDrawTheSceneWithTheSameGeometry) {
    plot::PlotOptions log;
    log.log_p = true;
    plot::PlotOptions small;
    small.width_mm = 85.0;
    small.height_mm = 60.0;
    small.tmax = 500.0;
    small.pmax = 3000.0;
    struct Case {
        const char* name;
        std::string_view mode;
        plot::PlotData data;
        plot::PlotOptions options;
    };
    const Case kCases[] = {
        {"water", "h2o", inclusions("h2o", kWater), {}},
        {"water, logarithmic", "h2o", inclusions("h2o", kWater), log},
        {"brines, small and cut", "hal", inclusions("hal", kBrines), small},
        {"CO2 with water and salt",
         "chn",
         inclusions("chn", {{"a", "20", "l", "25", "0.3", ""}, {"b", "20", "l", "22", "0.4", "5"}}),
         {}},
        {"bands and corrected lines", "hal", interpreted(), {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Scene s = plot::build_scene(mode(c.mode), c.data, c.options);
        const Drawing cairo = cairo_drawing(s), plain = plain_drawing(s);
        expect_same_geometry(s, cairo, true);
        expect_same_geometry(s, plain, false);
        // Both the width the page was given and the scene's height (taller than asked by a
        // legend below the plot): points for cairo, millimetres for the plain SVG.
        char size[64];
        std::snprintf(size, sizeof size, "%gmm", c.options.width_mm);
        EXPECT_EQ(plain.width, size);
        EXPECT_NEAR(std::atof(plain.height.c_str()), s.height / 72.0 * 25.4, 0.001);
        EXPECT_NEAR(std::atof(cairo.width.c_str()), c.options.width_mm / 25.4 * 72.0, 0.01);
        EXPECT_NEAR(std::atof(cairo.height.c_str()), s.height, 0.01);
        EXPECT_GE(s.height, c.options.height_mm / 25.4 * 72.0 - 1e-9);
    }
}

TEST(BatchPlot, FontTableHoldsTheAdvancesCairoLaysOut) {
    // Every character of the table, in runs, against cairo's own layout of the font.
    std::string run;
    std::size_t in_run = 0;
    const auto check = [&]() {
        SCOPED_TRACE(run);
        EXPECT_NEAR(plot::text_width(run, 7.0), batch::cairo_text_width(run, 7.0), 1e-3);
        run.clear();
        in_run = 0;
    };
    for (const plot::GlyphAdvance& g : plot::kGlyphAdvances) {
        const char32_t c = g.code;
        if (c < 0x80) {
            run += char(c);
        } else if (c < 0x800) {
            run += char(0xC0 | (c >> 6));
            run += char(0x80 | (c & 0x3F));
        } else {
            run += char(0xE0 | (c >> 12));
            run += char(0x80 | ((c >> 6) & 0x3F));
            run += char(0x80 | (c & 0x3F));
        }
        if (++in_run == 40) check();
    }
    if (in_run > 0) check();
}

// The page position of a state from the frame as drawn and the scene's axis limits.
svgtest::Point position(const svgtest::Box& frame, const Scene& s, double T, double P) {
    const double fx = (T - s.T.lo) / (s.T.hi - s.T.lo);
    const double fy =
        s.P.log ? (std::log10(P) - std::log10(s.P.lo)) / (std::log10(s.P.hi) - std::log10(s.P.lo))
                : (P - s.P.lo) / (s.P.hi - s.P.lo);
    return {frame.left + fx * (frame.right - frame.left),
            frame.bottom - fy * (frame.bottom - frame.top)};
}

TEST(BatchPlot, StartMarkerOfAKnownInclusionSitsAtItsHomogenizationState) {
    // Water homogenizing at 150 C, saturated at 4.76165 bar (IAPWS-95, R6-95(2018)); within a
    // pixel at 300 dpi (0.24 pt).
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log);
        plot::PlotOptions o;
        o.log_p = log;
        const Scene s = plot::build_scene(mode("h2o"), inclusions("h2o", {{"w", "150"}}), o);
        const Drawing d = cairo_drawing(s);
        const svgtest::Box frame = svgtest::frame_of(d);
        ASSERT_GT(frame.right, frame.left);
        std::vector<svgtest::Point> starts;
        for (const Shape& sh : d.shapes)
            if (sh.kind == Shape::Kind::circle && sh.fill &&
                near(*sh.fill, plot::inclusion_colour(0)))
                starts.push_back(sh.centre);
        ASSERT_EQ(starts.size(), 1u);
        const svgtest::Point at = position(frame, s, 150.0, 4.76165);
        EXPECT_NEAR(starts[0].x, at.x, 0.24);
        EXPECT_NEAR(starts[0].y, at.y, 0.24);
    }
}

TEST(BatchPlot, NoIsochorePointBelowZeroPressureOrOutsideThePlotArea) {
    plot::PlotOptions cut;
    cut.tmax = 300.0;
    cut.pmax = 1000.0;
    plot::PlotOptions log;
    log.log_p = true;
    for (const plot::PlotOptions& o : {plot::PlotOptions{}, cut, log}) {
        const Scene s = plot::build_scene(mode("hal"), inclusions("hal", kBrines), o);
        const Drawing d = cairo_drawing(s);
        const svgtest::Box frame = svgtest::frame_of(d);
        std::size_t points = 0, on_floor = 0;
        for (const Shape& sh : d.shapes) {
            if (sh.kind != Shape::Kind::path || !sh.stroke || svgtest::is_grey(*sh.stroke))
                continue;
            for (const auto& piece : sh.pieces)
                for (const svgtest::Point& p : piece) {
                    ++points;
                    EXPECT_TRUE(frame.contains({p.x, p.y}, 0.01)) << p.x << "," << p.y;
                    on_floor += std::fabs(p.y - frame.bottom) < 0.01 ? 1 : 0;
                }
        }
        EXPECT_GT(points, 20u);
        // Bowers-Helgeson's pressures below zero near TH: its lines stop at the floor.
        if (!o.log_p) {
            EXPECT_GT(on_floor, 0u);
        }
    }
}

TEST(BatchPlot, DottedExactlyWhereThePointsLieBeyondTheValidRange) {
    // Points at 200 to 900 C; 400, 500 and 700 C extrapolated.
    const std::vector<bool> valid = {true, true, false, false, true, false, true, true};
    plot::PlotData data;
    data.add({"a", "", {bent(eos::Model::PotterBrown1977, 200.0, 100.0, 10.0, 8, valid)}});
    const Scene s = plot::build_scene(mode("hal"), data, {});
    const Drawing d = cairo_drawing(s);
    const svgtest::Box frame = svgtest::frame_of(d);
    const plot::Rgb colour = plot::inclusion_colour(0);
    // Which of the points each style's paths pass through.
    std::set<int> solid, dotted;
    for (const Shape& sh : d.shapes) {
        if (sh.kind != Shape::Kind::path || !sh.stroke || !near(*sh.stroke, colour)) continue;
        const bool dots = sh.dash == plot::extrapolated_dash();
        EXPECT_TRUE(dots || sh.dash == plot::model_dash(eos::Model::PotterBrown1977));
        for (const auto& piece : sh.pieces)
            for (const svgtest::Point& p : piece)
                for (int k = 0; k < 8; ++k)
                    if (near(p, position(frame, s, 200.0 + 100.0 * k,
                                         100.0 + 1000.0 * k + 100.0 * k * k)))
                        (dots ? dotted : solid).insert(k);
    }
    EXPECT_EQ(solid, (std::set<int>{0, 1, 6, 7}));
    EXPECT_EQ(dotted, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(CrossPlot, DottedWhereTheTableSaysItsRowsLieBeyondTheValidRange) {
    // The same bent isochore as a table quardo-cross reads, its valid column as above.
    const std::vector<bool> valid = {true, true, false, false, true, false, true, true};
    std::string table = "label,T_C,model,isochore,P_bar,valid\n";
    for (int k = 0; k < 8; ++k)
        table += "a,"s + std::to_string(200 + 100 * k) + ",Potter-Brown-1977,liquid," +
                 std::to_string(100 + 1000 * k + 100 * k * k) +
                 (valid[std::size_t(k)] ? ",true\n" : ",false\n");
    batch::CrossOptions options;
    options.inputs = {"a.csv"};
    options.task = batch::CrossTask::AtT;
    options.at_T = 150.0;
    options.plot = "p.svg";
    const std::string_view texts[] = {table};
    const batch::CrossRun run = batch::cross_in_memory(texts, options);
    ASSERT_TRUE(run.scene.has_value()) << run.errors;
    const Scene& s = *run.scene;
    const Drawing d = cairo_drawing(s);
    const svgtest::Box frame = svgtest::frame_of(d);
    const plot::Rgb colour = plot::inclusion_colour(0);
    std::set<int> solid, dotted;
    for (const Shape& sh : d.shapes) {
        if (sh.kind != Shape::Kind::path || !sh.stroke || !near(*sh.stroke, colour)) continue;
        const bool dots = sh.dash == plot::extrapolated_dash();
        EXPECT_TRUE(dots || sh.dash == plot::model_dash(eos::Model::PotterBrown1977));
        for (const auto& piece : sh.pieces)
            for (const svgtest::Point& p : piece)
                for (int k = 0; k < 8; ++k)
                    if (near(p, position(frame, s, 200.0 + 100.0 * k,
                                         100.0 + 1000.0 * k + 100.0 * k * k)))
                        (dots ? dotted : solid).insert(k);
    }
    EXPECT_EQ(solid, (std::set<int>{0, 1, 6, 7}));
    EXPECT_EQ(dotted, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(BatchPlot, BandsAreTranslucentAreasAndCorrectedLinesDoubleLines) {
    const Scene s = plot::build_scene(mode("hal"), interpreted(), {});
    const Drawing d = cairo_drawing(s);
    const svgtest::Box frame = svgtest::frame_of(d);
    std::size_t bands = 0, doubled = 0;
    for (std::size_t i = 0; i < d.shapes.size(); ++i) {
        const Shape& sh = d.shapes[i];
        if (sh.kind == Shape::Kind::path && sh.fill && sh.fill_opacity < 1.0 && !sh.stroke &&
            sh.pieces.size() == 1 && sh.pieces[0].size() > 4) {
            // Along the lower line, back along the upper one, 300 bar apart.
            ++bands;
            const auto& q = sh.pieces[0];
            const std::size_t n = q.size() / 2;
            for (std::size_t k = 0; k < n; ++k) {
                EXPECT_NEAR(q[k].x, q[q.size() - 1 - k].x, 0.01);
                EXPECT_GT(q[k].y, q[q.size() - 1 - k].y);
                EXPECT_TRUE(frame.contains({q[k].x, q[k].y}, 0.01));
            }
            EXPECT_GT(sh.fill_opacity, 0.1);
            EXPECT_LT(sh.fill_opacity, 0.5);
        }
        // A wide line in the inclusion's colour, then a narrow white one on the same points.
        if (i + 1 < d.shapes.size() && sh.stroke && d.shapes[i + 1].stroke &&
            near(*d.shapes[i + 1].stroke, plot::Rgb{1, 1, 1}) && sh.pieces.size() == 1 &&
            d.shapes[i + 1].pieces.size() == 1 &&
            sh.pieces[0].size() == d.shapes[i + 1].pieces[0].size()) {
            bool same = true;
            for (std::size_t k = 0; k < sh.pieces[0].size(); ++k)
                same = same && near(sh.pieces[0][k], d.shapes[i + 1].pieces[0][k]);
            if (same && sh.stroke_width > 2.0 * d.shapes[i + 1].stroke_width) ++doubled;
        }
    }
    EXPECT_EQ(bands, 2u);
    EXPECT_EQ(doubled, 2u + 1u);  // two lines and the legend's sample
}

TEST(BatchPlot, PngIsDrawnAt300DotsPerInch) {
    const Scene s = plot::build_scene(mode("h2o"), inclusions("h2o", {{"w", "150"}}), {});
    batchtest::TempDir dir;
    const std::string file = cairo_file(dir, s, batch::PlotFormat::Png, "p.png");
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // 120 x 100 mm at 300 dpi.
    EXPECT_EQ(cairo_image_surface_get_width(png), 1417);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1181);
    // The start marker's pixel has the inclusion's colour.
    const plot::Point at = s.at(150.0, 4.76165);
    const int x = int(at.x * batch::kPngPixelsPerPoint), y = int(at.y * batch::kPngPixelsPerPoint);
    cairo_surface_flush(png);
    const unsigned char* px = cairo_image_surface_get_data(png) +
                              std::ptrdiff_t(y) * cairo_image_surface_get_stride(png) + 4 * x;
    const plot::Rgb c = plot::inclusion_colour(0);
    EXPECT_NEAR(px[2], 255.0 * c.r, 3.0);  // BGRA in memory on little-endian machines
    EXPECT_NEAR(px[1], 255.0 * c.g, 3.0);
    EXPECT_NEAR(px[0], 255.0 * c.b, 3.0);
    cairo_surface_destroy(png);
}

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
        const plot::Rgb c = plot::inclusion_colour(n);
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
plot::PlotInclusion chn_like(std::string label, std::vector<std::vector<bool>> has,
                             std::vector<std::size_t> models) {
    plot::PlotInclusion inc{std::move(label)};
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

std::vector<svgtest::StrokedPath> curves_of(const plot::PlotData& data, const modes::ModeInfo& m) {
    batchtest::TempDir dir;
    const std::string file =
        cairo_file(dir, plot::build_scene(m, data, {}), batch::PlotFormat::Svg, "p.svg");
    const auto paths = svgtest::stroked_paths(file);
    EXPECT_TRUE(paths.has_value());
    std::vector<svgtest::StrokedPath> curves;
    if (paths)
        for (const auto& p : *paths)
            if (!svgtest::is_grey(p.stroke)) curves.push_back(p);
    return curves;
}

TEST(BatchPlot, OnePathPerIsochoreWithItsGapsAsSubpaths) {
    plot::PlotData data;
    // First inclusion: PMRK everywhere; HJG at rows 1, 2 and 4 (a gap at 3, a lone value).
    data.add(chn_like("a", {{true, false}, {true, true}, {true, true}, {true, false}, {true, true}},
                      {0, 1}));
    // Second: the clathrate model, values missing at both ends.
    data.add(chn_like("b, with a comma", {{false}, {true}, {true}, {false}}, {2}));
    // Third: no value at all, so no path.
    data.add(chn_like("c", {{false, false}, {false, false}}, {0, 1}));
    const std::vector<svgtest::StrokedPath> curves = curves_of(data, modes::chn::kMode);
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

TEST(BatchPlot, VapourIsochoresAreMarkedNotThinner) {
    // Water at 150 C: KKHM and MRK, each along the liquid and the vapour density.
    const Drawing d =
        cairo_drawing(plot::build_scene(mode("h2o"), inclusions("h2o", {{"w", "150"}}), {}));
    const plot::Rgb colour = plot::inclusion_colour(0);
    std::set<double> widths;
    std::size_t open_marks = 0;
    for (const Shape& sh : d.shapes) {
        if (sh.kind == Shape::Kind::path && sh.stroke && near(*sh.stroke, colour))
            widths.insert(sh.stroke_width);
        if (sh.kind == Shape::Kind::circle && sh.stroke && near(*sh.stroke, colour) && sh.fill &&
            near(*sh.fill, plot::Rgb{1, 1, 1}))
            ++open_marks;
    }
    EXPECT_EQ(widths.size(), 1u);
    EXPECT_GT(open_marks, 5u);
}

TEST(BatchPlot, ManyInclusionsAndOddLabelsStillDraw) {
    const std::string odd[] = {
        "",          "Latin-1 \xE9t\xE9",     std::string(200, 'x'), "\xE2\x82\xAC",
        "tab\there", std::string(100000, 'i')};
    plot::PlotData few;
    for (const std::string& label : odd)
        few.add(chn_like(label, {{true, true}, {true, true}}, {0, 1}));
    EXPECT_EQ(curves_of(few, modes::chn::kMode).size(), 2u * std::size(odd));
    plot::PlotData many;
    for (int i = 0; i < 300; ++i)
        many.add(chn_like(odd[i % 6], {{true, true}, {true, true}}, {0, 1}));
    EXPECT_EQ(curves_of(many, modes::chn::kMode).size(), 600u);
    // No inclusion at all: axes and an empty legend.
    EXPECT_EQ(curves_of(plot::PlotData{}, modes::chn::kMode).size(), 0u);
}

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
        const std::string shown = plot::legend_label(label);
        const std::string drawable = driver::repaired_utf8(label);
        if (batch::legend_text_width(drawable) <= plot::kLegendTextRoom) {
            EXPECT_EQ(shown, drawable);
            continue;
        }
        ASSERT_TRUE(shown.ends_with(ellipsis)) << shown;
        const std::string prefix = shown.substr(0, shown.size() - ellipsis.size());
        ASSERT_EQ(drawable.compare(0, prefix.size(), prefix), 0) << "not a prefix";
        // Measured by cairo as a whole string, not from the table as the fitting does.
        EXPECT_LE(batch::legend_text_width(shown), plot::kLegendTextRoom + 1e-9);
        const std::size_t next = prefix.size() + character_length(drawable, prefix.size());
        EXPECT_GT(batch::legend_text_width(drawable.substr(0, next) + ellipsis),
                  plot::kLegendTextRoom)
            << "one more character would fit";
    }
}

}  // namespace

namespace {

// A water inclusion of TH 250 +- 3 C in quartz through the batch's request: its isochore,
// the host-corrected one and the band of the draws.
modes::Inclusion interpreted_water() {
    static const eos::Model kModern[] = {eos::Model::Iapws95};
    modes::Request request;
    request.report = false;
    request.models = kModern;
    request.options.step = 50.0;
    request.options.tmax = 700.0;
    request.interpretation.host = eos::minerals::mineral("quartz");
    request.interpretation.draws = 300;
    request.interpretation.sd_TH = 3.0;
    const std::vector<std::string_view> row = {"w", "250", "liquid"};
    return mode("h2o").compute(driver::Row(row), request);
}

}  // namespace

TEST(BatchPlot, BandRunsFromTheFifthToTheNinetyFifthPercentileAtEachTemperature) {
    const modes::Inclusion inc = interpreted_water();
    ASSERT_EQ(inc.results.size(), 1u);
    const modes::IsochoreInterpretation it = inc.results[0].interpretation;
    const eos::Isochore iso = inc.results[0].isochore;
    plot::PlotData data;
    data.add(plot::plot_inclusion("w", "", modes::Inclusion(inc)));
    plot::PlotOptions options;
    options.pmax = 8000.0;  // room above the band
    const Scene s = plot::build_scene(mode("h2o"), data, options);
    const Drawing d = cairo_drawing(s);
    const svgtest::Box frame = svgtest::frame_of(d);
    std::size_t bands = 0;
    for (const Shape& sh : d.shapes) {
        if (sh.kind != Shape::Kind::path || !sh.fill || !(sh.fill_opacity < 1.0) || sh.stroke ||
            sh.pieces.size() != 1 || sh.pieces[0].size() != 2 * iso.points.size())
            continue;
        ++bands;
        // Along p05 at the isochore's temperatures, back along p95.
        const std::vector<svgtest::Point>& q = sh.pieces[0];
        const std::size_t n = iso.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(testing::Message() << iso.points[i].T << " C");
            const svgtest::Point lo = q[i], hi = q[2 * n - 1 - i];
            EXPECT_TRUE(near(lo, s.at(iso.points[i].T, *it.band[i].p05)));
            EXPECT_TRUE(near(hi, s.at(iso.points[i].T, *it.band[i].p95)));
            EXPECT_TRUE(frame.contains(lo, 0.01) && frame.contains(hi, 0.01));
            // The corrected pressure lies inside the band: the percentiles are its own.
            const plot::Point mid = s.at(iso.points[i].T, *it.P_host[i]);
            EXPECT_LE(hi.y, mid.y + 0.01);
            EXPECT_GE(lo.y, mid.y - 0.01);
        }
    }
    EXPECT_EQ(bands, 1u);
    // The corrected line through the host-corrected pressures, in the second line style.
    std::size_t corrected = 0;
    for (const plot::Item& item : s.items) {
        const auto* p = std::get_if<plot::Path>(&item);
        if (p == nullptr || p->role != plot::Role::corrected || p->width < 1.0) continue;
        ++corrected;
        ASSERT_EQ(p->pieces.size(), 1u);
        ASSERT_EQ(p->pieces[0].size(), iso.points.size());
        for (std::size_t i = 0; i < iso.points.size(); ++i)
            EXPECT_TRUE(near(svgtest::Point{p->pieces[0][i].x, p->pieces[0][i].y},
                             s.at(iso.points[i].T, *it.P_host[i])));
    }
    EXPECT_EQ(corrected, 1u);
}
