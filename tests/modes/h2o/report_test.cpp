// The report of the "h2o" mode.

#include "modes/h2o/report.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/promptio.h"
#include "modes/h2o/calc.h"

namespace {

using modes::h2o::Observations;
using modes::h2o::report;
using modes::h2o::Result;

// Hand-made results, so that every field below follows from the layout rules alone.
Result sample() {
    Result r{};
    // 150.0 + 273.15 gives 423.15 K. The temperature line of the report follows the observation
    // instead, so tests that reuse this sample with another temperature leave THK as it is.
    r.THK = 150.0f + 273.15f;
    r.P = 4.754f;
    r.rhoL = 0.95f;
    r.rhoV = 0.0025f;
    r.n = 1001;
    // The mantissa is printed below one, so 1.5e-6 becomes .1500E-05, that is 0.15 times ten to
    // the minus five.
    r.max_correction = 1.5e-6f;
    r.vL = 1.0526316f;
    r.vV = 400.0f;
    // VL and VV have no line in the expected report; changing them must leave the text as it is.
    r.VL = 18.96f;
    r.VV = 7206.1f;
    // The values sit close to rounding limits: 5.49 prints as 5. and 5.5 as 6., 131.6 as 132. and
    // 1044.4 as 1044., while the float error in 200.00003 disappears.
    r.rows = {{150.0f, 4.754f, 4.754f, 131.6f, 5.2f}, {200.00003f, 866.4f, 5.49f, 1044.4f, 5.5f}};
    return r;
}

TEST(WaterReport, WritesEveryStatementInOrder) {
    std::string label = driver::pad40("INCLUSION 7");
    std::string expected = "\n\n " + label + "\n" +
                           " PROPERTIES AT THE HOMOGENIZATION TEMPERATURE\n"
                           "\n"
                           " T DEG C   150.00\n"
                           " P(BARS)     4.75\n"
                           " LIQUID DENSITY (GM/CC):  .95000\n"
                           " VAPOR DENSITY (GM/CC):  .00250\n"
                           " LIQUID SPECIFIC VOL. (CC/GM):      1.05\n"
                           " VAPOR SPECIFIC VOL. (CC/GM):    400.00\n"
                           " NUMBER OF ITERATIONS  1001 MAXIMUM CORRECTION    .1500E-05\n"
                           "\n"
                           " ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.\n"
                           " T DEC C    P(BARS)    P(BARS)    P(BARS)    P(BARS)\n"
                           "    150.        5.        5.      132.        5.   \n"
                           "    200.      866.        5.     1044.        6.   \n";
    // The whole text is compared, so a lost blank, a swapped line or an extra newline fails here,
    // which the searches in the tests below would not all notice.
    EXPECT_EQ(report(label, Observations{150.0f}, sample()).text(), expected);
}

TEST(WaterReport, NearCriticalValuesAndZeroCorrection) {
    Result r = sample();
    // The sample's THK still stands for 150 C, so the 373.50 expected below can come only from
    // this observation.
    const Observations obs{373.5f};
    r.P = 220.9f;
    r.rhoL = r.rhoV = 0.317f;
    // Zero still fills the six-character count field, as five blanks and a 0, and a zero
    // correction gets the exponent +00.
    r.n = 0;
    r.max_correction = 0.0f;
    r.rows.clear();
    std::string text = report(driver::pad40(""), obs, r).text();
    EXPECT_NE(text.find(" T DEG C   373.50\n P(BARS)   220.90\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" LIQUID DENSITY (GM/CC):  .31700\n VAPOR DENSITY (GM/CC):  .31700\n"),
              std::string::npos);
    EXPECT_NE(text.find(" NUMBER OF ITERATIONS     0 MAXIMUM CORRECTION    .0000E+00\n"),
              std::string::npos);
    // No rows: the report ends with the column heading.
    EXPECT_TRUE(text.ends_with(" T DEC C    P(BARS)    P(BARS)    P(BARS)    P(BARS)\n"));
}

TEST(WaterReport, NegativeTemperatureAndAVapourVolumeAtTheFloor) {
    Result r = sample();
    const Observations obs{-50.0f};
    r.P = 0.0000391f;
    r.rhoV = 1e-6f;
    // 1000000.00 takes all ten characters of its field, so it follows the colon without a blank;
    // one more digit would not fit.
    r.vV = 1.0f / 1e-6f;
    // Without decimals a pressure that rounds to zero keeps its digit and prints as 0., whereas
    // the two-decimal field above prints .00 with nothing before the point.
    r.rows = {{-50.0f, 0.2f, 0.0000391f, -1256.4f, 0.0000391f}};
    std::string text = report(driver::pad40("COLD"), obs, r).text();
    EXPECT_NE(text.find(" T DEG C   -50.00\n P(BARS)      .00\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" VAPOR DENSITY (GM/CC):  .00000\n"), std::string::npos);
    EXPECT_NE(text.find(" VAPOR SPECIFIC VOL. (CC/GM):1000000.00\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("    -50.        0.        0.    -1256.        0.   \n")) << text;
}

}  // namespace
