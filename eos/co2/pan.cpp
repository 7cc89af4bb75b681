#include "eos/co2/pan.h"

#include "eos/common/pow_n.h"

namespace eos::co2 {

double PAN(double T, double RHO) {
    const double delta = RHO / double(0.468f) - 1.0;
    const double tau = double(304.2f) / T - 1.0;
    // Summed row by row in the order of the table: the order fixes the rounding.
    double S = 0.0;
    for (const PanTerm& t : kPanTerms) {
        S = S + pow_n(tau, t.j) * double(t.a) * pow_n(delta, t.i);
    }
    const double Z = 1.0 + (1.0 + delta) * S;
    return RHO * T * double(1.8892251f) * Z;
}

}  // namespace eos::co2
