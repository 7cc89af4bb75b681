// Number forms of report fields and console lines.

#include "driver/numfmt.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The digits are read as a fraction after the point: the value is 0.digits times ten to the
// exponent, so 150 is .1500000 with exponent 3.
struct RoundCase {
    double v;
    int sig;
    const char* digits;
    int exponent;
};

TEST(RoundSignificant, RoundsHalvesAwayFromZeroFromTheExactBinaryValue) {
    const RoundCase cases[] = {
        {150.0, 7, "1500000", 3},
        {double(0.95f), 7, "9500000", 0},  // 0.949999988... rounds up at the eighth digit
        {2.5, 1, "3", 1},                  // exact half: away from zero
        {-2.5, 1, "3", 1},
        {0.125, 2, "13", 0},           // exact half in the second digit
        {9.9999996, 7, "1000000", 2},  // carry into a new leading digit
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

// Zero has no leading digit to scale by, so it is marked by a flag and filled with as many zeros
// as digits were asked for.
TEST(RoundSignificant, ZeroHasZeroDigitsAndKeepsItsSign) {
    driver::Decimal d = driver::round_significant(-0.0, 7);
    EXPECT_TRUE(d.zero);
    EXPECT_TRUE(d.negative);
    EXPECT_EQ(d.digits, "0000000");
}

// The value is first cut to sig significant digits and then rounded to d decimals, with zeros
// where the digits run out. A third with 16 digits in F20.18 therefore ends in 00. The minus sign
// is decided after rounding, so -0.3 in F7.0 has none.
TEST(FormatFixed, WritesTheLayoutForms) {
    struct Case {
        double v;
        int sig, w, d;
        const char* text;
    };
    const Case cases[] = {
        {double(0.95f), 7, 8, 5, "  .95000"},  // below 1: no digit before the point
        {0.0, 7, 8, 5, "  .00000"},
        {150.0, 7, 7, 0, "   150."},
        {double(0.3f), 7, 7, 0, "     0."},  // d = 0: the rounded integer and a point
        {2.5, 7, 7, 0, "     3."},
        {-2.5, 7, 7, 0, "    -3."},
        {double(-0.3f), 7, 7, 0, "     0."},  // rounds to zero: no minus sign
        {-0.000001, 7, 8, 5, "  .00000"},
        {double(-0.0001f), 7, 8, 5, " -.00010"},
        {1234567.89, 7, 12, 2, "  1234568.00"},   // single: seven digits, then zeros
        {1234567.89, 16, 12, 2, "  1234567.89"},  // double: sixteen
        {double(4.75123f), 7, 8, 2, "    4.75"},
        {0.9999996, 7, 8, 5, " 1.00000"},  // rounds up to 1: a digit before the point
        {12345678.0, 7, 7, 0, "*******"},  // too wide
        {-999999.0, 7, 7, 0, "*******"},
        {999999.4, 7, 7, 0, "999999."},
        {1.0 / 3.0, 16, 20, 18, " .333333333333333300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " F" << c.w << "." << c.d);
        EXPECT_EQ(driver::format_fixed(c.v, c.sig, c.w, c.d), c.text);
    }
}

// The asterisks fill the width exactly, and minus infinity gets no sign.
TEST(FormatFixed, NotFiniteIsAsterisks) {
    EXPECT_EQ(driver::format_fixed(std::nan(""), 7, 7, 0), "*******");
    EXPECT_EQ(driver::format_fixed(std::numeric_limits<double>::infinity(), 16, 8, 2), "********");
    EXPECT_EQ(driver::format_fixed(-std::numeric_limits<double>::infinity(), 16, 8, 2), "********");
}

// The mantissa has d digits after the point and no digit before it. Rounding can carry it up to
// one: 0.99996 with four digits becomes .1000 and the exponent goes from 0 to 1. An exponent of
// three digits takes the place of the letter E, so the field keeps its width.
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
        {double(1.2345678e-5f), 7, 12, 4, "   .1235E-04"},
        {-123.456, 16, 12, 4, "  -.1235E+03"},
        {0.99996, 16, 12, 4, "   .1000E+01"},  // mantissa carry raises the exponent
        {1e-120, 16, 12, 4, "   .1000-119"},   // three exponent digits, no letter E
        {1e200, 16, 12, 4, "   .1000+201"},
        {double(3.0e-7f), 7, 12, 9, ".300000000E-06"},  // wider than 12: asterisks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " E" << c.w << "." << c.d);
        std::string expected = c.text;
        // The table holds the full text for the last case, 14 characters for a field of 12, and
        // this line turns it into the asterisks that must be written.
        if (int(expected.size()) > c.w) expected = std::string(std::size_t(c.w), '*');
        EXPECT_EQ(driver::format_exponent(c.v, c.sig, c.w, c.d), expected);
    }
    EXPECT_EQ(driver::format_exponent(std::nan(""), 7, 12, 4), "************");
}

// The minus sign takes a column of the field, and a number that does not fit gives asterisks
// instead of losing digits.
TEST(FormatInteger, RightAlignsAndOverflows) {
    EXPECT_EQ(driver::format_integer(1001, 5), " 1001");
    EXPECT_EQ(driver::format_integer(-12, 5), "  -12");
    EXPECT_EQ(driver::format_integer(123456, 5), "*****");
}

// Zero takes the fixed form although it lies below one. Seven significant digits are kept, so
// 12345678 is shown as 12345680, and 99999999.0f is already 1e8 as a float and so takes the
// exponent form.
TEST(FormatFreeform, FixedFormBetweenOneAndTenToTheEight) {
    struct Case {
        float v;
        const char* field;
    };
    const Case cases[] = {
        {150.0f, "      150.0000000"},      {0.0f, "         .0000000"},
        {-0.0f, "         .0000000"},       {-3.5f, "       -3.5000000"},
        {12345678.0f, " 12345680.0000000"}, {1.0f, "        1.0000000"},
        {374.15f, "      374.1500000"},     {5e-3f, " 5.000000E-003"},
        {-0.5f, "-5.000000E-001"},          {0.9999999f, " 9.999999E-001"},
        {99999999.0f, " 1.000000E+008"},    {1e20f, " 1.000000E+020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v);
        EXPECT_EQ(driver::format_freeform(c.v), c.field);
    }
}

// ---- The integer path against the printed exact expansion

struct Form {
    char item;  // 'F' or 'E'
    // The field width and the digits after the point.
    int w, d;
};
// The narrow forms at the end mostly overflow, so the two routes must agree on asterisks too.
// Forms such as E26.20 ask for more digits than sig provides and test the zeros that fill up.
constexpr Form kForms[] = {
    // every number field of the program's reports
    {'E', 12, 4},
    {'F', 10, 2},
    {'F', 5, 3},
    {'F', 6, 1},
    {'F', 6, 2},
    {'F', 6, 3},
    {'F', 6, 4},
    {'F', 7, 0},
    {'F', 7, 3},
    {'F', 7, 4},
    {'F', 8, 2},
    {'F', 8, 3},
    {'F', 8, 4},
    {'F', 8, 5},
    {'F', 8, 6},
    // wide fields: all digits shown, and the limits of the integer path
    {'F', 25, 0},
    {'F', 30, 12},
    {'F', 40, 25},
    {'E', 24, 16},
    {'E', 25, 19},
    {'E', 26, 20},
    {'E', 6, 1},
    {'F', 1, 0},
};

// Values that end on a half at one of the two roundings, carry into a new leading digit,
// or lie next to them, and random values of every magnitude; floats widened to double.
std::vector<double> sample_values(bool single, std::size_t random_count) {
    std::vector<double> v;
    // Adds x and -x, each with its two nearest neighbours, so a value exactly on a rounding
    // boundary is tested together with the values just above and below it.
    auto add = [&](double x) {
        // Narrowing comes first so that the neighbours below are one float step apart; the
        // widening back to double is exact.
        if (single) x = double(float(x));
        for (double y : {x, -x}) {
            v.push_back(y);
            if (single) {
                v.push_back(double(std::nextafter(float(y), INFINITY)));
                v.push_back(double(std::nextafter(float(y), -INFINITY)));
            } else {
                v.push_back(std::nextafter(y, INFINITY));
                v.push_back(std::nextafter(y, -INFINITY));
            }
        }
    };
    for (int i = 0; i < 240; ++i) add(i / 8.0);  // halves, quarters and eighths: exact
    for (int i = 50; i < 20000; i += 97) add(i + 0.5);
    // The factors place nines or a final 5 at chosen digits for every power of ten: 9.9999995
    // carries when rounded to seven digits, and 0.12345675 has its 5 right after the seventh.
    for (int e = -25; e <= 22; ++e) {
        const double p = std::pow(10.0, e);
        add(p);
        add(5.0 * p);
        add(9.9999995 * p);
        add(9.99999999999999950 * p);
        add(1.25 * p);
        add(4.445 * p);
        add(0.12345675 * p);
        add(0.1234567890123455 * p);
    }
    // 2^24 and 2^53 are where float and double stop holding every integer, and 2^63 and 2^64 are
    // the limits of 64-bit integers.
    for (double x : {2.0, 0x1p24, 0x1p53, 0x1p63, 0x1p64, 1e-21, 1e-12, 1e7, 1e16}) add(x);
    // The fixed seed makes a failing value turn up again on the next run.
    std::mt19937_64 rng(20240611);
    for (std::size_t i = 0; i < random_count; ++i) {
        double x;
        if (single) {
            // Random bit patterns spread the values over all exponents, subnormal ones included,
            // which a uniform distribution over a range would hardly reach.
            const auto bits = std::uint32_t(rng());
            float f;
            std::memcpy(&f, &bits, sizeof f);
            x = double(f);
        } else if (i % 2 == 0) {
            const std::uint64_t bits = rng();
            std::memcpy(&x, &bits, sizeof x);
        } else {
            // the magnitudes of the report quantities, where the integer path works
            x = std::ldexp(double(rng() >> 11) * 0x1p-53, int(rng() % 110) - 70);
        }
        // Random bits can also form infinities and NaN, which are left out here, so fewer than
        // random_count values may be added.
        if (std::isfinite(x)) v.push_back(x);
    }
    return v;
}

// round_significant() must agree with the slower expansion in every member of the result.
// ExpansionPath checks that expansion against std::to_chars, so the two tests together tie the
// fast route to the exact digits.
TEST(IntegerPath, RoundsAsTheExactExpansion) {
    for (bool single : {true, false}) {
        for (double x : sample_values(single, 2500)) {
            for (int sig : {1, 7, 16, 17}) {
                // Hexadecimal output shows the exact bits of a failing value, which a rounded
                // decimal would hide.
                SCOPED_TRACE(testing::Message() << std::hexfloat << x << " to " << sig);
                const driver::Decimal a = driver::round_significant(x, sig);
                const driver::Decimal b = driver::round_significant_by_expansion(x, sig);
                ASSERT_EQ(a.digits, b.digits);
                ASSERT_EQ(a.exponent, b.exponent);
                ASSERT_EQ(a.negative, b.negative);
                ASSERT_EQ(a.zero, b.zero);
            }
        }
    }
}

// Comparing whole fields also covers what comes after the digits: the second rounding, the sign,
// the padding and the overflow.
TEST(IntegerPath, WritesEveryReportFieldAsTheExactExpansion) {
    for (bool single : {true, false}) {
        const int sig = single ? 7 : 16;
        for (double x : sample_values(single, 2500)) {
            for (const Form& f : kForms) {
                SCOPED_TRACE(testing::Message() << std::hexfloat << x << " " << f.item << f.w << "."
                                                << f.d << " sig " << sig);
                if (f.item == 'F')
                    ASSERT_EQ(driver::format_fixed(x, sig, f.w, f.d),
                              driver::format_fixed_by_expansion(x, sig, f.w, f.d));
                else
                    ASSERT_EQ(driver::format_exponent(x, sig, f.w, f.d),
                              driver::format_exponent_by_expansion(x, sig, f.w, f.d));
            }
        }
    }
}

// The append functions add their field to the end of the string, so several can build one line in
// a single buffer.
TEST(IntegerPath, AppendsAfterWhatIsThere) {
    std::string out = "T ";
    driver::append_fixed(out, 150.0, 7, 8, 2);
    driver::append_exponent(out, 0.5, 7, 12, 4);
    driver::append_integer(out, 1001, 5);
    EXPECT_EQ(out, "T   150.00   .5000E+00 1001");
}

}  // namespace

namespace {

// The first `sig` digits of the exact decimal expansion of |x| (std::to_chars with enough
// digits to be exact), rounded half away from zero: an independent route to the digits.
driver::Decimal exact_rounding(double x, int sig) {
    // An exact double has at most 767 significant digits, so 1100 decimals lose nothing, and the
    // buffer also has room for the point, the exponent and the final zero. std::to_chars does not
    // write that zero itself, but strchr and atoi below depend on it.
    char buf[1200];
    *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(x), std::chars_format::scientific, 1100)
         .ptr = '\0';
    // Joins the digit before the point with those after it; the 2 skips that digit and the point.
    std::string all(1, buf[0]);
    const char* e = std::strchr(buf, 'e');
    all.append(buf + 2, std::size_t(e - (buf + 2)));
    int X = std::atoi(e + 1);
    std::string d = all.substr(0, std::size_t(sig));
    // Looking at one digit is enough because the digits are exact: a 5 or more means at least half
    // a unit, and an exact half is to go away from zero.
    if (all[std::size_t(sig)] >= '5') {
        std::size_t i = d.size();
        while (i > 0 && d[i - 1] == '9') d[--i] = '0';
        // Every kept digit was a nine and is now zero, so 999 has become 000; setting the first
        // digit to 1 gives 100 with the exponent one higher.
        if (i == 0) {
            d[0] = '1';
            ++X;
        } else {
            ++d[i - 1];
        }
    }
    driver::Decimal r;
    r.negative = std::signbit(x);
    r.digits = d;
    // Scientific form has one digit before the point and Decimal has none, so 1.5e2 becomes .15
    // with exponent 3.
    r.exponent = X + 1;
    return r;
}

TEST(ExpansionPath, RoundsTheExactExpansionAtEveryMagnitude) {
    std::vector<double> v;
    // The steps run from 2^-1074, the smallest subnormal double, to near the top of the range,
    // where the exact expansion is longest or the numbers are largest.
    for (int k = -1074; k <= 1023; k += 7) {
        const double p = std::ldexp(1.0, k);
        v.insert(v.end(), {p, std::nextafter(p, 0.0), -3.0 * p, 0.7 * p});
    }
    for (int k = -323; k <= 308; k += 3) v.push_back(5.0 * std::pow(10.0, k));
    for (bool single : {true, false})
        for (double x : sample_values(single, 1500)) v.push_back(x);
    for (double x : v) {
        // exact_rounding() does not set the zero flag and needs an exponent in the printed text,
        // so zero and values that are not finite must not reach it. Zero does occur: it is the
        // neighbour below 2^-1074.
        if (x == 0.0 || !std::isfinite(x)) continue;
        for (int sig : {1, 7, 16, 17}) {
            SCOPED_TRACE(testing::Message() << std::hexfloat << x << " to " << sig);
            const driver::Decimal a = driver::round_significant_by_expansion(x, sig);
            const driver::Decimal b = exact_rounding(x, sig);
            ASSERT_EQ(a.digits, b.digits);
            ASSERT_EQ(a.exponent, b.exponent);
            ASSERT_EQ(a.negative, b.negative);
        }
    }
}

}  // namespace
