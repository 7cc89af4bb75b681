// The bracketed root finder.

#include "eos/common/root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eos::find_root;
using eos::ZeroIs;

double cubic(double x) { return x * x * x - 2.0 * x - 5.0; }
double dottie(double x) { return std::cos(x) - x; }
double two(double x) { return x * x - 2.0; }

struct RootCase {
    const char* name;
    double (*f)(double);
    double a, b;
    double root;
};
constexpr RootCase kRoots[] = {
    // Wallis's cubic, the example of Newton's method: 2.0945514815423265...
    {"x^3 - 2x - 5", cubic, 2.0, 3.0, 2.0945514815423265},
    // The fixed point of the cosine (the Dottie number): 0.7390851332151607...
    {"cos x - x", dottie, 0.0, 1.0, 0.7390851332151607},
    {"x^2 - 2", two, 1.0, 2.0, 1.4142135623730951},
};

TEST(FindRoot, ClosesOnPublishedRootsToItsTolerance) {
    for (const ZeroIs zero : {ZeroIs::root, ZeroIs::negative}) {
        for (const RootCase& c : kRoots) {
            SCOPED_TRACE(c.name);
            constexpr double kXtol = 1e-12;
            // Both orders of the ends: the root finder takes the bracket either way round.
            for (const auto& [a, b] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
                const eos::Solution s = find_root(c.f, a, b, c.f(a), c.f(b), kXtol, 200, zero);
                EXPECT_TRUE(s.converged);
                EXPECT_LE(std::fabs(s.x - c.root),
                          4.0 * std::numeric_limits<double>::epsilon() * c.root + kXtol);
                EXPECT_LT(s.steps, 20);
            }
        }
    }
}

TEST(FindRoot, AZeroIsARootOrANegativeValueAsAsked) {
    // -(x - 1)(x - 2)(x - 3) falls through zero at 1 and 3 and rises through it at 2. From
    // [0.5, 2], where f(2) is exactly zero, a zero taken as a root is the end itself; taken
    // as a negative value the bracket closes on the root where f falls, 1.
    const auto f = [](double x) { return -(x - 1.0) * (x - 2.0) * (x - 3.0); };
    const eos::Solution at_zero = find_root(f, 0.5, 2.0, f(0.5), f(2.0), 1e-12);
    EXPECT_TRUE(at_zero.converged);
    EXPECT_EQ(at_zero.x, 2.0);
    EXPECT_EQ(at_zero.steps, 0);
    const eos::Solution falling =
        find_root(f, 0.5, 2.0, f(0.5), f(2.0), 1e-12, 200, ZeroIs::negative);
    EXPECT_TRUE(falling.converged);
    EXPECT_NEAR(falling.x, 1.0, 1e-12);
    // A secant step onto an exact zero inside the bracket ends the search there as a root.
    const auto line = [](double x) { return 0.5 - x; };
    const eos::Solution on_line = find_root(line, 0.0, 1.0, 0.5, -0.5, 1e-12);
    EXPECT_EQ(on_line.x, 0.5);
    EXPECT_TRUE(on_line.converged);
    EXPECT_EQ(on_line.steps, 1);
}

TEST(FindRoot, SaysWhenItDidNotConverge) {
    const auto f = [](double x) { return 0.3 - x; };
    // Ends of one sign bracket nothing.
    const eos::Solution same_sign = find_root(f, 0.0, 0.2, f(0.0), f(0.2), 1e-12);
    EXPECT_FALSE(same_sign.converged);
    EXPECT_EQ(same_sign.steps, 0);
    // A function without a value inside the bracket ends the search.
    const auto gap = [](double x) { return x < 0.25 ? 0.3 - x : std::nan(""); };
    const eos::Solution no_value = find_root(gap, 0.0, 1.0, 0.3, -0.7, 1e-12);
    EXPECT_FALSE(no_value.converged);
    EXPECT_GE(no_value.x, 0.0);
    EXPECT_LE(no_value.x, 1.0);
    // Too few steps for the tolerance: the last point, within the bracket, unconverged.
    const eos::Solution short_of_steps = find_root(dottie, 0.0, 1.0, 1.0, dottie(1.0), 0.0, 2);
    EXPECT_FALSE(short_of_steps.converged);
    EXPECT_EQ(short_of_steps.steps, 2);
    EXPECT_GE(short_of_steps.x, 0.0);
    EXPECT_LE(short_of_steps.x, 1.0);
}

}  // namespace
