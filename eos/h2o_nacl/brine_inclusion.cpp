#include "eos/h2o_nacl/brine_inclusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eos/common/constants.h"
#include "eos/h2o_nacl/bodnar1993.h"
#include "eos/h2o_nacl/composition.h"
#include "eos/h2o_nacl/driesner2007.h"
#include "eos/h2o_nacl/driesner_heinrich2007.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace eos::h2o_nacl {

namespace {

// The hydrohalite-halite peritectic (C): below it the last solid to melt is hydrohalite.
constexpr double kPeritecticTemperature = 0.1;
constexpr double kMaxTemperature = 1000.0;  // C
constexpr double kMaxPressure = 5000.0;     // bar
// Lowest pressure an isochore search goes down to (bar); water's triple point lies below.
constexpr double kSearchMinPressure = 0.01;

std::optional<Salinity> salinity_of(const BrineObservations& obs) {
    if (obs.solid == LastSolid::ice) return ice_salinity(obs.Tm);
    return halite_salinity(obs.Tm);
}

BrineResult refuse(Refusal why) { return {std::nullopt, why}; }

// A root of g, a function of pressure that falls through zero, from a start P0 with
// g(P0) = g0: the bracket grows from P0 in steps that double, starting from `step`, until g
// changes sign, then closes by Brent's method to the relative tolerance `rtol`. No value
// when the sign does not change between kSearchMinPressure and P_max or g has no value.
template <class G>
std::optional<Solution> widen_and_solve(G&& g, double P0, double g0, double step, double P_max,
                                        double rtol) {
    const std::optional<Solution> none;
    if (g0 == 0.0) return Solution{P0, 0, true};
    double lo = P0;
    double hi = P0;
    double g_lo = g0;
    double g_hi = g0;
    step = std::max(step, 1e-6 * P0);
    if (g0 > 0.0) {
        while (g_hi > 0.0) {
            if (hi >= P_max) return none;
            lo = hi;
            g_lo = g_hi;
            hi = std::min(hi + step, P_max);
            g_hi = g(hi);
            if (std::isnan(g_hi)) return none;
            step *= 2.0;
        }
    } else {
        while (g_lo < 0.0) {
            if (lo <= kSearchMinPressure) return none;
            hi = lo;
            g_hi = g_lo;
            lo = std::max(lo - step, kSearchMinPressure);
            g_lo = g(lo);
            if (std::isnan(g_lo)) return none;
            step *= 2.0;
        }
    }
    return find_root(g, lo, hi, g_lo, g_hi, rtol * hi);
}

}  // namespace

Salinity salinity_from_x(double x) { return {mass_percent(x), x, molality(x)}; }

std::optional<Salinity> ice_salinity(double Tm) {
    std::optional<double> W = ice_melting_salinity(Tm);
    if (!W) return std::nullopt;
    double x = mole_fraction(*W);
    return Salinity{*W, x, molality(x)};
}

std::optional<Salinity> halite_salinity(double Tm) {
    if (!(Tm >= kPeritecticTemperature && Tm <= kTripleTemperatureNaCl)) return std::nullopt;
    std::optional<double> x = halite_liquidus(Tm, *vlh_pressure(Tm));
    if (!x) return std::nullopt;
    return salinity_from_x(*x);
}

std::string_view refusal_reason(Refusal why) {
    switch (why) {
        case Refusal::none:
            return "";
        case Refusal::no_clathrate_model:
            return "no modern model gives the salinity from clathrate melting";
        case Refusal::halite_dissolves_last:
            return "halite dissolves after the vapour bubble: the pressure at dissolution needs "
                   "the volume balance of liquid and halite, which these correlations do not give";
        case Refusal::melting_out_of_range:
            return "the melting temperature lies outside the range of its salinity equation";
        case Refusal::homogenization_out_of_range:
            return "the homogenization temperature lies outside 0 to 1000 °C";
        case Refusal::no_liquid_branch:
            return "the liquid branch of the vapour + liquid surface has no value at TH";
        case Refusal::no_bubble_point:
            return "the liquid of this salinity has no bubble point at TH";
        case Refusal::no_dew_point:
            return "the vapour of this salinity lies outside the correlations at TH: no vapour "
                   "on their vapour + liquid surface holds that much NaCl, or that little";
        case Refusal::no_volume:
            return "the molar volume has no value at the homogenization state";
    }
    return "";
}

BrineResult homogenize(const Salinity& salinity, double TH, Phase phase) {
    if (!(TH >= 0.0 && TH <= kMaxTemperature)) return refuse(Refusal::homogenization_out_of_range);
    std::optional<VLLiquidBranch> branch = vl_liquid_branch(TH);
    if (!branch) return refuse(Refusal::no_liquid_branch);
    const bool liquid = phase == Phase::liquid;
    std::optional<Solution> Ph =
        liquid ? vl_liquid_pressure(*branch, salinity.x) : vl_vapour_pressure(*branch, salinity.x);
    if (!Ph) return refuse(liquid ? Refusal::no_bubble_point : Refusal::no_dew_point);
    std::optional<BrineVolume> volume = molar_volume(TH, Ph->x, salinity.x, phase);
    if (!volume) return refuse(Refusal::no_volume);
    BrineInclusion inclusion{TH,
                             salinity,
                             phase,
                             Ph->x,
                             volume->rho,
                             volume->V,
                             volume->T_star,
                             volume->low_pressure_extrapolation,
                             volume->in_range};
    return {inclusion, Refusal::none};
}

BrineResult brine_inclusion(const BrineObservations& obs) {
    if (obs.solid == LastSolid::clathrate) return refuse(Refusal::no_clathrate_model);
    if (obs.solid == LastSolid::halite && obs.Tm > obs.TH)
        return refuse(Refusal::halite_dissolves_last);
    std::optional<Salinity> salinity = salinity_of(obs);
    if (!salinity) return refuse(Refusal::melting_out_of_range);
    return homogenize(*salinity, obs.TH, obs.phase);
}

std::optional<IsochoreSolution> isochore_pressure(double T, double x, double V, double P_guess,
                                                  Phase phase) {
    const helmholtz::Fluid& water = water::iapws95();
    const double P_max = 10.0 * helmholtz::max_pressure(water);
    const double P0 = std::clamp(P_guess, kSearchMinPressure, P_max);
    int steps = 0;
    auto volume_at = [&](const Solution& root) {
        ++steps;
        return molar_volume(T, root.x, x, phase);
    };
    auto solution = [&](const Solution& root, const BrineVolume& v) {
        return IsochoreSolution{{T, root.x, v.in_range}, steps, root.converged};
    };
    // Wherever eq. 7 of Driesner (2007) gives the volume, the water behind it keeps one
    // density along the isochore, so P solves P = p_water(rho_w, T*_V(T, P, x)): each trial is
    // one pressure of the water equation instead of a density search. The answer stands when
    // the volume there indeed comes from eq. 7 and equals V.
    const double rho_w = 1000.0 * kMolarMassH2O / V;
    auto residual = [&](double P) {
        ++steps;
        double T_star = scaled_temperature(T, P, x).T_star;
        return 10.0 * helmholtz::pressure(water, rho_w, T_star + kCelsiusToKelvin) - P;
    };
    double r0 = residual(P0);
    if (std::isfinite(r0)) {
        // The first step is the fixed-point step P0 + r0, half as long again, since the
        // scaled temperature rises with pressure and pulls the root further along.
        std::optional<Solution> root =
            widen_and_solve(residual, P0, r0, 1.5 * std::fabs(r0), P_max, 1e-13);
        if (root && root->converged) {
            std::optional<BrineVolume> v = volume_at(*root);
            if (v && !v->low_pressure_extrapolation && std::fabs(v->V / V - 1.0) <= 1e-11)
                return solution(*root, *v);
        }
    }
    // Elsewhere (eq. 17) the volume itself is matched, each trial a density search.
    auto excess = [&](double P) {
        ++steps;
        std::optional<BrineVolume> v = molar_volume(T, P, x, phase);
        return v ? v->V / V - 1.0 : std::numeric_limits<double>::quiet_NaN();
    };
    double g0 = excess(P0);
    if (std::isnan(g0)) return std::nullopt;
    std::optional<Solution> root =
        widen_and_solve(excess, P0, g0, std::max(1.0, 0.01 * P0), P_max, 1e-12);
    if (!root) return std::nullopt;
    std::optional<BrineVolume> v = volume_at(*root);
    // The volume jumps where eq. 17 hands over to supercritical water at the critical
    // pressure of water; a sign change there is no root.
    if (!v || !(std::fabs(v->V / V - 1.0) <= 1e-9)) return std::nullopt;
    return solution(*root, *v);
}

std::vector<IsochorePoint> brine_isochore(const BrineInclusion& inclusion,
                                          std::span<const double> temperatures) {
    std::vector<IsochorePoint> points{{inclusion.TH, inclusion.Ph, inclusion.in_range}};
    double x = inclusion.salinity.x;
    for (double T : temperatures) {
        if (!(T > points.back().T)) continue;
        if (T > kMaxTemperature) break;
        // The next pressure continues the line through the last two points.
        double P_guess = points.back().P;
        if (points.size() >= 2) {
            const IsochorePoint& a = points[points.size() - 2];
            const IsochorePoint& b = points.back();
            P_guess = b.P + (b.P - a.P) / (b.T - a.T) * (T - b.T);
        }
        std::optional<IsochoreSolution> s =
            isochore_pressure(T, x, inclusion.V, P_guess, inclusion.phase);
        if (!s || s->point.P > kMaxPressure) break;
        points.push_back(s->point);
    }
    return points;
}

Isochore isochore(const BrineInclusion& inclusion, std::span<const IsochorePoint> points) {
    Isochore iso{Model::Driesner2007,
                 inclusion.phase,
                 Precision::Double,
                 {},
                 inclusion.rho,
                 inclusion.V,
                 StatePoint{inclusion.TH, inclusion.Ph}};
    iso.points.reserve(points.size());
    for (const IsochorePoint& p : points) iso.points.push_back({p.T, p.P, p.in_range});
    return iso;
}

}  // namespace eos::h2o_nacl
