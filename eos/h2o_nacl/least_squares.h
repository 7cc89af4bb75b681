#pragma once
// The three-coefficient least-squares fit of the classic water-NaCl correlations: the
// densities of the solution tables are fitted in molality, r = a + b sqrt(m) + c m, or in
// temperature, r = a + b t + c t^2, through the normal equations solved by Cramer's rule. In
// the precision of the data (float for the salt-water inclusions, double for the aqueous phase
// beside CO2), with the same operations in both.

#include <span>

namespace eos::h2o_nacl {

/// Basis of the fit: (1, sqrt(m), m) in molality or (1, t, t^2) in temperature.
enum class Basis { Molality, Temperature };

/// Coefficients of r = a + b f(u) + c g(u).
template <class Real>
struct Fit3 {
    Real a;
    Real b;
    Real c;
};

/// Least-squares fit of r(u) in the basis: sums in increasing k (for molality f g as the
/// real power m^1.5 and g^2 as m m; for temperature t^3 and t^4 as integer powers), each
/// determinant of the normal equations expanded along its first column.
Fit3<float> least_squares3(Basis basis, std::span<const float> u, std::span<const float> r);
Fit3<double> least_squares3(Basis basis, std::span<const double> u, std::span<const double> r);

/// The fit evaluated at u: (a + b f(u)) + c g(u).
float evaluate(Basis basis, const Fit3<float>& fit, float u);
double evaluate(Basis basis, const Fit3<double>& fit, double u);

}  // namespace eos::h2o_nacl
