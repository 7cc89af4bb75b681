// The "hal" report: its statements and the isochore rows.

#include "modes/hal/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using modes::hal::IsochoreRow;
using modes::hal::Observations;
using modes::hal::PpbSource;
using modes::hal::Properties;

// Same 40-character blank padding as the label has in the report; the expected lines keep those
// trailing blanks.
std::string pad(const char* s) {
    std::string c(s);
    c.resize(40, ' ');
    return c;
}

// Splits at each newline and drops it. The text is taken to end in a newline, which adds no empty
// line at the end, so back() is the last line written; empty lines inside the text are kept and
// count in the indices used below.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Fixed values, chosen to show each field's form.
Properties sample_properties() {
    // The values need not agree with each other: M / rho would be about 19.586, yet the report is
    // expected to show 19.5912. It prints the fields it is given and recalculates none of them.
    Properties p;
    p.THK = 423.15f;
    p.W = 13.99f;
    p.X = 0.0477f;
    p.m = 2.782f;
    p.M = 19.94f;
    p.Ph = 4.3f;
    p.rho = 1.0181f;
    p.V = 19.5912f;
    return p;
}

std::vector<IsochoreRow> sample_rows() {
    // The fields are the temperature, the table pressure, the MRK pressure, the source of the
    // table pressure and its use in the line fit. The last two leave no mark in the expected
    // lines: a spline row and a line row have the same form.
    IsochoreRow spline{200.0f, 446.0f, -160.0f, PpbSource::Spline, true};
    // A missing table pressure must leave its column blank and keep the MRK value in its own
    // column, not move it to the left.
    IsochoreRow none{300.0f, std::nullopt, -412.0f, PpbSource::Spline, false};
    IsochoreRow line{1300.0f, 13495.0f, 19051.0f, PpbSource::Line, false};
    return {spline, none, line};
}

// Checks the complete report for an ice inclusion, including the empty lines between its sections.
// The label, the temperatures and the solid come from the arguments, the rest from the fixed
// properties and rows.
TEST(HalReport, LiquidusReportReadsAsLaidOut) {
    Observations obs{modes::hal::LastSolid::ice, -10.0f, 150.0f};
    std::string text =
        modes::hal::report(pad("inclusion 7"), obs, {sample_properties(), sample_rows()}).text();
    const std::vector<std::string> expected = {
        "",
        "",
        " " + pad("inclusion 7"),
        " PROPERTIES AT LOW TEMPERATURES",
        " LIQUIDUS TEMPERATURE: -10.000     LIQUIDUS SOLID: ICE ",
        "",
        " PROPERTIES ON HOMOGENIZATION TO LIQUID",
        " HOMOGENIZATION TEMPERATURE:  150.000",
        " HOMOGENIZATION PRESSURE (BARS):     4.30",
        " DENSITY (G/CC): 1.0181     MOLAR VOLUME: 19.5912",
        "",
        " INCLUSION COMPOSITION",
        " MOLALITY (MOLES NACL/1000  G H2O):  2.782",
        " MOLE FRACTION NACL:  .0477",
        " WT PERCENT NACL:  13.99",
        "",
        " ISOCHORES. FIRST IS POTTER AND BROWN (1977)",
        " 2ND IS BOWERS AND HELGESON (1983) MRK.",
        " BOTH ISOCHORES EXTRAPOLATED ABOVE 2000 BARS.",
        " T DEG C    P(BARS)    P(BARS)",
        "    200.      446.     -160.   ",
        "    300.               -412.   ",  // Ppb without value: 7 blanks
        "   1300.    13495.    19051.   ",
    };
    // Comparing the vectors also fails on a missing or additional line, and the test output then
    // shows which element differs.
    EXPECT_EQ(lines_of(text), expected);
}

TEST(HalReport, HaliteLiquidusLineEndsInNacl) {
    Observations obs{modes::hal::LastSolid::halite, 300.0f, 350.0f};
    std::string text = modes::hal::report(pad("x"), obs, {sample_properties(), {}}).text();
    // Index 4 follows two empty lines, the label and the heading. NACL fills the four-character
    // name field that ICE fills with a trailing blank.
    EXPECT_EQ(lines_of(text)[4], " LIQUIDUS TEMPERATURE: 300.000     LIQUIDUS SOLID: NACL");
}

TEST(HalReport, ClathrateGivesTheEightLineNoticeInsteadOfTheLiquidusLine) {
    Observations obs{modes::hal::LastSolid::clathrate, 5.0f, 250.0f};
    std::string text = modes::hal::report(pad("c"), obs, {sample_properties(), {}}).text();
    const std::vector<std::string> lines = lines_of(text);
    const std::vector<std::string> notice = {
        " THE DATA PRINTED BELOW ARE APPROXIMATE.",
        " THEY HAVE BEEN CALCULATED AS IF CO2 WERE ZERO.",
        " IF A VOLUME FRACTION CAN BE ESTIMATED FOR CO2",
        " AND IF THE HOMOGENIZATION TEMPERATURE FOR THE",
        " CO2-RICH PHASE IS KNOWN, THE PROGRAM ZUVUDI",
        " SHOULD BE USED INSTEAD.",
        "",
        " THE CLATHRATE MELTING TEMPERATURE IS:   5.000",
    };
    ASSERT_GE(lines.size(), 13u);
    // The notice takes the place of the single liquidus line at index 4 and runs through index 11,
    // so the homogenization section moves down by seven lines.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 12), notice);
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(lines[13], " PROPERTIES ON HOMOGENIZATION TO LIQUID");
    // The melting temperature of a clathrate is not a liquidus temperature, so that word may not
    // appear anywhere in this report, headings included.
    EXPECT_EQ(text.find("LIQUIDUS"), std::string::npos);
}

TEST(HalReport, PressureWithoutValueIsABlankField) {
    Observations obs{modes::hal::LastSolid::ice, -5.0f, 1350.0f};
    Properties p = sample_properties();
    // Only the pressure is removed; the other properties stay as in the sample, so a change
    // elsewhere in the report cannot come from them.
    p.Ph.reset();
    std::string text = modes::hal::report(pad("x"), obs, {p, {}}).text();
    const std::vector<std::string> lines = lines_of(text);
    // The field keeps its width of eight blanks, the same space that "    4.30" takes in the full
    // report, and these trailing blanks stay in the line.
    EXPECT_EQ(lines[8], " HOMOGENIZATION PRESSURE (BARS): " + std::string(8, ' '));
    // No isochore rows: the table ends with its heading.
    EXPECT_EQ(lines.back(), " T DEG C    P(BARS)    P(BARS)");
}

}  // namespace
