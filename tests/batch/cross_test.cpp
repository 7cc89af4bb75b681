// quardo-cross on tables of straight and bent isochores whose crossings follow from algebra,
// on spreadsheet variants of them, and on the tables quardo-batch writes; its messages, exit
// statuses and file safety, signals among its dangers.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/batch/batch_support.h"

namespace {

namespace fs = std::filesystem;
using batchtest::contents_of;
using batchtest::Result;
using batchtest::TempDir;

// Runs quardo-cross as a separate program on small tables written to temporary folders and
// compares its exit status, standard output and standard error with values worked out by hand. Row
// builders turn a function P(T) into table text, and output_of splits the printed table back into
// fields that the tests read by position. Cases sit in constant arrays defined before the tests
// that loop over them, and several tests share kHundreds, steep and kPairs[0], so a change to one
// of these moves expected numbers elsewhere. The last test takes its tables from quardo-batch and
// recomputes pressures and validity with helpers of its own.
constexpr char kTableHeader[] = "label,T_C,model,isochore,P_bar,rho_gcm3";
// Tests read this table by index: 0 to 2 name the first isochore, 3 to 5 the second, 6 is the
// temperature, 7 the pressure and 8 the valid field. Band bounds follow from index 9. A column
// inserted before these would shift the positions used in the pair tests.
constexpr char kPairsHeader[] =
    "label_a,model_a,isochore_a,label_b,model_b,isochore_b,T_C,P_bar,valid";
// Ends the messages about mistakes on the command line. Messages about unusable tables are
// compared without it, so the two kinds stay distinguishable in the expected text.
constexpr char kHint[] = " (quardo-cross --help shows the usage)\n";
constexpr double kGravity = 9.80665;  // standard gravity, m/s2

// A number as a table writes it: integers without a point.
std::string table_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Table lines of one isochore: label, T, model, isochore, P, and a density column that
// quardo-cross ignores.
std::string isochore_rows(const std::string& label, const std::string& isochore,
                          const std::vector<double>& T, const std::function<double(double)>& P) {
    std::string s;
    for (double t : T)
        s += label + "," + table_number(t) + ",M," + isochore + "," + table_number(P(t)) + ",0.9\n";
    return s;
}

// Fields of an output line split at commas (the labels used here hold none).
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> f;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        // When no comma is left, npos is passed on as the length, and substr then takes the rest
        // of the line.
        f.push_back(line.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) return f;
        start = comma + 1;
    }
}

// An output read back: its header and its lines' fields.
struct Output {
    std::string header;
    std::vector<std::vector<std::string>> lines;
    // A missing line or field throws from at(), and an empty or non-numeric field throws from
    // stod, so a malformed output fails the test instead of reading out of bounds. Callers still
    // assert the number of lines first, to get a failure that prints the output.
    double number(std::size_t line, std::size_t field) const {
        return std::stod(lines.at(line).at(field));
    }
};

// Empty text gives an empty header and no lines, so a run that printed nothing fails at the header
// comparison or the line count rather than at lines[0].
Output output_of(const std::string& text) {
    Output o;
    const std::vector<std::string> lines = batchtest::lines_of(text);
    if (lines.empty()) return o;
    o.header = lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i) o.lines.push_back(fields_of(lines[i]));
    return o;
}

// The tolerance is relative above 1 and absolute below it: 2500 bar may be off by 2.5e-6, while an
// expected value near zero still gets 1e-9. A purely relative bound would shrink to nothing at
// zero.
void expect_close(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// The isochore a1 of table A: P = 10 (T - 100) from 100 to 600 C.
const std::vector<double> kHundreds = {100, 200, 300, 400, 500, 600};
// Gives 0, 1000, 2000, 3000, 4000 and 5000 bar at the six temperatures of kHundreds. Some tests
// search the table text for these very numbers.
double steep(double T) { return 10.0 * (T - 100.0); }

struct Point {
    double T, P;
};

// An empty list of crossings means that the run must succeed and print the header alone. The order
// in the list counts, because the test compares it line by line with the output.
struct PairCase {
    const char* name;
    std::string b;               // the rows of table B
    std::vector<Point> crossed;  // the crossings with a1, in increasing T
};

// The first element doubles as the standard table B of many later tests, which expect its crossing
// at 350 C and 2500 bar, so it must stay first. In the bent case the first stretch falls 1500 bar
// over 200 C, 7.5 bar per degree; with the 10 of a1 the gap closes at 17.5 per degree. On the
// second stretch b1 gains 5500 bar over 300 C against 3000 for a1, which gives the 2500, and 1500
// / 2500 of 300 C puts the crossing at 480.
const PairCase kPairs[] = {
    // 10 (T - 100) = 1800 + 2 T at T = 350, between rows of either table.
    {"straight lines between rows of both tables",
     isochore_rows("b1", "liquid", {150, 275, 425, 600}, [](double T) { return 1800 + 2 * T; }),
     {{350, 2500}}},
    {"parallel lines",
     isochore_rows("b1", "liquid", kHundreds, [](double T) { return 10 * T + 500; }),
     {}},
    // 10 (T - 100) = 3000 + T at T = 444, beyond the last row of b1.
    {"lines that meet beyond the common range",
     isochore_rows("b1", "liquid", {100, 200, 300}, [](double T) { return 3000 + T; }),
     {}},
    // Falls from 2000 to 500 bar, then rises to 6000: a1 crosses it on the first stretch
    // where 17.5 (T - 100) = 2000, on the second where 1500 - 2500 (T - 300) / 300 = 0.
    {"a bent isochore crossed twice",
     "b1,100,M,vapour,2000,0.1\nb1,300,M,vapour,500,0.1\nb1,600,M,vapour,6000,0.1\n",
     {{100 + 2000 / 17.5, 10 * 2000 / 17.5}, {480, 3800}}},
};

// A folder with table A (a1 alone) and table B.
struct TwoTables {
    TempDir dir;
    explicit TwoTables(const std::string& b_rows,
                       const std::string& a_rows = isochore_rows("a1", "liquid", kHundreds,
                                                                 steep)) {
        batchtest::write_file(dir / "a.csv", std::string(kTableHeader) + "\n" + a_rows);
        batchtest::write_file(dir / "b.csv", std::string(kTableHeader) + "\n" + b_rows);
    }
};

// The number of lines is asserted before they are indexed, which also proves that the parallel
// lines and those meeting outside the common range give no line. Only the end of standard error is
// compared, since reports on the tables come before the summary. The word after the count depends
// on it: "1 crossing", but "0 crossings" and "2 crossings".
TEST(CrossPairs, StraightAndBentIsochoresCrossWhereTheAlgebraSays) {
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.name);
        TwoTables w(c.b);
        const Result r = batchtest::cross({"a.csv", "b.csv"}, w.dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const Output o = output_of(r.out);
        EXPECT_EQ(o.header, kPairsHeader);
        ASSERT_EQ(o.lines.size(), c.crossed.size()) << r.out;
        for (std::size_t k = 0; k < c.crossed.size(); ++k) {
            EXPECT_EQ(o.lines[k].at(0), "a1");
            EXPECT_EQ(o.lines[k].at(3), "b1");
            expect_close(o.number(k, 6), c.crossed[k].T, "T_C");
            expect_close(o.number(k, 7), c.crossed[k].P, "P_bar");
        }
        EXPECT_TRUE(r.err.ends_with("quardo-cross: " + std::to_string(c.crossed.size()) +
                                    (c.crossed.size() == 1 ? " crossing" : " crossings") +
                                    " of 1 and 1 isochore\n"))
            << r.err;
    }
}

// The rewrite receives the complete text of table A, header included, because a changed separator
// or line end has to reach the header row as well.
struct VariantCase {
    const char* name;
    std::function<std::string(std::string)> rewrite;  // of table A's text
    const char* label;                                // a1's label as the output writes it
};

// The search resumes behind the inserted text, so a replacement that contains the searched text
// ends: "\n" to "\r\n" does not find its own line break again. The searched text must not be
// empty, as that matches at every position and the loop would not stop. A text that does not occur
// leaves the string unchanged without any sign.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// In the first case the order of the two replacements matters: commas become semicolons first,
// then points become commas, so 0.9 ends as 0,9. The other way round the new decimal commas would
// turn into semicolons too. The exponent case includes the commas on both sides in its search, so
// it changes whole fields and not digits inside others.
const VariantCase kVariants[] = {
    {"semicolons and decimal commas",
     [](std::string s) { return replaced(replaced(s, ",", ";"), ".", ","); }, "a1"},
    {"CRLF line ends and a byte order mark",
     [](std::string s) { return "\xEF\xBB\xBF" + replaced(s, "\n", "\r\n"); }, "a1"},
    {"pressures with exponents",
     [](std::string s) { return replaced(replaced(s, ",1000,", ",1e+03,"), ",2000,", ",2E3,"); },
     "a1"},
    {"a quoted label with a comma",
     [](std::string s) { return replaced(s, "a1,", "\"a1, rim\","); }, "\"a1, rim\""},
};

TEST(CrossPairs, SpreadsheetVariantsOfATableGiveTheSameCrossing) {
    for (const VariantCase& c : kVariants) {
        SCOPED_TRACE(c.name);
        TwoTables w(kPairs[0].b);
        // The table is written by TwoTables, read back, rewritten and stored under the same name,
        // so the variant differs from the plain table in nothing but the rewriting.
        const std::string a = batchtest::read_file(w.dir / "a.csv");
        batchtest::write_file(w.dir / "a.csv", c.rewrite(a));
        const Result r = batchtest::cross({"a.csv", "b.csv"}, w.dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = batchtest::lines_of(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        // The temperature is compared as text here: the crossing at 350 must be printed as plain
        // "350", with a decimal point convention and separator that do not follow the input's.
        EXPECT_TRUE(lines[1].starts_with(std::string(c.label) + ",M,liquid,b1,M,liquid,350,"))
            << lines[1];
        // The last two fields, the pressure and whether it is valid: a table without the valid
        // column claims nothing against its rows.
        const std::vector<std::string> f = fields_of(lines[1]);
        expect_close(std::stod(f.at(f.size() - 2)), 2500, "P_bar");
        EXPECT_EQ(f.back(), "true");
    }
}

// a1's liquid, 10 T - 1000, equals its vapour, 1000 + 2 T, at 250 C and 1500 bar, so pairing
// isochores without regard to the inclusion would give a third line. The exact count of two lines
// rules that out, and also rules out a pair listed again with its sides swapped.
TEST(CrossPairs, OneFilePairsEachTwoInclusionsOnceAndNeverAnInclusionWithItself) {
    // Rows temperature by temperature, as quardo-batch writes an inclusion's isochores. a1's
    // two isochores meet at 250 C, but they are one inclusion's.
    TempDir dir;
    std::string t = std::string(kTableHeader) + "\n";
    // Passing one temperature at a time interleaves the three isochores, so rows of one isochore
    // are not neighbours in the file. The reader has to collect them by label, model and isochore;
    // within each of them the temperatures still rise.
    for (double T : kHundreds)
        t += isochore_rows("a1", "liquid", {T}, steep) +
             isochore_rows("a1", "vapour", {T}, [](double x) { return 1000 + 2 * x; }) +
             isochore_rows("b1", "liquid", {T}, [](double x) { return 3200 - 2 * x; });
    batchtest::write_file(dir / "one.csv", t);
    const Result r = batchtest::cross({"one.csv"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const Output o = output_of(r.out);
    ASSERT_EQ(o.lines.size(), 2u) << r.out;
    // Joins the six naming fields so that one comparison covers both sides of a pair and their
    // order.
    const auto key = [&](std::size_t k) {
        const std::vector<std::string>& f = o.lines[k];
        return f.at(0) + "," + f.at(1) + "," + f.at(2) + "," + f.at(3) + "," + f.at(4) + "," +
               f.at(5);
    };
    EXPECT_EQ(key(0), "a1,M,liquid,b1,M,liquid");
    expect_close(o.number(0, 6), 350, "a1 liquid x b1: 10 (T - 100) = 3200 - 2 T");
    EXPECT_EQ(key(1), "a1,M,vapour,b1,M,liquid");
    expect_close(o.number(1, 6), 550, "a1 vapour x b1: 1000 + 2 T = 3200 - 2 T");
    expect_close(o.number(1, 7), 2100, "P_bar");
    EXPECT_TRUE(r.err.ends_with("quardo-cross: 2 crossings among 3 isochores\n")) << r.err;
}

// Joining 200 and 400 C across the gap would run from 1000 to 3000 bar and pass 1500 at 250 C, so
// b1 would appear in the output. The crossing with b2 falls exactly on the row at 500 C, where two
// stretches of a1 meet, and must still be listed once. An empty pressure is counted apart from
// rows left out and keeps the status at 0.
TEST(CrossPairs, ARowWithoutAPressureEndsAPieceOfTheIsochore) {
    // a1 has no pressure at 300 C: nothing is known between 200 and 400 C, where the flat
    // 1500 bar line would meet it (at 250 C); the 4000 bar line meets it at 500 C.
    const std::string a = replaced(isochore_rows("a1", "liquid", kHundreds, steep),
                                   "a1,300,M,liquid,2000,", "a1,300,M,liquid,,");
    TwoTables w(isochore_rows("b1", "liquid", kHundreds, [](double) { return 1500; }) +
                    isochore_rows("b2", "liquid", kHundreds, [](double) { return 4000; }),
                a);
    const Result r = batchtest::cross({"a.csv", "b.csv"}, w.dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const Output o = output_of(r.out);
    ASSERT_EQ(o.lines.size(), 1u) << r.out;
    EXPECT_EQ(o.lines[0].at(3), "b2");
    expect_close(o.number(0, 6), 500, "T_C");
    EXPECT_NE(r.err.find("a.csv: 6 rows, 5 used, 1 without a pressure, 0 left out\n"),
              std::string::npos)
        << r.err;
}

// The surface temperature and density repeat what the options say, or the defaults where the
// options are silent, because the test computes the expected geotherm from these numbers and not
// from the options.
struct GeothermCase {
    std::vector<std::string> options;
    double gradient, surface_T, density;  // C/km, C, g/cm3
};

// The second case writes its gradient as --geotherm=25, so both ways of giving an option a value
// are used. With --hydrostatic the column has density 1.0 in place of that of rock.
const GeothermCase kGeotherms[] = {
    {{"--geotherm", "30"}, 30, 20, 2.7},  // the documented defaults
    {{"--geotherm=25", "--surface-t", "10", "--rock-density", "2.65"}, 25, 10, 2.65},
    {{"--geotherm", "30", "--hydrostatic"}, 30, 20, 1.0},
};

// Instead of fixed numbers the test checks that temperature, pressure and depth satisfy three
// equations at once, which has one solution per case. For the defaults pressure grows by 2.7 x
// 98.0665 = 264.78 bar per km; 20 (20 + 30 z - 100) = 264.78 z gives z = 4.773 km, T = 163.2 C and
// about 1264 bar.
TEST(CrossGeotherm, CrossingLiesOnTheIsochoreAndOnTheGeotherm) {
    // The steep isochore 20 (T - 100) meets each geotherm between its rows; the flat 5 bar
    // one lies below every geotherm beyond 100 C.
    TempDir dir;
    batchtest::write_file(
        dir / "a.csv",
        std::string(kTableHeader) + "\n" +
            isochore_rows("a1", "liquid", {100, 150, 200, 250, 300},
                          [](double T) { return 20 * (T - 100); }) +
            isochore_rows("a1", "vapour", {100, 150, 200, 250, 300}, [](double) { return 5; }));
    for (const GeothermCase& c : kGeotherms) {
        SCOPED_TRACE(c.options[0] + " " + std::to_string(c.density));
        std::vector<std::string> args = {"a.csv"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result r = batchtest::cross(args, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const Output o = output_of(r.out);
        EXPECT_EQ(o.header, "label,model,isochore,T_C,P_bar,valid,depth_km");
        ASSERT_EQ(o.lines.size(), 1u) << r.out;
        EXPECT_EQ(o.lines[0].at(2), "liquid");
        // In this table valid sits at index 5, between the pressure and the depth.
        const double T = o.number(0, 3), P = o.number(0, 4), z = o.number(0, 6);
        expect_close(T, c.surface_T + c.gradient * z, "T = T0 + G z");
        // rho (1000 kg/m3 per g/cm3) g z (1000 m per km), 1e5 Pa per bar
        expect_close(P, c.density * 1000 * kGravity * z * 1000 / 1e5, "P = rho g z");
        expect_close(P, 20 * (T - 100), "on the isochore");
        EXPECT_TRUE(r.err.ends_with("quardo-cross: 1 crossing of 2 isochores with the geotherm\n"))
            << r.err;
        // The flat isochore is named, from its first line, with the side it stays on.
        EXPECT_NE(r.err.find("a.csv:7: note: the isochore \"a1\", \"M\", \"vapour\" does not "
                             "reach the geotherm from 100 to 300 °C, where its table computes it: "
                             "its pressure stays below the geotherm's\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(batchtest::count_of(r.err, "does not reach the geotherm"), 1u) << r.err;
    }
    // In kelvin the note gives the temperatures the output gives.
    std::vector<std::string> args = {"a.csv"};
    args.insert(args.end(), kGeotherms[0].options.begin(), kGeotherms[0].options.end());
    args.insert(args.end(), {"--temperature-unit", "K"});
    const Result r = batchtest::cross(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("does not reach the geotherm from 373.15 to 573.15 K, where its table "
                         "computes it"),
              std::string::npos)
        << r.err;
}

// The isochore a1 of TwoTables' table A with the valid column: P = 10 (T - 100), valid at
// 100 to 300 C and at 600, beyond its model's range at 400 and 500.
const char kValidHeader[] = "label,T_C,model,isochore,P_bar,valid";
// Like isochore_rows, but with the column order of kValidHeader and the isochore fixed to liquid.
// The predicate is asked at the row temperatures alone; what holds between two rows is left for
// quardo-cross to decide.
std::string valid_rows(const std::string& label, const std::vector<double>& T,
                       const std::function<double(double)>& P,
                       const std::function<bool(double)>& valid) {
    std::string s;
    for (double t : T)
        s += label + "," + table_number(t) + ",M,liquid," + table_number(P(t)) + "," +
             (valid(t) ? "true" : "false") + "\n";
    return s;
}
// True at 100, 200, 300 and 600 of kHundreds. The invalid rows lie in the middle, so tests can
// look at a valid stretch, a mixed stretch, an invalid stretch and a valid row next to an invalid
// one.
bool a1_valid(double T) { return T <= 300 || T >= 600; }

struct ValidCase {
    const char* name;
    std::string b;      // table B, with a valid column
    double T;           // where it crosses a1
    const char* valid;  // the crossing's valid field
};

// The crossing at 200 C lies on a row of a1 and between the rows 100 and 300 of b1, so these three
// rows decide its field; a false at 500 in b1 has no say. The crossing at 350 C lies between the
// a1 rows 300 and 400, one valid and one not, and a mixed stretch counts as not valid.
const ValidCase kValidCrossings[] = {
    // 10 (T - 100) = 600 + 2 T at 200: both valid there.
    {"both valid",
     valid_rows(
         "b1", {100, 300, 500}, [](double T) { return 600 + 2 * T; }, [](double) { return true; }),
     200, "true"},
    // 10 (T - 100) = 1800 + 2 T at 350: a1 between its valid 300 and its extrapolated 400.
    {"a1 extrapolated",
     valid_rows(
         "b1", {150, 275, 425, 600}, [](double T) { return 1800 + 2 * T; },
         [](double) { return true; }),
     350, "false"},
    // The same crossing with b1 extrapolated alone, between 275 and 425.
    {"b1 extrapolated",
     valid_rows(
         "b1", {150, 275, 425, 600}, [](double T) { return 1800 + 2 * T; },
         [](double T) { return T != 425; }),
     350, "false"},
    {"b1 extrapolated elsewhere",
     valid_rows(
         "b1", {100, 300, 500}, [](double T) { return 600 + 2 * T; },
         [](double T) { return T < 500; }),
     200, "true"},
};

// The position is compared along with the flag: an extrapolated crossing is still found and
// printed, and the status stays 0. Extrapolation marks a line and does not remove it.
TEST(CrossValid, ACrossingIsValidWhereBothIsochoresAreInTheirModelsRanges) {
    for (const ValidCase& c : kValidCrossings) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        batchtest::write_file(dir / "a.csv", std::string(kValidHeader) + "\n" +
                                                 valid_rows("a1", kHundreds, steep, a1_valid));
        batchtest::write_file(dir / "b.csv", std::string(kValidHeader) + "\n" + c.b);
        const Result r = batchtest::cross({"a.csv", "b.csv"}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const Output o = output_of(r.out);
        ASSERT_EQ(o.lines.size(), 1u) << r.out;
        expect_close(o.number(0, 6), c.T, "T_C");
        EXPECT_EQ(o.lines[0].at(8), c.valid);
    }
}

TEST(CrossValid, ThePressureAtATemperatureAndAGeothermCrossingCarryItToo) {
    TempDir dir;
    batchtest::write_file(dir / "a.csv", std::string(kValidHeader) + "\n" +
                                             valid_rows("a1", kHundreds, steep, a1_valid));
    // On a row, that row alone decides: 300 is valid although the stretch after it is not, and 600
    // is valid although 500 before it is not. Between rows both ends count, so 350, with ends 300
    // and 400, is false.
    const struct {
        const char* T;
        const char* valid;
    } at[] = {
        {"250", "true"}, {"300", "true"}, {"350", "false"}, {"450", "false"}, {"600", "true"}};
    for (const auto& c : at) {
        SCOPED_TRACE(c.T);
        const Result r = batchtest::cross({"a.csv", "--at-t", c.T}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const Output o = output_of(r.out);
        ASSERT_EQ(o.lines.size(), 1u) << r.out;
        EXPECT_EQ(o.lines[0].at(5), c.valid);
    }
    // 20 (T - 100) bar meets a 30 C/km geotherm under 2.7 g/cm3 near 163 C: valid there. The
    // same isochore extrapolated below 300 C crosses it extrapolated.
    for (const bool low_valid : {true, false}) {
        SCOPED_TRACE(low_valid);
        batchtest::write_file(dir / "g.csv",
                              std::string(kValidHeader) + "\n" +
                                  valid_rows(
                                      "a1", kHundreds, [](double T) { return 20 * (T - 100); },
                                      [&](double T) { return low_valid || T > 300; }));
        const Result r = batchtest::cross({"g.csv", "--geotherm", "30"}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const Output o = output_of(r.out);
        ASSERT_EQ(o.lines.size(), 1u) << r.out;
        EXPECT_LT(o.number(0, 3), 300.0);
        EXPECT_EQ(o.lines[0].at(5), low_valid ? "true" : "false");
    }
}

TEST(CrossValid, AValidFieldThatIsNeitherTrueNorFalseLeavesItsRowOut) {
    TempDir dir;
    batchtest::write_file(dir / "a.csv", std::string(kValidHeader) + "\n" +
                                             valid_rows("a1", kHundreds, steep, a1_valid) +
                                             "a1,700,M,liquid,6000,yes\na1,800,M,liquid,7000,\n");
    const Result r = batchtest::cross({"a.csv", "--at-t", "750"}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("a.csv:8: column 6 (valid): \"yes\" is neither true nor false\n"),
              std::string::npos)
        << r.err;
    // An empty field claims nothing against its row: 600 and 800 are valid, and so is 750
    // between them once 700 is left out.
    const Output o = output_of(r.out);
    ASSERT_EQ(o.lines.size(), 1u) << r.out;
    EXPECT_EQ(o.lines[0].at(5), "true");
}

// The temperature is kept as text because the test passes it on the command line and expects the
// same characters back. No pressure means no output line.
struct AtTCase {
    const char* T;
    std::optional<double> P;
};

// Halfway from 1000 to 3000 bar gives 2000 at 150 C; halfway down from 3000 to 2000 gives 2500 at
// 300 C. The end rows 100 and 400 belong to the range, while half a degree beyond either end there
// is no value.
const AtTCase kAtT[] = {
    {"150", 2000}, {"300", 2500}, {"100", 1000}, {"400", 2000}, {"99.5", {}}, {"400.5", {}},
};

// A temperature outside the table is not an error: the status stays 0 and the header is printed
// without a line. The comparison of the count therefore comes before the optional is read.
TEST(CrossAtTemperature, PressureIsLinearBetweenRowsAndHasNoValueOutside) {
    TempDir dir;
    batchtest::write_file(dir / "a.csv", std::string(kTableHeader) +
                                             "\na1,100,M,liquid,1000,1\na1,200,M,liquid,3000,1\n"
                                             "a1,400,M,liquid,2000,1\n");
    for (const AtTCase& c : kAtT) {
        SCOPED_TRACE(c.T);
        const Result r = batchtest::cross({"a.csv", "--at-t", c.T}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const Output o = output_of(r.out);
        EXPECT_EQ(o.header, "label,model,isochore,T_C,P_bar,valid");
        ASSERT_EQ(o.lines.size(), c.P ? 1u : 0u) << r.out;
        if (!c.P) continue;
        EXPECT_EQ(o.lines[0].at(3), c.T);
        expect_close(o.number(0, 4), *c.P, "P_bar");
    }
}

// Straight bands 100 bar either side of a1 = 10 T - 1000 and b1 = 2 T + 1800. Their edges
// cross at (325, 2350), (350, 2400), (350, 2600) and (375, 2650), around (350, 2500).
constexpr char kBandHeader[] = "label,T_C,model,isochore,P_bar,P_p05,P_p50,P_p95";

// Writes the median equal to the pressure and the two bounds 100 bar away from it, so the edges
// are lines parallel to the isochore and their crossings can be solved by hand.
std::string band_rows(const std::string& label, const std::function<double(double)>& P) {
    std::string s;
    for (double T : kHundreds)
        s += label + "," + table_number(T) + ",M,liquid," + table_number(P(T)) + "," +
             table_number(P(T) - 100) + "," + table_number(P(T)) + "," + table_number(P(T) + 100) +
             "\n";
    return s;
}

// The four edge crossings lie at 325, 350, 350 and 375 C with 2350, 2400, 2600 and 2650 bar, so
// the expected bounds are the smallest and largest of each quantity, taken separately.
TEST(CrossBands, CrossingsCarryTheRangeOfTheBandEdgesCrossings) {
    TempDir dir;
    batchtest::write_file(dir / "a.csv", std::string(kBandHeader) + "\n" + band_rows("a1", steep));
    batchtest::write_file(
        dir / "b.csv",
        std::string(kBandHeader) + "\n" + band_rows("b1", [](double T) { return 2 * T + 1800; }));
    batchtest::write_file(dir / "plain.csv", std::string(kTableHeader) + "\n" + kPairs[0].b);

    const Result both = batchtest::cross({"a.csv", "b.csv"}, dir.path());
    ASSERT_EQ(both.status, 0) << both.err;
    Output o = output_of(both.out);
    EXPECT_EQ(o.header, std::string(kPairsHeader) + ",P_p05,P_p95,T_p05,T_p95");
    ASSERT_EQ(o.lines.size(), 1u) << both.out;
    // The second and third entries use Point as a plain pair: the lower and upper bound of the
    // pressure, then those of the temperature, not a temperature with its pressure.
    const Point expected[] = {{350, 2500}, {2350, 2650}, {325, 375}};
    for (std::size_t k = 0; k < 3; ++k) {
        // The crossing, then after its valid column the bounds.
        const std::size_t at = k == 0 ? 6 : 7 + 2 * k;
        expect_close(o.number(0, at), expected[k].T, o.header.c_str());
        expect_close(o.number(0, at + 1), expected[k].P, o.header.c_str());
    }
    EXPECT_EQ(o.lines[0].at(8), "true");

    // Only one of the two has a band: the columns are there, empty.
    const Result one = batchtest::cross({"a.csv", "plain.csv"}, dir.path());
    ASSERT_EQ(one.status, 0) << one.err;
    o = output_of(one.out);
    EXPECT_EQ(o.header, std::string(kPairsHeader) + ",P_p05,P_p95,T_p05,T_p95");
    ASSERT_EQ(o.lines.size(), 1u);
    EXPECT_EQ(o.lines[0].size(), 13u);
    // The joined text is empty only if the four bounds, fields 9 to 12, are each empty. Together
    // with the count of 13 this tells empty columns from absent ones.
    EXPECT_EQ(o.lines[0].at(9) + o.lines[0].at(10) + o.lines[0].at(11) + o.lines[0].at(12), "");

    const Result at = batchtest::cross({"a.csv", "--at-t", "350"}, dir.path());
    ASSERT_EQ(at.status, 0) << at.err;
    EXPECT_EQ(
        at.out,
        "label,model,isochore,T_C,P_bar,valid,P_p05,P_p95\na1,M,liquid,350,2500,true,2400,2600\n");
}

// The p05 values come from the upper edge here: with 100 bar more, 600 z - 1500 = 264.78 z gives z
// = 4.47 km, while the lower edge gives 600 z - 1700 = 264.78 z and 5.07 km. Hence the +100 for
// edge 0 and -100 for edge 1. Pairing them by name would compare the wrong points.
TEST(CrossBands, GeothermCrossingsOfTheEdgesLieOnTheGeotherm) {
    TempDir dir;
    // Steeper than the geotherm: the upper edge meets it first.
    const auto steeper = [](double T) { return 20 * (T - 100); };
    batchtest::write_file(dir / "a.csv",
                          std::string(kBandHeader) + "\n" + band_rows("a1", steeper));
    const Result r = batchtest::cross({"a.csv", "--geotherm", "30"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const Output o = output_of(r.out);
    EXPECT_EQ(o.header,
              "label,model,isochore,T_C,P_bar,valid,depth_km,P_p05,P_p95,T_p05,T_p95,depth_p05,"
              "depth_p95");
    ASSERT_EQ(o.lines.size(), 1u) << r.out;
    // Along a geotherm T, P and depth rise together: each bound is one point of it.
    for (const std::size_t edge : {0u, 1u}) {
        SCOPED_TRACE(edge == 0 ? "p05" : "p95");
        const double P = o.number(0, 7 + edge), T = o.number(0, 9 + edge),
                     z = o.number(0, 11 + edge);
        expect_close(T, 20 + 30 * z, "T = T0 + G z");
        // The factor 10 gathers the units: 1000 kg/m3 per g/cm3 times 1000 m per km, divided by
        // 100000 Pa per bar.
        expect_close(P, 2.7 * kGravity * 10 * z, "P = rho g z");
        expect_close(P, steeper(T) + (edge == 0 ? 100 : -100), "on the band edge");
    }
}

struct HostCase {
    const char* name;
    const char* host;  // a1's P_host_bar at T: "shift" for 10 T - 1400, "" for empty
    std::vector<std::string> options;
    Point crossed;
    const char* note;  // a line of standard error
};

// The two expected crossings are 50 C apart, so a run that picked the wrong pressure column would
// miss by far more than the tolerance. In the last case the P_host_bar column exists but is empty
// in each row, and P_bar then serves without any option.
const HostCase kHosts[] = {
    // 10 T - 1400 = 1800 + 2 T at 400 C; the bare 10 T - 1000 at 350 C.
    {"host-corrected pressures",
     "shift",
     {},
     {400, 2600},
     "quardo-cross: a.csv: the pressures are the host-corrected P_host_bar (--uncorrected "
     "takes P_bar)"},
    {"--uncorrected",
     "shift",
     {"--uncorrected"},
     {350, 2500},
     "quardo-cross: a.csv: the band columns belong to P_host_bar and are not used with "
     "--uncorrected"},
    {"no host-corrected value",
     "",
     {},
     {350, 2500},
     "quardo-cross: a.csv: P_host_bar has no value; the pressures are P_bar"},
};

// The percentile columns lie 100 bar either side of the host-corrected pressure, not of P_bar,
// which is why they cannot be used with --uncorrected. They are blank whenever the host value is.
// The note is expected as the first line of standard error, ahead of the row counts and the
// summary.
TEST(CrossHost, HostCorrectedPressuresAreUsedUnlessUncorrected) {
    for (const HostCase& c : kHosts) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string a = "label,T_C,model,isochore,P_bar,P_host_bar,P_p05,P_p95\n";
        for (double T : kHundreds) {
            const std::string host = *c.host == '\0' ? "" : table_number(10 * T - 1400);
            a += "a1," + table_number(T) + ",M,liquid," + table_number(steep(T)) + "," + host +
                 "," + (host.empty() ? "" : table_number(10 * T - 1500)) + "," +
                 (host.empty() ? "" : table_number(10 * T - 1300)) + "\n";
        }
        batchtest::write_file(dir / "a.csv", a);
        batchtest::write_file(dir / "b.csv", std::string(kTableHeader) + "\n" + kPairs[0].b);
        std::vector<std::string> args = {"a.csv", "b.csv"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result r = batchtest::cross(args, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const Output o = output_of(r.out);
        ASSERT_EQ(o.lines.size(), 1u) << r.out;
        expect_close(o.number(0, 6), c.crossed.T, "T_C");
        expect_close(o.number(0, 7), c.crossed.P, "P_bar");
        EXPECT_EQ(batchtest::lines_of(r.err).at(0), c.note) << r.err;
    }
}

struct LeftOutCase {
    const char* name;
    std::string row;      // appended to table A as its line 8
    std::string message;  // after "a.csv:8: "
};

const LeftOutCase kLeftOut[] = {
    {"letters for a pressure", "a1,700,M,liquid,abc,1", "column 5 (P_bar): not a number: \"abc\""},
    {"a decimal comma where commas separate", "a1,700,M,liquid,\"6000,5\",1",
     "column 5 (P_bar): not a number: \"6000,5\" (the decimal mark is a point)"},
    {"infinity", "a1,700,M,liquid,inf,1", "column 5 (P_bar): not a number: \"inf\""},
    {"beyond double precision", "a1,700,M,liquid,1e999,1",
     "column 5 (P_bar): beyond double precision: \"1e999\""},
    {"a long value, capped", "a1,700,M,liquid," + std::string(60, '7') + "x,1",
     "column 5 (P_bar): not a number: \"" + std::string(40, '7') + "...\""},
    {"no temperature", "a1,,M,liquid,6000,1", "column 2 (T_C): no value"},
    {"below absolute zero", "a2,-300,M,liquid,6000,1",
     "column 2 (T_C): -300 is at or below absolute zero, -273.15 °C"},
    {"no model", "a1,700,,liquid,6000,1", "column 3 (model): no value"},
    {"a temperature that does not rise", "a1,600,M,liquid,6000,1",
     "column 2 (T_C): 600 does not rise above 600 of line 7 on the isochore \"a1\", \"M\", "
     "\"liquid\" (two inclusions with one label?)"},
    {"a value beyond the header", "a1,700,M,liquid,6000,1,x",
     "column 7: more fields than the header has (6); a label that holds a comma must be quoted"},
    {"a stray quote", "a\"1,700,M,liquid,6000,1",
     "column 1: a quote inside an unquoted field (quote the whole field and double the quote)"},
    {"a row longer than 1 MiB", "a1,700,M,liquid,6000," + std::string(std::size_t(1) << 20, '1'),
     "the row is longer than 1 MiB (1048576 bytes) and is not read"},
};

// Status 2 stands between success and refusal: the result is complete for the remaining rows.
// Exactly four lines of standard error are expected, so one bad row gives one complaint; the
// header and the one crossing make the two lines of output.
TEST(CrossRows, UnusableRowIsNamedAndLeftOutWithStatusTwo) {
    for (const LeftOutCase& c : kLeftOut) {
        SCOPED_TRACE(c.name);
        TwoTables w(kPairs[0].b, isochore_rows("a1", "liquid", kHundreds, steep) + c.row + "\n");
        const Result r = batchtest::cross({"a.csv", "b.csv"}, w.dir.path());
        EXPECT_EQ(r.status, 2);
        const std::vector<std::string> err = batchtest::lines_of(r.err);
        ASSERT_EQ(err.size(), 4u) << r.err;
        EXPECT_EQ(err[0], "a.csv:8: " + c.message);
        EXPECT_EQ(err[1], "quardo-cross: a.csv: 7 rows, 6 used, 0 without a pressure, 1 left out");
        // The other rows go on.
        EXPECT_EQ(batchtest::lines_of(r.out).size(), 2u) << r.out;
    }
}

// A null pointer and an empty string differ here: the first removes the file, the second leaves a
// file of no bytes, and each has its own message.
struct UnusableCase {
    const char* name;
    const char* a;  // table A's text; nullptr: no such file
    std::string message;
};

// The header that names T_C and then t_c counts as a repetition, so column names are matched
// without regard to case. Problems in the header row end the run, unlike those in a data row,
// which cost that row alone.
const UnusableCase kUnusable[] = {
    {"no such file", nullptr, "quardo-cross: cannot read a.csv: No such file or directory"},
    {"an empty file", "", "a.csv: no header row: the input holds no record"},
    {"no pressure column", "label,T_C,model\na1,100,M\n",
     "a.csv:1: the header has no column \"P_bar\"; quardo-cross reads the columns label, model, "
     "isochore (may be left out), T_C, P_bar, valid (may be left out), P_host_bar (may be left "
     "out), P_p05 (may be left out), P_p95 (may be left out), TH_C (may be left out), Ph_bar "
     "(may be left out)"},
    {"a column twice", "label,T_C,model,t_c,P_bar\n",
     "a.csv:1: column 4: the header names \"t_c\" a second time"},
    {"an unreadable header", "label,T_C,mo\"del,P_bar\n",
     "a.csv:1: the header row cannot be read: a quote inside an unquoted field (quote the whole "
     "field and double the quote)"},
};

// The usable table is named first and the faulty one second, so the run has already accepted an
// input when it fails. Standard error must hold that one message and nothing about b.csv, and the
// earlier out.csv must keep its text.
TEST(CrossInput, UnusableTableStopsTheRunWithStatusOneAndChangesNoFile) {
    for (const UnusableCase& c : kUnusable) {
        SCOPED_TRACE(c.name);
        TwoTables w(kPairs[0].b);
        if (c.a == nullptr)
            fs::remove(w.dir / "a.csv");
        else
            batchtest::write_file(w.dir / "a.csv", c.a);
        batchtest::write_file(w.dir / "out.csv", "old\n");
        const Result r = batchtest::cross({"b.csv", "a.csv", "--csv", "out.csv"}, w.dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message + "\n");
        EXPECT_EQ(batchtest::read_file(w.dir / "out.csv"), "old\n");
    }
}

// The device delivers zero bytes without end and without a line break, so the header row would not
// finish. The limit on row length is what lets the run stop; without it this test would wait
// forever or exhaust memory.
TEST(CrossInput, AHeaderThatNeverEndsStopsTheRunAtOnce) {
    TwoTables w(kPairs[0].b);
    batchtest::write_file(w.dir / "out.csv", "old\n");
    const Result r = batchtest::cross({"/dev/zero", "b.csv", "--csv", "out.csv"}, w.dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "/dev/zero:1: the header row cannot be read: the row is longer than 1 MiB (1048576 "
              "bytes) and is not read\n");
    EXPECT_EQ(batchtest::read_file(w.dir / "out.csv"), "old\n");
}

struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

// A suggestion appears for a name close to a known option, as --geoterm is, and not for --figure.
// An empty value as in --at-t= counts as missing, and the second of two --csv options is refused
// rather than taken in place of the first.
const CommandCase kCommandErrors[] = {
    {"mistyped option",
     {"a.csv", "--geoterm", "30"},
     "unknown option --geoterm; did you mean --geotherm?"},
    {"unknown option", {"a.csv", "--figure", "p.svg"}, "unknown option --figure"},
    {"plot name",
     {"a.csv", "--plot", "p.txt"},
     "the plot file name must end in .svg, .png or .pdf: p.txt"},
    {"repeated option", {"a.csv", "--csv", "x.csv", "--csv=y.csv"}, "option --csv is given twice"},
    {"no file name", {"a.csv", "--csv"}, "option --csv needs a file name"},
    {"no number", {"a.csv", "--at-t="}, "option --at-t needs a number"},
    {"a gradient that is not a number",
     {"a.csv", "--geotherm", "thirty"},
     "option --geotherm: not a number: \"thirty\""},
    {"a gradient that is not positive",
     {"a.csv", "--geotherm", "-30"},
     "option --geotherm must be above 0, not \"-30\""},
    {"a surface below absolute zero",
     {"a.csv", "--geotherm", "30", "--surface-t", "-300"},
     "option --surface-t: -300 is at or below absolute zero, -273.15 °C"},
    {"rock and water at once",
     {"a.csv", "--geotherm", "30", "--rock-density", "2.6", "--hydrostatic"},
     "--rock-density and --hydrostatic cannot both be given"},
    {"a geotherm option without a geotherm",
     {"a.csv", "--hydrostatic"},
     "option --hydrostatic needs --geotherm"},
    {"a geotherm and a temperature",
     {"a.csv", "--geotherm", "30", "--at-t", "300"},
     "--geotherm and --at-t cannot both be given"},
    {"a flag with a value", {"a.csv", "--uncorrected=yes"}, "option --uncorrected takes no value"},
    {"no input", {}, "one or two input files are needed"},
    {"three inputs", {"a.csv", "b.csv", "c.csv"}, "unexpected argument c.csv"},
    {"standard input twice", {"-", "-"}, "both inputs are standard input (-)"},
};

// Both input files exist, so a case with good file names can fail for its command line alone. The
// full text of standard error is compared, which keeps the message to one line, and standard
// output must stay empty.
TEST(CrossCommand, MistakesGiveOneLineWithTheHintAndStatusOne) {
    for (const CommandCase& c : kCommandErrors) {
        SCOPED_TRACE(c.name);
        TwoTables w(kPairs[0].b);
        const Result r = batchtest::cross(c.args, w.dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "quardo-cross: " + c.message + kHint);
        EXPECT_EQ(r.out, "");
    }
}

TEST(CrossCommand, HelpStatesTheInterpolationAndVersionTheProjectVersion) {
    TempDir dir;
    const Result help = batchtest::cross({"--help"}, dir.path());
    EXPECT_EQ(help.status, 0);
    std::string text = help.out;
    // The help is wrapped, so the sentence is split over several lines. With line breaks turned
    // into spaces it can be found wherever it wraps; the copy keeps the original text for the
    // failure message.
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_NE(text.find("Between two table rows the pressure of an isochore is taken as linear "
                        "in temperature, and two isochores cross where the difference of their "
                        "pressures changes sign or is zero."),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("P_host_bar"), std::string::npos);
    const Result version = batchtest::cross({"--version"}, dir.path());
    EXPECT_EQ(version.status, 0);
    // QUARDO_VERSION is joined to its neighbours as adjacent string literals, so the build has to
    // define it as a quoted string and not as a bare number.
    EXPECT_EQ(version.out, "quardo-cross " QUARDO_VERSION "\n");
}

struct SameFileCase {
    const char* name;
    std::vector<std::string> args;
    const char* stdout_file;  // standard output appends to this file; nullptr: a fresh one
    const char* message;
};

// The links and the hard link are made by the test in its folder. A hard link has a path of its
// own and no target to follow, so comparing names or resolved paths would miss it; the identity of
// the file decides. In the last case the plot could be written but /dev/full refuses the table,
// and then p.svg must not appear either.
const SameFileCase kSameFiles[] = {
    {"output named as the input",
     {"a.csv", "b.csv", "--csv", "b.csv"},
     nullptr,
     "quardo-cross: --csv b.csv and the input b.csv are the same file"},
    {"output through a symbolic link to the input",
     {"a.csv", "--csv", "link.csv"},
     nullptr,
     "quardo-cross: --csv link.csv and the input a.csv are the same file"},
    {"two inputs that are one file",
     {"a.csv", "hard.csv"},
     nullptr,
     "quardo-cross: the input hard.csv and the input a.csv are the same file (one file alone "
     "pairs its isochores among themselves)"},
    {"standard output appended to the input",
     {"a.csv", "b.csv"},
     "a.csv",
     "quardo-cross: the table on standard output and the input a.csv are the same file"},
    {"an output in a missing folder",
     {"a.csv", "b.csv", "--csv", "no/out.csv"},
     nullptr,
     "quardo-cross: cannot write no/out.csv: No such file or directory"},
    {"plot through a symbolic link to the input",
     {"a.csv", "b.csv", "--plot", "link.svg"},
     nullptr,
     "quardo-cross: --plot link.svg and the input a.csv are the same file"},
    {"plot and table one file",
     {"a.csv", "b.csv", "--csv", "x.svg", "--plot", "x.svg"},
     nullptr,
     "quardo-cross: --plot x.svg and --csv x.svg are the same file"},
    {"plot drawn, table that cannot be written",
     {"a.csv", "b.csv", "--plot", "p.svg", "--csv", "/dev/full"},
     nullptr,
     "quardo-cross: cannot write /dev/full: No space left on device\n"
     "quardo-cross: no output file was changed"},
};

TEST(CrossSafety, OutputThatIsAnInputIsRefusedAndNoFileChanges) {
    for (const SameFileCase& c : kSameFiles) {
        SCOPED_TRACE(c.name);
        TwoTables w(kPairs[0].b);
        // The target of a symbolic link is resolved from the folder that holds the link, so the
        // bare name a.csv leads to table A there.
        fs::create_symlink("a.csv", w.dir / "link.csv");
        fs::create_symlink("a.csv", w.dir / "link.svg");
        fs::create_hard_link(w.dir / "a.csv", w.dir / "hard.csv");
        // Taken after the links exist and before the run, so the comparison at the end covers
        // changed contents as well as new or vanished entries in the folder.
        const auto before = contents_of(w.dir.path());
        const Result r =
            c.stdout_file == nullptr
                ? batchtest::cross(c.args, w.dir.path())
                : batchtest::launch_cross({c.args, w.dir.path(), w.dir / c.stdout_file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
        EXPECT_EQ(contents_of(w.dir.path()), before);
    }
}

TEST(CrossSafety, OutputReplacesItsFileWholeAndStandardOutputFailuresCount) {
    TwoTables w(kPairs[0].b);
    // The old file is much longer than the new table. If the output were written over it in place
    // without cutting the rest, a tail of # would remain and the comparison with standard output
    // would fail.
    batchtest::write_file(w.dir / "out.csv", std::string(100000, '#'));
    const Result to_file = batchtest::cross({"a.csv", "b.csv", "--csv", "out.csv"}, w.dir.path());
    ASSERT_EQ(to_file.status, 0) << to_file.err;
    EXPECT_EQ(to_file.out, "");
    // Runs the same tables with B on standard input and the result on standard output. The names
    // "-" mean a different stream for an input than for --csv, so they do not collide.
    const Result to_stdout = batchtest::cross({"a.csv", "-", "--csv", "-"}, w.dir.path(),
                                              batchtest::read_file(w.dir / "b.csv"));
    ASSERT_EQ(to_stdout.status, 0) << to_stdout.err;
    EXPECT_EQ(batchtest::read_file(w.dir / "out.csv"), to_stdout.out);
    // The folder should hold a.csv, b.csv and out.csv and nothing else.
    EXPECT_EQ(contents_of(w.dir.path()).size(), 3u) << "a temporary is left";

    // A full device fails at the write with one error and a closed descriptor with another; both
    // must turn into status 1, since a table lost on standard output would otherwise look like
    // success.
    const Result full =
        batchtest::cross({"a.csv", "b.csv"}, w.dir.path(), "", batchtest::Sink::Full);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(batchtest::lines_of(full.err).at(0),
              "quardo-cross: cannot write standard output: No space left on device");
    const Result closed =
        batchtest::cross({"a.csv", "b.csv"}, w.dir.path(), "", batchtest::Sink::Closed);
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(batchtest::lines_of(closed.err).at(0),
              "quardo-cross: cannot write standard output: Bad file descriptor");
    EXPECT_EQ(contents_of(w.dir.path()).size(), 3u);
}

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The entries of a folder whose names start with a dot: the temporaries of its outputs.
std::size_t temporaries_in(const fs::path& dir) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string()[0] == '.';
    return n;
}

TEST(CrossSafety, EveryTerminationSignalRemovesTheTemporaries) {
    // Table B is a pipe the test writes and never ends: the run waits for it with its outputs
    // open as temporaries, so the signal always finds them there.
    for (const int sig : kTerminationSignals) {
        SCOPED_TRACE(strsignal(sig));
        TwoTables w(kPairs[0].b);
        // The pipe gets a folder of its own, so the comparison of the working folder before and
        // after covers plain files only and does not take in the pipe.
        TempDir io;
        const fs::path fifo = io / "b.csv";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        batchtest::write_file(w.dir / "out.csv", "old\n");
        const auto before = contents_of(w.dir.path());
        batchtest::Process p(
            {{"a.csv", fifo.string(), "--csv", "out.csv", "--plot", "p.svg"}, w.dir.path(), {}},
            QUARDO_CROSS_BINARY);
        // Opening a pipe for writing blocks until a reader has opened it, so this line also waits
        // for the program to reach its second input. The close-on-exec flag keeps the writing end
        // out of programs started later; a copy held there would keep the pipe from ending.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        const std::string rows = std::string(kTableHeader) + "\n" + kPairs[0].b;
        ASSERT_EQ(::write(writer, rows.data(), rows.size()), ssize_t(rows.size()));
        bool open = false;
        // Looks about once per millisecond, up to 60000 times, so a slow machine gets at least a
        // minute. Two temporaries are expected, one for the table and one for the plot; sending
        // the signal earlier could miss the state under test.
        for (int tries = 0; tries < 60000 && !open; ++tries) {
            open = temporaries_in(w.dir.path()) == 2;
            if (!open) ::usleep(1000);
        }
        ASSERT_TRUE(open) << "the outputs' temporaries were not made";
        ASSERT_EQ(::kill(p.pid(), sig), 0);
        // The writing end stays open until the process has ended. Closing it first would end table
        // B, and the run could finish by itself instead of dying from the signal.
        const Result r = p.wait();
        ::close(writer);
        // The process must be ended by the signal itself, not exit with a status after cleaning
        // up, so that whoever started it can see why it stopped.
        EXPECT_EQ(r.signal, sig) << r.err;
        EXPECT_EQ(contents_of(w.dir.path()), before) << "a file changed or a temporary is left";
    }
}

// Stopping between the two renames would leave a new table beside an old plot. The test expects
// both files to be new and no temporary left, and yet the process must still end by the signal, so
// the signal is delayed and not dropped.
TEST(CrossSafety, SignalDuringTheRenamesWaitsUntilBothOutputsAreRenamed) {
    // The test hook sends the signal right after the first output is renamed.
    for (const int sig : kTerminationSignals) {
        SCOPED_TRACE(strsignal(sig));
        TwoTables w(kPairs[0].b);
        batchtest::write_file(w.dir / "out.csv", "old\n");
        batchtest::write_file(w.dir / "p.svg", "old\n");
        e2e::Options o;
        o.args = {"a.csv", "b.csv", "--csv", "out.csv", "--plot", "p.svg"};
        o.cwd = w.dir.path();
        o.env = {{"QUARDO_TEST_SIGNAL_AFTER_RENAME", std::to_string(sig)}};
        const Result r = e2e::run_program(QUARDO_CROSS_BINARY, "", o);
        EXPECT_EQ(r.signal, sig) << r.err;
        EXPECT_TRUE(batchtest::read_file(w.dir / "out.csv").starts_with(kPairsHeader));
        EXPECT_TRUE(batchtest::read_file(w.dir / "p.svg").starts_with("<?xml"));
        EXPECT_EQ(temporaries_in(w.dir.path()), 0u);
    }
}

// The isochores of a batch table: (T, P) rows per "label,model,isochore" (labels without a
// comma; the others are left out).
using Polylines = std::map<std::string, std::vector<Point>>;

// Skips the header by its first column name and skips quoted labels, because fields_of would split
// them at their comma. Rows keep the order of the file, and pressure_on relies on temperatures
// rising in it. A row with an empty pressure would throw from stod.
Polylines polylines_of(const std::string& table) {
    Polylines lines;
    for (const std::string& row : batchtest::lines_of(table)) {
        // row,label,T_C,model,isochore,P_bar,...
        const std::vector<std::string> f = fields_of(row);
        if (row.starts_with("row,") || f.at(1).starts_with("\"")) continue;
        lines[f.at(1) + "," + f.at(3) + "," + f.at(4)].push_back(
            {std::stod(f[2]), std::stod(f[5])});
    }
    return lines;
}

// The valid column of a batch table's rows, per "label,model,isochore": (T, valid) by row.
using Validity = std::map<std::string, std::vector<std::pair<double, bool>>>;

// Builds the same keys as polylines_of and skips the same rows, so one key finds an isochore in
// both maps. Any text other than "true", an empty field included, is stored as false.
Validity validity_of(const std::string& table) {
    Validity rows;
    for (const std::string& row : batchtest::lines_of(table)) {
        // row,label,T_C,model,isochore,P_bar,valid
        const std::vector<std::string> f = fields_of(row);
        if (row.starts_with("row,") || f.at(1).starts_with("\"")) continue;
        rows[f.at(1) + "," + f.at(3) + "," + f.at(4)].emplace_back(std::stod(f[2]),
                                                                   f.at(6) == "true");
    }
    return rows;
}

// True where the rows around T are both valid; at a row, where it is.
bool valid_on(const std::vector<std::pair<double, bool>>& rows, double T) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].first == T) return rows[k].second;
        if (k + 1 < rows.size() && rows[k].first < T && T < rows[k + 1].first)
            return rows[k].second && rows[k + 1].second;
    }
    return false;
}

// Linear between the rows around T.
std::optional<double> pressure_on(const std::vector<Point>& line, double T) {
    for (std::size_t k = 0; k + 1 < line.size(); ++k)
        if (line[k].T <= T && T <= line[k + 1].T)
            return line[k].P +
                   (line[k + 1].P - line[k].P) * (T - line[k].T) / (line[k + 1].T - line[k].T);
    return std::nullopt;
}

TEST(CrossExamples, WaterAndCarbonDioxideExamplesCrossOnBothIsochores) {
    TempDir dir;
    ASSERT_EQ(
        batchtest::batch({"h2o", QUARDO_EXAMPLES_DIR "/h2o.csv", "--csv", "w.csv"}, dir.path())
            .status,
        0);
    ASSERT_EQ(
        batchtest::batch({"co2", QUARDO_EXAMPLES_DIR "/co2.csv", "--csv", "c.csv"}, dir.path())
            .status,
        0);
    const Result r = batchtest::cross({"w.csv", "c.csv"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const Polylines water = polylines_of(batchtest::read_file(dir / "w.csv"));
    const Polylines co2 = polylines_of(batchtest::read_file(dir / "c.csv"));
    const Validity water_valid = validity_of(batchtest::read_file(dir / "w.csv"));
    const Validity co2_valid = validity_of(batchtest::read_file(dir / "c.csv"));

    // Counts the lines of output per pair, so that the second half of the test can ask for exactly
    // one crossing where the tables force one.
    std::map<std::string, std::size_t> crossings;  // per pair of isochores
    for (const std::string& line : batchtest::lines_of(r.out)) {
        if (line.starts_with("\"") || line.starts_with("label_a")) continue;
        SCOPED_TRACE(line);
        const std::vector<std::string> f = fields_of(line);
        ASSERT_EQ(f.size(), 9u);
        const std::string w = f[0] + "," + f[1] + "," + f[2], c = f[3] + "," + f[4] + "," + f[5];
        const double T = std::stod(f[6]), P = std::stod(f[7]);
        // The lookup with at() throws if the output names an isochore that the batch table does
        // not hold, so an invented or altered name fails the test.
        const std::optional<double> Pw = pressure_on(water.at(w), T);
        const std::optional<double> Pc = pressure_on(co2.at(c), T);
        ASSERT_TRUE(Pw && Pc);
        EXPECT_NEAR(*Pw, P, 1e-9 * P);
        EXPECT_NEAR(*Pc, P, 1e-9 * P);
        // Valid where both tables' rows around it are.
        EXPECT_EQ(f[8], valid_on(water_valid.at(w), T) && valid_on(co2_valid.at(c), T) ? "true"
                                                                                       : "false");
        ++crossings[w + " x " + c];
    }
    // The liquid water isochores start below the dense CO2 isochore of Gt-1 (Th -12.6 C, to
    // the liquid) and rise about twice as steeply: they must cross it within the tables.
    std::size_t pairs = 0;
    // If water starts below the CO2 line and ends above it, two continuous lines must meet at
    // least once in between. The test asserts these two conditions from the tables before it
    // expects the crossing, so changed example data show up as a failed condition and not as a
    // missing line.
    for (const char* w : {"Cal-1,KKHM-1969,liquid", "Cal-1,MRK,liquid", "Cal-2,KKHM-1969,liquid",
                          "Cal-2,MRK,liquid"}) {
        for (const char* c : {"Gt-1 liquid,IUPAC-1976,liquid", "Gt-1 liquid,MRK,liquid"}) {
            SCOPED_TRACE(std::string(w) + " x " + c);
            const std::vector<Point>& lw = water.at(w);
            const std::optional<double> first = pressure_on(co2.at(c), lw.front().T);
            const std::optional<double> last = pressure_on(co2.at(c), lw.back().T);
            ASSERT_TRUE(first && last);
            ASSERT_LT(lw.front().P, *first);
            ASSERT_GT(lw.back().P, *last);
            // An absent pair reads as 0 through operator[], so a missing crossing fails here with
            // a count instead of an exception.
            EXPECT_EQ(crossings[std::string(w) + " x " + c], 1u);
            ++pairs;
        }
    }
    // Four water isochores times two CO2 isochores.
    EXPECT_EQ(pairs, 8u);
}

}  // namespace
