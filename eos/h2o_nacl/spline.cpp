/*
 * Solves the tridiagonal system for the quadratic coefficients by forward elimination and back
 * substitution, then derives the linear and cubic ones from them and the node spacing. The
 * caller's arrays are written only in the backward pass or when cleared, so a false return leaves
 * zeros and no partial result. Bad sizes throw before anything is written.
 */
#include "eos/h2o_nacl/spline.h"

#include <cmath>
#include <stdexcept>

namespace eos::h2o_nacl {

namespace {

void clear(int N, std::span<float> B, std::span<float> C, std::span<float> D) {
    for (int i = 0; i < N - 1; ++i) {
        B[std::size_t(i)] = 0.0f;
        D[std::size_t(i)] = 0.0f;
    }
    for (int i = 0; i < N; ++i) C[std::size_t(i)] = 0.0f;
}

}  // namespace

bool SPLINE(int N, std::span<const float> X, std::span<const float> Y, std::span<float> B,
            std::span<float> C, std::span<float> D) {
    // N is tested first, so the casts to size_t never see a negative count and the fixed work
    // arrays cannot be overrun.
    if (N < 2 || N > kMaxSplineNodes || X.size() < std::size_t(N) || Y.size() < std::size_t(N) ||
        B.size() < std::size_t(N - 1) || C.size() < std::size_t(N) || D.size() < std::size_t(N - 1))
        throw std::invalid_argument("SPLINE: node count or array length out of range");

    // Work storage indexed from 1, as the sweep is written.
    float h[kMaxSplineNodes + 1] = {};
    float alpha[kMaxSplineNodes + 1] = {};
    float l[kMaxSplineNodes + 1] = {};
    float mu[kMaxSplineNodes + 1] = {};
    float z[kMaxSplineNodes + 1] = {};
    auto x = [&](int i) { return X[std::size_t(i - 1)]; };
    auto y = [&](int i) { return Y[std::size_t(i - 1)]; };
    auto b = [&](int i) -> float& { return B[std::size_t(i - 1)]; };
    auto c = [&](int i) -> float& { return C[std::size_t(i - 1)]; };
    auto d = [&](int i) -> float& { return D[std::size_t(i - 1)]; };

    for (int i = 1; i <= N - 1; ++i) {
        h[i] = x(i + 1) - x(i);
        if (h[i] == 0.0f) {
            clear(N, B, C, D);
            return false;
        }
    }
    for (int i = 2; i <= N - 1; ++i) {
        float hh = h[i] * h[i - 1];
        // Two nonzero spacings can still multiply to zero by underflow, as 1e-30 times 1e-30 does
        // in float.
        if (hh == 0.0f) {
            clear(N, B, C, D);
            return false;
        }
        // Three times the change of slope at node i: X = 0, 1, 2 with Y = 0, 1, 0 gives -6, then l
        // = 4 and C(2) = -1.5.
        alpha[i] =
            3.0f * ((h[i - 1] * y(i + 1) - (x(i + 1) - x(i - 1)) * y(i)) + h[i] * y(i - 1)) / hh;
    }
    // With mu and z zero here, back substitution yields C(1) = 0, the natural condition at the
    // left end.
    l[1] = 1.0f;
    mu[1] = 0.0f;
    z[1] = 0.0f;
    for (int i = 2; i <= N - 1; ++i) {
        l[i] = 2.0f * (x(i + 1) - x(i - 1)) - h[i - 1] * mu[i - 1];
        // Increasing X keeps this pivot positive; X = 0, 1, 0 makes it zero.
        if (l[i] == 0.0f) {
            clear(N, B, C, D);
            return false;
        }
        mu[i] = h[i] / l[i];
        z[i] = (alpha[i] - h[i - 1] * z[i - 1]) / l[i];
    }
    l[N] = 1.0f;
    z[N] = 0.0f;
    c(N) = 0.0f;
    bool finite = true;
    // Runs downwards because each C(i) needs C(i+1).
    for (int i = N - 1; i >= 1; --i) {
        c(i) = z[i] - mu[i] * c(i + 1);
        b(i) = (y(i + 1) - y(i)) / h[i] - h[i] * (c(i + 1) + 2.0f * c(i)) / 3.0f;
        d(i) = (c(i + 1) - c(i)) / (3.0f * h[i]);
        finite = finite && std::isfinite(b(i)) && std::isfinite(c(i)) && std::isfinite(d(i));
    }
    if (!finite) {
        clear(N, B, C, D);
        return false;
    }
    return true;
}

}  // namespace eos::h2o_nacl
