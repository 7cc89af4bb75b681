// The figures quardo-batch and quardo-cross write, read back from the SVG files alone: their
// texts are texts, their legend lines all look different, a model has one dash pattern in
// both programs, the default axes end near what is valid, and a classic isochore is drawn
// through its equation's values between the table's rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "batch/csv_input.h"
#include "tests/batch/batch_support.h"
#include "tests/batch/svg_paths.h"
#include "tests/modes/common/classic_equations.h"

namespace {

using batchtest::TempDir;
using svgtest::Drawing;
using svgtest::Shape;

#ifndef QUARDO_SOURCE_DIR
#error "QUARDO_SOURCE_DIR names the source tree"
#endif
const std::string kSource = QUARDO_SOURCE_DIR;

Drawing drawing_of(const std::filesystem::path& file) {
    const std::optional<Drawing> d = svgtest::read_drawing(file.string());
    EXPECT_TRUE(d.has_value()) << file << " is no SVG document";
    return d.value_or(Drawing{});
}

// A number as a tick label writes it ("\u2212" for a minus).
double label_value(std::string text) {
    const std::string minus = "\u2212";
    double sign = 1.0;
    if (text.starts_with(minus)) {
        sign = -1.0;
        text.erase(0, minus.size());
    }
    return sign * std::stod(text);
}

// The axes as the file shows them: the page positions of the tick labels give the maps
// between page and P-T space (a labelled tick sits 0.35 of its label's size above the
// label's baseline on the pressure axis, below the frame on the temperature axis).
struct FileAxes {
    svgtest::Box frame;
    double x0 = 0.0, T0 = 0.0, x_per_T = 1.0;
    double y0 = 0.0, p0 = 0.0, y_per_p = 1.0;  // p: P, or log10 P on a logarithmic axis
    bool log = false;

    double T(double x) const { return T0 + (x - x0) / x_per_T; }
    double P(double y) const {
        const double p = p0 + (y - y0) / y_per_p;
        return log ? std::pow(10.0, p) : p;
    }
    double y(double P) const { return y0 + ((log ? std::log10(P) : P) - p0) * y_per_p; }
};

FileAxes axes_of(const Drawing& d) {
    FileAxes a;
    a.frame = svgtest::frame_of(d);
    std::vector<std::pair<double, double>> T, P;  // (page, value)
    for (const Shape& s : d.shapes) {
        if (s.kind != Shape::Kind::text || s.cls != "label" || s.rotated) continue;
        if (s.anchor == "middle" && s.at.y > a.frame.bottom &&
            s.content.find('(') == std::string::npos)
            T.push_back({s.at.x, label_value(s.content)});
        if (s.anchor == "end" && s.at.x < a.frame.left)
            P.push_back({s.at.y - 0.35 * s.font_size, label_value(s.content)});
    }
    EXPECT_GE(T.size(), 2u);
    EXPECT_GE(P.size(), 2u);
    if (T.size() < 2 || P.size() < 2) return a;
    // Decades on a logarithmic axis: each label ten times the one below it.
    a.log = P.size() >= 3 &&
            std::fabs(P[2].second / P[1].second - P[1].second / P[0].second) < 1e-9 &&
            P[1].second / P[0].second == 10.0;
    const auto value = [&](double v) { return a.log ? std::log10(v) : v; };
    a.x0 = T.front().first;
    a.T0 = T.front().second;
    a.x_per_T = (T.back().first - T.front().first) / (T.back().second - T.front().second);
    a.y0 = P.front().first;
    a.p0 = value(P.front().second);
    a.y_per_p = (P.back().first - P.front().first) / (value(P.back().second) - a.p0);
    return a;
}

// The table's columns by name, read by the batch's own CSV reader.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::size_t column(const std::string& name) const {
        const auto it = std::find(header.begin(), header.end(), name);
        EXPECT_NE(it, header.end()) << name;
        return std::size_t(it - header.begin());
    }
};

CsvTable table_of(const std::filesystem::path& file) {
    const std::string text = batchtest::read_file(file);
    const batch::CsvText csv = batch::parse_csv(text);
    CsvTable t;
    if (csv.records.empty()) return t;
    t.header = csv.records.front().fields;
    for (std::size_t k = 1; k < csv.records.size(); ++k) t.rows.push_back(csv.records[k].fields);
    return t;
}

// One line of a legend as drawn: its text and what its sample is made of.
struct LegendLine {
    std::string text;
    std::vector<std::tuple<int, int, int, int, int, int, std::string>> sample;
};

std::string dash_text(const std::vector<double>& dash) {
    std::string out;
    for (double v : dash) out += std::to_string(v) + " ";
    return out;
}

int thousandths(double v) { return int(std::lround(v * 1000.0)); }

// The lines of the legend: each text of the legend with the shapes of the legend drawn to its
// left on its line (the legend's box apart), each as its kind, colours, opacities, width and
// dash pattern.
std::vector<LegendLine> legend_of(const Drawing& d) {
    std::vector<LegendLine> lines;
    for (const Shape& t : d.shapes) {
        if (t.kind != Shape::Kind::text || t.cls != "legend") continue;
        LegendLine line{t.content, {}};
        const double middle = t.at.y - 0.35 * t.font_size;
        for (const Shape& s : d.shapes) {
            if (s.cls != "legend" || s.kind == Shape::Kind::text) continue;
            double top = s.centre.y - s.radius, bottom = s.centre.y + s.radius;
            double right = s.centre.x + s.radius;
            if (s.kind == Shape::Kind::path) {
                top = 1e300, bottom = -1e300, right = -1e300;
                for (const auto& piece : s.pieces)
                    for (const svgtest::Point& p : piece) {
                        top = std::min(top, p.y);
                        bottom = std::max(bottom, p.y);
                        right = std::max(right, p.x);
                    }
            }
            if (bottom - top > 8.0 || top > middle + 3.0 || bottom < middle - 3.0) continue;
            if (right > t.at.x || right < t.at.x - 30.0) continue;
            const auto rgb = [](const std::optional<svgtest::Colour>& c) {
                return c ? thousandths(c->r) * 1000000 + thousandths(c->g) * 1000 +
                               thousandths(c->b)
                         : -1;
            };
            line.sample.push_back({int(s.kind), rgb(s.stroke), rgb(s.fill),
                                   thousandths(s.fill_opacity), thousandths(s.stroke_opacity),
                                   thousandths(s.stroke_width), dash_text(s.dash)});
        }
        std::sort(line.sample.begin(), line.sample.end());
        lines.push_back(std::move(line));
    }
    return lines;
}

// Writes the assemblage's tables (a brine and a CO2 inclusion in quartz, with bands) and each
// one's plot into the folder.
void write_assemblage(const TempDir& dir) {
    for (const auto& [mode, input, model, name] :
         {std::tuple{"hal", "assemblage-aqueous.csv", "Driesner", "aq"},
          std::tuple{"co2", "assemblage-co2.csv", "Span-Wagner", "co2"}}) {
        const batchtest::Result r =
            batchtest::batch({mode, kSource + "/docs/" + input, "--model", model, "--host",
                              "quartz", "--tstep", "10", "--tmax", "600", "--csv",
                              std::string(name) + ".csv", "--plot", std::string(name) + ".svg"},
                             dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
    }
}

struct Figure {
    const char* what;
    bool cross;
    std::vector<std::string> args;  // the input first, "@" for the source tree
};

const Figure kFigures[] = {
    {"water, both phases, every model", false, {"h2o", "@examples/h2o.csv", "--model", "all"}},
    {"water by phase, logarithmic",
     false,
     {"h2o", "@docs/h2o-phase.csv", "--model", "all", "--log-p"}},
    {"CO2, every model", false, {"co2", "@examples/co2.csv", "--model", "all"}},
    {"brines, every model", false, {"hal", "@examples/hal.csv", "--model", "all"}},
    {"CO2 and salt water", false, {"chn", "@examples/chn.csv"}},
    {"a brine in quartz with its band",
     false,
     {"hal", "@docs/assemblage-aqueous.csv", "--model", "all", "--host", "quartz"}},
    {"the crossing of an assemblage", true, {"aq.csv", "co2.csv"}},
    {"an assemblage and a geotherm", true, {"aq.csv", "co2.csv", "--geotherm", "30"}},
};

TEST(Figure, TextsAreTextsAndNoTwoLegendLinesLookAlike) {
    TempDir dir;
    write_assemblage(dir);
    for (const Figure& f : kFigures) {
        SCOPED_TRACE(f.what);
        std::vector<std::string> args;
        for (const std::string& a : f.args)
            args.push_back(a.starts_with("@") ? kSource + "/" + a.substr(1) : a);
        args.insert(args.end(), {"--plot", "p.svg"});
        const batchtest::Result r =
            f.cross ? batchtest::cross(args, dir.path()) : batchtest::batch(args, dir.path());
        ASSERT_TRUE(r.status == 0 || r.status == 2) << r.err;
        const std::string svg = batchtest::read_file(dir / "p.svg");
        // The texts as <text> in the font the page names, no glyph outlines.
        EXPECT_NE(svg.find("font-family=\"DejaVu Sans"), std::string::npos);
        EXPECT_EQ(svg.find("<symbol"), std::string::npos);
        EXPECT_EQ(svg.find("<use"), std::string::npos);
        const Drawing d = drawing_of(dir / "p.svg");
        std::set<std::string> texts;
        for (const Shape& s : d.shapes)
            if (s.kind == Shape::Kind::text) texts.insert(s.content);
        EXPECT_TRUE(texts.contains("T (\u00b0C)") && texts.contains("P (bar)"));
        EXPECT_FALSE(texts.contains(""));

        const std::vector<LegendLine> legend = legend_of(d);
        std::size_t samples = 0;
        for (std::size_t i = 0; i < legend.size(); ++i) {
            if (legend[i].sample.empty()) continue;  // a section's title, or a note
            ++samples;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(legend[i].sample, legend[j].sample)
                    << "\"" << legend[i].text << "\" looks like \"" << legend[j].text << "\"";
        }
        EXPECT_GE(samples, 4u);
        for (const char* title : {"Models", "Curves"}) EXPECT_TRUE(texts.contains(title)) << title;
    }
}

// The dash pattern of each model's legend line, by the model's name.
std::map<std::string, std::string> legend_dashes(const Drawing& d) {
    std::map<std::string, std::string> out;
    bool models = false;
    for (const LegendLine& line : legend_of(d)) {
        if (line.sample.empty()) {
            models = line.text == "Models";
            continue;
        }
        if (models && line.sample.size() == 1) out[line.text] = std::get<6>(line.sample[0]);
    }
    return out;
}

// The dash patterns of the isochores of a model drawn in a colour (an inclusion's).
std::set<std::string> drawn_dashes(const Drawing& d) {
    std::set<std::string> out;
    for (const Shape& s : d.shapes)
        if (s.kind == Shape::Kind::path && (s.cls == "isochore" || s.cls == "corrected") &&
            s.stroke && !svgtest::is_grey(*s.stroke))
            out.insert(dash_text(s.dash));
    return out;
}

TEST(Figure, AModelHasOneDashPatternInBothPrograms) {
    TempDir dir;
    write_assemblage(dir);
    // Water of every model, and its table crossed with the CO2 inclusion's.
    const batchtest::Result water =
        batchtest::batch({"h2o", kSource + "/examples/h2o.csv", "--model", "all", "--csv", "w.csv",
                          "--plot", "w.svg"},
                         dir.path());
    ASSERT_EQ(water.status, 0) << water.err;
    for (const auto& args : {std::vector<std::string>{"aq.csv", "co2.csv", "--plot", "x.svg"},
                             std::vector<std::string>{"w.csv", "co2.csv", "--plot", "y.svg"}}) {
        const batchtest::Result r = batchtest::cross(args, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const auto x = legend_dashes(drawing_of(dir / "x.svg"));
    const auto y = legend_dashes(drawing_of(dir / "y.svg"));
    const auto aq = legend_dashes(drawing_of(dir / "aq.svg"));
    const auto co2 = legend_dashes(drawing_of(dir / "co2.svg"));
    const auto w = legend_dashes(drawing_of(dir / "w.svg"));
    ASSERT_TRUE(aq.contains("Driesner") && co2.contains("Span-Wagner"));
    EXPECT_EQ(x.at("Driesner"), aq.at("Driesner"));
    EXPECT_EQ(x.at("Span-Wagner"), co2.at("Span-Wagner"));
    EXPECT_EQ(y.at("Span-Wagner"), co2.at("Span-Wagner"));
    for (const char* model : {"KKHM-1969", "MRK", "IAPWS-95"}) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(w.contains(model));
        EXPECT_EQ(y.at(model), w.at(model));
    }
    // The lines themselves in the legend's patterns (the dots of extrapolated parts apart).
    EXPECT_EQ(drawn_dashes(drawing_of(dir / "aq.svg")), std::set{aq.at("Driesner")});
    EXPECT_EQ(drawn_dashes(drawing_of(dir / "x.svg")),
              (std::set{x.at("Driesner"), x.at("Span-Wagner")}));
    // Nine names, nine patterns.
    std::set<std::string> patterns;
    for (const auto* legend : {&x, &y, &w})
        for (const auto& [name, dash] : *legend)
            if (name != "extrapolated") patterns.insert(dash);
    EXPECT_EQ(patterns.size(), 5u);  // Driesner, Span-Wagner, KKHM-1969, MRK, IAPWS-95
}

TEST(Figure, DefaultAxesEndJustAboveTheValidPartsOfTheModernIsochores) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* model;  // whose valid points the axes should cover: "" for any model
        double T_end;       // the highest temperature of those isochores
    };
    const Case kCases[] = {
        // The guide's example: the classic isochores run to 1300 C and 24 kbar, IAPWS-95
        // to 800 C.
        {"water",
         {"h2o", kSource + "/examples/h2o.csv", "--model", "all", "--tstep", "50", "--tmax", "800"},
         "IAPWS-95",
         800.0},
        // Classic models alone: their valid parts.
        {"brines", {"hal", kSource + "/examples/hal.csv"}, "", 0.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--csv", "t.csv", "--plot", "p.svg"});
        const batchtest::Result r = batchtest::batch(args, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const CsvTable t = table_of(dir / "t.csv");
        double top = 0.0, hottest = 0.0;
        for (const auto& row : t.rows) {
            if (row[t.column("valid")] != "true") continue;
            if (*c.model != '\0' && row[t.column("model")] != c.model) continue;
            top = std::max(top, std::stod(row[t.column("P_bar")]));
            hottest = std::max(hottest, std::stod(row[t.column("T_C")]));
        }
        ASSERT_GT(top, 100.0);
        const Drawing d = drawing_of(dir / "p.svg");
        const FileAxes a = axes_of(d);
        const double P_top = a.P(a.frame.top), T_right = a.T(a.frame.right);
        EXPECT_GE(P_top, top);
        EXPECT_LE(P_top, 1.25 * top);
        EXPECT_GE(T_right, hottest);
        if (c.T_end > 0.0) {
            EXPECT_LE(T_right, 1.25 * c.T_end);
        }
        // What lies beyond is cut at the frame: some line reaches its top or its right edge.
        bool cut = false;
        for (const Shape& s : d.shapes)
            if (s.kind == Shape::Kind::path && (s.cls == "isochore" || s.cls == "extrapolated"))
                for (const auto& piece : s.pieces)
                    for (const svgtest::Point& p : piece)
                        cut = cut || std::fabs(p.y - a.frame.top) < 0.01 ||
                              std::fabs(p.x - a.frame.right) < 0.01;
        EXPECT_TRUE(cut);
    }
}

TEST(Figure, AClassicIsochoreIsDrawnThroughItsEquationBetweenTheTableRows) {
    struct Case {
        const char* what;
        const char* mode;
        const char* input;
        const char* model;
        double TH;
        double (*equation)(double T);
    };
    const Case kCases[] = {
        {"water, 1969 equation", "h2o", "label,TH,phase\nw,150,liquid\n", "KKHM-1969", 150.0,
         classic::water_1969},
        {"brine, Bowers-Helgeson", "hal", "label,solid,Tm,TH\nb,ice,-3.5,185.2\n",
         "Bowers-Helgeson-1983", 185.2, classic::brine_bowers_helgeson},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        batchtest::write_file(dir / "in.csv", c.input);
        const batchtest::Result r = batchtest::batch(
            {c.mode, "in.csv", "--tstep", "10", "--csv", "t.csv", "--plot", "p.svg"}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        // The table's rows of the model, the points a chord would join.
        const CsvTable t = table_of(dir / "t.csv");
        std::vector<double> rows;
        for (const auto& row : t.rows)
            if (row[t.column("model")] == c.model) rows.push_back(std::stod(row[t.column("T_C")]));
        ASSERT_GE(rows.size(), 3u);
        const Drawing d = drawing_of(dir / "p.svg");
        const FileAxes a = axes_of(d);
        const std::string dash = legend_dashes(d).at(c.model);
        std::size_t checked = 0;
        for (const Shape& s : d.shapes) {
            if (s.kind != Shape::Kind::path || s.cls != "isochore" || dash_text(s.dash) != dash)
                continue;
            for (const auto& piece : s.pieces) {
                for (const svgtest::Point& p : piece) {
                    // Where the line meets the frame it is cut between two of its points.
                    if (!a.frame.contains(p, -0.01)) continue;
                    const double T = a.T(p.x);
                    if (std::fabs(T - c.TH) < 0.05) continue;  // the homogenization state
                    const bool row = std::any_of(rows.begin(), rows.end(),
                                                 [&](double x) { return std::fabs(x - T) < 0.05; });
                    if (row) continue;
                    ++checked;
                    EXPECT_NEAR(p.y, a.y(c.equation(T)), 0.02) << T << " C";
                }
            }
        }
        // Every 10 C from the homogenization state through the valid rows, 50 or 100 C apart,
        // that lie within the frame.
        std::size_t inside = 0;
        for (const auto& row : t.rows)
            if (row[t.column("model")] == c.model && row[t.column("valid")] == "true" &&
                std::stod(row[t.column("T_C")]) < a.T(a.frame.right) &&
                std::stod(row[t.column("P_bar")]) < a.P(a.frame.top))
                ++inside;
        ASSERT_GE(inside, 1u);
        EXPECT_GE(checked, std::max<std::size_t>(5, 2 * inside));
    }
}

TEST(Figure, ALargeBatchDrawsTheSamePlotOnAnyNumberOfCoresWithTheCurvesItKeeps) {
    // 3000 brines: the plot keeps an even share of them, each kept one with its curves.
    TempDir dir;
    std::string input = "label,solid,Tm,TH\n";
    for (int i = 0; i < 3000; ++i)
        input += "i" + std::to_string(i) + ",ice,-" + std::to_string(1 + i % 13) + "," +
                 std::to_string(150 + i % 97) + "\n";
    batchtest::write_file(dir / "in.csv", input);
    for (const char* jobs : {"1", "8"}) {
        const batchtest::Result r = batchtest::batch(
            {"hal", "in.csv", "--jobs", jobs, "--plot", std::string("p") + jobs + ".svg"},
            dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::string one = batchtest::read_file(dir / "p1.svg");
    EXPECT_EQ(one, batchtest::read_file(dir / "p8.svg"));
    const Drawing d = drawing_of(dir / "p1.svg");
    const std::string dash = legend_dashes(d).at("Bowers-Helgeson-1983");
    // From TH to 2000 bar the table has two or three rows; the curve a point every 25 C (a
    // valid part that starts above zero pressure may be shorter).
    std::size_t lines = 0, curved = 0;
    for (const Shape& s : d.shapes) {
        if (s.kind != Shape::Kind::path || s.cls != "isochore" || dash_text(s.dash) != dash)
            continue;
        ++lines;
        std::size_t points = 0;
        for (const auto& piece : s.pieces) points += piece.size();
        curved += points >= 5 ? 1 : 0;
    }
    EXPECT_GT(lines, 500u);
    EXPECT_GE(double(curved), 0.8 * double(lines));
    EXPECT_NE(one.find(" of 3000 drawn"), std::string::npos);
}

TEST(Figure, CrossStartsEachLineAtTheHomogenizationStateItsTableGives) {
    TempDir dir;
    write_assemblage(dir);
    // The aqueous table again with its TH_C unreadable: the crossings are the same, its line
    // has no start.
    const CsvTable aq = table_of(dir / "aq.csv");
    {
        const std::size_t th = aq.column("TH_C");
        std::string text;
        for (std::size_t k = 0; k < aq.header.size(); ++k) text += (k ? "," : "") + aq.header[k];
        text += "\n";
        for (std::vector<std::string> fields : aq.rows) {
            fields[th] = "warm";
            for (std::size_t k = 0; k < fields.size(); ++k) text += (k ? "," : "") + fields[k];
            text += "\n";
        }
        batchtest::write_file(dir / "aq-unread.csv", text);
    }
    std::map<std::string, batchtest::Result> runs;
    for (const char* a : {"aq.csv", "aq-unread.csv"}) {
        runs[a] = batchtest::cross({a, "co2.csv", "--plot", std::string(a) + ".svg"}, dir.path());
        ASSERT_EQ(runs[a].status, 0) << runs[a].err;
    }
    EXPECT_EQ(runs["aq.csv"].out, runs["aq-unread.csv"].out);

    const Drawing d = drawing_of(dir / "aq.csv.svg");
    const FileAxes a = axes_of(d);
    std::vector<svgtest::Point> starts;
    for (const Shape& s : d.shapes)
        if (s.cls == "start" && s.kind == Shape::Kind::circle) {
            // Both homogenized to the liquid: filled in their colours.
            ASSERT_TRUE(s.fill.has_value());
            EXPECT_FALSE(svgtest::is_grey(*s.fill));
            starts.push_back(s.centre);
        }
    ASSERT_EQ(starts.size(), 2u);
    std::size_t k = 0;
    for (const char* table : {"aq.csv", "co2.csv"}) {
        SCOPED_TRACE(table);
        const CsvTable t = table_of(dir / table);
        const double TH = std::stod(t.rows[0][t.column("TH_C")]);
        const double Ph = std::stod(t.rows[0][t.column("Ph_bar")]);
        EXPECT_NEAR(starts[k].x, a.frame.left + (TH - a.T(a.frame.left)) * a.x_per_T, 0.01);
        EXPECT_NEAR(starts[k].y, a.y(Ph), 0.01);
        ++k;
    }
    std::size_t unread_starts = 0;
    for (const Shape& s : drawing_of(dir / "aq-unread.csv.svg").shapes)
        unread_starts += s.cls == "start" ? 1 : 0;
    EXPECT_EQ(unread_starts, 1u);
}

}  // namespace
