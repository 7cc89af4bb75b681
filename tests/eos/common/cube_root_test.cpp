// The cube root from IEEE arithmetic alone: exact on perfect cubes, within one ulp of the
// exact root (taken in long double) elsewhere, odd, and its own value at zeros, infinities
// and NaN.

#include "eos/common/cube_root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using eos::cube_root;

TEST(CubeRoot, IsExactOnPerfectCubes) {
    for (int k = -40; k <= 40; ++k) {
        SCOPED_TRACE(k);
        const double x = double(k) * double(k) * double(k);
        EXPECT_EQ(cube_root(x), double(k));
        EXPECT_EQ(cube_root(std::ldexp(x, 300)), std::ldexp(double(k), 100));
        EXPECT_EQ(cube_root(std::ldexp(x, -600)), std::ldexp(double(k), -200));
    }
}

TEST(CubeRoot, LiesWithinOneUlpOfTheExactRootOverEveryExponent) {
    std::mt19937_64 random(2006);
    std::uniform_real_distribution<double> mantissa(0.5, 1.0);
    std::uniform_int_distribution<int> exponent(-1070, 1020);
    for (int k = 0; k < 200000; ++k) {
        const double x = (k % 2 == 0 ? 1.0 : -1.0) * std::ldexp(mantissa(random), exponent(random));
        const double r = cube_root(x);
        const double ulp = std::nextafter(std::fabs(r), HUGE_VAL) - std::fabs(r);
        const long double exact = std::cbrt(static_cast<long double>(x));
        ASSERT_LE(std::fabs(static_cast<long double>(r) - exact), static_cast<long double>(ulp))
            << x;
        ASSERT_EQ(cube_root(-x), -r) << x;
    }
}

TEST(CubeRoot, GivesZerosInfinitiesAndNaNBack) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(cube_root(inf), inf);
    EXPECT_EQ(cube_root(-inf), -inf);
    EXPECT_TRUE(std::isnan(cube_root(std::nan(""))));
    EXPECT_EQ(cube_root(0.0), 0.0);
    EXPECT_TRUE(std::signbit(cube_root(-0.0)));
    const double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_NEAR(cube_root(tiny), std::cbrt(tiny), 1e-16 * std::cbrt(tiny));
}

}  // namespace
