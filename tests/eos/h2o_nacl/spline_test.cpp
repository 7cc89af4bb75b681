// The natural cubic spline.

#include "eos/h2o_nacl/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using eos::h2o_nacl::SPLINE;
using eos::h2o_nacl::spline_value;

// Output arrays for SPLINE on n nodes: B and D have one entry per interval, C one per node.
struct Coefficients {
    std::vector<float> B, C, D;
    // Prefilled with -1, so an entry that SPLINE leaves unwritten cannot pass for the zeros many
    // of the tests expect.
    explicit Coefficients(int n)
        : B(std::size_t(n - 1), -1.0f), C(std::size_t(n), -1.0f), D(std::size_t(n - 1), -1.0f) {}
};

TEST(Spline, TwoNodesGiveTheStraightLine) {
    const float X[] = {1.0f, 3.0f};
    const float Y[] = {10.0f, 16.0f};
    Coefficients k(2);
    ASSERT_TRUE(SPLINE(2, X, Y, k.B, k.C, k.D));
    // The slope is (16 - 10) / (3 - 1) = 3. With no interior node, both curvatures are fixed at
    // zero by the end conditions.
    EXPECT_EQ(k.B[0], 3.0f);
    EXPECT_EQ(k.C[0], 0.0f);
    EXPECT_EQ(k.C[1], 0.0f);
    EXPECT_EQ(k.D[0], 0.0f);
}

TEST(Spline, CollinearPointsHaveNoCurvature) {
    // The spacing is uneven, so the intervals enter with different weights. The values are exact
    // in single precision and each divided difference is exactly 2, which is why the checks can
    // ask for equality.
    const float X[] = {0.0f, 1.0f, 2.5f, 3.0f, 5.0f, 8.0f};
    float Y[6];
    for (int i = 0; i < 6; ++i) Y[i] = 2.0f * X[i] - 1.0f;
    Coefficients k(6);
    ASSERT_TRUE(SPLINE(6, X, Y, k.B, k.C, k.D));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(k.B[std::size_t(i)], 2.0f);
        EXPECT_EQ(k.C[std::size_t(i)], 0.0f);
        EXPECT_EQ(k.D[std::size_t(i)], 0.0f);
    }
    EXPECT_EQ(k.C[5], 0.0f);
}

// Densities and pressures shaped like one temperature of the density table.
constexpr float kDensity[] = {0.897f, 0.905f, 0.912f, 0.919f, 0.925f, 0.931f, 0.937f,
                              0.942f, 0.947f, 0.952f, 0.963f, 0.974f, 0.983f, 0.992f};
// The spacing widens from 100 to 250 after 1000. Pressure is the ordinate and density the
// abscissa, so the spline gives pressure as a function of density.
constexpr float kPressure[] = {100.0f, 200.0f, 300.0f,  400.0f,  500.0f,  600.0f,  700.0f,
                               800.0f, 900.0f, 1000.0f, 1250.0f, 1500.0f, 1750.0f, 2000.0f};

TEST(Spline, ReproducesEveryNodeFromBothSides) {
    Coefficients k(14);
    ASSERT_TRUE(SPLINE(14, kDensity, kPressure, k.B, k.C, k.D));
    for (std::size_t i = 0; i + 1 < 14; ++i) {
        SCOPED_TRACE(i);
        // The last argument is the offset from the left node. At zero only the constant term
        // remains, so the node comes back exactly.
        EXPECT_EQ(spline_value(kPressure[i], k.B[i], k.C[i], k.D[i], 0.0f), kPressure[i]);
        float d = kDensity[i + 1] - kDensity[i];
        EXPECT_NEAR(spline_value(kPressure[i], k.B[i], k.C[i], k.D[i], d), kPressure[i + 1],
                    1e-5 * 2000.0);
    }
}

TEST(Spline, IsSmoothAtInteriorNodes) {
    Coefficients k(14);
    ASSERT_TRUE(SPLINE(14, kDensity, kPressure, k.B, k.C, k.D));
    // Stops one interval early because the right-hand side reads B[i + 1], and B has only 13
    // entries.
    for (std::size_t i = 0; i + 2 < 14; ++i) {
        SCOPED_TRACE(i);
        float h = kDensity[i + 1] - kDensity[i];
        // First and second derivatives from the left equal those from the right.
        float slope_left = k.B[i] + 2.0f * k.C[i] * h + 3.0f * k.D[i] * h * h;
        float curv_left = 2.0f * k.C[i] + 6.0f * k.D[i] * h;
        EXPECT_NEAR(slope_left, k.B[i + 1], 1e-3 * std::fabs(double(k.B[i + 1])));
        // The added 1.0 keeps the tolerance usable where the curvature passes near zero and a
        // purely relative one would vanish.
        EXPECT_NEAR(curv_left, 2.0f * k.C[i + 1],
                    1e-3 * std::fabs(double(2.0f * k.C[i + 1])) + 1.0);
    }
}

TEST(Spline, SecondDerivativeIsZeroAtBothEnds) {
    Coefficients k(14);
    ASSERT_TRUE(SPLINE(14, kDensity, kPressure, k.B, k.C, k.D));
    EXPECT_EQ(2.0f * k.C[0], 0.0f);
    EXPECT_EQ(2.0f * k.C[13], 0.0f);
    // At the right end from its own interval: 2 C(13) + 6 D(13) h(13).
    float h = kDensity[13] - kDensity[12];
    // C[13] is set directly, so this tests D[12] instead: the cubic of the last interval has to
    // bring the curvature down to zero by itself.
    EXPECT_NEAR(2.0f * k.C[12] + 6.0f * k.D[12] * h, 0.0, 1e-3 * std::fabs(double(2.0f * k.C[12])));
}

TEST(Spline, WorksWhateverTheOrderOfTheAbscissae) {
    // Decreasing abscissae make the widths negative. The first is 1 - 3 = -2, and its cubic must
    // go from 9 to 1 at that offset.
    const float X[] = {3.0f, 1.0f, 0.0f, -2.0f};
    float Y[4];
    for (int i = 0; i < 4; ++i) Y[i] = X[i] * X[i];
    Coefficients k(4);
    ASSERT_TRUE(SPLINE(4, X, Y, k.B, k.C, k.D));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(spline_value(Y[i], k.B[i], k.C[i], k.D[i], X[i + 1] - X[i]), Y[i + 1], 1e-5);
}

TEST(Spline, ZeroWidthGivesNoSplineAndNoNaN) {
    const float X[] = {0.9f, 0.95f, 0.95f, 1.0f};
    const float Y[] = {100.0f, 200.0f, 300.0f, 400.0f};
    Coefficients k(4);
    // The repeated 0.95 gives a zero width, by which a slope would be divided. SPLINE reports
    // failure and clears the coefficients, replacing the -1 prefill.
    EXPECT_FALSE(SPLINE(4, X, Y, k.B, k.C, k.D));
    for (float v : k.B) EXPECT_EQ(v, 0.0f);
    for (float v : k.C) EXPECT_EQ(v, 0.0f);
    for (float v : k.D) EXPECT_EQ(v, 0.0f);
}

TEST(Spline, BrokenSweepGivesNoSpline) {
    // Out of order so that l(2) = 2 (X(3) - X(1)) - 0 is zero.
    const float X[] = {1.0f, 2.0f, 1.0f};
    const float Y[] = {0.0f, 1.0f, 4.0f};
    Coefficients k(3);
    // The widths are 1 and -1, neither of them zero, so it is the elimination that fails here: its
    // pivot is 2 (1 - 1) - 0 = 0.
    EXPECT_FALSE(SPLINE(3, X, Y, k.B, k.C, k.D));
    for (float v : k.C) EXPECT_EQ(v, 0.0f);
}

TEST(Spline, WritesExactlyNMinusOneAndNCoefficients) {
    const float X[] = {0.0f, 1.0f, 2.0f};
    const float Y[] = {0.0f, 1.0f, 0.0f};
    // Each buffer is one entry longer than the span passed on, and the 7 in that extra entry
    // reveals a write past the end.
    std::vector<float> B(3, 7.0f), C(4, 7.0f), D(3, 7.0f);
    ASSERT_TRUE(
        SPLINE(3, X, Y, std::span(B).first(2), std::span(C).first(3), std::span(D).first(2)));
    EXPECT_EQ(B[2], 7.0f);
    EXPECT_EQ(C[3], 7.0f);
    EXPECT_EQ(D[2], 7.0f);
    // The hat through (0,0), (1,1), (2,0): natural spline slope 1.5 at the left end.
    EXPECT_EQ(B[0], 1.5f);
    // With unit widths and zero end curvatures, 4 C[1] = 3 (-1 - 1) = -6, so C[1] = -1.5. The left
    // slope is then 1 - C[1] / 3 = 1.5.
    EXPECT_EQ(C[1], -1.5f);
}

}  // namespace
