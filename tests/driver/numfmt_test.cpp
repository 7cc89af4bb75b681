// Number forms of report fields and console lines.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "driver/numfmt.h"

namespace {

struct RoundCase {
    double v;
    int sig;
    const char* digits;
    int exponent;
};

TEST(RoundSignificant, RoundsHalvesAwayFromZeroFromTheExactBinaryValue) {
    const RoundCase cases[] = {
        {150.0, 7, "1500000", 3},
        {0.95f, 7, "9500000", 0},       // 0.949999988... rounds up at the eighth digit
        {2.5, 1, "3", 1},               // exact half: away from zero
        {-2.5, 1, "3", 1},
        {0.125, 2, "13", 0},            // exact half in the second digit
        {9.9999996, 7, "1000000", 2},   // carry into a new leading digit
        {1e-120, 4, "1000", -119},
        {0.1, 17, "10000000000000001", 0},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " to " << c.sig);
        driver::Decimal d = driver::round_significant(c.v, c.sig);
        EXPECT_EQ(d.digits, c.digits);
        EXPECT_EQ(d.exponent, c.exponent);
    }
}

TEST(RoundSignificant, ZeroHasZeroDigitsAndKeepsItsSign) {
    driver::Decimal d = driver::round_significant(-0.0, 7);
    EXPECT_TRUE(d.zero);
    EXPECT_TRUE(d.negative);
    EXPECT_EQ(d.digits, "0000000");
}

TEST(FormatFixed, WritesTheLayoutForms) {
    struct Case {
        double v;
        int sig, w, d;
        const char* text;
    };
    const Case cases[] = {
        {0.95f, 7, 8, 5, "  .95000"},          // below 1: no digit before the point
        {0.0, 7, 8, 5, "  .00000"},
        {150.0, 7, 7, 0, "   150."},
        {0.3f, 7, 7, 0, "     0."},            // d = 0: the rounded integer and a point
        {2.5, 7, 7, 0, "     3."},
        {-2.5, 7, 7, 0, "    -3."},
        {-0.3f, 7, 7, 0, "     0."},           // rounds to zero: no minus sign
        {-0.000001, 7, 8, 5, "  .00000"},
        {-0.0001f, 7, 8, 5, " -.00010"},
        {1234567.89, 7, 12, 2, "  1234568.00"},  // single: seven digits, then zeros
        {1234567.89, 16, 12, 2, "  1234567.89"}, // double: sixteen
        {4.75123f, 7, 8, 2, "    4.75"},
        {0.9999996, 7, 8, 5, " 1.00000"},        // rounds up to 1: a digit before the point
        {12345678.0, 7, 7, 0, "*******"},        // too wide
        {-999999.0, 7, 7, 0, "*******"},
        {999999.4, 7, 7, 0, "999999."},
        {1.0 / 3.0, 16, 20, 18, " .333333333333333300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " F" << c.w << "." << c.d);
        EXPECT_EQ(driver::format_fixed(c.v, c.sig, c.w, c.d), c.text);
    }
}

TEST(FormatFixed, NotFiniteIsAsterisks) {
    EXPECT_EQ(driver::format_fixed(std::nan(""), 7, 7, 0), "*******");
    EXPECT_EQ(driver::format_fixed(std::numeric_limits<double>::infinity(), 16, 8, 2), "********");
    EXPECT_EQ(driver::format_fixed(-std::numeric_limits<double>::infinity(), 16, 8, 2), "********");
}

TEST(FormatExponent, WritesMantissaBetweenTenthAndOne) {
    struct Case {
        double v;
        int sig, w, d;
        const char* text;
    };
    const Case cases[] = {
        {0.5, 7, 12, 4, "   .5000E+00"},
        {0.0, 7, 12, 4, "   .0000E+00"},
        {-0.0, 7, 12, 4, "   .0000E+00"},
        {1.2345678e-5f, 7, 12, 4, "   .1235E-04"},
        {-123.456, 16, 12, 4, "  -.1235E+03"},
        {0.99996, 16, 12, 4, "   .1000E+01"},   // mantissa carry raises the exponent
        {1e-120, 16, 12, 4, "   .1000-119"},    // three exponent digits, no letter E
        {1e200, 16, 12, 4, "   .1000+201"},
        {3.0e-7f, 7, 12, 9, ".300000000E-06"},  // wider than 12: asterisks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " E" << c.w << "." << c.d);
        std::string expected = c.text;
        if (int(expected.size()) > c.w) expected = std::string(std::size_t(c.w), '*');
        EXPECT_EQ(driver::format_exponent(c.v, c.sig, c.w, c.d), expected);
    }
    EXPECT_EQ(driver::format_exponent(std::nan(""), 7, 12, 4), "************");
}

TEST(FormatInteger, RightAlignsAndOverflows) {
    EXPECT_EQ(driver::format_integer(1001, 5), " 1001");
    EXPECT_EQ(driver::format_integer(-12, 5), "  -12");
    EXPECT_EQ(driver::format_integer(123456, 5), "*****");
}

TEST(FormatFreeform, FixedFormBetweenOneAndTenToTheEight) {
    struct Case {
        float v;
        const char* field;
    };
    const Case cases[] = {
        {150.0f, "      150.0000000"},
        {0.0f, "         .0000000"},
        {-0.0f, "         .0000000"},
        {-3.5f, "       -3.5000000"},
        {12345678.0f, " 12345680.0000000"},
        {1.0f, "        1.0000000"},
        {374.15f, "      374.1500000"},
        {5e-3f, " 5.000000E-003"},
        {-0.5f, "-5.000000E-001"},
        {0.9999999f, " 9.999999E-001"},
        {99999999.0f, " 1.000000E+008"},
        {1e20f, " 1.000000E+020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v);
        EXPECT_EQ(driver::format_freeform(c.v), c.field);
    }
}

}  // namespace
