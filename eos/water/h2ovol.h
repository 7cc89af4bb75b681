#pragma once
// Molar volume of pure water from temperature and pressure: Newton's method on the
// pressure of the Keenan-Keyes-Hill-Moore equation of state (eos/water/residual.h).

namespace eos::water {

/// What the density solver found: V is what callers use; steps and converged are there so
/// tests can see how the iteration went.
struct WaterVolume {
    double V;        // molar volume, cm3/mol
    double rho;      // density, g/cm3
    int steps;       // Newton steps made (1000 at most)
    bool converged;  // the last correction was below 1e-14 g/cm3
};

/// Molar volume (cm3 per mole of 18.01534 g) at T (K) and PRES (bar), with the solver's
/// history. Starts from the liquid-like density 1.0 g/cm3, so below the saturation
/// pressure it finds the liquid branch where the equation has one.
WaterVolume solve_h2ovol(double T, double PRES);

/// Molar volume of water (cm3/mol) at T (K) and PRES (bar).
double H2OVOL(double T, double PRES);

}  // namespace eos::water
