/*
 * Evaluates a residual function Q of temperature and density in single precision, its first two
 * density derivatives, and the pressure built from them. Q is a sum over table columns of a
 * temperature factor times a density sum. total4 owns the loop and the temperature factor, and
 * each of the three functions passes it a lambda for the density sum. The temperature factor does
 * not depend on RHO, so differentiating changes only the lambda.
 */
#include "modes/h2o/water4.h"

#include <cmath>

#include "eos/common/pow_n.h"
#include "eos/water/kkhm_table.h"

namespace modes::h2o {
namespace {

using eos::water::kkhm_A;
using eos::pow_n;

// (tau - tau_c) (tau - tau_a(j))^(j-2); exactly 1 for column 1, where the factors cancel.
float column_factor(float tau, int j) {
    if (j == 1) return 1.0f;
    float tau_a = eos::water::kKkhmColumns[j - 1].tau_a;
    return (tau - eos::water::kTauC) * pow_n(tau - tau_a, j - 2);
}

// Sum over the columns of F(j) times the column sum that `column` gives for j, d(j), x.
// Each name here is a stored float, as the single-precision original kept them.
template <class ColumnSum>
float total4(float T, float RHO, ColumnSum column) {
    float tau = eos::water::kTauScale / T;
    float x = std::exp(-eos::water::kE * RHO);
    float q = 0.0f;
    for (const eos::water::KkhmColumn& c : eos::water::kKkhmColumns) {
        float d = RHO - c.rho_a;
        float sum = column(c.j, d, x);
        q = q + column_factor(tau, c.j) * sum;
    }
    return q;
}

}  // namespace

float QFN4(float T, float RHO) {
    return total4(T, RHO, [RHO](int j, float d, float x) {
        float sum = 0.0f;
        // At d = 0 only the term with power zero is left, so its coefficient is taken directly.
        if (d == 0.0f) {
            sum = kkhm_A(1, j);
        } else {
            for (int i = 1; i <= 8; ++i) {
                float power = pow_n(d, i - 1);
                sum = sum + kkhm_A(i, j) * power;
            }
        }
        sum = sum + x * (kkhm_A(9, j) + kkhm_A(10, j) * RHO);
        return sum;
    });
}

float DQFN4(float T, float RHO) {
    return total4(T, RHO, [RHO](int j, float d, float x) {
        float sum = 0.0f;
        if (d == 0.0f) {
            sum = kkhm_A(2, j);
        } else {
            for (int i = 2; i <= 8; ++i) {
                float power = pow_n(d, i - 2);
                // Differentiating A(i,j) d^(i-1) brings down i-1, so the sum starts at i = 2,
                // whose term is the constant A(2,j).
                sum = sum + float(i - 1) * kkhm_A(i, j) * power;
            }
        }
        sum = sum + (kkhm_A(10, j) * x - eos::water::kE * x * (kkhm_A(9, j) + kkhm_A(10, j) * RHO));
        return sum;
    });
}

float D2QFN4(float T, float RHO) {
    return total4(T, RHO, [RHO](int j, float d, float x) {
        float sum = 0.0f;
        if (d == 0.0f) {
            sum = 2.0f * kkhm_A(3, j);
        } else {
            for (int i = 3; i <= 8; ++i) {
                float power = pow_n(d, i - 3);
                sum = sum + float((i - 1) * (i - 2)) * kkhm_A(i, j) * power;
            }
        }
        // Second derivative of x (A9 + A10 RHO), where x = exp(-E RHO) gives a factor -E each time
        // it is differentiated.
        sum = sum + (eos::water::kE2 * x * (kkhm_A(9, j) + kkhm_A(10, j) * RHO) -
                     eos::water::kTwoE * kkhm_A(10, j) * x);
        return sum;
    });
}

// As RHO goes to zero the bracket goes to 1, which leaves the ideal-gas pressure RHO T R.
float P4(float T, float RHO) {
    float Q = QFN4(T, RHO);
    float DQ = DQFN4(T, RHO);
    return RHO * T * (Q * RHO + RHO * RHO * DQ + 1.0f) * eos::water::kR;
}

}  // namespace modes::h2o
