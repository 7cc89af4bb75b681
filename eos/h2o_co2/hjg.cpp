#include "eos/h2o_co2/hjg.h"

#include <cmath>
#include <iterator>

#include "eos/common/constants.h"
#include "eos/common/pow_n.h"

namespace eos::h2o_co2 {
namespace {

// Virial coefficients at one table temperature: B = c1 + c2 x + c3 x^2 + c4 x^3 + c5 x^4
// (1/bar), C = c6 + c7 x + c8 x^2 + c9 x^3 (1/bar2), D = c10 + c11 x (1/bar3), E = c12
// (1/bar4), x the CO2 mole fraction.
struct HjgColumn {
    float t;  // C
    float c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12;
};

// Fitted to Greenwood's H2O-CO2 compressibilities; one entry per table
// temperature (the published table has the temperatures as columns).
// clang-format off
inline constexpr HjgColumn kColumns[] = {
    {450.0f, -0.00060569f, 0.00027441f, 0.0024393f, -0.0030641f, 0.00082852f, -4.1555e-06f,
     1.0542e-05f, -1.1908e-05f, 6.7945e-06f, 5.7476e-09f, -6.7832e-09f, -3.1622e-13f},
    {500.0f, -0.00035573f, -0.00044537f, 0.00238f, -0.0021809f, 0.00049833f, -2.9383e-06f,
     7.937e-06f, -7.8138e-06f, 3.8076e-06f, 5.1016e-09f, -4.3329e-09f, -2.8642e-12f},
    {550.0f, -0.00059449f, -4.6238e-05f, 0.00238f, -0.0021849f, 0.00041658f, 1.7166e-07f,
     4.4209e-06f, -7.8631e-06f, 4.5737e-06f, -1.7373e-09f, -8.2005e-10f, 2.14e-12f},
    {600.0f, -9.0074e-05f, -0.00059326f, 0.0022196f, -0.0017579f, 0.00036166f, -2.3259e-06f,
     5.1129e-06f, -5.8525e-06f, 2.9268e-06f, 4.7284e-09f, -2.3624e-09f, -3.3301e-12f},
    {650.0f, 1.114e-06f, -0.00053049f, 0.0019169f, -0.0023272f, 0.00098431f, -3.2759e-06f,
     3.261e-06f, -1.9574e-06f, 8.1248e-07f, 8.6707e-09f, -2.036e-09f, -7.679e-12f},
    {700.0f, 0.0001649f, -0.00095906f, 0.0024095f, -0.0013024f, 2.5441e-05f, -3.2428e-06f,
     4.426e-06f, -5.6176e-06f, 2.6961e-06f, 8.4086e-09f, -1.5463e-09f, -7.4472e-12f},
    {750.0f, -0.00032929f, -0.0006841f, 0.0028624f, -0.003081f, 0.0011085f, 1.5552e-06f, 2.943e-06f,
     -4.3714e-06f, 2.3974e-06f, -5.1224e-09f, -9.235e-10f, 4.9622e-12f},
    {800.0f, -4.1099e-05f, -0.00071549f, 0.00238f, -0.0022916f, 0.00089812f, -2.2376e-07f,
     2.8025e-06f, -3.4067e-06f, 1.3125e-06f, -7.7012e-10f, -8.8633e-10f, 1.4537e-12f},
};
// clang-format on
static_assert(std::size(kColumns) == 8, "eight table temperatures, 96 coefficients");

constexpr int kMaxSteps = 1000;

}  // namespace

HjgSolution hjg_solve(double T, double X, double V, double P0) {
    const double t = T - double(kKelvinOffset);
    const HjgColumn* col = nullptr;
    for (int k = 1; k <= 8; ++k) {
        const double grid = double(400.0f) + double(50.0f) * double(k);
        if (std::abs(grid - t) <= double(0.1f)) {
            col = &kColumns[k - 1];
            break;
        }
    }
    if (col == nullptr) return {0.0, 0, false};

    const double a1 = double(col->c1) + double(col->c2) * X + double(col->c3) * pow_n(X, 2) +
                      double(col->c4) * pow_n(X, 3) + double(col->c5) * pow_n(X, 4) -
                      V / (double(kGasConstant) * T);
    const double a2 = double(col->c6) + double(col->c7) * X + double(col->c8) * pow_n(X, 2) +
                      double(col->c9) * pow_n(X, 3);
    const double a3 = double(col->c10) + double(col->c11) * X;
    const double a4 = double(col->c12);

    double P = P0;
    int n = 0;
    bool converged = false;
    while (n < kMaxSteps) {
        ++n;
        const double f = 1.0 + a1 * P + a2 * pow_n(P, 2) + a3 * pow_n(P, 3) + a4 * pow_n(P, 4);
        const double df = a1 + 2.0 * a2 * P + 3.0 * a3 * pow_n(P, 2) + 4.0 * a4 * pow_n(P, 3);
        // A flat spot gives no Newton step: no value for this row.
        if (df == 0.0) return {0.0, n, false};
        const double delta = f / df;
        P = P - delta;
        if (std::abs(delta) < double(1e-5f)) {
            converged = true;
            break;
        }
    }
    // Convergence on the last allowed step counts as not converged.
    if (!converged || n >= kMaxSteps || P > double(500.0f)) return {0.0, n, converged};
    return {P, n, true};
}

double HJG(double T, double X, double V, double P0) { return hjg_solve(T, X, V, P0).P; }

}  // namespace eos::h2o_co2
