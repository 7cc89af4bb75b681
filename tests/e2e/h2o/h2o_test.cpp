// The "h2o" mode end to end: answers files on standard input, transcript and report checked.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::pad40;

// Runs the water mode with canned answers on standard input and checks the transcript, the exit
// status and the report. The expected transcript is joined from dialogue, the wait notice, the
// menu, file_choice and the closing question, in the order the program prints them. A report goes
// through parse, which splits it into lines and isochore rows; field then picks single values and
// expect_rows checks the ladder of temperatures. mrk computes one pressure column independently,
// to tell two fits apart. The tests share only constants and helpers, and those that read a report
// file run in a temporary directory of their own.
std::string answers(const std::string& name) {
    return e2e::read_file(e2e::e2e_file("h2o/" + name));
}

// The dialogue of one inclusion up to the wait notice, as stdin from a file shows it.
std::string dialogue(const std::string& label, const std::string& th_typed,
                     const std::string& th_echo) {
    // Blanks count, since callers compare the text exactly. The temperature appears as typed and
    // then as th_echo, 18 columns wide: 150 comes back as seven blanks and 150.0000000.
    return " ENTER THE IDENTIFICATION LABEL FOR THIS INCLUSION\n"
           " PLEASE.NO MORE THAN 40 CHARACTERS(INCLUDING BLANKS)\n"
           " Now enter inclusion label  : " +
           label + "\n String entered  : " + pad40(label) +
           "\n"
           " Enter homogenization temp.(deg c)   : " +
           th_typed + "\n Value entered               : " + th_echo + "\n";
}

const std::string kWait = "  One Moment Please \n";
const std::string kMenu =
    "  Select one of the following \n"
    "  [ 1 ] Copy output to file   \n"
    "  [ 2 ] Send output to printer\n"
    "  [ 3 ] Display on screen     \n";
// No line end here: the typed answer follows on the same line, so callers append n or y. parse
// also uses the text as a prefix to find the end of a report shown on the screen.
const std::string kMoreData = " DO YOU HAVE MORE DATA ? (Y/N)";
const std::string kStop = "Stop - Program terminated.\n";
const std::string kTitle = " ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.";
// parse looks for this line by equality, so a change of one letter or blank leaves the row list
// empty and expect_rows fails on the count.
const std::string kColumns = " T DEC C    P(BARS)    P(BARS)    P(BARS)    P(BARS)";

// Choice 1 brings a second question, the file name, which is echoed in 40 columns. Choices 2 and 3
// go without it, as the tests for them show.
std::string file_choice(const std::string& name) {
    return " Enter number   : 1\n Value entered   :          1.0000000\n"
           " Enter output file name :  " +
           name + "\n  File entered   : " + pad40(name) + "\n";
}

// One parsed report: the lines of the saturation block and the isochore rows.
struct ParsedReport {
    // Empty lines are kept, so the tests can address a report line by its index. For a report
    // taken from the screen, the text after the table is in here too.
    std::vector<std::string> lines;
    std::vector<std::vector<double>> rows;  // t, liquid, vapour, liquid MRK, vapour MRK
    // Has the same index as rows and keeps the blanks that the numbers lose, for the checks of
    // column shape and equal text.
    std::vector<std::string> row_texts;
};

// One pass with a flag: lines up to the column titles go into lines only, those after them also
// become rows. Without the titles both row lists stay empty.
ParsedReport parse(const std::string& report) {
    ParsedReport p;
    p.lines = e2e::lines_of(report);
    bool in_table = false;
    for (const std::string& line : p.lines) {
        if (in_table) {
            // A report file simply ends after the last row, while on the screen the question
            // follows it and would otherwise be read as a row.
            if (line.rfind(kMoreData, 0) == 0) break;
            p.row_texts.push_back(line);
            // Counted from 0, field k starts at column 1 + 10k, so the vapour pressure, k = 2,
            // comes from columns 21 to 27. A short line ends the loop early, and the missing
            // fields show up in the size check of expect_rows.
            std::vector<double> row;
            // (1X,5(F7.0,3X)): one blank, then five fields of 7 columns, each with 3 blanks.
            for (std::size_t k = 0; k < 5 && 1 + 10 * k + 7 <= line.size(); ++k)
                row.push_back(std::stod(line.substr(1 + 10 * k, 7)));
            p.rows.push_back(row);
        }
        // Set after the row branch, so the title line itself is not taken as a row.
        if (line == kColumns) in_table = true;
    }
    return p;
}

// The value after a report caption such as " P(BARS) ".
double field(const ParsedReport& p, const std::string& caption) {
    // The first line that begins with the caption wins. stod skips the blanks before the number
    // and accepts a form without a leading zero, such as .31700.
    for (const std::string& line : p.lines)
        if (line.rfind(caption, 0) == 0) return std::stod(line.substr(caption.size()));
    // ADD_FAILURE lets the test go on; the NaN returned next fails the tolerance checks as well,
    // so a missing line cannot pass for a value.
    ADD_FAILURE() << "no line " << caption;
    return std::nan("");
}

// One blank, then five times a number ending in a bare point, or seven asterisks, each with three
// blanks behind it. The blanks after the last field are required too.
const std::regex kRowShape(R"( ((( {0,6}-?\d+\.)|\*{7})   ){5})");

// The rows climb in steps of 50 to 1300, so count is (1300 - first_t) / 50 + 1, for example 24
// from 150. Callers pass the first multiple of 50 not below the homogenization temperature. count
// must be at least 1, because the last check reads back().
void expect_rows(const ParsedReport& p, std::size_t count, double first_t) {
    // A fatal failure ends only this helper, not the test that called it.
    ASSERT_EQ(p.rows.size(), count);
    for (std::size_t k = 0; k < p.rows.size(); ++k) {
        SCOPED_TRACE(p.row_texts[k]);
        EXPECT_TRUE(std::regex_match(p.row_texts[k], kRowShape));
        ASSERT_EQ(p.rows[k].size(), 5u);
        EXPECT_EQ(p.rows[k][0], first_t + 50.0 * double(k));
    }
    EXPECT_EQ(p.rows.back()[0], 1300.0);
}

// The modified Redlich-Kwong pressure of the isochore table in double precision, with
// a(t) from the fit for 400 < t < 600 or from the one for t <= 400.
double mrk(double Tk, double V, bool second_fit) {
    double t = Tk - 273.15;
    // At t = 400 the second fit gives 105.36 and the other 107.04 * 0.987 = 105.65. The smaller a
    // means less attraction and so a higher pressure, by about 16 bar at V = 19.6.
    double a = second_fit
                   ? 4221.0 - 31.227 * t + 0.087485 * t * t - 0.000107295 * t * t * t +
                         4.86111e-8 * t * t * t * t
                   : (74.174 + 0.2132 * t - 0.0004421 * t * t + 2.8623e-7 * t * t * t) * 0.987;
    a = a / 1.013 * 1e6;
    const double b = 14.6;
    // V has to be larger than b, or the first term changes sign; near b that term grows steeply,
    // so small errors in V matter for the liquid.
    return 83.143 * Tk / (V - b) - a / ((b * V + V * V) * std::sqrt(Tk));
}

TEST(H2oEndToEnd, Th150ReportToAFile) {
    e2e::TempDir dir;
    e2e::Run r = e2e::run_mode("h2o", answers("th150.answers"), dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The full transcript is compared, so an extra prompt, a lost blank or a message out of order
    // fails here.
    EXPECT_EQ(r.out, dialogue("INCLUSION TH150", "150", "       150.0000000") + kWait + kMenu +
                         file_choice("th150.txt") + kMoreData + "n\n" + kStop);

    std::string report = e2e::read_file(dir / "th150.txt");
    ParsedReport p = parse(report);
    ASSERT_GE(p.lines.size(), 14u);
    EXPECT_EQ(p.lines[0], "");
    EXPECT_EQ(p.lines[1], "");
    EXPECT_EQ(p.lines[2], " " + pad40("INCLUSION TH150"));
    EXPECT_EQ(p.lines[3], " PROPERTIES AT THE HOMOGENIZATION TEMPERATURE");
    EXPECT_EQ(p.lines[4], "");
    EXPECT_EQ(p.lines[5], " T DEG C   150.00");
    EXPECT_TRUE(std::regex_match(p.lines[6], std::regex(R"( P\(BARS\)  [ \d]{3}\d\.\d\d)")));
    EXPECT_NEAR(field(p, " P(BARS) "), 4.75, 0.005);
    // Below 1: no digit before the point.
    EXPECT_TRUE(std::regex_match(p.lines[7], std::regex(R"( LIQUID DENSITY \(GM/CC\):  \.\d{5})")));
    EXPECT_NEAR(field(p, " LIQUID DENSITY (GM/CC):"), 0.92, 0.005);
    EXPECT_TRUE(std::regex_match(p.lines[8], std::regex(R"( VAPOR DENSITY \(GM/CC\):  \.\d{5})")));
    EXPECT_NEAR(field(p, " VAPOR DENSITY (GM/CC):"), 2.5e-3, 0.05e-3);
    // The specific volumes are the reciprocals of the densities above: 1 / 0.92 is about 1.09, and
    // 1 / 0.0025 is 400, hence three digits before the point for the vapour.
    EXPECT_TRUE(std::regex_match(p.lines[9],
                                 std::regex(R"( LIQUID SPECIFIC VOL\. \(CC/GM\): {6}1\.\d\d)")));
    EXPECT_TRUE(std::regex_match(p.lines[10],
                                 std::regex(R"( VAPOR SPECIFIC VOL\. \(CC/GM\): {4}\d{3}\.\d\d)")));
    // The count one above the limit, then the correction in E12.4.
    EXPECT_TRUE(std::regex_match(
        p.lines[11],
        std::regex(R"( NUMBER OF ITERATIONS  1001 MAXIMUM CORRECTION    \.\d{4}E-\d\d)")))
        << p.lines[11];
    EXPECT_EQ(p.lines[12], "");
    EXPECT_EQ(p.lines[13], kTitle);
    EXPECT_EQ(p.lines[14], kColumns);
    expect_rows(p, 24, 150.0);
    // Fifteen lines of head, 24 rows and nothing behind them: the more-data question belongs to
    // the transcript, not to the file.
    EXPECT_EQ(p.lines.size(), 15u + 24u);

    // The liquid isochore rises from the saturation pressure to about 6.3e4 bar, the
    // vapour one to about 18 bar.
    EXPECT_NEAR(p.rows.front()[1], 5.0, 0.5);
    // F7.0 prints whole bars, so the tolerance of 0.5 accepts just the value 5, the saturation
    // pressure of 4.75 rounded.
    EXPECT_NEAR(p.rows.front()[2], 5.0, 0.5);
    EXPECT_NEAR(p.rows.back()[1], 6.3e4, 0.05e4);
    EXPECT_NEAR(p.rows.back()[2], 18.0, 0.5);
}

TEST(H2oEndToEnd, FourHundredRowUsesTheSecondAttractionFit) {
    e2e::TempDir dir;
    e2e::Run r = e2e::run_mode("h2o", answers("th150.answers"), dir.path());
    ParsedReport p = parse(e2e::read_file(dir / "th150.txt"));
    ASSERT_EQ(p.rows.size(), 24u);
    // The table starts at 150, so row 5 is 150 + 5 * 50 = 400, the border between the two fits.
    const std::vector<double>& row = p.rows[5];
    ASSERT_EQ(row[0], 400.0);
    // The liquid molar volume from the printed density (5 decimals: the MRK value it gives
    // is good to a fraction of a bar); the two fits differ by about 16 bar here.
    double V = 18.01534 / field(p, " LIQUID DENSITY (GM/CC):");
    // The tolerance leaves room for the rounding of the printed pressure and density, yet is far
    // below the gap between the fits, so the first fit cannot meet it.
    EXPECT_NEAR(row[3], mrk(673.15, V, true), 1.5);
    EXPECT_GT(row[3] - mrk(673.15, V, false), 14.0);
}

TEST(H2oEndToEnd, Th160ToTheScreenStartsAt200) {
    e2e::Run r = e2e::run_mode("h2o", answers("th160.answers"));
    EXPECT_EQ(r.status, 0);
    std::string head = dialogue("TH160", "160", "       160.0000000") + kWait + kMenu +
                       " Enter number   : 3\n Value entered   :          3.0000000\n";
    // Has to hold before the rest is cut off: substr throws when the output is shorter than head.
    ASSERT_EQ(r.out.substr(0, head.size()), head);
    // The report follows on the screen, and the more-data question right after it.
    std::string rest = r.out.substr(head.size());
    EXPECT_EQ(rest.substr(0, 3), "\n\n ");
    EXPECT_TRUE(rest.ends_with("   \n" + kMoreData + "n\n" + kStop)) << rest;
    ParsedReport p = parse(rest);
    EXPECT_EQ(p.lines[5], " T DEG C   160.00");
    // 160 lies between two steps, so the table starts at the next one: (1300 - 200) / 50 + 1 = 23
    // rows.
    expect_rows(p, 23, 200.0);
}

TEST(H2oEndToEnd, ThMinus50GivesAllTwentyEightRows) {
    e2e::TempDir dir;
    e2e::Run r = e2e::run_mode("h2o", answers("thm50.answers"), dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(" Value entered               :        -50.0000000\n"), std::string::npos);
    ParsedReport p = parse(e2e::read_file(dir / "thm50.txt"));
    EXPECT_EQ(p.lines[5], " T DEG C   -50.00");
    expect_rows(p, 28, -50.0);
}

TEST(H2oEndToEnd, Th1StartsAt50) {
    e2e::TempDir dir;
    e2e::Run r = e2e::run_mode("h2o", answers("th1.answers"), dir.path());
    EXPECT_EQ(r.status, 0);
    ParsedReport p = parse(e2e::read_file(dir / "th1.txt"));
    EXPECT_EQ(p.lines[5], " T DEG C     1.00");
    expect_rows(p, 26, 50.0);
}

TEST(H2oEndToEnd, NearCriticalInclusionTakesTheCriticalValues) {
    e2e::TempDir dir;
    e2e::Run r = e2e::run_mode("h2o", answers("near_critical.answers"), dir.path());
    EXPECT_EQ(r.status, 0);
    ParsedReport p = parse(e2e::read_file(dir / "near_critical.txt"));
    ASSERT_GE(p.lines.size(), 12u);
    EXPECT_EQ(p.lines[5], " T DEG C   374.10");
    // At this temperature liquid and vapour get one common density and the iteration count stays
    // 0.
    EXPECT_EQ(p.lines[6], " P(BARS)   220.90");
    EXPECT_EQ(p.lines[7], " LIQUID DENSITY (GM/CC):  .31700");
    EXPECT_EQ(p.lines[8], " VAPOR DENSITY (GM/CC):  .31700");
    EXPECT_EQ(p.lines[11], " NUMBER OF ITERATIONS     0 MAXIMUM CORRECTION    .0000E+00");
    expect_rows(p, 19, 400.0);
    for (const std::string& row : p.row_texts) {
        SCOPED_TRACE(row);
        // Compared as text, ten columns each: the liquid field starts at 11 and the vapour field
        // at 21, both with their three blanks.
        EXPECT_EQ(row.substr(11, 10), row.substr(21, 10));  // both isochores
        EXPECT_EQ(row.substr(31, 10), row.substr(41, 10));  // both MRK columns
    }
}

TEST(H2oEndToEnd, AboveTheCriticalTemperatureIsRejected) {
    // No menu, no report, no more-data question: the mode ends and the program stops.
    e2e::TempDir dir;
    // 374.15 is refused while 374.10 in the test above is accepted, so the limit lies between
    // them. The value is still echoed before the refusal.
    e2e::Run r = e2e::run_mode("h2o", "HOT\n374.15\n", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dialogue("HOT", "374.15", "       374.1500000") +
                         " THE HOMOGENIZATION TEMPERATURE IS ABOVE THE\n"
                         " CRITICAL TEMPERATURE OF H2O. THE INCLUSION IS\n"
                         " NOT PURE WATER. YOU CANNOT USE THIS PROGRAM.\n" +
                         kStop);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(H2oEndToEnd, TwoInclusionsInOneRun) {
    e2e::TempDir dir;
    e2e::Run r = e2e::run_mode("h2o", answers("two_inclusions.answers"), dir.path());
    EXPECT_EQ(r.status, 0);
    // The answer y leads back to the label question within the same run, and each inclusion gets
    // its own menu and its own file.
    EXPECT_EQ(r.out, dialogue("FIRST", "150", "       150.0000000") + kWait + kMenu +
                         file_choice("first.txt") + kMoreData + "y\n" +
                         dialogue("SECOND", "300", "       300.0000000") + kWait + kMenu +
                         file_choice("second.txt") + kMoreData + "n\n" + kStop);
    ParsedReport first = parse(e2e::read_file(dir / "first.txt"));
    ParsedReport second = parse(e2e::read_file(dir / "second.txt"));
    EXPECT_EQ(first.lines[2], " " + pad40("FIRST"));
    EXPECT_EQ(second.lines[2], " " + pad40("SECOND"));
    // The same value as in the single run at 150, so the second pass leaves the first report
    // intact.
    EXPECT_NEAR(field(first, " P(BARS) "), 4.75, 0.005);
    // 300 C: about 85.8 bar, 0.71 and 4.6e-2 g/cm3 (IAPWS-95: 85.879, 0.7121, 0.04617).
    EXPECT_NEAR(field(second, " P(BARS) "), 85.8, 0.05);
    EXPECT_NEAR(field(second, " LIQUID DENSITY (GM/CC):"), 0.71, 0.005);
    EXPECT_NEAR(field(second, " VAPOR DENSITY (GM/CC):"), 4.6e-2, 0.05e-2);
    expect_rows(second, 21, 300.0);
}

TEST(H2oEndToEnd, PrinterGetsTheSameReportAsAFile) {
    e2e::TempDir dir;
    e2e::Run to_file = e2e::run_mode("h2o", answers("th150.answers"), dir.path());
    e2e::Options o;
    o.args = {"h2o"};
    o.cwd = dir.path();
    o.env = {{"QUARDO_PRINTER", "cat > printed.txt"}};
    e2e::Run printed = e2e::run_quardo(answers("th150_printer.answers"), o);
    EXPECT_EQ(printed.status, 0);
    EXPECT_NE(printed.out.find(" Enter number   : 2\n Value entered   :          2.0000000\n" +
                               kMoreData + "n\n" + kStop),
              std::string::npos)
        << printed.out;
    std::string report = e2e::read_file(dir / "th150.txt");
    // Two empty strings would compare equal below, so the reference must hold something first.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(e2e::read_file(dir / "printed.txt"), report);
}

TEST(H2oEndToEnd, EndOfInputInTheMiddleOfADialogue) {
    // Only a label: the temperature prompt is left open, the line is ended, and the program
    // stops with status 1.
    e2e::Run r = e2e::run_mode("h2o", "ONLY A LABEL\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              " ENTER THE IDENTIFICATION LABEL FOR THIS INCLUSION\n"
              " PLEASE.NO MORE THAN 40 CHARACTERS(INCLUDING BLANKS)\n"
              " Now enter inclusion label  : ONLY A LABEL\n"
              " String entered  : " +
                  pad40("ONLY A LABEL") +
                  "\n"
                  " Enter homogenization temp.(deg c)   : \n" +
                  kStop);
}

}  // namespace
