// Density at given temperature and pressure on a named branch of the isotherm.
//
// Below Tc an isotherm p(rho) rises on the vapour branch from p = 0 at rho = 0 to a maximum
// at the vapour spinodal, falls into the two-phase region, and rises again on the liquid
// branch from a minimum at the liquid spinodal. The critical density lies between the two
// spinodals, so it bounds both searches. Each search keeps a bracket [lo, hi] of densities
// on its branch with p(lo) < p < p(hi) and steps by Newton inside it, by bisection where
// Newton would leave it; a step that leaves the branch means the spinodal was passed, and
// bisection then finds whether the branch reaches p at all.

#include <algorithm>
#include <cmath>
#include <optional>

#include "eos/helmholtz/helmholtz.h"

namespace eos::helmholtz {

namespace {

constexpr int kMaxSteps = 200;
constexpr double kTolerance = 1e-13;  // relative step in density that ends the search

struct Point {
    double rho;
    double f;
    double df;
};  // f = p(rho) - p, df = dp/drho

Point evaluate(const Fluid& fl, double rho, double T, double p) {
    const PressureDerivatives d = pressure_derivatives(fl, rho, T);
    return {rho, d.p - p, d.dp_drho};
}

// Whether m, reached from the branch point `from` towards the spinodal, still lies on the
// branch: dp/drho positive and, where `monotone`, the isotherm between the two bent as
// the branch is, its chord slope between the end slopes with the slope falling towards
// the spinodal (the vapour branch is concave, the liquid branch convex). A point beyond
// the spinodal on one of the islands of positive slope that multiparameter equations have
// inside the two-phase region fails that test. Those islands lie tens of kg/m3 beyond the
// spinodal: steps shorter than 1 % of the density, whose chord is mostly rounding, need
// the sign alone. The tolerance lets equal slopes pass, which at low density are RT to
// many digits.
bool on_branch(const Point& from, const Point& m, bool monotone) {
    if (!(m.df > 0.0)) return false;
    if (!monotone || std::abs(m.rho - from.rho) < 0.01 * from.rho) return true;
    const double chord = (m.f - from.f) / (m.rho - from.rho);
    constexpr double kSlack = 1e-9;
    return m.df <= chord * (1.0 + kSlack) && chord <= from.df * (1.0 + kSlack);
}

// Between a point `good` of a branch and a point `bad` past its spinodal, a point of the
// branch on the other side of p, or none when the branch turns back before reaching p
// (the vapour branch below its maximum, the liquid branch above its minimum).
std::optional<Point> across_spinodal(const Fluid& fl, double T, double p, Point good, double bad,
                                     bool monotone) {
    const bool below = good.f < 0.0;
    for (int step = 0; step < kMaxSteps; ++step) {
        const double mid = 0.5 * (good.rho + bad);
        if (std::abs(bad - good.rho) <= 1e-14 * mid) return std::nullopt;
        const Point m = evaluate(fl, mid, T, p);
        if (!std::isfinite(m.f)) return std::nullopt;
        if (!on_branch(good, m, monotone))
            bad = mid;
        else if ((m.f < 0.0) == below)
            good = m;
        else
            return m;
    }
    return std::nullopt;
}

// One end of a bracket: a density, and whether p(rho) - p there is known to have the
// sign of that end (a point of the branch) or the density only limits the search.
struct End {
    double rho;
    bool known;
};

// Root on the branch of the start point `x` (dp/drho > 0) between the ends lo and hi. The
// branch ends in a spinodal towards higher densities (spinodal_side +1, vapour), towards
// lower ones (-1, liquid) or not at all (0, above Tc); `monotone` as for on_branch().
std::optional<double> solve_on_branch(const Fluid& fl, double T, double p, Point x, End lo, End hi,
                                      int spinodal_side, bool monotone) {
    for (int step = 0; step < kMaxSteps; ++step) {
        if (x.f == 0.0) return x.rho;
        const bool below = x.f < 0.0;
        (below ? lo : hi) = {x.rho, true};
        const bool closed = lo.known && hi.known;
        double next = x.rho - x.f / x.df;
        // x is an end of the bracket: a Newton step that rounds to nothing leaves next on
        // that end, not inside, and is the root all the same.
        if (std::abs(next - x.rho) <= kTolerance * x.rho) return next;
        if (!(next > lo.rho && next < hi.rho)) {
            if (closed) {
                next = 0.5 * (lo.rho + hi.rho);
                if (hi.rho - lo.rho <= kTolerance * hi.rho) return next;
            } else {
                // Towards an open end: halfway to its limit, which is no root itself.
                next = 0.5 * (x.rho + (below ? hi.rho : lo.rho));
                if (std::abs(next - x.rho) <= kTolerance * x.rho) return std::nullopt;
            }
        }
        Point n = evaluate(fl, next, T, p);
        if (!std::isfinite(n.f) || !std::isfinite(n.df)) return std::nullopt;
        const bool towards_spinodal = spinodal_side * (next - x.rho) > 0.0;
        if (!(n.df > 0.0) || (towards_spinodal && !on_branch(x, n, monotone))) {
            // Past the end of the branch: the root, if any, lies before the spinodal.
            const std::optional<Point> other = across_spinodal(fl, T, p, x, next, monotone);
            if (!other) return std::nullopt;
            n = *other;
        }
        x = n;
    }
    return std::nullopt;
}

}  // namespace

Phase stable_phase(const Fluid& fluid, double T, double P, double unit) {
    const double P_ancillary = ancillary_vapour_pressure(fluid, T) / unit;
    if (P > P_ancillary * (1.0 + kStablePhaseMargin)) return Phase::liquid;
    if (P < P_ancillary * (1.0 - kStablePhaseMargin)) return Phase::vapour;
    const std::optional<Saturation> s = saturation(fluid, T);
    const double P_sat = s ? s->p / unit : P_ancillary;
    return P >= P_sat ? Phase::liquid : Phase::vapour;
}

std::optional<double> density(const Fluid& fl, double T, double p, Phase phase) {
    if (!(T > 0.0 && p > 0.0) || !std::isfinite(T) || !std::isfinite(p)) return std::nullopt;
    const double rho_max = 10.0 * fl.rhoc;
    const double rho_ideal = p / (fl.R * T * 1e-3);
    if (T >= fl.Tc) {
        // One root: p(rho) rises monotonically from 0.
        const double start = std::min(rho_ideal, 0.5 * rho_max);
        Point x = evaluate(fl, start, T, p);
        if (!(x.df > 0.0) || !std::isfinite(x.f)) return std::nullopt;
        return solve_on_branch(fl, T, p, x, {0.0, true}, {rho_max, false}, 0, false);
    }
    // The islands of positive slope lie more than 1 K below Tc; closer to Tc the liquid
    // branch need not be convex near its spinodal, and the sign of the slope alone bounds
    // the branches. Below the triple point the liquid branch of water is not convex either
    // (its density maximum).
    const bool monotone = T <= fl.Tc - 1.0;
    if (phase == Phase::vapour) {
        // The ideal-gas density lies below the root where the second virial coefficient is
        // negative, as it is below Tc; it is on the branch unless beyond the critical one.
        const double start = std::min(rho_ideal, 0.5 * fl.rhoc);
        Point x = evaluate(fl, start, T, p);
        if (!std::isfinite(x.f)) return std::nullopt;
        if (!(x.df > 0.0)) {
            // The ideal-gas start is past the spinodal: p is above any vapour pressure here
            // unless the branch, searched from rho -> 0, still reaches it.
            const Point tiny = evaluate(fl, 1e-6 * start, T, p);
            const std::optional<Point> other = across_spinodal(fl, T, p, tiny, start, monotone);
            if (!other) return std::nullopt;
            x = *other;
        }
        return solve_on_branch(fl, T, p, x, {0.0, true}, {fl.rhoc, false}, +1, monotone);
    }
    // Liquid: start from the saturated liquid of the ancillary, or a point above the
    // critical density where that lies in the unstable region (close to Tc).
    double start = std::max(ancillary_liquid_density(fl, T), 1.001 * fl.rhoc);
    if (!(start < rho_max)) start = 0.5 * rho_max;
    Point x = evaluate(fl, start, T, p);
    for (int step = 0; step < 60 && !(x.df > 0.0); ++step) {
        const double next = x.rho + 0.05 * (rho_max - x.rho);
        x = evaluate(fl, next, T, p);
    }
    if (!(x.df > 0.0) || !std::isfinite(x.f)) return std::nullopt;
    return solve_on_branch(fl, T, p, x, {fl.rhoc, false}, {rho_max, false}, -1,
                           monotone && T >= fl.Tt);
}

}  // namespace eos::helmholtz
