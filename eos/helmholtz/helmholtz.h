#pragma once
// Multiparameter equations of state explicit in the Helmholtz energy, phi = f/(RT) =
// phi0(delta, tau) + phir(delta, tau) with delta = rho/rhoc and tau = Tc/T, in the form of
// Wagner & Pruss (2002), J. Phys. Chem. Ref. Data 31, 387-535, eqs. 6.5 and 6.6, and of
// Span & Wagner (1996), J. Phys. Chem. Ref. Data 25, 1509-1596, eqs. 6.3 and 6.4: one
// engine, the fluids differ only by their constants and term tables. Double precision;
// T in K, density in kg/m3, pressure in MPa.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "eos/common/phase.h"

namespace eos::helmholtz {

/// Ideal-gas term n ln[1 - exp(-gamma tau)] (Planck-Einstein form).
struct PlanckEinsteinTerm {
    double n;
    double gamma;
};

/// Residual term n delta^d tau^t.
struct PowerTerm {
    int d;
    double t;
    double n;
};

/// Residual term n delta^d tau^t exp(-delta^c).
struct ExponentialTerm {
    int c;
    int d;
    double t;
    double n;
};

/// Residual term n delta^d tau^t exp[-alpha (delta - epsilon)^2 - beta (tau - gamma)^2].
struct GaussianTerm {
    int d;
    double t;
    double n;
    double alpha;
    double beta;
    double gamma;
    double epsilon;
};

/// Residual term n Delta^b delta psi near the critical point, with Delta = theta^2 +
/// B [(delta-1)^2]^a, theta = (1 - tau) + A [(delta-1)^2]^(1/(2 beta)) and
/// psi = exp[-C (delta-1)^2 - D (tau-1)^2].
struct NonAnalyticTerm {
    double a;
    double b;
    double B;
    double n;
    double C;
    double D;
    double A;
    double beta;
};

/// Ancillary term a theta^t, theta = 1 - T/Tc.
struct AncillaryTerm {
    double a;
    double t;
};

/// Ancillary equation y = sum a theta^t, read as ln(x/xc) = y (log_form, optionally
/// multiplied by Tc/T) or x/xc = 1 + y.
struct Ancillary {
    std::span<const AncillaryTerm> terms;
    bool log_form;
    bool times_Tc_over_T;
};

/// Ideal-gas part phi0 = ln delta + a1 + a2 tau + a3 ln tau + sum n ln[1 - exp(-gamma tau)].
struct IdealPart {
    double a1;
    double a2;
    double a3;
    std::span<const PlanckEinsteinTerm> terms;
};

struct Fluid {
    std::string_view name;
    double Tc;     // K
    double rhoc;   // kg/m3
    double pc;     // MPa
    double R;      // specific gas constant, kJ/(kg K)
    double M;      // g/mol
    double Tt;     // triple-point temperature, K
    double T_max;  // upper temperature of the stated validity, K
    double p_max;  // upper pressure of the stated validity, MPa
    IdealPart ideal;
    std::span<const PowerTerm> power;
    std::span<const ExponentialTerm> exponential;
    std::span<const GaussianTerm> gaussian;
    std::span<const NonAnalyticTerm> non_analytic;
    Ancillary vapour_pressure;
    Ancillary liquid_density;
    Ancillary vapour_density;
    /// Melting pressure (MPa) at T (K), where a solid borders the fluid above that pressure;
    /// +infinity where none does within the equation's range.
    double (*melting_pressure)(double T);
};

/// Critical temperature (K), density (kg/m3), pressure (MPa); triple-point temperature (K);
/// molar mass (g/mol); upper validity limits T_max (K) and p_max (MPa).
double critical_temperature(const Fluid&);
double critical_density(const Fluid&);
double critical_pressure(const Fluid&);
double triple_temperature(const Fluid&);
double molar_mass(const Fluid&);
double max_temperature(const Fluid&);
double max_pressure(const Fluid&);

/// A reduced Helmholtz energy (phi0 or phir) and its derivatives in delta and tau.
struct Derivatives {
    double phi;
    double phi_delta;
    double phi_deltadelta;
    double phi_tau;
    double phi_tautau;
    double phi_deltatau;
};

/// Ideal-gas part phi0 and its derivatives at delta > 0, tau > 0.
Derivatives ideal(const Fluid&, double delta, double tau);
/// Residual part phir and its derivatives at delta > 0, tau > 0 (at the critical point
/// itself the derivatives of the non-analytic terms are taken at their limit 0).
Derivatives residual(const Fluid&, double delta, double tau);

/// Pressure (MPa) at density (kg/m3) and temperature (K) from the full equation; no range check.
double pressure(const Fluid&, double rho, double T);

struct PressureDerivatives {
    double p;
    double dp_drho;
    double dp_dT;
};  // MPa, MPa m3/kg, MPa/K
/// Pressure and its derivatives in density and temperature at rho (kg/m3), T (K).
PressureDerivatives pressure_derivatives(const Fluid&, double rho, double T);

/// Single-phase properties at rho (kg/m3), T (K): p in MPa, u, h, g in kJ/kg, s, cv, cp in
/// kJ/(kg K), w in m/s (w is 0 where the state is mechanically unstable).
struct State {
    double p;
    double u;
    double h;
    double s;
    double g;
    double cv;
    double cp;
    double w;
};
State state(const Fluid&, double rho, double T);

struct Saturation {
    double T;
    double p;
    double rho_liquid;
    double rho_vapour;
    int steps;
};
/// Liquid-vapour equilibrium at T from the Maxwell (equal p and g) condition of the full
/// equation, started from the ancillaries; no value outside [triple, critical) or no convergence.
std::optional<Saturation> saturation(const Fluid&, double T);
/// The same, at a given pressure (MPa) between the triple-point and critical pressures.
std::optional<Saturation> saturation_at_pressure(const Fluid&, double p);
/// The same where the density of `phase` is rho (kg/m3), the liquid's at or above the
/// critical density, the vapour's at or below it; T to 1e-10 of itself. No value for rho on
/// the other side of the critical density or beyond that phase's density at the triple
/// point (so for water, whose liquid is densest near 4 C, none of the liquids denser than
/// at its triple point, which boil twice). Within a millikelvin of Tc the equilibrium resolves the
/// densities ever less well (to some 0.5 kg/m3 a microkelvin below it): T comes to within a few
/// microkelvins there, and for rho within about 1 kg/m3 of rhoc the state returned has its
/// densities as the equilibrium gives them at T.
std::optional<Saturation> saturation_at_density(const Fluid&, double rho, Phase phase);
/// The liquid-vapour curve from the triple point to the critical point: the saturation states
/// at `steps` temperatures from the triple point on, closer spaced towards the critical point
/// where the curve bends most (those without convergence left out), then the critical point
/// itself (both densities the critical density, steps 0).
std::vector<Saturation> saturation_curve(const Fluid&, int steps);

/// Density (kg/m3) at T (K) and p (MPa) on the named branch below Tc (the branch's root must be
/// the stable or metastable one of that phase; no value when that phase has no root at (T, p),
/// e.g. vapour above p_sat); above Tc the single root, whatever the branch. Bracketed root.
/// It computes wherever the named branch has a root (any T > 0 K, p > 0), also beyond the
/// range of validity: callers decide, with in_range(), whether a point is valid or extrapolated.
std::optional<double> density(const Fluid&, double T, double p, Phase phase);
/// Relative distance from the ancillary vapour pressure beyond which that estimate alone
/// tells the stable phase; the ancillaries of IAPWS-95 and Span-Wagner stay within 1e-4 of
/// the full equation's saturation pressure from the triple to the critical point.
inline constexpr double kStablePhaseMargin = 1e-3;
/// The stable phase at T (K) below Tc and the pressure P in units of `unit` MPa (0.1 for
/// bar): the liquid at and above the saturation pressure, the vapour below it. Far from the
/// saturation line the ancillary vapour pressure decides; close to it only the full
/// equation's equilibrium can, and should that solve fail the ancillary still gives the
/// better answer than none. The comparison is in the caller's unit, with the saturation
/// pressure converted into it, so that a pressure taken from there is the liquid's.
Phase stable_phase(const Fluid&, double T, double P, double unit = 1.0);

/// True when (T, p) lies in the equation's stated range of validity (triple point to T_max,
/// up to p_max; for the solid region below the melting line: false).
bool in_range(const Fluid&, double T, double p);

/// T (K), or the triple-point temperature where T lies below it by no more than the rounding
/// of a conversion from Celsius (four units in the last place): 0.01 C is the triple point of
/// water, though 0.01 + 273.15 rounds to 273.15999999999997. The range checks of saturation(),
/// in_range() and homogenize() take their temperature through it, so the triple point is in.
double snapped_to_triple_point(const Fluid&, double T);

/// Ancillary estimates at T (K) below Tc: vapour pressure (MPa), saturated liquid and vapour
/// densities (kg/m3); start values of the saturation solve, not results.
double ancillary_vapour_pressure(const Fluid&, double T);
double ancillary_liquid_density(const Fluid&, double T);
double ancillary_vapour_density(const Fluid&, double T);

}  // namespace eos::helmholtz
