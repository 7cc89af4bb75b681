// The two reports of the CO2-water-salt mode, written from given results.

#include "modes/chn/report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "driver/promptio.h"

namespace {

using namespace modes::chn;

// Filled with blanks to 40 characters, so the report starts with a label line of fixed length.
const std::string kLabel = driver::pad40("FI 7 QUARTZ VEIN");

// The melting temperature is set even when there is no clathrate. The salt-free report must then
// leave it out, which the comparison of its full text confirms.
Observations observations(eos::Phase phase, bool clathrate) {
    Observations o;
    o.TH = 20.5f;
    o.phase = phase;
    o.TV = 25.0f;
    o.F = 0.25f;
    o.Fw = 0.75f;
    o.clathrate = clathrate;
    o.Tm = 4.25f;
    return o;
}

// Sets the density and the two pressures, which both layouts print. The digits show the rounding:
// 0.1954321 becomes .195432, 57.34 becomes 57.3 and 63.21 becomes 63.2.
Co2Phase co2() {
    Co2Phase c{};
    c.DC = 0.1954321;
    c.PS = 57.34;
    c.P = 63.21;
    return c;
}

// A leading blank followed by the 40 characters of the filled label. It is shared because both
// reports open with the same line.
const std::string kLabelLine = " FI 7 QUARTZ VEIN                        \n";

TEST(ChnSaltFreeReport, WritesEveryStatementInItsLayout) {
    SaltFreeComposition comp{};
    comp.XH2O = 0.91234;
    comp.XCO2 = 0.08766;
    comp.DB = 0.95;
    comp.VM = 21.5;
    comp.DW = 0.9991;
    // The three rows cover a missing Greenwood pressure, a positive one and a negative one. The
    // missing one leaves its column empty, while -3.0 is printed like any other value.
    const std::vector<SaltFreeRow> rows = {
        {100.0, 123.4, std::nullopt}, {500.0, 456.7, 450.2}, {600.0, 512.3, -3.0}};
    // The type held in the second member, SaltFree here, goes together with the clathrate flag;
    // the two are set to agree.
    const driver::Report r = report(kLabel, observations(eos::Phase::vapour, false),
                                    Result{co2(), SaltFree{comp, rows}});
    // The properties of each phase are indented by five blanks under their heading. Adjacent
    // literals join into one string, so a newline missing from any of them would merge two report
    // lines.
    const std::string expected = "\n\n" + kLabelLine +
                                 " PROPERTIES NEAR THE HOMOGENIZATION TEMPERATURE\n"
                                 "\n"
                                 " INCLUSION COMPOSITION: XH2O =  .9123 XCO2 =  .0877\n"
                                 " INCLUSION DENSITY:  .950000\n"
                                 " MEAN MOLAR VOLUME:  21.5000\n"
                                 " PROPERTIES OF THE CO2-RICH PHASE AT THE\n"
                                 " HOMOGENIZATION TEMPERATURE:  20.50 DEGREES C\n"
                                 "     DENSITY:  .195432\n"
                                 "     PRESSURE:   57.3 BARS\n"
                                 "     THE CO2-RICH PHASE HOMOGENIZED TO A GAS   \n"
                                 " PROPERTIES OF THE H2O-RICH PHASE AT THE\n"
                                 " TEMPERATURE OF VOLUME ESTIMATION:  25.00 DEGREES C\n"
                                 "     DENSITY:  .999100\n"
                                 "     INTERNAL PRESSURE:   63.2 BARS\n"
                                 "     VOLUME FRACTION OF CO2 ESTIMATED:  .250\n"
                                 "\n"
                                 " ISOCHORES: MRK AND GREENWOOD (IF CALCULATED)\n"
                                 "             MRK        HJG  \n"
                                 " T DEG C   P(BARS)    P(BARS)\n"
                                 "    100.      123.   \n"
                                 "    500.      457.      450.   \n"
                                 "    600.      512.       -3.   \n";
    EXPECT_EQ(r.text(), expected);
}

TEST(ChnSaltFreeReport, LiquidPhaseIsWrittenInFull) {
    // An all-zero composition and an empty table are enough, because the phase line comes from the
    // observations alone. Its last word fills the field, so no blanks follow it.
    const driver::Report r = report(kLabel, observations(eos::Phase::liquid, false),
                                    Result{co2(), SaltFree{SaltFreeComposition{}, {}}});
    EXPECT_NE(r.text().find("     THE CO2-RICH PHASE HOMOGENIZED TO A LIQUID\n"),
              std::string::npos);
}

TEST(ChnClathrateReport, WritesEveryStatementInItsLayout) {
    ClathrateComposition comp{};
    comp.XH2O = 0.85;
    comp.XNACL = 0.05;
    comp.XCO2 = 0.1;
    comp.MS = 1.234;
    // The composition of the solution is given separately from the mole fractions of the
    // inclusion. Worked out from XNACL and XH2O it would be 0.05 / 0.90 = .0556, so the .0217 in
    // the expected text shows that the stored value is printed.
    comp.XS = 0.0217;
    comp.W = 6.73;
    comp.DW = 1.0423;
    comp.DB = 1.0012;
    // Printed with three decimals as 20.123, where the salt-free report gives the molar volume
    // four.
    comp.VM = 20.1234;
    // The rows cover a negative pressure, a missing one and an ordinary one. Pressures are rounded
    // to whole bars, -1234.4 to -1234. and 2345.6 to 2346.; the missing one keeps its row, with
    // the temperature followed by blanks.
    const std::vector<ClathrateRow> rows = {{0.0, -1234.4}, {100.0, std::nullopt}, {400.0, 2345.6}};
    // Holding Clathrate in the result and passing true for the flag selects the longer layout,
    // with the aqueous phase, the melting temperature and one pressure column.
    const driver::Report r = report(kLabel, observations(eos::Phase::liquid, true),
                                    Result{co2(), Clathrate{comp, rows}});
    // Densities have six decimals, so 1.0423 becomes 1.042300, with its leading digit, while
    // 0.1954321 becomes .195432, without a zero before the point. The validity note is part of the
    // fixed text and appears whatever the rows contain: the 0 and 100 degree rows lie outside the
    // range it states and are written all the same.
    const std::string expected = "\n\n" + kLabelLine +
                                 " OBSERVATIONAL DATA AND INCLUSION PROPERTIES\n"
                                 "\n"
                                 " INCLUSION COMPOSITION\n"
                                 "     MOLE FRACTIONS:\n"
                                 "        H2O:    .8500\n"
                                 "        NACL:   .0500\n"
                                 "        CO2   .1000\n"
                                 "\n"
                                 "     AQUEOUS PHASE COMPOSITION:\n"
                                 "        MOLALITY (MOLES NACL/1000 G H2O):  1.234\n"
                                 "        MOLE FRACTION NACL:  .0217\n"
                                 "        WT PERCENT NACL:   6.73\n"
                                 "\n"
                                 " OBSERVATIONAL TEMPERATURES AND INFERRED DATA\n"
                                 "     PROPERTIES OF THE CO2-RICH PHASE AT THE\n"
                                 "     HOMOGENIZATION TEMPERATURE:  20.50 DEGREES C\n"
                                 "        DENSITY:  .195432\n"
                                 "        PRESSURE:   57.3 BARS\n"
                                 "        THE CO2-RICH PHASE HOMOGENIZED TO A LIQUID\n"
                                 "\n"
                                 "     PROPERTIES OF THE H2O-RICH PHASE AT THE\n"
                                 "     TEMPERATURE OF VOLUME ESTIMATION:  25.00DEGREES C\n"
                                 "        DENSITY: 1.042300\n"
                                 "        INTERNAL PRESSURE:   63.2BARS\n"
                                 "        VOLUME FRACTION OF CO2 ESTIMATED:  .250\n"
                                 "\n"
                                 "     CLATHRATE MELTING TEMPERATURE:   4.25 DEGREES C\n"
                                 "\n"
                                 "     INCLUSION DENSITY: 1.001200 GM/CC\n"
                                 "     INCLUSION MOLAR VOLUME:   20.123\n"
                                 "\n"
                                 "\n"
                                 " ISOCHORES FROM BOWERS AND HELGESON (1983)\n"
                                 " DATA ARE THOUGHT VALID FOR NACL CONTENTS LESS\n"
                                 " 35 WT PERCENT, TEMPERATURES IN THE RANGE,\n"
                                 " 350 TO 600 DEGREES C AND PRESSURES IN THE RANGE\n"
                                 " 500 TO 2000 BARS. USE OTHERS AT YOUR OWN RISK.\n"
                                 "      0.    -1234.   \n"
                                 "    100.             \n"
                                 "    400.     2346.   \n";
    // One comparison of the complete text covers the order of the statements, the empty lines and
    // the trailing blanks, so a change to any field width has to be repeated in the expected text.
    EXPECT_EQ(r.text(), expected);
}

}  // namespace
