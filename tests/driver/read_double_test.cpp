// Reading a double from text: the portable reading against the C++ library's std::from_chars,
// which it stands in for where that is missing.

#include "driver/read_double.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

std::uint64_t bits_of(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The portable reading gives what std::from_chars gives: the same error, the same end and
// the same bits, and leaves the value alone on an error.
void expect_as_from_chars(std::string_view text) {
    SCOPED_TRACE(testing::Message() << "text \"" << text << "\"");
    const char* const first = text.data();
    const char* const last = text.data() + text.size();
    double expected = -7.25, got = -7.25;
    const std::from_chars_result e =
        std::from_chars(first, last, expected, std::chars_format::general);
    const std::from_chars_result g = driver::read_double_portable(first, last, got);
    EXPECT_EQ(int(g.ec), int(e.ec));
    EXPECT_EQ(g.ptr - first, e.ptr - first);
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(got) && std::signbit(got) == std::signbit(expected));
    else
        EXPECT_EQ(bits_of(got), bits_of(expected));
}

// The grammar's corners: signs, points, exponents without digits, words, hexadecimal (read
// as its leading 0), blanks, a tie between two doubles (2^53 + 1) and magnitudes that round
// to zero, to a subnormal or overflow.
// clang-format off
constexpr std::string_view kTexts[] = {
    "0", "-0", "+1", " 1", "1 ", ".5", "5.", "-.5", ".", "-", "-.e3", "1e", "1e+", "1e-2", "1E5x",
    "2.5e+3", "12.34.5", "1,5", "inf", "-INF", "infinity", "Infinit", "infx", "nan", "-nan",
    "nan(123)", "nan(", "nan(a_b)x", "0x1p3", "1e-400", "1e400", "-1e400", "4.9e-324",
    "2.4e-324", "2.5e-324", "1e-310", "1.7976931348623157e308", "1.7976931348623159e308", "",
    "0.1", "123456789012345678901234567890", "0.30000000000000004441", "9007199254740993",
    "2.2250738585072011e-308",
};
// clang-format on

TEST(ReadDouble, ReadsAsFromCharsAtTheGrammarsCorners) {
    for (std::string_view t : kTexts) expect_as_from_chars(t);
}

TEST(ReadDouble, ReadsBackEveryDoubleItsTextsName) {
    std::mt19937_64 rng(7031);
    char buf[64];
    for (int i = 0; i < 30000; ++i) {
        double v;
        const std::uint64_t r = rng();
        std::memcpy(&v, &r, sizeof v);
        if (!std::isfinite(v)) continue;
        // The shortest text, seventeen digits, and a decimal as a table writes it.
        expect_as_from_chars(std::string_view(buf, std::to_chars(buf, buf + sizeof buf, v).ptr));
        std::snprintf(buf, sizeof buf, "%.17g", v);
        expect_as_from_chars(buf);
        std::snprintf(buf, sizeof buf, "%.6f", double(r % 100000000) / 1000.0);
        expect_as_from_chars(buf);
    }
}

TEST(ReadDouble, UsesTheLibrarysReadingWhereItHasOne) {
    const std::string_view t = "273.15";
    double v = 0.0;
    const std::from_chars_result r = driver::read_double(t.data(), t.data() + t.size(), v);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(v, 273.15);
}

}  // namespace
