// The CO2-water mode end to end: dialogue, both homogenizations, the isochore rows,
// refusals, wide fields and every destination.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::pad40;
using e2e::value_after;

std::string answers(const std::string& name) {
    return e2e::read_file(e2e::e2e_file("chm/" + name + ".answers"));
}

const std::string kRowHeading = " T DEG C   P(BARS)    P(BARS)";

// The isochore rows after the column heading, up to the first line that is not a row.
std::vector<std::vector<double>> rows_of(const std::string& text) {
    return e2e::rows_after(text, kRowHeading);
}

// Report values, by the text that leads to them.
double co2_density(const std::string& t) { return value_after(t, " DEGREES C\n DENSITY: "); }
double vapour_pressure(const std::string& t) { return value_after(t, "\n PRESSURE: "); }
double water_density(const std::string& t) {
    const std::size_t at = t.find("VOLUME ESTIMATION:");
    return at == std::string::npos ? -1e30 : value_after(t.substr(at), "\n DENSITY: ");
}
double internal_pressure(const std::string& t) { return value_after(t, "INTERNAL PRESSURE: "); }
double bulk_density(const std::string& t) { return value_after(t, "INCLUSION DENSITY: "); }
double fraction(const std::string& t) { return value_after(t, "ESTIMATED: "); }

const std::string kHeading =
    "\n ISOCHORES: MRK AND GREENWOOD (IF CALCULATED)\n"
    "             MRK        HJG  \n" +
    kRowHeading + "\n";

TEST(ChmEndToEnd, GasHomogenizationGetsGreenwoodAtItsTableTemperatures) {
    const e2e::Run r = e2e::run_mode("chm", answers("gas"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dialogue =
        " ENTER THE IDENTIFICATION STRING FOR THE INCLUSION,\n"
        " PLEASE.NO MORE THAN 80 CHARACTERS(INCLUDING BLANKS).\n"
        " Now Enter Inclusion Label  : FI 1 GAS\n"
        " STRING  ENTERED  : " +
        pad40("FI 1 GAS") +
        "\n"
        " ENTER THE HOMOGENIZATION TEMPERATURE OF THE CO2\n"
        " PHASE, PLEASE. THIS TEMPERATURE, TH, MUST BE LESS\n"
        " THAN THE CRITICAL TEMPERATURE OF CO2, 31 DEGREES.\n"
        "  Now Enter Temperature(Deg C)  : 20\n"
        " VALUE ENTERED       :         20.0000000\n"
        " DID THE CO2 FRACTION HOMOGENIZE TO A LIQUID OR GAS?\n"
        " Now Answer Question   : gas\n"
        " VALUE  ENTERED  : " +
        pad40("GAS") +
        "\n"
        " ENTER THE TEMPERATURE AT WHICH THE CO2 VOLUME\n"
        " FRACTION WAS ESTIMATED, PLEASE. THIS TEMPERATURE\n"
        " SHOULD LIE BETWEEN TH AND 50 DEGREES C.\n"
        " Now Enter Temperature.(Deg C)  : 25\n"
        " VALUE ENTERED       :         25.0000000\n"
        " WHAT CO2 FRACTION (NOT PERCENT) WAS ESTIMATED?\n"
        " Answer Please     : 0.99\n"
        " VALUE ENTERED      :   9.899999E-001\n"
        "  Select one of the following \n"
        "  [ 1 ] Copy output to file   \n"
        "  [ 2 ] Send output to printer\n"
        "  [ 3 ] Display on screen     \n"
        " Enter number   : 3\n"
        " Value entered   :          3.0000000\n"
        "\n\n"
        " " +
        pad40("FI 1 GAS") +
        "\n"
        " PROPERTIES NEAR THE HOMOGENIZATION TEMPERATURE\n"
        "\n"
        " INCLUSION COMPOSITION: XH2O = ";
    EXPECT_EQ(r.out.substr(0, dialogue.size()), dialogue);
    EXPECT_NE(r.out.find("\n PROPERTIES OF THE CO2-RICH PHASE AT THE\n"
                         " HOMOGENIZATION TEMPERATURE:  20.00 DEGREES C\n DENSITY:  ."),
              std::string::npos);
    EXPECT_NE(r.out.find("\n THE CO2-RICH PHASE HOMOGENIZED TO A GAS   \n"
                         " PROPERTIES OF THE H2O-RICH PHASE AT THE\n"
                         " TEMPERATURE OF VOLUME ESTIMATION:  25.00 DEGREES C\n"),
              std::string::npos);
    EXPECT_NE(r.out.find(" VOLUME FRACTION OF CO2 ESTIMATED:  .990\n" + kHeading),
              std::string::npos);
    // Saturated CO2 vapour at 20 C, Span and Wagner (1996): 0.194202 g/cm3 at 57.2905 bar.
    EXPECT_NEAR(co2_density(r.out), 0.1942, 0.002);
    EXPECT_EQ(vapour_pressure(r.out), 57.3);

    const auto rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 13u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double t = 100.0 * double(i + 1);
        SCOPED_TRACE(testing::Message() << "t = " << t);
        EXPECT_EQ(rows[i][0], t);
        const bool greenwood = t == 500 || t == 600 || t == 700 || t == 800;
        ASSERT_EQ(rows[i].size(), greenwood ? 3u : 2u);
        if (greenwood) {
            EXPECT_LE(rows[i][2], 500.0);
            EXPECT_NEAR(rows[i][2], rows[i][1], 0.1 * rows[i][1]);
        }
    }
    // The last row, then the more-data question straight away.
    EXPECT_TRUE(
        r.out.ends_with("   \n DO YOU HAVE MORE DATA TO ENTER?(Y/N)n\n"
                        "Stop - Program terminated.\n"))
        << r.out;
}

TEST(ChmEndToEnd, LiquidHomogenizationHasOnlyTwoColumnRows) {
    e2e::TempDir dir;
    const e2e::Run r = e2e::run_mode("chm", answers("liquid"), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" Now Answer Question   : Liquid\n"
                         " VALUE  ENTERED  : " +
                         pad40("LIQUID") + "\n"),
              std::string::npos);
    EXPECT_NE(r.out.find(" Enter output file name :  liquid.txt\n"
                         "  File entered   : " +
                         pad40("liquid.txt") +
                         "\n"
                         " DO YOU HAVE MORE DATA TO ENTER?(Y/N)n\n"),
              std::string::npos);
    EXPECT_EQ(r.out.find("PROPERTIES NEAR"), std::string::npos);  // the report went to the file
    const std::string report = e2e::read_file(dir / "liquid.txt");
    EXPECT_TRUE(report.starts_with("\n\n " + pad40("FI 2 LIQUID") + "\n")) << report;
    EXPECT_NE(report.find("\n THE CO2-RICH PHASE HOMOGENIZED TO A LIQUID\n"), std::string::npos);
    EXPECT_NE(report.find(" VOLUME FRACTION OF CO2 ESTIMATED:  .300\n"), std::string::npos);
    // Saturated CO2 liquid at 20 C, Span and Wagner (1996): 0.773387 g/cm3 at 57.2905 bar.
    const double DC = co2_density(report);
    EXPECT_NEAR(DC, 0.7734, 0.002);
    EXPECT_EQ(vapour_pressure(report), 57.3);
    // Liquid CO2 heated from 20 to 25 C at constant density is compressed above its vapour
    // pressure at 25 C (64.34 bar); liquid water at 25 C and 79.1 bar, IAPWS-95: 1.000541.
    const double P = internal_pressure(report);
    EXPECT_GT(P, 64.4);
    EXPECT_LT(P, 100.0);
    const double DW = water_density(report);
    EXPECT_NEAR(DW, 1.000541 + (P - 79.1) * 4.5e-5, 3e-4);
    // Mass balance of 1 cm3: DB = 0.7 DW + 0.3 DC, within the printed digits.
    EXPECT_NEAR(bulk_density(report), 0.7 * DW + 0.3 * DC, 2e-6);
    const auto rows = rows_of(report);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front()[0], 100.0);
    for (const auto& row : rows) EXPECT_EQ(row.size(), 2u);
    EXPECT_TRUE(report.ends_with("   \n"));
}

TEST(ChmEndToEnd, ThAtZeroIncludesTheZeroRow) {
    e2e::TempDir dir;
    const e2e::Run r = e2e::run_mode("chm", answers("th_zero"), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = e2e::read_file(dir / "thzero.txt");
    EXPECT_NE(report.find(" HOMOGENIZATION TEMPERATURE:    .00 DEGREES C\n"), std::string::npos)
        << report;
    // Saturated CO2 liquid at 0 C, Span and Wagner (1996): 0.927432 g/cm3 at 34.8514 bar.
    EXPECT_NEAR(co2_density(report), 0.9274, 0.002);
    EXPECT_NEAR(vapour_pressure(report), 34.85, 0.06);
    // Liquid water at 10 C and 110 bar, IAPWS-95: 1.00485 g/cm3.
    EXPECT_NEAR(internal_pressure(report), 110.0, 10.0);
    EXPECT_NEAR(water_density(report), 1.00485, 6e-4);
    const auto rows = rows_of(report);
    ASSERT_EQ(rows.size(), 14u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], 100.0 * double(i));
        EXPECT_EQ(rows[i].size(), 2u);
    }
}

TEST(ChmEndToEnd, PressureTooWideForItsFieldIsAsterisks) {
    const e2e::Run r = e2e::run_mode("chm", answers("wide"));
    ASSERT_EQ(r.status, 0) << r.err;
    // Liquid CO2 of 1.15 g/cm3 (Span and Wagner 1996 at -50 C: 1.15456) heated to 500 C
    // holds far more than 9999.9 bar, the most F6.1 can show.
    EXPECT_NEAR(co2_density(r.out), 1.1546, 0.002);
    EXPECT_NEAR(vapour_pressure(r.out), 6.8, 0.05);
    EXPECT_NE(r.out.find(" TEMPERATURE OF VOLUME ESTIMATION: 500.00 DEGREES C\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("\n INTERNAL PRESSURE: ****** BARS\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" HOMOGENIZATION TEMPERATURE: -50.00 DEGREES C\n"), std::string::npos);
    EXPECT_EQ(rows_of(r.out).size(), 14u);  // TH below 0 C: every row
}

TEST(ChmEndToEnd, OutOfRangeAnswersAreAskedAgain) {
    const e2e::Run r = e2e::run_mode("chm", answers("refusals"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string above = " TH IS ABOVE THE CRITICAL TEMPERATURE OF CO2, 31.06 DEGREES.\n";
    const std::string th = "  Now Enter Temperature(Deg C)  : 31.07\n" + above +
                           "  Now Enter Temperature(Deg C)  : 35\n" + above +
                           "  Now Enter Temperature(Deg C)  : 31.06\n"
                           " VALUE ENTERED       :         31.0600000\n";
    EXPECT_NE(r.out.find(th), std::string::npos) << r.out;
    // Another first letter gets the liquid/gas prompt again, with no message.
    EXPECT_NE(r.out.find(" Now Answer Question   : x\n"
                         " Now Answer Question   : g\n"
                         " VALUE  ENTERED  : " +
                         pad40("GAS") + "\n"),
              std::string::npos);
    // TV is not checked: the first answer is taken.
    const std::string tv =
        " Now Enter Temperature.(Deg C)  : 31.06\n"
        " VALUE ENTERED       :         31.0600000\n";
    EXPECT_NE(r.out.find(tv), std::string::npos);
    const std::string outside = " THE CO2 FRACTION MUST LIE BETWEEN 0 AND 1.\n";
    const std::string f = " Answer Please     : 1.5\n" + outside + " Answer Please     : -0.1\n" +
                          outside +
                          " Answer Please     : 1\n"
                          " VALUE ENTERED      :          1.0000000\n";
    EXPECT_NE(r.out.find(f), std::string::npos);
    EXPECT_EQ(e2e::count_of(r.out, " VALUE ENTERED "), 3u);  // accepted answers only

    // All CO2 at the critical point: 0.466 g/cm3 and 73.8 bar, TV = TH takes that pressure.
    EXPECT_NE(r.out.find(" INCLUSION COMPOSITION: XH2O =  .0000 XCO2 = 1.0000\n"),
              std::string::npos);
    EXPECT_NEAR(co2_density(r.out), 0.466, 0.005);
    EXPECT_NEAR(vapour_pressure(r.out), 73.8, 0.05);
    EXPECT_EQ(internal_pressure(r.out), vapour_pressure(r.out));
    EXPECT_EQ(bulk_density(r.out), co2_density(r.out));
    EXPECT_EQ(fraction(r.out), 1.0);
    // A gas, but so dense that Greenwood's pressure is above 500 bar at 500 to 800 C: no
    // third column anywhere.
    const auto rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 13u);
    for (const auto& row : rows) EXPECT_EQ(row.size(), 2u);
    EXPECT_GT(rows[3][1], 500.0);
    EXPECT_EQ(r.out.find("NaN"), std::string::npos);
}

TEST(ChmEndToEnd, TwoInclusionsInOneRun) {
    e2e::TempDir dir;
    const e2e::Run r = e2e::run_mode("chm", answers("two_inclusions"), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(e2e::count_of(r.out, " Now Enter Inclusion Label  : "), 2u);
    EXPECT_EQ(e2e::count_of(r.out, " DO YOU HAVE MORE DATA TO ENTER?(Y/N)"), 2u);
    // 2.5 is not a menu number: it asks for a file name; yes clears and starts again.
    EXPECT_NE(r.out.find(" Enter number   : 2.5\n Value entered   :          2.5000000\n"
                         " Enter output file name :  water.txt\n"
                         "  File entered   : " +
                         pad40("water.txt") +
                         "\n"
                         " DO YOU HAVE MORE DATA TO ENTER?(Y/N)y\n"
                         " ENTER THE IDENTIFICATION STRING FOR THE INCLUSION,\n"),
              std::string::npos);

    // First: no CO2 fraction, volume estimated at TH itself.
    const std::string water = e2e::read_file(dir / "water.txt");
    EXPECT_TRUE(water.starts_with("\n\n " + pad40("FI 6 WATER ONLY") + "\n")) << water;
    EXPECT_NE(water.find(" INCLUSION COMPOSITION: XH2O = 1.0000 XCO2 =  .0000\n"),
              std::string::npos);
    EXPECT_EQ(bulk_density(water), water_density(water));
    EXPECT_NEAR(18.01534 / value_after(water, "MEAN MOLAR VOLUME: "), water_density(water), 1e-5);
    EXPECT_EQ(fraction(water), 0.0);
    // Span and Wagner (1996) at -20 C: 1.03166 g/cm3 and 19.6963 bar.
    EXPECT_NEAR(co2_density(water), 1.0317, 0.002);
    EXPECT_EQ(vapour_pressure(water), 19.7);
    EXPECT_EQ(internal_pressure(water), 19.7);
    EXPECT_EQ(rows_of(water).size(), 14u);

    // Second, on the screen: pure CO2 vapour of about 0.2 g/cm3 (it homogenizes at 20.72 C in
    // Span and Wagner 1996), whose isochore there runs through 104.48, 157.50, 208.47, 258.39
    // and 356.47 bar at 100, 200, 300, 400 and 600 C.
    const std::string second = r.out.substr(r.out.find("\n\n " + pad40("FI 7 CO2 ONLY")));
    EXPECT_NEAR(co2_density(second), 0.2, 0.001);
    EXPECT_EQ(bulk_density(second), co2_density(second));
    const auto rows = rows_of(second);
    ASSERT_EQ(rows.size(), 13u);
    struct Isochore {
        std::size_t row;
        double p;
    };
    constexpr Isochore kSpanWagner[] = {
        {0, 104.48}, {1, 157.50}, {2, 208.47}, {3, 258.39}, {5, 356.47}};
    for (const Isochore& c : kSpanWagner) {
        SCOPED_TRACE(testing::Message() << "t = " << rows[c.row][0]);
        EXPECT_NEAR(rows[c.row][1], c.p, 0.04 * c.p);
    }
    ASSERT_EQ(rows[5].size(), 3u);
    EXPECT_NEAR(rows[5][2], 356.47, 0.04 * 356.47);  // Greenwood at 600 C
    EXPECT_TRUE(
        r.out.ends_with(" DO YOU HAVE MORE DATA TO ENTER?(Y/N)n\n"
                        "Stop - Program terminated.\n"));
}

TEST(ChmEndToEnd, PrinterGetsTheWholeReport) {
    e2e::TempDir dir;
    e2e::Options o;
    o.args = {"chm"};
    o.cwd = dir.path();
    o.env = {{"QUARDO_PRINTER", "cat > printed.txt"}};
    const e2e::Run r = e2e::run_quardo(answers("printer"), o);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string printed = e2e::read_file(dir / "printed.txt");
    EXPECT_TRUE(printed.starts_with("\n\n " + pad40("FI 8 PRINTED") + "\n")) << printed;
    EXPECT_EQ(rows_of(printed).size(), 13u);
    EXPECT_TRUE(printed.ends_with("   \n"));
    EXPECT_EQ(r.out.find(" PROPERTIES NEAR THE HOMOGENIZATION"), std::string::npos);
    EXPECT_NE(r.out.find(" Enter number   : 2\n Value entered   :          2.0000000\n"
                         " DO YOU HAVE MORE DATA TO ENTER?(Y/N)n\n"),
              std::string::npos);
}

TEST(ChmEndToEnd, EndOfInputStopsTheRun) {
    const e2e::Run r = e2e::run_mode("chm", "FI 9\n20\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.ends_with("Stop - Program terminated.\n"));
}

}  // namespace
