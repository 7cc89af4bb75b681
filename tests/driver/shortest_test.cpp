// The shortest texts that read back as the same number: the portable conversion against
// the C++ library's std::to_chars, which it stands in for where that is missing.

#include "driver/shortest.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

template <class T>
std::string to_chars_text(T v) {
    char buf[400];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

template <class T>
T from_bits(std::uint64_t bits) {
    T v;
    if constexpr (sizeof(T) == 4) {
        const auto b = std::uint32_t(bits);
        std::memcpy(&v, &b, sizeof v);
    } else {
        std::memcpy(&v, &bits, sizeof v);
    }
    return v;
}

// Every power of two with its neighbours (where the values that read back lie unevenly),
// every power of ten with its neighbours (carries into a new leading digit, whole numbers
// printed with all their digits), the table's decimal-looking values and random bit patterns.
template <class T>
std::vector<T> sample_values(std::size_t random_count) {
    std::vector<T> v;
    auto add = [&v](T x) {
        for (T y : {x, std::nextafter(x, T(0)), std::nextafter(x, std::numeric_limits<T>::max())})
            if (std::isfinite(y)) v.insert(v.end(), {y, -y});
    };
    const int lowest = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
    for (int k = lowest; k < std::numeric_limits<T>::max_exponent; ++k) add(std::ldexp(T(1), k));
    for (int k = std::numeric_limits<T>::min_exponent10 - 8;
         k <= std::numeric_limits<T>::max_exponent10; ++k)
        add(T(std::pow(10.0L, k)));
    add(std::numeric_limits<T>::max());
    add(std::numeric_limits<T>::denorm_min());
    std::mt19937_64 rng(20240612);
    for (std::size_t i = 0; i < random_count; ++i) {
        const std::uint64_t r = rng();
        const T x = from_bits<T>(r);
        if (std::isfinite(x)) v.push_back(x);
        v.push_back(T(double(r % 100000000) / 1000.0));            // table-like values
        v.push_back(T(double(float(double(r % 2000000) / 7.0))));  // floats widened
    }
    return v;
}

TEST(ShortestText, PortableConversionMatchesToChars) {
    std::size_t differing = 0;
    for (float x : sample_values<float>(100000)) {
        const std::string a = driver::shortest_text_portable(x), b = to_chars_text(x);
        if (a != b && ++differing <= 5)
            ADD_FAILURE() << std::hexfloat << x << ": " << a << " vs " << b;
    }
    for (double x : sample_values<double>(100000)) {
        const std::string a = driver::shortest_text_portable(x), b = to_chars_text(x);
        if (a != b && ++differing <= 5)
            ADD_FAILURE() << std::hexfloat << x << ": " << a << " vs " << b;
    }
    EXPECT_EQ(differing, 0u);
}

TEST(ShortestText, WritesTheKnownForms) {
    struct Case {
        double v;
        bool single;
        const char* text;
    };
    const Case kCases[] = {
        {0.1, true, "0.1"},
        {0.1, false, "0.1"},
        {1e-7, true, "1e-07"},    // exponent form when shorter
        {0.001, false, "0.001"},  // plain form on a tie of lengths
        {1e22, false, "1e+22"},
        {1e100, false, "1e+100"},
        {67108872.0, true, "67108872"},    // a whole number keeps its exact digits
        {0x1p-96, true, "1.2621775e-29"},  // one unit above the nearest 9 digits reads back
        {-172.72852, true, "-172.72852"},
        {-0.0, false, "-0"},
        {0.0, true, "0"},
        {5e-324, false, "5e-324"},
        {3.4028234663852886e38, true, "3.4028235e+38"},
        {1.7976931348623157e308, false, "1.7976931348623157e+308"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        if (c.single) {
            EXPECT_EQ(driver::shortest_text_portable(float(c.v)), c.text);
            EXPECT_EQ(driver::shortest_text(float(c.v)), c.text);
        } else {
            EXPECT_EQ(driver::shortest_text_portable(c.v), c.text);
            EXPECT_EQ(driver::shortest_text(c.v), c.text);
        }
    }
}

}  // namespace
