// The table and the plot of a batch, checked against its reports; the progress line.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/batch/batch_support.h"
#include "tests/batch/svg_paths.h"

namespace {

using batchtest::Result;
using batchtest::TempDir;

// A table line split at its commas (the labels used here hold none).
std::vector<std::string> fields_of(const std::string& line) {
    // Splits at each comma and keeps empty fields, so the field count is one more than the comma
    // count: "a,,b" gives three fields, "a," gives "a" and an empty one, and an empty line gives a
    // single empty field. The width checks of the tests rely on this.
    std::vector<std::string> f;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        // The last field has no closing comma, so its length is npos, which substr takes as "to
        // the end of the line".
        f.push_back(
            line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return f;
        start = comma + 1;
    }
}

// A CSV text as strings: numbers are converted by the tests where they need them, so text such as
// "150" or "true" can also be compared exactly as written.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> lines;
    std::size_t column(const std::string& name) const {
        for (std::size_t k = 0; k < header.size(); ++k)
            if (header[k] == name) return k;
        // An absent name gives the largest size_t, not an exception. It must be compared before it
        // serves as an index; isochores_of does so for a column that a mode may leave out. Of two
        // equal names the first is taken.
        return std::size_t(-1);
    }
};

// Empty text gives an empty header and no lines. The width of the lines is not compared with the
// header here; tests that need it assert it themselves.
Table table_of(const std::string& text) {
    Table t;
    const std::vector<std::string> lines = batchtest::lines_of(text);
    if (lines.empty()) return t;
    t.header = fields_of(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) t.lines.push_back(fields_of(lines[i]));
    return t;
}

// What one run produced, held in memory so that nothing in it refers to the temporary folder,
// which goes out of scope at the end of run_all.
struct Outputs {
    Result run;
    std::string reports;
    Table table;
    std::optional<std::vector<svgtest::StrokedPath>> paths;
};

Outputs run_all(const std::string& mode, const std::string& input) {
    TempDir dir;
    batchtest::write_file(dir / "in.csv", input);
    Outputs o;
    // The file names are relative, since the program is run in the temporary folder.
    o.run = batchtest::batch(
        {mode, "in.csv", "--reports", "r.txt", "--csv", "t.csv", "--plot", "p.svg"}, dir.path());
    o.reports = batchtest::read_file(dir / "r.txt");
    o.table = table_of(batchtest::read_file(dir / "t.csv"));
    o.paths = svgtest::stroked_paths((dir / "p.svg").string());
    return o;
}

// The isochore rows of the hal reports: per label, the fields of each row (F7.0 columns
// after the first blank); a blank field has no value.
std::map<std::string, std::vector<std::vector<std::optional<double>>>> hal_report_rows(
    const std::string& reports) {
    std::map<std::string, std::vector<std::vector<std::optional<double>>>> out;
    const std::vector<std::string> lines = batchtest::lines_of(reports);
    std::string label;
    bool in_table = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A label is recognised by its place alone: the first filled line after two blank ones.
        // The test i >= 2 comes first so that the two lines before can be read.
        if (i >= 2 && lines[i - 1].empty() && lines[i - 2].empty() && !lines[i].empty()) {
            // Drops the first character and the trailing blanks. The index of the last non-blank
            // character is also the length without the first one: in " ice  " it is 3, and three
            // characters from index 1 are "ice".
            label = lines[i].substr(1, lines[i].find_last_not_of(' '));
            // Lines between a label and the column headings are not rows, so reading stops until
            // the headings turn up again.
            in_table = false;
            continue;
        }
        if (lines[i] == " T DEG C    P(BARS)    P(BARS)") {
            in_table = true;
            continue;
        }
        // A blank line inside a table is skipped and does not end it; only the next label does.
        if (!in_table || lines[i].empty()) continue;
        std::vector<std::optional<double>> row;
        for (std::size_t k = 0; k < 3; ++k) {
            // The fields start at characters 1, 11 and 21 and are 7 wide: temperature, then the
            // two pressures. A row that ends exactly where a field starts gives an empty string,
            // which counts as blank; a still shorter one makes substr throw std::out_of_range.
            const std::string f = lines[i].substr(1 + 10 * k, 7);
            if (f.find_first_not_of(' ') == std::string::npos)
                row.push_back(std::nullopt);
            else
                row.push_back(std::strtod(f.c_str(), nullptr));
        }
        // Rows are gathered under their label, so inclusions with the same label would be merged.
        // The inputs here use distinct labels.
        out[label].push_back(row);
    }
    return out;
}

// Four inclusions with distinct labels and three kinds of solid. Tests count on the number four,
// for reports and for colours, and on the label "low" for the composition check.
const std::string kHalInput =
    "label,solid,Tm,TH\n"
    "ice,ice,-5,150\n"
    "halite,nacl,250,300\n"
    "clathrate,clat,5,200\n"
    "low,ice,-3.05,95\n";

// Compares in both directions: each table line must find its pressure in the reports, then the
// number of lines per label must equal the number of pressures shown. The count catches a pressure
// missing from the table as well as a line written twice.
TEST(BatchTable, HoldsThePressuresOfTheReports) {
    const Outputs o = run_all("hal", kHalInput);
    ASSERT_EQ(o.run.status, 0) << o.run.err;
    const std::size_t label = o.table.column("label"), T = o.table.column("T_C"),
                      model = o.table.column("model"), P = o.table.column("P_bar");
    ASSERT_NE(P, std::size_t(-1));
    const auto reports = hal_report_rows(o.reports);
    ASSERT_EQ(reports.size(), 4u);

    std::map<std::string, std::size_t> lines_per_label;
    for (const std::vector<std::string>& line : o.table.lines) {
        ASSERT_EQ(line.size(), o.table.header.size());
        ++lines_per_label[line[label]];
        // at() throws for a label without a report, where operator[] is not available on the const
        // map.
        const auto& rows = reports.at(line[label]);
        // Exact comparison of doubles works here because both sides are parsed from decimal text
        // of the same whole temperature.
        const double t = std::strtod(line[T].c_str(), nullptr);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const auto& r) { return r[0] && *r[0] == t; });
        ASSERT_NE(row, rows.end()) << line[label] << " " << line[T];
        // Both pressure columns of the report have the same heading, so the model is told by
        // position: index 1 is Potter-Brown-1977 and index 2 the other model. Index 0 is the
        // temperature.
        const std::size_t column = line[model] == "Potter-Brown-1977" ? 1 : 2;
        ASSERT_TRUE((*row)[column].has_value()) << "a pressure the report leaves blank";
        // The report shows the same value to whole bars.
        // (Within the rounding of the report's 7 significant digits, too.)
        const double p = std::strtod(line[P].c_str(), nullptr);
        // Rounding to whole bars accounts for 0.5 and the relative part for the limited digits: at
        // 5000 bar the tolerance is 0.505.
        EXPECT_NEAR(p, *(*row)[column], 0.5 + 1e-6 * std::fabs(p))
            << line[label] << " " << line[T] << " " << line[model];
    }
    // Every pressure the report shows is in the table.
    for (const auto& [name, rows] : reports) {
        std::size_t values = 0;
        // Counts the filled pressure fields only, since a blank one has no line in the table.
        for (const auto& r : rows) values += (r[1] ? 1 : 0) + (r[2] ? 1 : 0);
        // operator[] yields 0 for a label without table lines, which is the right count when its
        // report shows no pressure.
        EXPECT_EQ(lines_per_label[name], values) << name;
    }
}

TEST(BatchTable, HoldsCompositionAndDensity) {
    // Ice melting at -3.05 C: 5.03 wt% NaCl (Bodnar 1993); the mode's own fit is quoted to
    // two decimals in the report, the table holds the same value in full.
    const Outputs hal = run_all("hal", kHalInput);
    const std::size_t W = hal.table.column("W_wtpct"), label = hal.table.column("label");
    for (const std::vector<std::string>& line : hal.table.lines)
        if (line[label] == "low") {
            EXPECT_NEAR(std::strtod(line[W].c_str(), nullptr), 5.03, 0.05);
        }

    // Water homogenizing at 150 C: saturation at 4.76 bar, liquid 0.917 and vapour
    // 0.00255 g/cm3 (IAPWS-95); the isochores start at the saturation pressure.
    const Outputs h2o = run_all("h2o", "label,TH\nw150,150\n");
    ASSERT_EQ(h2o.run.status, 0) << h2o.run.err;
    const Table& t = h2o.table;
    EXPECT_EQ(t.header,
              (std::vector<std::string>{"row", "label", "T_C", "model", "isochore", "P_bar",
                                        "valid", "rho_gcm3", "V_cm3mol", "TH_C", "Ph_bar"}));
    // Steps of 50 C from 150 to 1300 C give (1300 - 150) / 50 + 1 = 24 temperatures, each with
    // four lines: 96 in total.
    ASSERT_EQ(t.lines.size(), 24u * 4u);  // 150 to 1300 C, two models, two isochores
    for (const std::vector<std::string>& line : t.lines) {
        // The homogenization pressure belongs to the inclusion, so it is the same on each line
        // whatever the model, isochore or temperature.
        EXPECT_NEAR(std::strtod(line[t.column("Ph_bar")].c_str(), nullptr), 4.76165, 0.02);
        const double rho = std::strtod(line[t.column("rho_gcm3")].c_str(), nullptr);
        if (line[t.column("isochore")] == "liquid") {
            EXPECT_NEAR(rho, 0.917008, 0.002);
        } else {
            EXPECT_NEAR(rho, 2.54808e-3, 0.0001);
        }
        // At the homogenization temperature itself the isochore pressure must come back to the
        // saturation pressure. The temperature is compared as text, so this relies on it being
        // written without decimals.
        if (line[t.column("T_C")] == "150" && line[t.column("model")] == "KKHM-1969") {
            EXPECT_NEAR(std::strtod(line[t.column("P_bar")].c_str(), nullptr), 4.76165, 0.05);
        }
    }
}

// The isochores a table holds: (label, model, isochore) once each.
std::set<std::tuple<std::string, std::string, std::string>> isochores_of(const Table& t) {
    std::set<std::tuple<std::string, std::string, std::string>> s;
    // A table may have no isochore column; the third part is then empty and each pair of label and
    // model counts as one isochore.
    const std::size_t iso = t.column("isochore");
    for (const std::vector<std::string>& line : t.lines)
        s.insert({line[t.column("label")], line[t.column("model")],
                  iso == std::size_t(-1) ? "" : line[iso]});
    return s;
}

// The input of one mode with what its plot must show: as many colours as inclusions and as many
// dash patterns as models, dots left aside.
struct PlotCase {
    const char* mode;
    std::string input;
    std::size_t inclusions;
    std::size_t models;
};

// The first case is built from kHalInput, which is defined earlier in this file and so is
// initialised before it: four rows plus one give five inclusions.
const PlotCase kPlots[] = {
    {"hal", kHalInput + "Qtz-2,ice,-10.4,236.5\n", 5, 2},
    {"h2o", "label,TH\na,150\nb,250\n", 2, 2},
    {"co2", "label,TH\na,20\nb,-10\nc,31\n", 3, 2},
    // Salt-free liquid and gas (Greenwood's pressure only at 500 to 700 C) and a clathrate.
    {"chn", "label,TH,phase,TV,F,Tm\nfl,20,l,25,0.3,\nfg,10,g,10,0.95,\ncg,25,g,26,0.8,5\n", 3, 3},
    {"chm", "label,TH,phase,TV,F\nl,20,l,25,0.3\ng,10,g,10,0.95\n", 2, 2},
};

// The shapes of a plot as drawn: isochore lines (stroked in an inclusion's colour), and the
// open marks along vapour isochores.
struct PlotShapes {
    // Whole shapes are kept, as the tests look at their colour, dash, width and points.
    std::vector<svgtest::Shape> lines;
    std::size_t vapour_marks = 0;
};

// Tells the curves from the rest of the drawing by paint alone: the axes and the legend's model
// samples are grey, and shapes without a stroke are no lines.
PlotShapes shapes_of(const svgtest::Drawing& d) {
    PlotShapes out;
    for (const svgtest::Shape& s : d.shapes) {
        if (!s.stroke || svgtest::is_grey(*s.stroke)) continue;
        if (s.kind == svgtest::Shape::Kind::path) out.lines.push_back(s);
        // An open mark is a circle filled with pure white and outlined in the inclusion's colour.
        // The homogenization mark is the reverse, a coloured fill in a grey outline, and has
        // already been passed over by the grey test.
        if (s.kind == svgtest::Shape::Kind::circle && s.fill && s.fill->r == 1.0 &&
            s.fill->g == 1.0 && s.fill->b == 1.0)
            ++out.vapour_marks;
    }
    return out;
}

TEST(BatchPlot, SvgShowsEachInclusionInAColourAndEachModelInALineStyle) {
    for (const PlotCase& c : kPlots) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        batchtest::write_file(dir / "in.csv", c.input);
        const Result r =
            batchtest::batch({c.mode, "in.csv", "--csv", "t.csv", "--plot", "p.svg"}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const Table table = table_of(batchtest::read_file(dir / "t.csv"));
        const std::optional<svgtest::Drawing> d = svgtest::read_drawing((dir / "p.svg").string());
        ASSERT_TRUE(d.has_value()) << "not a well-formed SVG file";
        const PlotShapes shapes = shapes_of(*d);

        // Checked before any field is looked up by its column, so that a short line fails here and
        // is not read past its end.
        for (const std::vector<std::string>& line : table.lines)
            ASSERT_EQ(line.size(), table.header.size()) << "a table line of the wrong width";
        const auto isochores = isochores_of(table);
        // At least, not exactly: one isochore can take several paths, for instance a part in the
        // model's dash and a dotted part beyond its range.
        EXPECT_GE(shapes.lines.size(), isochores.size());
        // Colours are compared as whole thousandths, so that they can be ordered and counted in a
        // set.
        std::set<std::tuple<int, int, int>> colours;
        std::set<std::vector<double>> dashes;
        std::set<double> widths;
        // The dotted parts beyond a model's range: the one pattern of dots.
        const std::vector<double> dots = {0.0, 2.0};
        for (const svgtest::Shape& s : shapes.lines) {
            colours.insert(
                {int(s.stroke->r * 1000), int(s.stroke->g * 1000), int(s.stroke->b * 1000)});
            // Left in, the dots would count as one more model wherever a curve runs beyond its
            // range.
            if (s.dash != dots) dashes.insert(s.dash);
            widths.insert(s.stroke_width);
            for (const auto& piece : s.pieces)
                for (const svgtest::Point& p : piece) {
                    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                }
        }
        EXPECT_EQ(colours.size(), c.inclusions);
        EXPECT_EQ(dashes.size(), c.models);
        EXPECT_EQ(widths.size(), 1u) << "liquid and vapour told apart by width";
        std::size_t vapour = 0;
        for (const auto& i : isochores) vapour += std::get<2>(i) == "vapour" ? 1 : 0;
        // Holds both ways: a table with vapour isochores needs marks in the plot, and one without
        // them must have none.
        EXPECT_EQ(shapes.vapour_marks > 0, vapour > 0);
    }
}

TEST(BatchPlot, ModelWithFewValuesHasItsOwnPath) {
    // Greenwood's pressure of this gas inclusion exists at 500, 600 and 700 C only.
    const Outputs o = run_all("chn", "label,TH,phase,TV,F,Tm\nfg,10,g,10,0.95,\n");
    ASSERT_EQ(o.run.status, 0) << o.run.err;
    std::size_t greenwood_lines = 0;
    for (const auto& line : o.table.lines)
        greenwood_lines += line[o.table.column("model")] == "Greenwood" ? 1 : 0;
    EXPECT_EQ(greenwood_lines, 3u);
    ASSERT_TRUE(o.paths.has_value());
    std::vector<svgtest::StrokedPath> curves;
    // Keeps the drawing order, on which the indices below depend.
    for (const svgtest::StrokedPath& p : *o.paths)
        if (!svgtest::is_grey(p.stroke)) curves.push_back(p);
    // One path for each of the two models; the second is taken as Greenwood's.
    ASSERT_EQ(curves.size(), 2u);
    // The three pressures are neighbours, so the curve is one unbroken piece, and the temperatures
    // without a value before and after add no sub-paths.
    EXPECT_EQ(curves[1].subpaths, 1);
    EXPECT_NE(curves[0].dasharray, curves[1].dasharray);
}

TEST(BatchTable, ValidFollowsTheRangeEachReportStates) {
    // The ranges are lambdas without captures, which convert to the plain function pointer held
    // here.
    struct Case {
        const char* mode;
        std::string input;
        const char* model;  // the model whose rows are checked
        // The range the report's heading states for it.
        bool (*valid)(double T, double P);
        // Whether rows marked false must occur. Without it, a column that says "true" everywhere
        // could pass if no row left the range.
        bool some_extrapolated;
    };
    const Case kCases[] = {
        // "BOTH ISOCHORES EXTRAPOLATED ABOVE 2000 BARS."; below zero nothing is valid.
        {"hal", kHalInput, "Potter-Brown-1977",
         [](double, double P) { return P >= 0.0 && P <= 2000.0; }, true},
        {"hal", kHalInput, "Bowers-Helgeson-1983",
         [](double, double P) { return P >= 0.0 && P <= 2000.0; }, true},
        // "THE FIRST SET ARE EXTRAPOLATIONS BEYOND THE DATA FOR PRESSURES ABOVE 1000 BARS."
        {"co2", "label,TH\na,20\nb,-10\n", "IUPAC-1976",
         [](double, double P) { return P <= 1000.0; }, true},
        {"co2", "label,TH\na,20\nb,-10\n", "MRK", [](double, double P) { return P >= 0.0; }, false},
        // "350 TO 600 DEGREES C AND PRESSURES IN THE RANGE, 500 TO 2000 BARS" (W below 35 %).
        {"chn", "label,TH,phase,TV,F,Tm\ncg,25,g,26,0.8,5\n", "Bowers-Helgeson-1983",
         [](double T, double P) { return T >= 350.0 && T <= 600.0 && P >= 500.0 && P <= 2000.0; },
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.model);
        const Outputs o = run_all(c.mode, c.input);
        ASSERT_EQ(o.run.status, 0) << o.run.err;
        const std::size_t model = o.table.column("model"), T = o.table.column("T_C"),
                          P = o.table.column("P_bar"), valid = o.table.column("valid");
        // The flag stands directly to the right of the pressure it qualifies.
        ASSERT_EQ(valid, P + 1);
        std::set<std::string> seen;
        for (const std::vector<std::string>& line : o.table.lines) {
            // A table holds the lines of several models with different ranges; each case checks
            // one of them.
            if (line[model] != c.model) continue;
            const double t = std::strtod(line[T].c_str(), nullptr);
            const double p = std::strtod(line[P].c_str(), nullptr);
            // The expected flag is worked out from the printed temperature and pressure, with the
            // limits themselves counted as inside the range.
            EXPECT_EQ(line[valid], c.valid(t, p) ? "true" : "false") << t << " C, " << p << " bar";
            seen.insert(line[valid]);
        }
        // Both outcomes are demanded, so that the case cannot pass on no lines or on one side of
        // the limit alone.
        EXPECT_TRUE(seen.contains("true"));
        EXPECT_EQ(seen.contains("false"), c.some_extrapolated);
    }
}

// The height above the frame's bottom of the homogenization mark of water at 150 C, in a plot
// drawn with the options.
double start_height(const std::vector<std::string>& options) {
    // Gives a fraction of the frame's height, 0 at the bottom and 1 at the top, which makes the
    // result independent of the page size.
    TempDir dir;
    batchtest::write_file(dir / "in.csv", "label,TH\nw,150\n");
    std::vector<std::string> args = {"h2o", "in.csv", "--plot", "p.svg"};
    args.insert(args.end(), options.begin(), options.end());
    const Result r = batchtest::batch(args, dir.path());
    // EXPECT, since the ASSERT macros need a function that returns void. The fallback value 0.0
    // lies outside the tolerance of the heights the caller expects, so a missing drawing fails
    // there too.
    EXPECT_EQ(r.status, 0) << r.err;
    const std::optional<svgtest::Drawing> d = svgtest::read_drawing((dir / "p.svg").string());
    if (!d) return 0.0;
    const svgtest::Box f = svgtest::frame_of(*d);
    // The mark is the circle with a coloured fill and a grey outline. Page y grows downwards, so
    // the height is measured from the bottom: 4.76 bar on an axis to 100 bar gives about 0.048.
    for (const svgtest::Shape& s : d->shapes)
        if (s.kind == svgtest::Shape::Kind::circle && s.fill && s.stroke &&
            svgtest::is_grey(*s.stroke) && !svgtest::is_grey(*s.fill))
            return (f.bottom - s.centre.y) / (f.bottom - f.top);
    ADD_FAILURE() << "no homogenization mark";
    return 0.0;
}

TEST(BatchPlot, AxisOptionsSetTheTopOfThePressureAxisOrMakeItLogarithmic) {
    // 4.76 bar on axes from 0 to 100 and to 50 bar.
    const double to_100 = start_height({"--plot-pmax", "100"});
    // Also covers the option written with an equals sign. The temperature limit moves the mark
    // sideways only, so the expected height is 4.76165 / 50, about 0.095.
    const double to_50 = start_height({"--plot-pmax=50", "--plot-tmax", "400"});
    EXPECT_NEAR(to_100, 4.76165 / 100.0, 0.002);
    EXPECT_NEAR(to_50, 4.76165 / 50.0, 0.002);
    // From 1 to 100 bar in decades.
    EXPECT_NEAR(start_height({"--log-p", "--plot-pmax", "100"}), std::log10(4.76165) / 2.0, 0.002);
}

TEST(BatchPlot, SizeIsInMillimetresAndAPngHas300DotsPerInch) {
    TempDir dir;
    batchtest::write_file(dir / "in.csv", kHalInput);
    Result r =
        batchtest::batch({"hal", "in.csv", "--plot", "p.svg", "--size", "85x60"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // The width asked for; the height too, or more by the legend below the plot, which the
    // PNG of the same plot has as well.
    const auto svg_height_mm = [&](const std::vector<std::string>& size) {
        // Runs the same plot with or without a size and hands back the height written in the SVG,
        // from which the PNG height is predicted below.
        std::vector<std::string> args = {"hal", "in.csv", "--plot", "p.svg"};
        args.insert(args.end(), size.begin(), size.end());
        const Result run = batchtest::batch(args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        const std::optional<svgtest::Drawing> d = svgtest::read_drawing((dir / "p.svg").string());
        EXPECT_TRUE(d.has_value());
        if (!d) return 0.0;
        // Without a size the page is 120 mm wide.
        EXPECT_EQ(d->width, size.empty() ? "120mm" : "85mm");
        EXPECT_TRUE(d->height.ends_with("mm")) << d->height;
        // atof stops at the unit, so "60.000mm" reads as 60.
        return std::atof(d->height.c_str());
    };
    const double small = svg_height_mm({"--size", "85x60"}), normal = svg_height_mm({});
    // The allowance covers a height rounded to a thousandth of a millimetre.
    EXPECT_GE(small, 60.0 - 1e-3);
    EXPECT_GE(normal, 100.0 - 1e-3);
    // An inch is 25.4 mm: 85 mm gives 1003.9, rounded to 1004 pixels, and 120 mm gives 1417.3,
    // rounded to 1417.
    const auto pixels = [](double mm) { return unsigned(std::lround(mm / 25.4 * 300.0)); };
    for (const auto& [size, width, height] :
         {std::tuple{"85x60", 1004u, pixels(small)}, std::tuple{"", 1417u, pixels(normal)}}) {
        SCOPED_TRACE(size);
        std::vector<std::string> args = {"hal", "in.csv", "--plot", "p.png"};
        // An empty size stands for the default page, for which the option is left out.
        if (*size != '\0') args.insert(args.end(), {"--size", size});
        r = batchtest::batch(args, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string png = batchtest::read_file(dir / "p.png");
        // A PNG starts with 8 signature bytes, a 4-byte chunk length and the chunk type at 12;
        // width and height follow at 16 and 20. Reading the height touches byte 23.
        ASSERT_GT(png.size(), 24u);
        // PNG stores its integers with the highest byte first. The cast to unsigned char keeps
        // bytes from 0x80 up from being sign-extended and filling the higher bits.
        const auto be32 = [&](std::size_t at) {
            unsigned v = 0;
            for (std::size_t k = 0; k < 4; ++k)
                v = v << 8 | static_cast<unsigned char>(png[at + k]);
            return v;
        };
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(be32(16), width);
        // The SVG gives its height to a thousandth of a millimetre.
        EXPECT_NEAR(double(be32(20)), double(height), 1.0);
    }
}

TEST(BatchPlot, GroupColumnColoursByGroupAndManyInclusionsShareAColour) {
    // Counts the distinct curve colours of a plot. A drawing that cannot be read gives 0, which
    // none of the expected counts equals.
    const auto colours = [](const std::string& input) {
        TempDir dir;
        batchtest::write_file(dir / "in.csv", input);
        const Result r = batchtest::batch({"hal", "in.csv", "--plot", "p.svg"}, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        const std::optional<svgtest::Drawing> d = svgtest::read_drawing((dir / "p.svg").string());
        std::set<std::tuple<int, int, int>> out;
        if (d)
            for (const svgtest::Shape& s : shapes_of(*d).lines)
                out.insert(
                    {int(s.stroke->r * 1000), int(s.stroke->g * 1000), int(s.stroke->b * 1000)});
        return out.size();
    };
    EXPECT_EQ(colours(kHalInput), 4u);
    // Four inclusions in two alternating groups give two colours, so neighbouring rows differ
    // while rows of one group agree.
    EXPECT_EQ(colours("label,solid,Tm,TH,group\n"
                      "a,ice,-5,150,vein 1\nb,ice,-4,160,vein 2\nc,ice,-3,170,vein 1\n"
                      "d,ice,-2,180,vein 2\n"),
              2u);
    // With 11 inclusions and no group column the curves share a single colour, unlike the small
    // inputs, where each has its own.
    EXPECT_EQ(colours(batchtest::numbered_rows("label,solid,Tm,TH", "i", ",ice,-5,150", 11)), 1u);
}

TEST(BatchPlot, PhaseColumnDrawsOnlyTheObservedIsochore) {
    struct Case {
        const char* phase;
        bool vapour_marks;
    };
    // An empty phase means that none was observed, and both isochores are drawn.
    const Case kCases[] = {{"liquid", false}, {"vapour", true}, {"", true}};
    for (const char* mode : {"h2o", "co2"}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(mode) + " " + c.phase);
            TempDir dir;
            batchtest::write_file(dir / "in.csv", std::string("label,TH,phase\na,20,") + c.phase +
                                                      "\nb,25," + c.phase + "\n");
            const Result r = batchtest::batch(
                {mode, "in.csv", "--model", "all", "--csv", "t.csv", "--plot", "p.svg"},
                dir.path());
            ASSERT_EQ(r.status, 0) << r.err;
            const Table t = table_of(batchtest::read_file(dir / "t.csv"));
            std::set<std::string> phases;
            // Gathers the isochores of the table, so that table and plot are held to the same
            // choice of phase.
            for (const auto& line : t.lines) phases.insert(line[t.column("isochore")]);
            const std::optional<svgtest::Drawing> d =
                svgtest::read_drawing((dir / "p.svg").string());
            ASSERT_TRUE(d.has_value());
            const PlotShapes shapes = shapes_of(*d);
            EXPECT_FALSE(shapes.lines.empty());
            EXPECT_EQ(shapes.vapour_marks > 0, c.vapour_marks);
            EXPECT_EQ(phases.contains("vapour"), c.vapour_marks);
            // Liquid is absent only when vapour was observed; with an empty phase both must be
            // present.
            EXPECT_EQ(phases.contains("liquid"), std::string(c.phase) != "vapour");
        }
    }
}

TEST(BatchPlot, PngAndPdfFilesAreWritten) {
    TempDir dir;
    batchtest::write_file(dir / "in.csv", kHalInput);
    // The extension in capitals must select the PNG format as well.
    const Result r = batchtest::batch({"hal", "in.csv", "--plot", "p.PNG"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // The signature contains both kinds of line end, so a file written in text mode with
    // translated line ends would differ from it.
    EXPECT_EQ(batchtest::read_file(dir / "p.PNG").substr(0, 8), "\x89PNG\r\n\x1a\n");
    const Result s = batchtest::batch({"hal", "in.csv", "--plot=p.pdf"}, dir.path());
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(batchtest::read_file(dir / "p.pdf").substr(0, 5), "%PDF-");
}

// Rows that differ only in their numbered labels, for tests in which the length of the input
// matters and not its content.
std::string hal_rows(std::size_t n) {
    return batchtest::numbered_rows("label,solid,Tm,TH", "i", ",ice,-5,150", n);
}

TEST(BatchProgress, ShownOnATerminalForLongInputsOnly) {
    TempDir dir;
    // The two lengths lie on either side of the limit from which progress is shown: 400 rows show
    // it, 300 do not.
    batchtest::write_file(dir / "long.csv", hal_rows(400));
    batchtest::write_file(dir / "short.csv", hal_rows(300));

    const Result long_tty =
        batchtest::run_with_terminal(QUARDO_BATCH_BINARY, {"hal", "long.csv"}, dir.path());
    // Comes before the other checks, since without a pseudo-terminal the run has no output to
    // judge.
    if (long_tty.status == batchtest::kNoTerminal) GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_EQ(long_tty.status, 0);
    // The carriage return shows that each update goes back to the start of the line and overwrites
    // the one before.
    EXPECT_NE(long_tty.err.find("\rquardo-batch: row 2 of 400"), std::string::npos) << long_tty.err;
    EXPECT_NE(long_tty.err.find("\rquardo-batch: row 400 of 400"), std::string::npos);
    // The progress line is cleared before the summary.
    EXPECT_NE(long_tty.err.find("\r\033[Kquardo-batch: 400 rows, 400 used, 0 left out"),
              std::string::npos);

    const Result short_tty =
        batchtest::run_with_terminal(QUARDO_BATCH_BINARY, {"hal", "short.csv"}, dir.path());
    EXPECT_EQ(short_tty.status, 0);
    // The blank after "row" matters: the summary speaks of "300 rows," and must not be taken for a
    // progress line.
    EXPECT_EQ(short_tty.err.find("row "), std::string::npos);

    const Result long_file = batchtest::batch({"hal", "long.csv"}, dir.path());
    // Exact equality shows that a long input writes no progress and no control characters when the
    // error output is not a terminal.
    EXPECT_EQ(long_file.err, "quardo-batch: 400 rows, 400 used, 0 left out\n");
}

}  // namespace
