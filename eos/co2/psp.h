#pragma once
// Near-critical equation of state of carbon dioxide: a parametric scaled equation of the
// linear-model kind (Schofield, Litster and Ho 1969). Temperature and density map onto a
// distance r from the critical point and an angle-like variable theta,
//   T/Tc - 1 = r (1 - b^2 theta^2),   rho/rho_c - 1 = k r^beta theta,
// and the pressure is a function of r and theta.

namespace eos::co2 {

/// Outcome of PSP. Callers use R and P; tests also read the rest.
struct PspSolution {
    double R;        // final scaled distance r (at least 1e50 after a runaway)
    double theta;    // final theta
    double P;        // pressure, bar; 0 after a runaway (no value)
    int steps;       // Newton steps done, at most 100
    bool converged;  // the last corrections were both below 1e-6
    bool runaway;    // the iteration left every meaningful range and was stopped
};

/// Start value of theta: +0.5 for RHO >= 0.4659595 g/cm3, else -0.5. The threshold lies
/// just below the critical density 0.4659695.
double psp_theta_start(double RHO);

/// Amplitude of the singular pressure term: 240.4358 above 304.21 K, -58.38316 at and
/// below it.
double psp_singular_amplitude(double T);

/// Pressure (bar, double) of CO2 at T (K) and RHO (g/cm3), both > 0, from at most 100
/// Newton steps on (r, theta) started at r = 0.03, theta = +-0.5; no failure is reported.
/// Meaningful only near the critical point; elsewhere the iteration may run away, which
/// is stopped before anything overflows (then R >= 1e50 and P = 0).
PspSolution PSP(double T, double RHO);

}  // namespace eos::co2
