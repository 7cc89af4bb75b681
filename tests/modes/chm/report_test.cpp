// The report of the CO2-water mode, written from given results.

#include "modes/chm/report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "driver/promptio.h"

namespace {

using namespace modes::chm;

// The label is 16 characters long and is filled with 24 blanks to 40, which is why the expected
// label line ends in blanks.
const std::string kLabel = driver::pad40("FI 7 QUARTZ VEIN");

// The values are exact in binary, so the printed digits depend on the format alone and not on how
// a decimal was rounded to float.
Observations observations(eos::Phase phase) {
    Observations o;
    o.TH = 20.5f;
    o.phase = phase;
    o.TV = 25.0f;
    o.F = 0.25f;
    o.Fw = 0.75f;
    return o;
}

// Starts from zeros and sets the values the assertions rely on. They are chosen for their digits
// and need not agree with one another, since the report is expected to write what it is given.
Result results(std::vector<SaltFreeRow> rows) {
    Result r{};
    r.co2.DC = 0.1954321;
    r.co2.PS = 57.34;
    r.co2.P = 63.21;
    r.comp.XH2O = 0.91234;
    r.comp.XCO2 = 0.08766;
    r.comp.DB = 0.95;
    r.comp.VM = 21.5;
    r.comp.DW = 0.9991;
    r.rows = std::move(rows);
    return r;
}

TEST(ChmReport, WritesEveryStatementInItsLayout) {
    // Greenwood's column only where it is not exactly 0, negative values included.
    const driver::Report r = report(
        kLabel, observations(eos::Phase::vapour),
        results({{100.0, 123.4, std::nullopt}, {500.0, 456.7, 450.2}, {600.0, 512.3, -3.0}}));
    // The text is compared to the last blank. Values are rounded to the field, 0.08766 to .0877
    // and 456.7 to 457., and fractions below one have no leading zero. A missing Greenwood value
    // leaves its column empty, and GAS is filled with blanks to the length of LIQUID.
    const std::string expected =
        "\n\n"
        " FI 7 QUARTZ VEIN                        \n"
        " PROPERTIES NEAR THE HOMOGENIZATION TEMPERATURE\n"
        "\n"
        " INCLUSION COMPOSITION: XH2O =  .9123 XCO2 =  .0877\n"
        " INCLUSION DENSITY:  .950000\n"
        " MEAN MOLAR VOLUME:  21.5000\n"
        " PROPERTIES OF THE CO2-RICH PHASE AT THE\n"
        " HOMOGENIZATION TEMPERATURE:  20.50 DEGREES C\n"
        " DENSITY:  .195432\n"
        " PRESSURE:   57.3 BARS\n"
        " THE CO2-RICH PHASE HOMOGENIZED TO A GAS   \n"
        " PROPERTIES OF THE H2O-RICH PHASE AT THE\n"
        " TEMPERATURE OF VOLUME ESTIMATION:  25.00 DEGREES C\n"
        " DENSITY:  .999100\n"
        " INTERNAL PRESSURE:   63.2 BARS\n"
        " VOLUME FRACTION OF CO2 ESTIMATED:  .250\n"
        "\n"
        " ISOCHORES: MRK AND GREENWOOD (IF CALCULATED)\n"
        "             MRK        HJG  \n"
        " T DEG C   P(BARS)    P(BARS)\n"
        "    100.      123.   \n"
        "    500.      457.      450.   \n"
        "    600.      512.       -3.   \n";
    EXPECT_EQ(r.text(), expected);
}

// LIQUID fills the phase field with no blanks after it. Without rows the table heading is the end
// of the text, with no closing line.
TEST(ChmReport, LiquidPhaseIsWrittenInFullAndAnEmptyTableEndsAtItsHeading) {
    const driver::Report r = report(kLabel, observations(eos::Phase::liquid), results({}));
    EXPECT_NE(r.text().find("\n THE CO2-RICH PHASE HOMOGENIZED TO A LIQUID\n"), std::string::npos);
    EXPECT_TRUE(r.text().ends_with(" T DEG C   P(BARS)    P(BARS)\n"));
}

TEST(ChmReport, ValuesTooWideForTheirFieldsAreAsterisks) {
    Observations o = observations(eos::Phase::liquid);
    // -100.00 takes seven characters and the field has six, so the entire field turns to
    // asterisks; no digits are cut off.
    o.TH = -100.0f;  // F6.2 has no room for the sign
    // The pressure needs nine characters as 12345678. and its column has seven. The row is still
    // written, with its temperature intact.
    Result r = results({{0.0, 12345678.0, std::nullopt}});
    // One step past the limit: 10000.0 needs seven characters.
    r.co2.P = 10000.0;  // F6.1 holds at most 9999.9
    const std::string text = report(kLabel, o, r).text();
    EXPECT_NE(text.find(" HOMOGENIZATION TEMPERATURE: ****** DEGREES C\n"), std::string::npos);
    EXPECT_NE(text.find(" INTERNAL PRESSURE: ****** BARS\n"), std::string::npos);
    EXPECT_NE(text.find("\n      0.   *******   \n"), std::string::npos);
}

// F and Fw contradict each other here to show which one is read: 1 - 0.123 prints as .877, while F
// would print as .000.
TEST(ChmReport, FractionIsOneMinusTheStoredWaterFraction) {
    Observations o = observations(eos::Phase::liquid);
    o.F = 0.0f;  // not what is printed
    o.Fw = 0.123f;
    EXPECT_NE(
        report(kLabel, o, results({})).text().find(" VOLUME FRACTION OF CO2 ESTIMATED:  .877\n"),
        std::string::npos);
}

}  // namespace
