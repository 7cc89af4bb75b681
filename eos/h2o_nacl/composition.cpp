/*
 * Each conversion takes a fixed amount of solution, 100 g or one mole, and splits it into salt and
 * water.
 */
#include "eos/h2o_nacl/composition.h"

namespace eos::h2o_nacl {

double mole_fraction(double W) {
    double n_NaCl = W / kMolarMassNaCl;
    double n_H2O = (100.0 - W) / kMolarMassH2O;
    return n_NaCl / (n_NaCl + n_H2O);
}

double mass_percent(double x) {
    double m_NaCl = x * kMolarMassNaCl;
    return 100.0 * m_NaCl / (m_NaCl + (1.0 - x) * kMolarMassH2O);
}

// The 1000 converts g of water to kg; at x = 1 no water remains and the divisor is zero.
double molality(double x) { return 1000.0 * x / ((1.0 - x) * kMolarMassH2O); }

double mean_molar_mass(double x) { return x * kMolarMassNaCl + (1.0 - x) * kMolarMassH2O; }

}  // namespace eos::h2o_nacl
