// Least-squares polynomials: exact recovery of a known cubic, the closed-form straight line,
// the normal equations of a scattered quadratic, and the refusals.

#include "eos/common/polynomial_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using eos::FitProblem;
using eos::PolynomialFit;

// A cubic about D = 104 with coefficients that are exact in binary, so that its values at
// the points are known to the last bit of long double; its Taylor coefficients about any
// other centre follow exactly.
constexpr double kCentre = 104.0;
constexpr double kCubic[] = {0.5625, 0.4375, -0.03125, 0.0078125};

long double cubic(long double x) {
    const long double u = x - kCentre;
    return ((kCubic[3] * u + kCubic[2]) * u + kCubic[1]) * u + kCubic[0];
}

TEST(PolynomialFit, PointsOfAKnownCubicGiveItBack) {
    std::vector<double> x, y;
    for (int k = 0; k <= 11; ++k) {
        x.push_back(102.9 + 0.2 * k);
        y.push_back(double(cubic(x.back())));
    }
    const eos::FitResult r = eos::fit_polynomial(x, y, 3);
    ASSERT_TRUE(r.fit);
    const PolynomialFit& f = *r.fit;
    // The cubic's coefficients about the fit's centre x0 (the mean of the points).
    const long double d = static_cast<long double>(f.x0) - kCentre;
    const long double expected[] = {cubic(f.x0),
                                    kCubic[1] + 2 * kCubic[2] * d + 3 * kCubic[3] * d * d,
                                    kCubic[2] + 3 * kCubic[3] * d, kCubic[3]};
    ASSERT_EQ(f.c.size(), 4u);
    // The values are rounded to double (1e-16 of 1): the coefficients come back to a few
    // units of that over the powers of the half-width 1.1 of the points.
    const double tolerance[] = {1e-15, 5e-15, 1e-14, 1e-14};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "c" << k);
        EXPECT_NEAR(f.c[k], double(expected[k]), tolerance[k]);
    }
    ASSERT_TRUE(f.residual_sd);
    EXPECT_LT(*f.residual_sd, 1e-15);
    EXPECT_EQ(f.points, 12u);
    EXPECT_DOUBLE_EQ(f.x_min, 102.9);
    EXPECT_DOUBLE_EQ(f.x_max, x.back());
    // Between the points, the curve is the cubic.
    for (double at = 102.95; at < 105.0; at += 0.1) {
        SCOPED_TRACE(testing::Message() << "x = " << at);
        EXPECT_NEAR(eos::evaluate(f, at), double(cubic(at)), 1e-15);
        const long double u = static_cast<long double>(at) - kCentre;
        EXPECT_NEAR(eos::slope(f, at),
                    double(kCubic[1] + 2 * kCubic[2] * u + 3 * kCubic[3] * u * u), 1e-14);
    }
}

TEST(PolynomialFit, AStraightLineIsTheClosedFormRegression) {
    const std::vector<double> x = {103.02, 103.31, 103.55, 103.98, 104.40, 104.66, 105.01};
    const std::vector<double> y = {0.108, 0.251, 0.352, 0.561, 0.760, 0.851, 0.962};
    const eos::FitResult r = eos::fit_polynomial(x, y, 1);
    ASSERT_TRUE(r.fit);
    const PolynomialFit& f = *r.fit;
    // Textbook regression: b = Sxy / Sxx; the intercept at the mean is the mean of y; the
    // variances s^2/n and s^2/Sxx, and no covariance about the mean.
    const double n = double(x.size());
    double mx = 0.0, my = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxx = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    const double b = sxy / sxx;
    double rss = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double e = y[i] - my - b * (x[i] - mx);
        rss += e * e;
    }
    const double s2 = rss / (n - 2.0);
    EXPECT_NEAR(f.x0, mx, 1e-13);
    EXPECT_NEAR(f.c[0], my, 1e-14);
    EXPECT_NEAR(f.c[1], b, 1e-13);
    ASSERT_TRUE(f.residual_sd);
    EXPECT_NEAR(*f.residual_sd, std::sqrt(s2), 1e-14);
    ASSERT_EQ(f.covariance.size(), 4u);
    EXPECT_NEAR(f.covariance[0], s2 / n, 1e-17);
    EXPECT_NEAR(f.covariance[3], s2 / sxx, 1e-16);
    EXPECT_NEAR(f.covariance[1], 0.0, 1e-17);
    EXPECT_EQ(f.covariance[1], f.covariance[2]);
    // The variance of the line's value: s^2 (1/n + (x - mean)^2 / Sxx).
    for (const double at : {102.5, 104.0, 105.5}) {
        SCOPED_TRACE(testing::Message() << "x = " << at);
        const std::optional<double> v = eos::curve_variance(f, at);
        ASSERT_TRUE(v);
        EXPECT_NEAR(*v, s2 * (1.0 / n + (at - mx) * (at - mx) / sxx), 1e-16);
    }
}

TEST(PolynomialFit, AScatteredQuadraticSolvesTheNormalEquations) {
    const std::vector<double> x = {102.85, 103.10, 103.40, 103.90, 104.20, 104.55, 104.90, 105.15};
    const std::vector<double> y = {0.050, 0.152, 0.290, 0.525, 0.660, 0.802, 0.931, 1.004};
    const eos::FitResult r = eos::fit_polynomial(x, y, 2);
    ASSERT_TRUE(r.fit);
    const PolynomialFit& f = *r.fit;
    // The normal equations X^T X c = X^T y in the fit's own centre, by Gauss-Jordan
    // elimination in long double, with the inverse for the covariance s^2 (X^T X)^-1.
    long double M[3][7] = {};
    for (std::size_t i = 0; i < x.size(); ++i) {
        const long double u = static_cast<long double>(x[i]) - f.x0;
        const long double g[3] = {1.0L, u, u * u};
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) M[j][k] += g[j] * g[k];
            M[j][3] += g[j] * static_cast<long double>(y[i]);
        }
    }
    for (int j = 0; j < 3; ++j) M[j][4 + j] = 1.0L;
    for (int p = 0; p < 3; ++p) {
        const long double pivot = M[p][p];
        for (int k = 0; k < 7; ++k) M[p][k] /= pivot;
        for (int j = 0; j < 3; ++j) {
            if (j == p) continue;
            const long double m = M[j][p];
            for (int k = 0; k < 7; ++k) M[j][k] -= m * M[p][k];
        }
    }
    long double rss = 0.0L;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const long double u = static_cast<long double>(x[i]) - f.x0;
        const long double e =
            static_cast<long double>(y[i]) - M[0][3] - M[1][3] * u - M[2][3] * u * u;
        rss += e * e;
    }
    const long double s2 = rss / (x.size() - 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "c" << k);
        EXPECT_NEAR(f.c[std::size_t(k)], double(M[k][3]), 1e-12);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(f.covariance[std::size_t(3 * k + j)], double(s2 * M[k][4 + j]),
                        1e-9 * std::abs(double(s2 * M[k][4 + k])));
    }
    ASSERT_TRUE(f.residual_sd);
    EXPECT_NEAR(*f.residual_sd, double(std::sqrt(s2)), 1e-14);
    // Its Cholesky factor multiplies back to the covariance.
    const std::vector<double> L = eos::covariance_factor(f);
    ASSERT_EQ(L.size(), 9u);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
            double s = 0.0;
            for (int m = 0; m < 3; ++m) s += L[std::size_t(3 * j + m)] * L[std::size_t(3 * k + m)];
            EXPECT_NEAR(s, f.covariance[std::size_t(3 * j + k)],
                        1e-12 * std::abs(f.covariance[std::size_t(3 * k + k)]));
        }
    EXPECT_EQ(L[1], 0.0);
    EXPECT_EQ(L[2], 0.0);
    EXPECT_EQ(L[5], 0.0);
}

TEST(PolynomialFit, AsManyPointsAsCoefficientsInterpolateWithoutSpread) {
    const std::vector<double> x = {103.0, 104.0, 105.0};
    const std::vector<double> y = {0.1, 0.55, 0.95};
    const eos::FitResult r = eos::fit_polynomial(x, y, 2);
    ASSERT_TRUE(r.fit);
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(eos::evaluate(*r.fit, x[i]), y[i], 1e-15);
    EXPECT_FALSE(r.fit->residual_sd);
    EXPECT_TRUE(r.fit->covariance.empty());
    EXPECT_FALSE(eos::curve_variance(*r.fit, 104.0));
    EXPECT_TRUE(eos::covariance_factor(*r.fit).empty());
}

struct RefusedCase {
    const char* what;
    std::vector<double> x;
    std::vector<double> y;
    int degree;
    FitProblem problem;
    std::size_t distinct;
};

TEST(PolynomialFit, RefusesWhatCannotBeFitted) {
    const double nan = std::nan("");
    const RefusedCase cases[] = {
        {"degree 0", {1, 2, 3}, {1, 2, 3}, 0, FitProblem::bad_degree, 0},
        {"degree 4", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, 4, FitProblem::bad_degree, 0},
        {"two points, degree 2", {1, 2}, {1, 2}, 2, FitProblem::too_few_points, 2},
        {"one x twice", {1, 1, 2, 2}, {1, 1.1, 2, 2.1}, 2, FitProblem::too_few_distinct, 2},
        {"a NaN", {1, 2, nan}, {1, 2, 3}, 1, FitProblem::not_finite, 0},
        {"an infinity", {1, 2, 3}, {1, HUGE_VAL, 3}, 1, FitProblem::not_finite, 0},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const eos::FitResult r = eos::fit_polynomial(c.x, c.y, c.degree);
        EXPECT_FALSE(r.fit);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.distinct, c.distinct);
    }
}

}  // namespace
