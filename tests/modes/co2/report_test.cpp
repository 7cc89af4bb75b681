// The "co2" report: its statements and the isochore rows.

#include "modes/co2/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using modes::co2::IsochoreRow;
using modes::co2::Saturation;

// Checks the report's text line by line: fixed results are rendered by report, split at the
// newlines and compared with literal lines. The numbers are made up by hand, so no equation of
// state is involved and a failure points to the formatting. The sample name is padded to 40
// characters before it is passed in.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The newline is left out, so two in a row give an empty string, which stands for a blank
        // line in the expected list.
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string pad40(const char* s) {
    std::string c(s);
    // resize pads short text with blanks and would cut longer text to 40.
    c.resize(40, ' ');
    return c;
}

// Fixed values, chosen to show each field's form.
Saturation sample() {
    Saturation s{};
    s.THK = 293.15;
    s.Psat = 57.2633;
    s.DL = 0.774322;
    s.DV = 0.193987;
    // 1 / 0.774322 is 1.2915, printed as 1.29; 1 / 0.193987 is 5.15498, printed as 5.15.
    s.SL = 1.0 / s.DL;
    s.SV = 1.0 / s.DV;
    return s;
}

TEST(Co2Report, WritesHeaderPropertiesAndHeading) {
    const std::vector<IsochoreRow> rows = {{50.0f, 185.7, 76.2, 206.2, 71.6}};
    const std::string text =
        modes::co2::report(pad40("SAMPLE 1"), {20.0f}, {sample(), rows}).text();
    const std::vector<std::string> expected = {
        "",
        "",
        " " + pad40("SAMPLE 1"),
        " PROPERTIES AT THE HOMOGENIZATION TEMPERATURE",
        "",
        " T DEG C    20.00",
        " P(BARS)    57.26",
        " LIQUID DENSITY (GM/CC):  .77432",
        " VAPOR DENSITY (GM/CC):  .19399",
        " LIQUID SPECIFIC VOL. (CC/GM):      1.29",
        " VAPOR SPECIFIC VOL. (CC/GM):      5.15",
        "",
        " ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.",
        " THE FIRST SET ARE EXTRAPOLATIONS BEYOND THE DATA",
        " FOR PRESSURES ABOVE 1000 BARS.",
        " T DEC C    P(BARS)    P(BARS)    P(BARS)    P(BARS)",
        "     50.      186.       76.      206.       72.   ",
    };
    EXPECT_EQ(lines_of(text), expected);
    // lines_of drops the newlines, so the closing one is checked on the raw text.
    EXPECT_TRUE(text.ends_with("\n"));
}

TEST(Co2Report, RowFieldsAreSevenColumnsWithAsterisksWhenTooWide) {
    struct RowCase {
        IsochoreRow row;
        const char* line;
    };
    // The sign and the decimal point count towards the seven columns: "-99999." just fits, while
    // "1000000." needs eight and becomes asterisks.
    const RowCase kCases[] = {
        {{-50.0f, 7851.068, 7.956, 29392.499, 0.3},
         "    -50.     7851.        8.    29392.        0.   "},
        {{0.0f, 999999.49, -99999.4, 1000000.0, -1e6},
         "      0.   999999.   -99999.   *******   *******   "},
        {{1300.0f, 2030883.257, 64.29, 226647.0, 64.274},
         "   1300.   *******       64.   226647.       64.   "},
    };
    for (const RowCase& c : kCases) {
        SCOPED_TRACE(c.line);
        const std::vector<std::string> lines =
            lines_of(modes::co2::report(pad40("X"), {-60.0f}, {sample(), {c.row}}).text());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
    }
}

TEST(Co2Report, OneLinePerRowAfterTheHeading) {
    std::vector<IsochoreRow> rows;
    for (int k = 0; k < 28; ++k) rows.push_back({float(-50 + 50 * k), 1.0, 2.0, 3.0, 4.0});
    const std::vector<std::string> lines =
        lines_of(modes::co2::report(pad40("X"), {-50.0f}, {sample(), rows}).text());
    // Sixteen lines come before the rows, so index 16 is the first row, and k = 27 gives the last,
    // 1300.
    EXPECT_EQ(lines.size(), 16u + 28u);
    EXPECT_EQ(lines[16], "    -50.        1.        2.        3.        4.   ");
    EXPECT_EQ(lines.back(), "   1300.        1.        2.        3.        4.   ");
}

}  // namespace
