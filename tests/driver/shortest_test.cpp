// The shortest texts that read back as the same number: the portable conversion against
// the C++ library's std::to_chars, which it stands in for where that is missing.

#include "driver/shortest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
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

// Values of m * 2^E (m of the full mantissa width) whose halfway point to a neighbour,
// (2m + 1) 2^(E-1) or (2m - 1) 2^(E-1), is a multiple of 10^j: the decimal with the fewest
// digits then lies exactly on the end of the interval that reads back, included for an even
// m and excluded for an odd one.
template <class T>
std::vector<T> boundary_values(std::size_t per_power, std::uint64_t seed) {
    constexpr int p = std::numeric_limits<T>::digits;
    std::vector<T> v;
    std::mt19937_64 rng(seed);
    std::uint64_t pow5 = 1;
    for (int j = 1; pow5 * 5 < (std::uint64_t(1) << p); ++j) {
        pow5 *= 5;
        // Odd multiples N of 5^j with 2^p < N < 2^(p+1): the halfway points, 2m + 1 or 2m - 1.
        const std::uint64_t lo = ((std::uint64_t(1) << p) / pow5 + 1) | 1;
        const std::uint64_t count = ((std::uint64_t(1) << (p + 1)) / pow5 - lo) / 2;
        if (count == 0) continue;
        for (std::size_t n = 0; n < per_power; ++n) {
            const std::uint64_t N = (lo + 2 * (rng() % count)) * pow5;
            const int E = j + 1 + int(rng() % 16);
            for (std::uint64_t m : {(N - 1) / 2, (N + 1) / 2})
                if (m < (std::uint64_t(1) << p)) v.push_back(std::ldexp(T(m), E));
        }
    }
    return v;
}

// Every biased exponent with the smallest and largest mantissas and a few random ones.
template <class T>
std::vector<T> exponent_edge_values(int random_per_exponent, std::uint64_t seed) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    constexpr int kMantissaBits = std::numeric_limits<T>::digits - 1;
    constexpr Bits kMantissaMax = (Bits(1) << kMantissaBits) - 1;
    constexpr int kExponents = 2 * std::numeric_limits<T>::max_exponent - 1;  // all but Inf/NaN
    std::mt19937_64 rng(seed);
    std::vector<T> v;
    for (Bits e = 0; e < Bits(kExponents); ++e) {
        std::vector<Bits> mantissas = {0, 1, 2, 3, kMantissaMax - 1, kMantissaMax};
        for (int i = 0; i < random_per_exponent; ++i)
            mantissas.push_back(Bits(rng()) & kMantissaMax);
        for (Bits m : mantissas) v.push_back(from_bits<T>((e << kMantissaBits) | m));
    }
    return v;
}

// The values of item(i) for i below n that the portable conversion writes unlike
// std::to_chars, shared among the processors; the first few are reported.
template <class Item>
std::uint64_t count_differing(std::uint64_t n, const Item& item) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::uint64_t> differing(threads, 0);
    std::vector<std::string> first(threads);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (std::uint64_t i = t; i < n; i += threads) {
                const auto x = item(i);
                if (!std::isfinite(x)) continue;
                const std::string a = driver::shortest_text_portable(x), b = to_chars_text(x);
                if (a != b && differing[t]++ == 0)
                    first[t] = std::to_string(i) + ": " + a + " vs " + b;
            }
        });
    }
    for (std::thread& th : pool) th.join();
    std::uint64_t total = 0;
    for (unsigned t = 0; t < threads; ++t) {
        total += differing[t];
        if (!first[t].empty()) ADD_FAILURE() << first[t];
    }
    return total;
}

TEST(ShortestText, PortableConversionMatchesToCharsOnSpreadAndBoundaryValues) {
    // Every 1009th float bit pattern, from every binade and the subnormals.
    EXPECT_EQ(count_differing((std::uint64_t(1) << 32) / 1009,
                              [](std::uint64_t i) { return from_bits<float>(i * 1009); }),
              0u);
    const std::vector<double> edges = exponent_edge_values<double>(4, 7);
    EXPECT_EQ(count_differing(edges.size(), [&](std::uint64_t i) { return edges[i]; }), 0u);
    const std::vector<double> bounds = boundary_values<double>(400, 11);
    ASSERT_GT(bounds.size(), 10000u);
    EXPECT_EQ(count_differing(bounds.size(), [&](std::uint64_t i) { return bounds[i]; }), 0u);
    const std::vector<float> fbounds = boundary_values<float>(400, 13);
    EXPECT_EQ(count_differing(fbounds.size(), [&](std::uint64_t i) { return fbounds[i]; }), 0u);
}

// The full check, run by hand (about 40 s on 15 processors):
//   unit_tests --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_EveryFloat*'
// every float, and 10^8 doubles: the edges of every binade, boundary values, random bit
// patterns, whole numbers and decimal-looking values.
TEST(ShortestText, DISABLED_EveryFloatAndManyDoublesMatchToChars) {
    EXPECT_EQ(count_differing(std::uint64_t(1) << 32,
                              [](std::uint64_t i) { return from_bits<float>(i); }),
              0u);
    const std::vector<double> edges = exponent_edge_values<double>(2000, 17);
    const std::vector<double> bounds = boundary_values<double>(200000, 19);
    EXPECT_EQ(count_differing(edges.size(), [&](std::uint64_t i) { return edges[i]; }), 0u);
    EXPECT_EQ(count_differing(bounds.size(), [&](std::uint64_t i) { return bounds[i]; }), 0u);
    const std::uint64_t rest = 100000000 - edges.size() - bounds.size();
    std::printf("doubles: %zu binade edges, %zu boundary values, %llu others\n", edges.size(),
                bounds.size(), static_cast<unsigned long long>(rest));
    EXPECT_EQ(count_differing(rest,
                              [](std::uint64_t i) {
                                  // A hash of i, so that each processor draws its own values.
                                  std::uint64_t r = (i + 1) * 0x9e3779b97f4a7c15u;
                                  r = (r ^ (r >> 31)) * 0xbf58476d1ce4e5b9u;
                                  r ^= r >> 29;
                                  switch (i % 3) {
                                      case 0:
                                          return from_bits<double>(r);
                                      case 1:
                                          return double(r >> (r % 64));  // whole numbers
                                      default:
                                          return double(r % 1000000000000u) /
                                                 std::pow(10.0, double(r % 23));
                                  }
                              }),
              0u);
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
