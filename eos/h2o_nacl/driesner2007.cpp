#include "eos/h2o_nacl/driesner2007.h"

#include <cmath>
#include <iterator>
#include <optional>

#include "eos/common/constants.h"
#include "eos/h2o_nacl/composition.h"
#include "eos/h2o_nacl/driesner_heinrich2007.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace eos::h2o_nacl {

namespace {

// Relative distance from the ancillary vapour pressure of water beyond which it decides on
// which side of the boiling curve a state lies: more than ten times its largest deviation
// from the full equation (7e-5).
constexpr double kAncillaryMargin = 1e-3;

// Lowest pressure (bar) at which eq. 17 is evaluated. Below 1 bar, the lower end of the
// correlation's range, its cubic coefficient o2 grows as P^-1.87 while the extrapolation
// from the boiling point of water at P spans ever more kelvins: at its bubble point a
// 25 mass % brine would come out 0.46 % too light at 50 C and 9 % at 20 C. A liquid's
// volume changes by less than 3e-5 between 0 and 0.5 bar, so the volume at 0.5 bar stands
// for lower pressures; from 0.5 bar up, eq. 17 keeps bubble-point densities within 0.05 %
// of the liquid at 5 bar.
constexpr double kLowestExtrapolationPressure = 0.5;

// a + b exp(c P)
struct ExpInP {
    double a;
    double b;
    double c;  // 1/bar
    double at(double P) const { return a + b * std::exp(c * P); }
};

// Parameters of T*_V, Driesner (2007), Table 4 and eqs. 9 to 16, as functions of P (bar).
// n1 = n1,x=1 + n11 (1 - x) + n12 (1 - x)^2 with n12 = -n11 - n1,x=1.
inline constexpr ExpInP kN11{-54.2958, -45.7623, -9.44785e-4};
// n1,x=1 = a0 + a1 sqrt(P) + a2 P + a3 P^2 + a4 P^3
inline constexpr double kN1Salt[] = {330.47, 0.942876, 0.0817193, -2.47556e-8, 3.45052e-10};
static_assert(std::size(kN1Salt) == 5, "five terms as published");
// n2 = n20 + n21 sqrt(x + n22) + n23 x with n20 = 1 - n21 sqrt(n22) and
// n23 = n2,x=1 - n20 - n21 sqrt(1 + n22).
inline constexpr double kN21[] = {-2.6142, -2.39092e-4};  // a0 + a1 P
static_assert(std::size(kN21) == 2, "two terms as published");
inline constexpr double kN22[] = {0.0356828, 4.37235e-6, 2.0566e-9};  // a0 + a1 P + a2 P^2
static_assert(std::size(kN22) == 3, "three terms as published");
// n2,x=1 = a0 + a1 sqrt(P) + a2 P + a3 P^2 + a4 P^3
inline constexpr double kN2Salt[] = {-0.0370751, 0.00237723, 5.42049e-5, 5.84709e-9, -5.99373e-13};
static_assert(std::size(kN2Salt) == 5, "five terms as published");
// Eqs. 14 to 16: D = n30 exp(n31 T), n30 = n300 (exp(n301 x) - 1) + n302 x,
// n31 = n310 exp(n311 x) + n312 x; n300 = a / (P + b)^2.
constexpr double kN300Numerator = 7.60664e6;
constexpr double kN300Offset = 472.051;
inline constexpr ExpInP kN301{-50.0, -86.1446, -6.21128e-4};
inline constexpr ExpInP kN302{0.0, 294.318, -5.66735e-3};
inline constexpr double kN311[] = {-47.2747, 24.3653, -1.25533e-3};  // a0 + a1 exp(a2 P)
static_assert(std::size(kN311) == 3, "three terms as published");
inline constexpr double kN310[] = {-0.0732761, -2.3772e-3, -5.2948e-5};  // a0 exp(a1 P) + a2 P
static_assert(std::size(kN310) == 3, "three terms as published");
inline constexpr double kN312[] = {-0.278529, -0.00081381};  // a0 + a1 P
static_assert(std::size(kN312) == 2, "two terms as published");

// o2 of eq. 17 (cm3 mol-1 C-3): a0 + a1 exp(a2 log10 P) + a3 log10 P + a4 (log10 P)^2.
inline constexpr double kO2[] = {2.0125e-7, 3.29977e-9, -4.31279, -1.17748e-7, 7.58009e-8};
static_assert(std::size(kO2) == 5, "five terms as published");

// a0 + a1 sqrt(P) + a2 P + a3 P^2 + a4 P^3
double root_and_cubic(const double (&a)[5], double P) {
    return a[0] + a[1] * std::sqrt(P) + a[2] * P + a[3] * P * P + a[4] * P * P * P;
}

// True where eq. 18 would be needed: above the temperature of the V + L + H maximum, below its
// pressure, and with more NaCl than the vapour there holds.
bool needs_high_temperature_extrapolation(double T, double P, double x) {
    const VLHMaximum top = vlh_maximum();
    if (!(T > top.T && P < top.P) || x == 0.0) return false;
    std::optional<VLLiquidBranch> branch = vl_liquid_branch(T);
    std::optional<double> x_vapour;
    if (branch && P >= branch->P_low) {
        x_vapour = vl_vapour_composition(T, P);
    } else if (T < kTripleTemperatureNaCl) {
        x_vapour = halite_saturated_vapour_composition(T, P);
    } else {
        return false;  // below the boiling pressure of NaCl everything is vapour
    }
    return !x_vapour || x > *x_vapour;
}

// True when water at T (K) and p (MPa, below its critical pressure) lies above its boiling
// temperature. The ancillary vapour pressure settles it away from the boiling curve; within
// kAncillaryMargin of it the full equation does.
bool above_boiling(const helmholtz::Fluid& water, double T, double p) {
    if (T >= helmholtz::critical_temperature(water)) return true;
    if (T < helmholtz::triple_temperature(water)) return false;
    double p_estimate = helmholtz::ancillary_vapour_pressure(water, T);
    if (p > p_estimate * (1.0 + kAncillaryMargin)) return false;
    if (p < p_estimate * (1.0 - kAncillaryMargin)) return true;
    std::optional<helmholtz::Saturation> sat = helmholtz::saturation(water, T);
    return !sat || p < sat->p;
}

// True when a brine with NaCl fraction x at T (C) and P (bar) holds no more NaCl than the
// vapour that coexists there with liquid on the V + L surface, or with halite below the
// V + L + H pressure; above the boiling point of NaCl and below its vapour pressure every
// composition is vapour. Pure water is always, since the caller asks only where water at
// T*_V = T lies above its boiling point.
bool vapour_composition(double T, double P, double x) {
    if (x == 0.0) return true;
    if (!(T >= 0.0 && T <= 1000.0)) return false;
    const bool below_nacl_triple = T < kTripleTemperatureNaCl;
    const double P_low = below_nacl_triple ? *vlh_pressure(T) : liquid_nacl_vapour_pressure(T);
    if (P < P_low) {
        if (!below_nacl_triple) return true;
        std::optional<double> x_vapour = halite_saturated_vapour_composition(T, P);
        return x_vapour && x <= *x_vapour;
    }
    // The vapour holds that share of the liquid's NaCl fraction, at most 1: a brine richer
    // than the share is no vapour, whatever the liquid, whose branch needs the boiling
    // pressure of water.
    if (x > vl_vapour_liquid_ratio(T, P)) return false;
    std::optional<VLLiquidBranch> branch = vl_liquid_branch(T);
    if (!branch || P >= branch->P_high) return false;
    std::optional<double> x_vapour = vl_vapour_composition(*branch, P);
    return x_vapour && x <= *x_vapour;
}

}  // namespace

ScaledTemperature scaled_temperature(double T, double P, double x) {
    double n1_salt = root_and_cubic(kN1Salt, P);
    double n11 = kN11.at(P);
    double n21 = kN21[0] + kN21[1] * P;
    double n22 = kN22[0] + P * (kN22[1] + P * kN22[2]);
    double n2_salt = root_and_cubic(kN2Salt, P);
    // n1 and n2 with their closing conditions put in, grouped so that n1 = 0 and n2 = 1
    // hold exactly at x = 0: n1 = x (n1,x=1 (2 - x) + n11 (1 - x)) and
    // n2 = 1 + n21 (sqrt(x + n22) - sqrt(n22)) + n23 x.
    double n1 = x * (n1_salt * (2.0 - x) + n11 * (1.0 - x));
    double sqrt_n22 = std::sqrt(n22);
    double n20 = 1.0 - n21 * sqrt_n22;
    double n23 = n2_salt - n20 - n21 * std::sqrt(1.0 + n22);
    double n2 = 1.0 + n21 * (std::sqrt(x + n22) - sqrt_n22) + n23 * x;
    double n300 = kN300Numerator / ((P + kN300Offset) * (P + kN300Offset));
    double n30 = n300 * (std::exp(kN301.at(P) * x) - 1.0) + kN302.at(P) * x;
    double n310 = kN310[0] * std::exp(kN310[1] * P) + kN310[2] * P;
    double n311 = kN311[0] + kN311[1] * std::exp(kN311[2] * P);
    double n31 = n310 * std::exp(n311 * x) + (kN312[0] + kN312[1] * P) * x;
    double D = n30 * std::exp(n31 * T);
    return {n1, n2, D, n1 + n2 * T + D};
}

bool in_model_range(double T, double P, double x) {
    return T >= 0.0 && T <= 1000.0 && P > 0.0 && P <= 5000.0 && x >= 0.0 && x <= 1.0;
}

std::optional<BrineVolume> molar_volume(double T, double P, double x, std::optional<Phase> phase) {
    if (!(x >= 0.0 && x <= 1.0 && P > 0.0)) return std::nullopt;
    const helmholtz::Fluid& water = water::iapws95();
    const double M = kMolarMassH2O;
    ScaledTemperature s = scaled_temperature(T, P, x);
    double T_starK = s.T_star + kCelsiusToKelvin;
    double p = 0.1 * P;  // MPa
    // Where T*_V lies in the vapour region of water, eq. 17 continues the liquid (a brine
    // near 100 C whose T*_V is above the boiling point at P); a vapour there is water vapour.
    const bool beyond_boiling =
        p < helmholtz::critical_pressure(water) && above_boiling(water, T_starK, p);
    if (!phase)
        phase = beyond_boiling && vapour_composition(T, P, x) ? Phase::vapour : Phase::liquid;
    BrineVolume v{};
    v.T_star = s.T_star;
    v.phase = *phase;
    const bool liquid = *phase == Phase::liquid;
    if (liquid && needs_high_temperature_extrapolation(T, P, x)) return std::nullopt;
    if (liquid && beyond_boiling) {
        if (P < kLowestExtrapolationPressure) {
            std::optional<BrineVolume> floor =
                molar_volume(T, kLowestExtrapolationPressure, x, Phase::liquid);
            if (floor) floor->in_range = floor->in_range && in_model_range(T, P, x);
            return floor;
        }
        // Eq. 17: the volume of saturated liquid water continued beyond its boiling point at
        // P with the isobaric slope of the liquid there and a cubic term.
        std::optional<helmholtz::Saturation> sat = helmholtz::saturation_at_pressure(water, p);
        if (!sat) return std::nullopt;
        double rho = sat->rho_liquid;
        helmholtz::PressureDerivatives d = helmholtz::pressure_derivatives(water, rho, sat->T);
        double V_sat = 1000.0 * M / rho;
        double dV_dT = 1000.0 * M / (rho * rho) * d.dp_dT / d.dp_drho;
        double T_sat = sat->T - kCelsiusToKelvin;
        double log10_P = std::log10(P);
        double o2 = kO2[0] + kO2[1] * std::exp(kO2[2] * log10_P) + kO2[3] * log10_P +
                    kO2[4] * log10_P * log10_P;
        // o2 multiplies T*^3 - 3 T_sat^2 T* + 2 T_sat^3, written as its factors.
        double dT = s.T_star - T_sat;
        v.V = V_sat + dV_dT * dT + o2 * dT * dT * (s.T_star + 2.0 * T_sat);
        v.low_pressure_extrapolation = true;
        v.in_range = in_model_range(T, P, x) && helmholtz::in_range(water, sat->T, p);
    } else {
        // Eq. 7: water at T*_V on the branch of the phase.
        std::optional<double> rho = helmholtz::density(water, T_starK, p, *phase);
        if (!rho) return std::nullopt;
        v.V = 1000.0 * M / *rho;
        v.in_range = in_model_range(T, P, x) && helmholtz::in_range(water, T_starK, p);
    }
    v.rho = mean_molar_mass(x) / v.V;
    return v;
}

std::optional<double> liquid_pressure(double T, double V, double x, double P_scale) {
    if (!(x >= 0.0 && x <= 1.0 && P_scale > 0.0 && V > 0.0)) return std::nullopt;
    const helmholtz::Fluid& water = water::iapws95();
    const ScaledTemperature s = scaled_temperature(T, P_scale, x);
    const double T_starK = s.T_star + kCelsiusToKelvin;
    const double p = 0.1 * P_scale;  // MPa
    if (p < helmholtz::critical_pressure(water) && above_boiling(water, T_starK, p))
        return std::nullopt;
    if (needs_high_temperature_extrapolation(T, P_scale, x)) return std::nullopt;
    const double rho = 1000.0 * kMolarMassH2O / V;
    // The liquid branch of water lies above its critical density (see helmholtz::density).
    if (T_starK < helmholtz::critical_temperature(water) &&
        !(rho > helmholtz::critical_density(water)))
        return std::nullopt;
    return 10.0 * helmholtz::pressure(water, rho, T_starK);
}

}  // namespace eos::h2o_nacl
