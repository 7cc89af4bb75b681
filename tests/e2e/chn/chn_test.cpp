// The CO2-water-salt mode end to end: dialogue, both branches, refusals and destinations.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::pad40;
using e2e::rows_after;
using e2e::value_after;

// Loads the scripted keyboard input for one run. The argument is a bare name, so "edges" becomes
// chn/edges.answers; the lookup of the directory is left to e2e_file.
std::string answers(const std::string& name) {
    return e2e::read_file(e2e::e2e_file("chn/" + name + ".answers"));
}

// These are the last heading lines before the isochore rows, one for each form of the report.
// rows_after starts reading behind them, so a change in the printed heading must be made here too
// or the row checks lose their anchor.
const std::string kSaltFreeHeading = " T DEG C   P(BARS)    P(BARS)";
const std::string kClathrateHeading = " 500 TO 2000 BARS. USE OTHERS AT YOUR OWN RISK.";

// Covers the branch without a clathrate from the first prompt to the closing line, with a gas, for
// which some isochore rows carry a third column.
TEST(ChnEndToEnd, GasWithoutClathrateGetsGreenwoodAtItsTableTemperatures) {
    const e2e::Run r = e2e::run_mode("chn", answers("gas_saltfree"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The dialogue is compared character for character, blanks included. The echoes show the
    // answer as the program took it, not as it was typed: gas comes back as GAS and n as NO, both
    // padded to 40 characters.
    const std::string dialogue =
        " ENTER THE IDENTIFICATION STRING FOR THE INCLUSION,\n"
        " PLEASE.NO MORE THAN 40 CHARACTERS(INCLUDING BLANKS).\n"
        " Now enter inclusion label  : FI 1 GAS NO CLATHRATE\n"
        " String entered   : " +
        pad40("FI 1 GAS NO CLATHRATE") +
        "\n"
        " ENTER THE HOMOGENIZATION TEMPERATURE OF THE CO2\n"
        " PHASE, PLEASE. THIS TEMPERATURE, TH, MUST BE LESS\n"
        " THAN THE CRITICAL TEMPERATURE OF CO2, 31 DEGREES.\n"
        " Enter temperature   :  20\n"
        "  Value entered     :         20.0000000\n"
        " DID THE CO2 FRACTION HOMOGENIZE TO A LIQUID OR GAS?\n"
        " Enter liquid/gas    :  gas\n"
        "  String entered    : " +
        pad40("GAS") +
        "\n"
        " ENTER THE TEMPERATURE AT WHICH THE CO2 VOLUME\n"
        " FRACTION WAS ESTIMATED, PLEASE. THIS TEMPERATURE\n"
        " SHOULD LIE BETWEEN TH AND 50 DEGREES C.\n"
        " Enter temperature  : 25\n"
        "  Value entered  :         25.0000000\n"
        " WHAT CO2 FRACTION (NOT PERCENT) WAS ESTIMATED?\n"
        " Enter co2 fraction  : 0.99\n"
        "  Value entered   :   9.899999E-001\n"
        " DO YOU HAVE A FINAL MELTING TEMPERATURE FOR A\n"
        " CLATHRATE IN THIS INCLUSION? PLEASE ENTER YES\n"
        " Answer yes or no  :  n\n"
        " String entered  : " +
        pad40("NO") +
        "\n"
        "  Select one of the following \n"
        "  [ 1 ] Copy output to file   \n"
        "  [ 2 ] Send output to printer\n"
        "  [ 3 ] Display on screen     \n"
        " Enter number   : 3\n"
        " Value entered   :          3.0000000\n"
        "\n\n"
        " " +
        pad40("FI 1 GAS NO CLATHRATE") +
        "\n"
        " PROPERTIES NEAR THE HOMOGENIZATION TEMPERATURE\n";
    // Only the front of the output is compared, because computed values follow. If the output is
    // shorter than expected, substr returns what there is and the comparison fails with both texts
    // shown.
    EXPECT_EQ(r.out.substr(0, dialogue.size()), dialogue);
    // GAS carries three trailing blanks, which makes it as wide as LIQUID in the same sentence.
    EXPECT_NE(r.out.find("     THE CO2-RICH PHASE HOMOGENIZED TO A GAS   \n"), std::string::npos);
    // Saturated CO2 at 20 C: vapour about 0.19 g/cm3 at about 57.3 bar.
    EXPECT_NEAR(value_after(r.out, "\n     DENSITY: "), 0.19, 0.01);
    // Equality is possible because the number is read back from text with one decimal. The newline
    // and the indent in the search text keep it from stopping at the INTERNAL PRESSURE line.
    EXPECT_EQ(value_after(r.out, "\n     PRESSURE: "), 57.3);
    EXPECT_NE(r.out.find(" ISOCHORES: MRK AND GREENWOOD (IF CALCULATED)\n"
                         "             MRK        HJG  \n" +
                         kSaltFreeHeading + "\n"),
              std::string::npos);

    // TH is 20 C here, so the row for 0 C is missing and the rows run from 100 to 1300 C. Index i
    // therefore stands for 100 (i + 1) degrees: i = 4 is the 500 C row.
    const auto rows = rows_after(r.out, kSaltFreeHeading);
    ASSERT_EQ(rows.size(), 13u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double t = 100.0 * double(i + 1);
        SCOPED_TRACE(testing::Message() << "t = " << t);
        EXPECT_EQ(rows[i][0], t);
        const bool greenwood = t == 500 || t == 600 || t == 700 || t == 800;
        // The width has to be asserted before the third column is read below, since the other rows
        // have only two entries.
        ASSERT_EQ(rows[i].size(), greenwood ? 3u : 2u);
        if (greenwood) {
            // A dilute CO2-rich gas: both equations near the ideal RT/V, below 500 bar.
            EXPECT_LE(rows[i][2], 500.0);
            EXPECT_NEAR(rows[i][2], rows[i][1], 0.1 * rows[i][1]);
        }
    }
    EXPECT_NE(r.out.find("   \n \n DO YOU HAVE MORE DATA ?(Y/N)n\nStop - Program terminated.\n"),
              std::string::npos);
}

// With a clathrate the third menu entry reads "None of the above", yet choosing it still puts the
// report on the screen. The test ties that choice to the report that follows it.
TEST(ChnEndToEnd, LiquidWithClathrateUsesTheVariantMenuAndStillShowsTheReport) {
    const e2e::Run r = e2e::run_mode("chn", answers("liquid_clathrate"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string clathrate =
        " Answer yes or no  :  yes\n"
        " String entered  : " +
        pad40("YES") +
        "\n"
        " WHAT IS THE FINAL MELTING TEMPERATURE\n"
        " OF THE CLATHRATE?\n"
        " Enter temperature  : 5\n"
        "  Value entered    :          5.0000000\n"
        "  Select one of the following \n"
        "  [ 1 ] Copy output to file   \n"
        "  [ 2 ] Send output to printer\n"
        "  [ 3 ] None of the above     \n"
        " Enter number   : 3\n"
        " Value entered   :          3.0000000\n"
        "\n\n"
        " " +
        pad40("FI 2 LIQUID CLATHRATE") +
        "\n"
        " OBSERVATIONAL DATA AND INCLUSION PROPERTIES\n";
    // One search text spans the clathrate question, the menu and the first report lines, so it
    // also proves that nothing is printed between the choice of 3 and the report.
    EXPECT_NE(r.out.find(clathrate), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  String entered    : " + pad40("LIQUID") + "\n"), std::string::npos);
    EXPECT_NE(r.out.find("        THE CO2-RICH PHASE HOMOGENIZED TO A LIQUID\n"),
              std::string::npos);
    // Tm = 5: W = 0.05286 (10 - 5)(5 + 29.361) = 9.0816 wt%, XS = 0.02987, 1.7092 mol/kg.
    EXPECT_NE(r.out.find("        MOLALITY (MOLES NACL/1000 G H2O):  1.709\n"
                         "        MOLE FRACTION NACL:  .0299\n"
                         "        WT PERCENT NACL:   9.08\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("     CLATHRATE MELTING TEMPERATURE:   5.00 DEGREES C\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("        VOLUME FRACTION OF CO2 ESTIMATED:  .300\n"), std::string::npos);
    // Saturated liquid CO2 at 20 C: about 0.77 g/cm3.
    EXPECT_NEAR(value_after(r.out, "\n        DENSITY: "), 0.77, 0.01);
    EXPECT_EQ(value_after(r.out, "\n        PRESSURE: "), 57.3);
    // The mole fractions printed add up to one within their rounding.
    const double sum = value_after(r.out, "H2O:  ") + value_after(r.out, "NACL: ") +
                       value_after(r.out, "\n        CO2 ");
    // Three fractions are printed with four decimals, each off by at most 0.00005, so their sum
    // may miss one by 3 x 0.00005 = 1.5e-4.
    EXPECT_NEAR(sum, 1.0, 1.5e-4);
    const auto rows = rows_after(r.out, kClathrateHeading);
    ASSERT_EQ(rows.size(), 13u);
    // Two entries per row means temperature and one pressure: no Greenwood column appears for this
    // inclusion.
    for (const auto& row : rows) EXPECT_EQ(row.size(), 2u);
    EXPECT_NE(r.out.find(" \n DO YOU HAVE MORE DATA ?(Y/N)n\nStop - Program terminated.\n"),
              std::string::npos);
}

// Zero is the edge for the first row: a TH of exactly 0 C keeps the 0 C row, while a TH of 20 C
// drops it.
TEST(ChnEndToEnd, ThAtZeroIncludesTheZeroRow) {
    e2e::TempDir dir;
    // The run works inside the temporary directory, so the plain file name given in the answers
    // ends up there and can be read back below.
    const e2e::Run r = e2e::run_mode("chn", answers("th_zero"), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" Enter output file name :  thzero.txt\n"
                         "  File entered   : " +
                         pad40("thzero.txt") + "\n"),
              std::string::npos);
    const std::string report = e2e::read_file(dir / "thzero.txt");
    EXPECT_TRUE(report.starts_with("\n\n " + pad40("FI 3 TH ZERO") + "\n")) << report;
    // The label alone would not do as a search text, because the dialogue echoes it as well. Only
    // the label followed by the report's first heading shows that the report itself was printed.
    EXPECT_EQ(r.out.find("FI 3 TH ZERO                            \n PROPERTIES"),
              std::string::npos);  // the report went to the file only
    const auto rows = rows_after(report, kSaltFreeHeading);
    // From 0 to 1300 C in steps of 100 makes 14 rows, one more than when TH is above zero.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.front()[0], 0.0);
    EXPECT_EQ(rows.back()[0], 1300.0);
    for (const auto& row : rows) EXPECT_EQ(row.size(), 2u);  // liquid: MRK only
    // Saturated CO2 at 0 C: liquid about 0.93 g/cm3 at about 34.8 bar.
    EXPECT_NEAR(value_after(report, "\n     DENSITY: "), 0.93, 0.01);
    EXPECT_NEAR(value_after(report, "\n     PRESSURE: "), 34.8, 0.05);
}

// When the volume fraction is estimated at TH itself, the CO2 has not been heated past
// homogenization, so the internal pressure must be the vapour pressure already printed.
TEST(ChnEndToEnd, TvEqualToThTakesTheVapourPressure) {
    const e2e::Run r = e2e::run_mode("chn", answers("tv_equals_th"));
    ASSERT_EQ(r.status, 0) << r.err;
    const double PS = value_after(r.out, "\n     PRESSURE: ");
    EXPECT_EQ(PS, 57.3);
    EXPECT_EQ(value_after(r.out, "\n     INTERNAL PRESSURE: "), PS);
    // Water at 20 C and 57 bar: IAPWS-95 about 1.0008 g/cm3.
    EXPECT_NEAR(value_after(r.out, "ESTIMATION:  20.00 DEGREES C\n     DENSITY: "), 1.0008, 0.0005);
}

TEST(ChnEndToEnd, DenseBrineIsochoreRunsFromNegativeToThousandsOfBar) {
    e2e::TempDir dir;
    const e2e::Run r = e2e::run_mode("chn", answers("clathrate_example"), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = e2e::read_file(dir / "brine.txt");
    // Tm = 0.5: W = 0.05286 (9.5)(29.861) = 14.995 wt%.
    EXPECT_NE(report.find("        WT PERCENT NACL:  15.00\n"), std::string::npos) << report;
    EXPECT_NEAR(value_after(report, "\n        CO2 "), 0.10, 0.01);
    const auto rows = rows_after(report, kClathrateHeading);
    ASSERT_EQ(rows.size(), 14u);  // TH below 0 C: every row
    EXPECT_EQ(rows[0][0], 0.0);
    EXPECT_LT(rows[0][1], 0.0);  // negative, written as it is
    // Checks the raw text as well as the parsed number: the 0 C row comes directly after the
    // heading and its pressure starts with a minus sign.
    EXPECT_NE(report.find(kClathrateHeading + "\n      0.    -"), std::string::npos);
    // The 0 C row is present here, so the index times 100 is the temperature: 4 is 400 C and 6 is
    // 600 C. With 13 rows the same indices would mean 500 and 700 C.
    for (int i : {4, 6}) {
        SCOPED_TRACE(testing::Message() << "t = " << rows[std::size_t(i)][0]);
        EXPECT_EQ(rows[std::size_t(i)][0], 100.0 * i);
        EXPECT_GT(rows[std::size_t(i)][1], 1000.0);
        EXPECT_LT(rows[std::size_t(i)][1], 10000.0);
    }
    // The report ends with its last row; no volume-fraction note follows.
    EXPECT_TRUE(report.ends_with("   \n"));
    // The last temperature must occur exactly once, which rules out a repeated final row.
    EXPECT_EQ(e2e::count_of(report, "\n   1300."), 1u);
}

TEST(ChnEndToEnd, OutOfRangeAnswersAreAskedAgain) {
    const e2e::Run r = e2e::run_mode("chn", answers("refusals"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The limit itself is allowed: 31.07 is refused and 31.06 is taken. A refused answer gets the
    // message and the same prompt again, without a "Value entered" line.
    const std::string th =
        " Enter temperature   :  31.07\n"
        " TH IS ABOVE THE CRITICAL TEMPERATURE OF CO2, 31.06 DEGREES.\n"
        " Enter temperature   :  35\n"
        " TH IS ABOVE THE CRITICAL TEMPERATURE OF CO2, 31.06 DEGREES.\n"
        " Enter temperature   :  31.06\n"
        "  Value entered     :         31.0600000\n";
    EXPECT_NE(r.out.find(th), std::string::npos) << r.out;
    // Another first letter gets the liquid/gas prompt again, with no message.
    EXPECT_NE(r.out.find(" Enter liquid/gas    :  x\n"
                         " Enter liquid/gas    :  g\n"
                         "  String entered    : " +
                         pad40("GAS") + "\n"),
              std::string::npos);
    // Both sides of the range are tried, and 1 is accepted, so the upper end belongs to the range.
    const std::string f =
        " Enter co2 fraction  : 1.5\n"
        " THE CO2 FRACTION MUST LIE BETWEEN 0 AND 1.\n"
        " Enter co2 fraction  : -0.1\n"
        " THE CO2 FRACTION MUST LIE BETWEEN 0 AND 1.\n"
        " Enter co2 fraction  : 1\n"
        "  Value entered   :          1.0000000\n";
    EXPECT_NE(r.out.find(f), std::string::npos);
    const std::string tm_message =
        " THE MELTING TEMPERATURE MUST LIE BETWEEN -29.361 AND 10 DEGREES C.\n";
    // 12 and -30 are plainly outside, and -29.362 misses the lower limit by only 0.001. The upper
    // limit 10 is accepted; there the factor (10 - Tm) is zero, which is why the salt content
    // below comes out as nothing.
    const std::string tm = " Enter temperature  : 12\n" + tm_message +
                           " Enter temperature  : -30\n" + tm_message +
                           " Enter temperature  : -29.362\n" + tm_message +
                           " Enter temperature  : 10\n"
                           "  Value entered    :         10.0000000\n";
    EXPECT_NE(r.out.find(tm), std::string::npos);
    // All CO2 with a pure-water clathrate: XCO2 = 1, W = 0.
    EXPECT_NE(r.out.find("        H2O:    .0000\n        NACL:   .0000\n        CO2  1.0000\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("        WT PERCENT NACL:    .00\n"), std::string::npos);
    // The search is case sensitive, so both spellings of a value that is not a number are looked
    // for.
    EXPECT_EQ(r.out.find("NaN"), std::string::npos);
    EXPECT_EQ(r.out.find("nan"), std::string::npos);
    // At the critical point the saturated densities meet near 0.466 g/cm3, 73.8 bar.
    EXPECT_NEAR(value_after(r.out, "\n        DENSITY: "), 0.466, 0.005);
    EXPECT_NEAR(value_after(r.out, "\n        PRESSURE: "), 73.8, 0.05);
}

// The opposite corner to the refusals run: no CO2 at all, and the melting temperature at its lower
// end. There the factor (Tm + 29.361) vanishes instead, so W is again 0 and the inclusion is pure
// water.
TEST(ChnEndToEnd, NoCo2AndTheLowestMeltingTemperature) {
    const e2e::Run r = e2e::run_mode("chn", answers("edges"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("        H2O:   1.0000\n        NACL:   .0000\n        CO2   .0000\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("        WT PERCENT NACL:    .00\n"), std::string::npos);
    EXPECT_NE(r.out.find("        VOLUME FRACTION OF CO2 ESTIMATED:  .000\n"), std::string::npos);
    // Pure water from the fit at 22 C (IAPWS-95 0.99777), a few 1e-4 low; bulk density alike.
    const double DW = value_after(r.out, "ESTIMATION:  22.00DEGREES C\n        DENSITY: ");
    // The search text above has no blank before DEGREES, as this form of the report prints it; the
    // form without a clathrate does have one.
    EXPECT_NEAR(DW, 0.9975, 0.0005);
    // Without CO2 the whole inclusion is the water phase, so the two printed densities must agree
    // to the last digit.
    EXPECT_EQ(value_after(r.out, "     INCLUSION DENSITY: "), DW);
}

// Runs both forms of the report in one session, so that anything carried over from the first
// inclusion into the second would show up in the menu, the headings or the rows.
TEST(ChnEndToEnd, TwoInclusionsInOneRunEachToItsFile) {
    e2e::TempDir dir;
    const e2e::Run r = e2e::run_mode("chn", answers("two_inclusions"), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(e2e::count_of(r.out, " Now enter inclusion label  : "), 2u);
    EXPECT_EQ(e2e::count_of(r.out, " DO YOU HAVE MORE DATA ?(Y/N)"), 2u);
    // Each menu wording must appear once: the first inclusion has no clathrate and gets the screen
    // entry, the second has one and gets the other.
    EXPECT_EQ(e2e::count_of(r.out, "  [ 3 ] Display on screen     \n"), 1u);
    EXPECT_EQ(e2e::count_of(r.out, "  [ 3 ] None of the above     \n"), 1u);
    EXPECT_NE(r.out.find(" DO YOU HAVE MORE DATA ?(Y/N)y\n"
                         " ENTER THE IDENTIFICATION STRING FOR THE INCLUSION,\n"),
              std::string::npos);
    // 2.5 is not a menu number: it asks for a file name.
    EXPECT_NE(r.out.find(" Enter number   : 2.5\n Value entered   :          2.5000000\n"
                         " Enter output file name :  second.txt\n"),
              std::string::npos);
    const std::string first = e2e::read_file(dir / "first.txt");
    const std::string second = e2e::read_file(dir / "second.txt");
    // The first heading after the label differs between the two forms, so these checks also show
    // that each file received the right report.
    EXPECT_TRUE(first.starts_with("\n\n " + pad40("FI 8 FIRST") + "\n PROPERTIES NEAR"));
    EXPECT_TRUE(second.starts_with("\n\n " + pad40("FI 9 SECOND") + "\n OBSERVATIONAL DATA"));
    EXPECT_EQ(rows_after(first, kSaltFreeHeading).size(), 13u);
    EXPECT_EQ(rows_after(second, kClathrateHeading).size(), 13u);
    // Tm = -3: W = 0.05286 (13)(26.361) = 18.11 wt%.
    EXPECT_NE(second.find("        WT PERCENT NACL:  18.11\n"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with(" DO YOU HAVE MORE DATA ?(Y/N)n\nStop - Program terminated.\n"));
}

TEST(ChnEndToEnd, PrinterGetsTheWholeReport) {
    e2e::TempDir dir;
    e2e::Options o;
    o.args = {"chn"};
    o.cwd = dir.path();
    // The variable holds a shell command that receives the report on its standard input. Here cat
    // stores it in the working directory, so no real printer is needed.
    o.env = {{"QUARDO_PRINTER", "cat > printed.txt"}};
    const e2e::Run r = e2e::run_quardo(answers("printer"), o);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string printed = e2e::read_file(dir / "printed.txt");
    EXPECT_TRUE(printed.starts_with("\n\n " + pad40("FI 10 PRINTED") + "\n")) << printed;
    EXPECT_EQ(rows_after(printed, kSaltFreeHeading).size(), 13u);
    // A printed report must not appear on the screen as well.
    EXPECT_EQ(r.out.find(" PROPERTIES NEAR THE HOMOGENIZATION"), std::string::npos);
}

// The input stops after TH, with the liquid or gas question still open. The closing line is the
// same as after a normal end, so the exit status of 1 is what tells the two apart.
TEST(ChnEndToEnd, EndOfInputStopsTheRun) {
    const e2e::Run r = e2e::run_mode("chn", "FI 11\n20\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.ends_with("Stop - Program terminated.\n"));
}

}  // namespace
