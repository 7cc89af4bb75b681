#pragma once
// Pressure of gaseous H2O-CO2 mixtures from Greenwood's measured compressibilities, held as
// a virial series in pressure, Z = PV/RT = 1 + B P + C P^2 + D P^3 + E P^4, tabulated at
// 450, 500, ..., 800 C with coefficients polynomial in the CO2 mole fraction.

namespace eos::h2o_co2 {

/// Outcome of the Newton iteration: P as returned (0 when not calculated), the iterations
/// done and whether the step fell below the tolerance.
struct HjgSolution {
    double P;
    int steps;
    bool converged;
};

/// HJG with what happened, for tests; callers use HJG.
HjgSolution hjg_solve(double T, double X, double V, double P0);

/// Pressure (bar, double) of an H2O-CO2 gas at T (K) with CO2 mole fraction X and mean molar
/// volume V (cm3/mol), found by Newton's method from the start value P0 (bar). Exactly 0
/// when T is not within 0.1 K of a table temperature, when the iteration does not settle
/// within 999 steps or meets a zero slope, and when the result is above 500 bar.
double HJG(double T, double X, double V, double P0);

}  // namespace eos::h2o_co2
