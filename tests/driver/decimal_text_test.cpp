// Decimal texts changed in decimal: a power of ten and an added decimal, exact to the digit,
// in the form shortest_text writes numbers, and back again without a change.

#include "driver/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "driver/shortest.h"

namespace {

TEST(DecimalText, APowerOfTenMovesTheDecimalPointAlone) {
    struct Case {
        const char* text;
        int power;
        const char* moved;
    };
    constexpr Case kCases[] = {
        {"363.29022", -1, "36.329022"},   // bar to MPa
        {"363.29022", -3, "0.36329022"},  // bar to kbar
        {"36.329022", 1, "363.29022"},
        {"150", -1, "15"},
        {"2000", -3, "2"},
        {"-0.5", -1, "-0.05"},
        {"0.001", -3, "1e-06"},  // shorter with an exponent, as shortest_text writes it
        {"1e-07", -1, "1e-08"},
        {"1e+05", -1, "10000"},  // plain on a tie of lengths
        {"1.5e+20", -3, "1.5e+17"},
        {"123456789", 5, "12345678900000"},
        {"0", -3, "0"},
        {"-0", -1, "-0"},
        {"+2.50", -1, "0.25"},
        {".5", 1, "5"},
        {"", -1, ""},        // no value stays none
        {"inf", -1, "inf"},  // no decimal: left to the reader to refuse
        {"1,5", -1, "1,5"},
        {"1e99999", -1, "1e99999"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(driver::scaled_by_power_of_ten(c.text, c.power), c.moved);
    }
}

TEST(DecimalText, AnAddedDecimalIsExactToTheLastDigit) {
    struct Case {
        const char* text;
        const char* addend;
        const char* sum;
    };
    constexpr Case kCases[] = {
        {"150", "273.15", "423.15"},  // C to K
        {"128.4", "273.15", "401.55"},      {"-12.6", "273.15", "260.55"},
        {"-273.15", "273.15", "0"},         {"-300", "273.15", "-26.85"},
        {"1e-07", "273.15", "273.1500001"}, {"355.3590093457046", "273.15", "628.5090093457046"},
        {"423.15", "-273.15", "150"},  // K to C
        {"0", "-273.15", "-273.15"},        {"-0", "273.15", "273.15"},
        {"99.85", "0.15", "100"},           {"", "273.15", ""},
        {"nan", "273.15", "nan"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " + " + c.addend);
        EXPECT_EQ(driver::plus_decimal(c.text, c.addend), c.sum);
    }
}

TEST(DecimalText, ReadsTheFormsOfShortestTextAndNothingElse) {
    const std::optional<driver::DecimalText> d = driver::read_decimal("-12.500e+03");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->negative);
    EXPECT_EQ(d->digits, "125");  // 125 * 10^2
    EXPECT_EQ(d->exponent, 2);
    for (const char* bad : {"", "-", ".", "e5", "1e", "1e+", "1.2.3", "1x", " 1", "0x1p3"})
        EXPECT_FALSE(driver::read_decimal(bad)) << bad;
}

// Doubles spread over the magnitudes a table holds and beyond, and the shortest text of each.
std::vector<std::string> sample_texts() {
    std::vector<std::string> texts;
    std::mt19937_64 rng(20250101);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int k = 0; k < 20000; ++k)
        texts.push_back(driver::shortest_text(mantissa(rng) * std::pow(10.0, exponent(rng))));
    for (float f : {0.1f, 300.00003f, -172.72852f, 1e-7f, 3.4e38f})
        texts.push_back(driver::shortest_text(f));
    return texts;
}

TEST(DecimalText, ThereAndBackGivesTheSameText) {
    for (const std::string& t : sample_texts()) {
        SCOPED_TRACE(t);
        for (int power : {1, 3}) {
            const std::string other = driver::scaled_by_power_of_ten(t, -power);
            ASSERT_EQ(driver::scaled_by_power_of_ten(other, power), t);
            // The same number, read as a double in the other unit: within the rounding of
            // the reading.
            const double x = std::strtod(t.c_str(), nullptr);
            const double y = std::strtod(other.c_str(), nullptr) * std::pow(10.0, power);
            ASSERT_NEAR(y, x, 4e-16 * std::fabs(x));
        }
        const std::string kelvin = driver::plus_decimal(t, "273.15");
        ASSERT_EQ(driver::plus_decimal(kelvin, "-273.15"), t);
    }
}

}  // namespace
