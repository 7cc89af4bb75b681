/*
 * Fits a least-squares polynomial and then evaluates it, its slope and its uncertainty. The fit
 * checks its input first, centres and scales x, reduces the design matrix to a triangle by
 * reflections, and solves for the coefficients and their covariance. The remaining functions only
 * read a finished fit: they measure x from its stored centre and take the polynomial's size from
 * the number of coefficients. Those that need the covariance test its size first, since a fit
 * through just enough points has none.
 */
#include "eos/common/polynomial_fit.h"

#include <algorithm>
#include <cmath>

#include "eos/common/pow_n.h"

namespace eos {

namespace {

// Sorts a copy, so the caller's points keep their order. Equality is exact: two x that differ in
// the last bit count as two.
std::size_t distinct_count(std::span<const double> x) {
    std::vector<double> sorted(x.begin(), x.end());
    std::sort(sorted.begin(), sorted.end());
    return std::size_t(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

}  // namespace

FitResult fit_polynomial(std::span<const double> x, std::span<const double> y, int degree) {
    FitResult out;
    if (degree < 1 || degree > kMaxFitDegree) {
        out.problem = FitProblem::bad_degree;
        return out;
    }
    // The surplus of the longer span is ignored.
    const std::size_t n = std::min(x.size(), y.size());
    const auto p = std::size_t(degree) + 1;
    // This check has to precede the distinct count, because a NaN breaks the ordering std::sort
    // relies on. On this exit distinct stays 0.
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
            out.problem = FitProblem::not_finite;
            return out;
        }
    }
    out.distinct = distinct_count(x.first(n));
    if (n < p) {
        out.problem = FitProblem::too_few_points;
        return out;
    }
    // Repeated x add points but no new condition on the curve: degree 2 through x = 1, 1, 2, 2 has
    // n = 4 but distinct = 2, below p = 3.
    if (out.distinct < p) {
        out.problem = FitProblem::too_few_distinct;
        return out;
    }

    PolynomialFit fit;
    fit.degree = degree;
    fit.points = n;
    fit.x_min = *std::min_element(x.begin(), x.begin() + std::ptrdiff_t(n));
    fit.x_max = *std::max_element(x.begin(), x.begin() + std::ptrdiff_t(n));
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += x[i];
    fit.x0 = sum / double(n);
    // The design matrix in u = (x - x0) / h, |u| <= 1, so that its columns are of one size.
    double h = 0.0;
    // At least two x differ by now, so h is above zero and can divide.
    for (std::size_t i = 0; i < n; ++i) h = std::max(h, std::abs(x[i] - fit.x0));
    std::vector<double> A(n * p);  // by rows
    std::vector<double> b(y.begin(), y.begin() + std::ptrdiff_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        const double u = (x[i] - fit.x0) / h;
        for (std::size_t k = 0; k < p; ++k) A[i * p + k] = pow_n(u, int(k));
    }

    // Householder reflections H_k = I - 2 v v^T / (v^T v) zero column k below the diagonal;
    // the same reflections carry b into Q^T b.
    std::vector<double> v(n);
    for (std::size_t k = 0; k < p; ++k) {
        double norm = 0.0;
        for (std::size_t i = k; i < n; ++i) norm += A[i * p + k] * A[i * p + k];
        norm = std::sqrt(norm);
        // The sign that avoids cancellation in v_k.
        const double alpha = A[k * p + k] > 0.0 ? -norm : norm;
        for (std::size_t i = k; i < n; ++i) v[i] = A[i * p + k];
        v[k] -= alpha;
        double vv = 0.0;
        for (std::size_t i = k; i < n; ++i) vv += v[i] * v[i];
        // v vanishes only when the column is already zero from row k down; there is nothing to
        // reflect, and the division by vv would fail.
        if (vv == 0.0) continue;
        // Starting at column k itself puts alpha on the diagonal. R is then read from the upper
        // triangle of A; what rounding leaves below it is not used again.
        for (std::size_t j = k; j < p; ++j) {
            double d = 0.0;
            for (std::size_t i = k; i < n; ++i) d += v[i] * A[i * p + j];
            const double f = 2.0 * d / vv;
            for (std::size_t i = k; i < n; ++i) A[i * p + j] -= f * v[i];
        }
        double d = 0.0;
        for (std::size_t i = k; i < n; ++i) d += v[i] * b[i];
        const double f = 2.0 * d / vv;
        for (std::size_t i = k; i < n; ++i) b[i] -= f * v[i];
    }

    // R a = (Q^T b)_0..p-1 by back substitution; R^-1, upper triangular, for the covariance.
    std::vector<double> a(p);
    for (std::size_t k = p; k-- > 0;) {
        double s = b[k];
        for (std::size_t j = k + 1; j < p; ++j) s -= A[k * p + j] * a[j];
        a[k] = s / A[k * p + k];
    }
    std::vector<double> Rinv(p * p, 0.0);
    // Column j of the inverse solves R z = e_j from the diagonal upwards, so each entry needs only
    // those beneath it in the same column.
    for (std::size_t j = 0; j < p; ++j) {
        Rinv[j * p + j] = 1.0 / A[j * p + j];
        for (std::size_t k = j; k-- > 0;) {
            double s = 0.0;
            for (std::size_t m = k + 1; m <= j; ++m) s += A[k * p + m] * Rinv[m * p + j];
            Rinv[k * p + j] = -s / A[k * p + k];
        }
    }

    // Back to the coefficients of (x - x0)^k.
    fit.c.resize(p);
    for (std::size_t k = 0; k < p; ++k) fit.c[k] = a[k] / pow_n(h, int(k));
    // The residuals go through evaluate, which needs x0 and the rescaled c to be set already. With
    // n = p the divisor n - p would be zero.
    if (n > p) {
        double rss = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double r = y[i] - evaluate(fit, x[i]);
            rss += r * r;
        }
        const double s2 = rss / double(n - p);
        fit.residual_sd = std::sqrt(s2);
        // (R^T R)^-1 = R^-1 R^-T in u, then scaled by h^-(j+k).
        fit.covariance.assign(p * p, 0.0);
        for (std::size_t j = 0; j < p; ++j)
            for (std::size_t k = 0; k < p; ++k) {
                double s = 0.0;
                for (std::size_t m = std::max(j, k); m < p; ++m)
                    s += Rinv[j * p + m] * Rinv[k * p + m];
                fit.covariance[j * p + k] = s2 * s / (pow_n(h, int(j)) * pow_n(h, int(k)));
            }
    }
    out.fit = std::move(fit);
    return out;
}

double evaluate(const PolynomialFit& fit, double x) { return evaluate(fit, fit.c, x); }

double evaluate(const PolynomialFit& fit, std::span<const double> c, double x) {
    const double u = x - fit.x0;
    double y = 0.0;
    // With c = 1, 2, 3 and u = 2, y runs 3, 8, 17.
    for (std::size_t k = c.size(); k-- > 0;) y = y * u + c[k];
    return y;
}

double slope(const PolynomialFit& fit, double x) {
    const double u = x - fit.x0;
    double d = 0.0;
    // Stops at k = 1, as the constant has no slope: c = 1, 2, 3 at u = 2 gives 6, then 14.
    for (std::size_t k = fit.c.size(); k-- > 1;) d = d * u + double(k) * fit.c[k];
    return d;
}

std::optional<double> curve_variance(const PolynomialFit& fit, double x) {
    const std::size_t p = fit.c.size();
    if (fit.covariance.size() != p * p) return std::nullopt;
    std::vector<double> g(p);
    for (std::size_t k = 0; k < p; ++k) g[k] = pow_n(x - fit.x0, int(k));
    double v = 0.0;
    for (std::size_t j = 0; j < p; ++j)
        for (std::size_t k = 0; k < p; ++k) v += g[j] * fit.covariance[j * p + k] * g[k];
    // Rounding can take a variance near zero slightly below it, which would spoil a later square
    // root.
    return std::max(v, 0.0);
}

std::vector<double> covariance_factor(const PolynomialFit& fit) {
    const std::size_t p = fit.c.size();
    if (fit.covariance.size() != p * p) return {};
    std::vector<double> L(p * p, 0.0);
    // Works column by column, each using the finished columns to its left: the covariance 4, 2, 2,
    // 5 gives the rows 2, 0 and 1, 2.
    for (std::size_t j = 0; j < p; ++j) {
        double d = fit.covariance[j * p + j];
        for (std::size_t m = 0; m < j; ++m) d -= L[j * p + m] * L[j * p + m];
        if (!(d > 0.0)) continue;  // a direction without spread keeps a zero column
        const double ljj = std::sqrt(d);
        L[j * p + j] = ljj;
        for (std::size_t i = j + 1; i < p; ++i) {
            double s = fit.covariance[i * p + j];
            for (std::size_t m = 0; m < j; ++m) s -= L[i * p + m] * L[j * p + m];
            L[i * p + j] = s / ljj;
        }
    }
    return L;
}

}  // namespace eos
