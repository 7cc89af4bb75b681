/*
 * Accumulates the sums of the normal equations in one pass over the data, then solves the 3 by 3
 * system with determinants. The float and double overloads share one template for fitting and one
 * for evaluation. The coefficients do not record their basis, so evaluation must be given the one
 * used for the fit.
 */
#include "eos/h2o_nacl/least_squares.h"

#include <cmath>

#include "eos/common/pow_n.h"

namespace eos::h2o_nacl {
namespace {

// r must be at least as long as u, whose size alone bounds the loop. At least three distinct u are
// needed, since with fewer the matrix is singular.
template <class Real>
Fit3<Real> fit(Basis basis, std::span<const Real> u, std::span<const Real> r) {
    Real S1 = 0, S2 = 0, S3 = 0, S4 = 0, R0 = 0, R1 = 0, R2 = 0;
    for (std::size_t k = 0; k < u.size(); ++k) {
        Real f, g, fg, gg;
        if (basis == Basis::Molality) {
            f = std::sqrt(u[k]);
            g = u[k];
            fg = std::pow(u[k], Real(1.5f));  // a real power: m*sqrt(m) rounds differently
            gg = u[k] * u[k];
        } else {
            f = u[k];
            g = pow_n(u[k], 2);
            fg = pow_n(u[k], 3);
            gg = pow_n(u[k], 4);
        }
        S1 += f;
        S2 += g;
        S3 += fg;
        S4 += gg;
        R0 += r[k];
        R1 += f * r[k];
        R2 += g * r[k];
    }
    const Real N = Real(u.size());
    // Determinant of the matrix with columns p, q, s, expanded along its first column.
    auto det = [](const Real(&p)[3], const Real(&q)[3], const Real(&s)[3]) {
        return (p[0] * (q[1] * s[2] - s[1] * q[2]) - p[1] * (q[0] * s[2] - s[0] * q[2])) +
               p[2] * (q[0] * s[1] - s[0] * q[1]);
    };
    // For t = 0, 1, 2 and r = t^2 the columns are (3, 3, 5), (3, 5, 9), (5, 9, 17) and Det is 4;
    // rs equals c3, giving a = b = 0, c = 1.
    const Real c1[3] = {N, S1, S2};
    const Real c2[3] = {S1, S2, S3};
    const Real c3[3] = {S2, S3, S4};
    const Real rs[3] = {R0, R1, R2};
    const Real Det = det(c1, c2, c3);
    return Fit3<Real>{det(rs, c2, c3) / Det, det(c1, rs, c3) / Det, det(c1, c2, rs) / Det};
}

template <class Real>
Real value(Basis basis, const Fit3<Real>& fit, Real u) {
    if (basis == Basis::Molality) return (fit.a + fit.b * std::sqrt(u)) + fit.c * u;
    return (fit.a + fit.b * u) + fit.c * pow_n(u, 2);
}

}  // namespace

Fit3<float> least_squares3(Basis basis, std::span<const float> u, std::span<const float> r) {
    return fit(basis, u, r);
}
Fit3<double> least_squares3(Basis basis, std::span<const double> u, std::span<const double> r) {
    return fit(basis, u, r);
}

float evaluate(Basis basis, const Fit3<float>& fit, float u) { return value(basis, fit, u); }
double evaluate(Basis basis, const Fit3<double>& fit, double u) { return value(basis, fit, u); }

}  // namespace eos::h2o_nacl
