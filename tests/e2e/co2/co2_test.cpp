// The pure-CO2 mode end to end: the dialogue, the critical-temperature rejection, the
// saturation properties, the isochore ladder and the three report destinations.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::pad40;
using e2e::value_after;

std::string answers(const std::string& name) {
    return e2e::read_file(e2e::e2e_file("co2/" + name + ".answers"));
}

// A free-form number field as the echo lines show it: a blank and 17 columns.
std::string field17(const std::string& digits) {
    return " " + std::string(17 - digits.size(), ' ') + digits;
}

const std::string kMoreData = " DO YOU HAVE MORE DATA TO ENTER?(Y/N)";
const std::string kStop = "Stop - Program terminated.\n";
const std::string kScreenChoice = " Value entered   :          3.0000000\n";
const std::string kMenu =
    "  Select one of the following \n"
    "  [ 1 ] Copy output to file   \n"
    "  [ 2 ] Send output to printer\n"
    "  [ 3 ] Display on screen     \n";
const std::string kHeading = " T DEC C    P(BARS)    P(BARS)    P(BARS)    P(BARS)";

// The dialogue of one inclusion up to the echo of Th.
std::string dialogue(const std::string& label, const std::string& typed_th,
                     const std::string& th_digits) {
    return " ENTER THE IDENTIFICATION LABEL FOR THIS INCLUSION,\n"
           " PLEASE. NO MORE THAN 80 CHARACTERS(INCLUDING BLANKS).\n"
           " Now enter inclusion label  : " +
           label +
           "\n"
           " String entered  : " +
           pad40(label) +
           "\n"
           " Enter homogenization temp.(deg c)  : " +
           typed_th +
           "\n"
           " Value entered              : " +
           field17(th_digits) + "\n";
}

// The report shown on the screen after the n-th choice of 3 (counted from 0).
std::string screen_report(const std::string& out, int n = 0) {
    return e2e::screen_report(out, kScreenChoice, kMoreData, n);
}

// The isochore rows: the lines after the column heading.
std::vector<std::string> rows_of(const std::string& report) {
    std::vector<std::string> lines = e2e::lines_of(report);
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != kHeading) ++i;
    if (i == lines.size()) return {};
    return std::vector<std::string>(lines.begin() + long(i) + 1, lines.end());
}

// Field k (0 = temperature) of an isochore row: 1X, then 5(F7.0,3X).
std::string field(const std::string& row, int k) { return row.substr(1 + 10 * std::size_t(k), 7); }

// The row whose temperature field reads t.
std::string row_at(const std::vector<std::string>& rows, int t) {
    const std::string s = std::to_string(t) + ".";
    const std::string want = std::string(7 - s.size(), ' ') + s;
    for (const std::string& r : rows)
        if (r.size() > 8 && field(r, 0) == want) return r;
    return {};
}

std::vector<std::string> temperatures_of(const std::vector<std::string>& rows) {
    std::vector<std::string> t;
    for (const std::string& r : rows) t.push_back(field(r, 0));
    return t;
}

std::vector<std::string> ladder(int from, int to) {
    std::vector<std::string> t;
    for (int c = from; c <= to; c += 50) {
        std::string s = std::to_string(c) + ".";
        t.push_back(std::string(7 - s.size(), ' ') + s);
    }
    return t;
}

// The header and properties part of a report, exact where the input fixes the digits.
void expect_report_frame(const std::string& report, const std::string& label,
                         const std::string& th_line) {
    const std::vector<std::string> lines = e2e::lines_of(report);
    ASSERT_GE(lines.size(), 16u) << report;
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " " + pad40(label));
    EXPECT_EQ(lines[3], " PROPERTIES AT THE HOMOGENIZATION TEMPERATURE");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], th_line);
    EXPECT_TRUE(lines[6].starts_with(" P(BARS) ")) << lines[6];
    EXPECT_EQ(lines[6].size(), 17u);
    EXPECT_TRUE(lines[7].starts_with(" LIQUID DENSITY (GM/CC):")) << lines[7];
    EXPECT_TRUE(lines[8].starts_with(" VAPOR DENSITY (GM/CC):")) << lines[8];
    EXPECT_TRUE(lines[9].starts_with(" LIQUID SPECIFIC VOL. (CC/GM):")) << lines[9];
    EXPECT_TRUE(lines[10].starts_with(" VAPOR SPECIFIC VOL. (CC/GM):")) << lines[10];
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], " ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.");
    EXPECT_EQ(lines[13], " THE FIRST SET ARE EXTRAPOLATIONS BEYOND THE DATA");
    EXPECT_EQ(lines[14], " FOR PRESSURES ABOVE 1000 BARS.");
    EXPECT_EQ(lines[15], kHeading);
    for (std::size_t i = 16; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 51u) << lines[i];  // 1X,5(F7.0,3X)
    }
}

// Saturation values against Span & Wagner (1996): within 1 %.
struct SaturationRef {
    double p;
    double rho_l;
    double rho_v;
};

void expect_saturation(const std::string& report, const SaturationRef& ref) {
    EXPECT_NEAR(value_after(report, " P(BARS) "), ref.p, 0.01 * ref.p);
    EXPECT_NEAR(value_after(report, " LIQUID DENSITY (GM/CC):"), ref.rho_l, 0.01 * ref.rho_l);
    EXPECT_NEAR(value_after(report, " VAPOR DENSITY (GM/CC):"), ref.rho_v, 0.01 * ref.rho_v);
    // The specific volumes are the inverse densities, to their printed digits.
    const double sl = value_after(report, " LIQUID SPECIFIC VOL. (CC/GM):");
    const double sv = value_after(report, " VAPOR SPECIFIC VOL. (CC/GM):");
    EXPECT_NEAR(sl, 1.0 / value_after(report, " LIQUID DENSITY (GM/CC):"), 0.006);
    EXPECT_NEAR(sv, 1.0 / value_after(report, " VAPOR DENSITY (GM/CC):"), 0.006 * sv);
}

TEST(Co2EndToEnd, Th20OnTheScreenHas26RowsFrom50) {
    const e2e::Run r = e2e::run_mode("co2", answers("th20"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string report = screen_report(r.out);
    EXPECT_EQ(r.out, dialogue("TH20 LIQUID CO2", "20", "20.0000000") + kMenu +
                         " Enter number   : 3\n" + kScreenChoice + report + kMoreData + "n\n" +
                         kStop);
    expect_report_frame(report, "TH20 LIQUID CO2", " T DEG C    20.00");
    // Span & Wagner (1996) at 20 C: 57.2905 bar, 0.773387 and 0.194202 g/cm3.
    expect_saturation(report, {57.2905, 0.773387, 0.194202});
    EXPECT_EQ(temperatures_of(rows_of(report)), ladder(50, 1300));
}

TEST(Co2EndToEnd, ThMinus50ToAFileHasAll28Rows) {
    e2e::TempDir dir;
    const e2e::Run r = e2e::run_mode("co2", answers("th_minus50"), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dialogue("COLD SIDE", "-50", "-50.0000000") + kMenu +
                         " Enter number   : 1\n Value entered   :          1.0000000\n"
                         " Enter output file name :  thm50.txt\n"
                         "  File entered   : " +
                         pad40("thm50.txt") + "\n" + kMoreData + "n\n" + kStop);
    const std::string report = e2e::read_file(dir / "thm50.txt");
    expect_report_frame(report, "COLD SIDE", " T DEG C   -50.00");
    // Span & Wagner (1996) at -50 C: 6.82342 bar, 1.15456 and 0.0179248 g/cm3.
    expect_saturation(report, {6.82342, 1.15456, 0.0179248});
    EXPECT_EQ(temperatures_of(rows_of(report)), ladder(-50, 1300));
}

TEST(Co2EndToEnd, Th0StartsTheTableAt0) {
    const e2e::Run r = e2e::run_mode("co2", answers("th0"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(dialogue("ZERO", "0", ".0000000")), std::string::npos) << r.out;
    const std::string report = screen_report(r.out);
    expect_report_frame(report, "ZERO", " T DEG C      .00");
    // Span & Wagner (1996) at 0 C: 34.8514 bar, 0.927432 and 0.0976473 g/cm3.
    expect_saturation(report, {34.8514, 0.927432, 0.0976473});
    const std::vector<std::string> rows = rows_of(report);
    EXPECT_EQ(temperatures_of(rows), ladder(0, 1300));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(field(rows.front(), 0), "     0.");
}

TEST(Co2EndToEnd, Th3106IsAcceptedWithTheCriticalValues) {
    const e2e::Run r = e2e::run_mode("co2", answers("th3106"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = screen_report(r.out);
    expect_report_frame(report, "AT THE CRITICAL POINT", " T DEG C    31.06");
    // Just above 304.21 K the saturation curve gives the critical point: both densities
    // 0.4660553, and 73.825 bar times exp(-6.884925 y) with y = 304.21/304.2099934 - 1
    // = -6.3e-9, i.e. 73.8250001 (a kelvin value rounded to single precision would give
    // y = 0 and 73.82).
    EXPECT_NE(report.find("\n P(BARS)    73.83\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\n LIQUID DENSITY (GM/CC):  .46606\n"), std::string::npos);
    EXPECT_NE(report.find("\n VAPOR DENSITY (GM/CC):  .46606\n"), std::string::npos);
    EXPECT_NE(report.find("\n LIQUID SPECIFIC VOL. (CC/GM):      2.15\n"), std::string::npos);
    EXPECT_NE(report.find("\n VAPOR SPECIFIC VOL. (CC/GM):      2.15\n"), std::string::npos);
    const std::vector<std::string> rows = rows_of(report);
    EXPECT_EQ(temperatures_of(rows), ladder(50, 1300));
    for (const std::string& row : rows) {
        EXPECT_EQ(row.find_first_not_of(" 0123456789.-"), std::string::npos) << row;
        // Both phases have the same density: the two sets agree column by column.
        EXPECT_EQ(field(row, 1), field(row, 2)) << row;
        EXPECT_EQ(field(row, 3), field(row, 4)) << row;
    }
}

TEST(Co2EndToEnd, Th3107IsRejectedWithoutMenuOrReport) {
    const e2e::Run r = e2e::run_mode("co2", answers("th3107"));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, dialogue("TOO HOT", "31.07", "31.0700000") +
                         " THE HOMOGENIZATION TEMPERATURE IS ABOVE THE\n"
                         " CRITICAL TEMPERATURE OF CO2. THE INCLUSION IS\n"
                         " NOT PURE CARBON DIOXIDE.\n"
                         " YOU CANNOT USE THIS PROGRAM!\n" +
                         kStop);
}

TEST(Co2EndToEnd, PressureTooWideForF70IsWrittenAsAsterisks) {
    // Far below the triple point the saturated liquid is denser than the CO2 equation's
    // range; its isochore passes a million bars at the top of the table.
    const e2e::Run r = e2e::run_mode("co2", answers("wide"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = screen_report(r.out);
    expect_report_frame(report, "DENSE LIQUID", " T DEG C  -150.00");
    const std::vector<std::string> rows = rows_of(report);
    EXPECT_EQ(temperatures_of(rows), ladder(-50, 1300));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(field(rows.back(), 1), "*******");
    EXPECT_GT(e2e::count_of(report, "*******"), 0u);
    for (int k = 2; k <= 4; ++k) {
        EXPECT_NE(field(rows.back(), k).find_first_of("0123456789"), std::string::npos);
    }
}

TEST(Co2EndToEnd, TwoInclusionsGoToAFileAndToThePrinter) {
    e2e::TempDir dir;
    e2e::Options o;
    o.args = {"co2"};
    o.cwd = dir.path();
    o.env = {{"QUARDO_PRINTER", "cat > printed.txt"}};
    const e2e::Run r = e2e::run_quardo(answers("two_inclusions"), o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dialogue("first inclusion", "20", "20.0000000") + kMenu +
                         " Enter number   : 1\n Value entered   :          1.0000000\n"
                         " Enter output file name :  first.txt\n"
                         "  File entered   : " +
                         pad40("first.txt") + "\n" + kMoreData + "y\n" +
                         dialogue("second inclusion", "-50", "-50.0000000") + kMenu +
                         " Enter number   : 2\n Value entered   :          2.0000000\n" +
                         kMoreData + "n\n" + kStop);
    const std::string first = e2e::read_file(dir / "first.txt");
    const std::string printed = e2e::read_file(dir / "printed.txt");
    expect_report_frame(first, "first inclusion", " T DEG C    20.00");
    expect_report_frame(printed, "second inclusion", " T DEG C   -50.00");
    EXPECT_EQ(temperatures_of(rows_of(first)), ladder(50, 1300));
    EXPECT_EQ(temperatures_of(rows_of(printed)), ladder(-50, 1300));
    // The same inclusion on the screen gives the same report.
    EXPECT_EQ(first, screen_report(e2e::run_mode("co2", "first inclusion\n20\n3\nn\n").out));
}

TEST(Co2EndToEnd, IsochoresAgreeWithSpanWagner) {
    // Span & Wagner (1996) isochores of 0.9 and 1.0 g/cm3 (liquid, Th 4.394 and -13.374 C)
    // and 0.2 g/cm3 (vapour, Th 20.722 C): the first set within 1 %.
    const e2e::Run r = e2e::run_mode("co2", answers("isochores"));
    ASSERT_EQ(r.status, 0) << r.err;
    struct Point {
        int report;
        int column;
        int t;
        double p;
    };
    constexpr Point kPoints[] = {
        {0, 1, 50, 351.47},   {0, 1, 100, 694.50},  {0, 1, 200, 1359.85}, {1, 1, 50, 621.83},
        {1, 1, 100, 1081.36}, {1, 1, 200, 1953.43}, {2, 2, 50, 76.27},    {2, 2, 100, 104.48},
        {2, 2, 200, 157.50},  {2, 2, 400, 258.39},
    };
    for (const Point& c : kPoints) {
        SCOPED_TRACE(testing::Message() << "report " << c.report << ", t = " << c.t);
        const std::string row = row_at(rows_of(screen_report(r.out, c.report)), c.t);
        ASSERT_FALSE(row.empty());
        EXPECT_NEAR(std::strtod(field(row, c.column).c_str(), nullptr), c.p, 0.01 * c.p);
    }
}

}  // namespace
