// The three-coefficient least-squares fit of the classic water-NaCl correlations.

#include "eos/h2o_nacl/least_squares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

namespace {

using eos::h2o_nacl::Basis;

TEST(HalLeastSquares, RecoversAnExactMolalityFunction) {
    float m[12], r[12];
    for (int k = 0; k < 12; ++k) {
        m[k] = 0.5f * float(k + 1);
        r[k] = float(1.02 + 0.03 * std::sqrt(double(m[k])) + 0.015 * double(m[k]));
    }
    eos::h2o_nacl::Fit3<float> fit = eos::h2o_nacl::least_squares3(Basis::Molality, m, r);
    // Cramer's rule on single-precision normal equations loses about four digits to
    // cancellation: the coefficients come back to about 1e-4 of the curve's values.
    EXPECT_NEAR(fit.a, 1.02, 1e-3);
    EXPECT_NEAR(fit.b, 0.03, 1e-3);
    EXPECT_NEAR(fit.c, 0.015, 1e-4);
    for (int k = 0; k < 12; ++k) {
        EXPECT_NEAR(eos::h2o_nacl::evaluate(Basis::Molality, fit, m[k]), r[k], 1e-3);
    }
}

TEST(HalLeastSquares, RecoversAnExactTemperatureQuadratic) {
    const float t[4] = {0.0f, 25.0f, 50.0f, 75.0f};
    float r[4];
    for (int k = 0; k < 4; ++k)
        r[k] = float(0.9998 - 5.0e-5 * double(t[k]) - 3.5e-6 * double(t[k]) * double(t[k]));
    eos::h2o_nacl::Fit3<float> fit = eos::h2o_nacl::least_squares3(Basis::Temperature, t, r);
    EXPECT_NEAR(fit.a, 0.9998, 1e-4);
    EXPECT_NEAR(fit.b, -5.0e-5, 1e-5);
    EXPECT_NEAR(fit.c, -3.5e-6, 2e-7);
    EXPECT_NEAR(eos::h2o_nacl::evaluate(Basis::Temperature, fit, 100.0f), 0.9998 - 5.0e-3 - 3.5e-2,
                5e-4);
}

TEST(HalLeastSquares, MatchesTheDoublePrecisionSolutionOfScatteredPoints) {
    // Points off any curve of the basis: the fit minimises the squared residuals.
    const float t[4] = {0.0f, 25.0f, 50.0f, 75.0f};
    const float r[4] = {1.0f, 0.99f, 0.985f, 0.96f};
    eos::h2o_nacl::Fit3<float> fit = eos::h2o_nacl::least_squares3(Basis::Temperature, t, r);
    // Solution of the normal equations in double precision, by elimination.
    double A[3][4] = {};
    for (int k = 0; k < 4; ++k) {
        double b[3] = {1.0, double(t[k]), double(t[k]) * double(t[k])};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) A[i][j] += b[i] * b[j];
            A[i][3] += b[i] * double(r[k]);
        }
    }
    for (int p = 0; p < 3; ++p)
        for (int i = p + 1; i < 3; ++i) {
            double f = A[i][p] / A[p][p];
            for (int j = p; j < 4; ++j) A[i][j] -= f * A[p][j];
        }
    double c = A[2][3] / A[2][2];
    double b = (A[1][3] - A[1][2] * c) / A[1][1];
    double a = (A[0][3] - A[0][1] * b - A[0][2] * c) / A[0][0];
    EXPECT_NEAR(fit.a, a, 1e-4);
    EXPECT_NEAR(fit.b, b, 1e-5);
    EXPECT_NEAR(fit.c, c, 2e-7);
}

// The fit as its formulas read: sums in increasing k (f g as the real power m^1.5, g^2 as
// m m), determinants expanded along the first column. Single-precision cancellation makes
// the coefficients depend on this order, so it is pinned bit for bit.
eos::h2o_nacl::Fit3<float> written_molality_fit(const float* m, const float* r, int n) {
    float S1 = 0.0f, S2 = 0.0f, S3 = 0.0f, S4 = 0.0f, R0 = 0.0f, R1 = 0.0f, R2 = 0.0f;
    for (int k = 0; k < n; ++k) {
        S1 = S1 + std::sqrt(m[k]);
        S2 = S2 + m[k];
        S3 = S3 + std::pow(m[k], 1.5f);
        S4 = S4 + m[k] * m[k];
        R0 = R0 + r[k];
        R1 = R1 + std::sqrt(m[k]) * r[k];
        R2 = R2 + m[k] * r[k];
    }
    const float N = float(n);
    auto det = [](float p1, float p2, float p3, float q1, float q2, float q3, float s1, float s2,
                  float s3) {
        return p1 * (q2 * s3 - s2 * q3) - p2 * (q1 * s3 - s1 * q3) + p3 * (q1 * s2 - s1 * q2);
    };
    const float Det = det(N, S1, S2, S1, S2, S3, S2, S3, S4);
    return {det(R0, R1, R2, S1, S2, S3, S2, S3, S4) / Det,
            det(N, S1, S2, R0, R1, R2, S2, S3, S4) / Det,
            det(N, S1, S2, S1, S2, S3, R0, R1, R2) / Det};
}

TEST(HalLeastSquares, FollowsTheWrittenEvaluationOrderBitForBit) {
    for (int shape = 0; shape < 4; ++shape) {
        SCOPED_TRACE(shape);
        float m[14], r[14];
        for (int k = 0; k < 14; ++k) {
            m[k] = 0.5f * float(k + 1);
            float x = float(k + shape);
            r[k] = 0.7f + 0.031f * x - 0.00073f * x * x + 0.0001f * float((k * 7 + shape) % 5);
        }
        for (int n : {12, 14}) {
            eos::h2o_nacl::Fit3<float> got = eos::h2o_nacl::least_squares3(
                Basis::Molality, std::span(m, std::size_t(n)), std::span(r, std::size_t(n)));
            eos::h2o_nacl::Fit3<float> want = written_molality_fit(m, r, n);
            EXPECT_EQ(got.a, want.a) << n;
            EXPECT_EQ(got.b, want.b) << n;
            EXPECT_EQ(got.c, want.c) << n;
        }
    }
}

}  // namespace
