#include "eos/water/residual.h"

#include <cmath>

#include "eos/common/pow_n.h"
#include "eos/water/kkhm_table.h"

namespace eos::water {
namespace {

double A(int i, int j) { return double(kkhm_A(i, j)); }

// (tau - tau_c) (tau - tau_a(j))^(j-2). For column 1 the two factors cancel and the factor
// is exactly 1, so tau = tau_c needs no division by zero.
double column_factor(double tau, int j) {
    if (j == 1) return 1.0;
    return (tau - double(kTauC)) * pow_n(tau - double(kKkhmColumns[j - 1].tau_a), j - 2);
}

// Sum over the columns of F(j) times the column sum that `column` gives for j, d(j), x.
template <class ColumnSum>
double total(double T, double RHO, ColumnSum column) {
    double tau = double(kTauScale) / T;
    double x = std::exp(-double(kE) * RHO);
    double q = 0.0;
    for (const KkhmColumn& c : kKkhmColumns) {
        double d = RHO - double(c.rho_a);
        q += column_factor(tau, c.j) * column(c.j, d, x);
    }
    return q;
}

}  // namespace

double QFN(double T, double RHO) {
    return total(T, RHO, [RHO](int j, double d, double x) {
        double sum = 0.0;
        if (d == 0.0) {
            sum = A(1, j);
        } else {
            for (int i = 1; i <= 8; ++i) sum += A(i, j) * pow_n(d, i - 1);
        }
        sum += x * (A(9, j) + A(10, j) * RHO);
        return sum;
    });
}

double DQFN(double T, double RHO) {
    return total(T, RHO, [RHO](int j, double d, double x) {
        double sum = 0.0;
        if (d == 0.0) {
            sum = A(2, j);
        } else {
            for (int i = 2; i <= 8; ++i) sum += double(i - 1) * A(i, j) * pow_n(d, i - 2);
        }
        sum += A(10, j) * x - double(kE) * x * (A(9, j) + A(10, j) * RHO);
        return sum;
    });
}

double D2QFN(double T, double RHO) {
    return total(T, RHO, [RHO](int j, double d, double x) {
        double sum = 0.0;
        if (d == 0.0) {
            sum = 2.0 * A(3, j);
        } else {
            for (int i = 3; i <= 8; ++i)
                sum += double((i - 1) * (i - 2)) * A(i, j) * pow_n(d, i - 3);
        }
        sum += double(kE2) * x * (A(9, j) + A(10, j) * RHO) - double(kTwoE) * A(10, j) * x;
        return sum;
    });
}

double P(double T, double RHO) {
    double Q = QFN(T, RHO);
    double DQ = DQFN(T, RHO);
    return RHO * T * (1.0 + RHO * Q + RHO * RHO * DQ) * double(kR);
}

// The single-precision twins of the routines above.
namespace {

// (tau - tau_c) (tau - tau_a(j))^(j-2); exactly 1 for column 1, where the factors cancel.
float column_factor4(float tau, int j) {
    if (j == 1) return 1.0f;
    float tau_a = kKkhmColumns[j - 1].tau_a;
    return (tau - kTauC) * pow_n(tau - tau_a, j - 2);
}

// Sum over the columns of F(j) times the column sum that `column` gives for j, d(j), x.
// Each name here is a stored float, as the single-precision original kept them.
template <class ColumnSum>
float total4(float T, float RHO, ColumnSum column) {
    float tau = kTauScale / T;
    float x = std::exp(-kE * RHO);
    float q = 0.0f;
    for (const KkhmColumn& c : kKkhmColumns) {
        float d = RHO - c.rho_a;
        float sum = column(c.j, d, x);
        q = q + column_factor4(tau, c.j) * sum;
    }
    return q;
}

}  // namespace

float QFN4(float T, float RHO) {
    return total4(T, RHO, [RHO](int j, float d, float x) {
        float sum = 0.0f;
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
                sum = sum + float(i - 1) * kkhm_A(i, j) * power;
            }
        }
        sum = sum + (kkhm_A(10, j) * x - kE * x * (kkhm_A(9, j) + kkhm_A(10, j) * RHO));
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
        sum = sum + (kE2 * x * (kkhm_A(9, j) + kkhm_A(10, j) * RHO) - kTwoE * kkhm_A(10, j) * x);
        return sum;
    });
}

float P4(float T, float RHO) {
    float Q = QFN4(T, RHO);
    float DQ = DQFN4(T, RHO);
    return RHO * T * (Q * RHO + RHO * RHO * DQ + 1.0f) * kR;
}

}  // namespace eos::water
