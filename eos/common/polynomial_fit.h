#pragma once
// Least-squares polynomials of low degree through measured points, as calibration curves are
// fitted: y = c0 + c1 (x - x0) + ... + cN (x - x0)^N about the mean x0 of the points, which
// keeps the coefficients well conditioned when the points lie far from x = 0 (a Raman
// splitting near 104 cm-1, say), with the covariance of the coefficients from the scatter of
// the points about the curve. Double precision.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace eos {

/// The highest degree fit_polynomial takes.
inline constexpr int kMaxFitDegree = 3;

/// A fitted polynomial.
struct PolynomialFit {
    int degree = 1;
    double x0 = 0.0;        // the centre: the mean of the points' x
    std::vector<double> c;  // c0 .. c_degree, coefficients of (x - x0)^k
    /// Covariance of the coefficients, (degree + 1)^2 values by rows: s^2 (X^T X)^-1, with s
    /// the residual standard deviation; empty where the points leave no degree of freedom.
    std::vector<double> covariance;
    /// sqrt(sum of squared residuals / (points - degree - 1)); no value when the points are
    /// exactly degree + 1.
    std::optional<double> residual_sd;
    std::size_t points = 0;
    double x_min = 0.0;  // the range of the points' x
    double x_max = 0.0;
};

/// Why no polynomial was fitted.
enum class FitProblem { none, bad_degree, too_few_points, too_few_distinct, not_finite };

/// A fit, or why there is none; `distinct` counts the different x among the points.
struct FitResult {
    std::optional<PolynomialFit> fit;
    FitProblem problem = FitProblem::none;
    std::size_t distinct = 0;
};

/// The least-squares polynomial of `degree` (1 to kMaxFitDegree) through the points (x, y),
/// by Householder QR of the scaled design matrix (Golub & Van Loan 2013, Matrix
/// Computations, 4th ed., sect. 5.3). No fit for another degree, fewer than degree + 1
/// points or distinct x, or a value that is not finite.
FitResult fit_polynomial(std::span<const double> x, std::span<const double> y, int degree);

/// The polynomial at x, by Horner's rule in (x - x0).
double evaluate(const PolynomialFit& fit, double x);

/// The same with the coefficients c instead of the fit's own (a draw of them, say).
double evaluate(const PolynomialFit& fit, std::span<const double> c, double x);

/// dy/dx at x.
double slope(const PolynomialFit& fit, double x);

/// The variance of the fitted curve's value at x from the covariance of its coefficients,
/// g^T C g with g = (1, x - x0, ..., (x - x0)^N); no value without a covariance.
std::optional<double> curve_variance(const PolynomialFit& fit, double x);

/// The lower triangular L with L L^T = the fit's covariance (Cholesky), by rows, for drawing
/// correlated coefficients; empty without a covariance, and where it is not positive
/// definite to rounding (exactly fitted points), the rows of what it has with zeros beyond.
std::vector<double> covariance_factor(const PolynomialFit& fit);

}  // namespace eos
