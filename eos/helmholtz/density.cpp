// Density at given temperature and pressure on a named branch of the isotherm.
//
// Below Tc an isotherm p(rho) rises on the vapour branch from p = 0 at rho = 0 to a maximum
// at the vapour spinodal, falls through the unstable region, and rises again on the liquid
// branch from a minimum at the liquid spinodal. The critical density lies in the unstable
// part, so it bounds both branches. Each search keeps a bracket [lo, hi] of densities on
// its branch (dp/drho > 0) with p(lo) < p < p(hi) and steps by Newton inside it, by
// bisection where Newton would leave it; a step onto dp/drho <= 0 means the spinodal was
// passed, and bisection then finds whether the branch reaches p at all.

#include <algorithm>
#include <cmath>
#include <optional>

#include "eos/helmholtz/helmholtz.h"

namespace eos::helmholtz {

namespace {

constexpr int kMaxSteps = 200;
constexpr double kTolerance = 1e-13;  // relative step in density that ends the search

struct Point { double rho; double f; double df; };  // f = p(rho) - p, df = dp/drho

Point evaluate(const Fluid& fl, double rho, double T, double p) {
    const PressureDerivatives d = pressure_derivatives(fl, rho, T);
    return {rho, d.p - p, d.dp_drho};
}

// Between a point `good` of a branch and a point `bad` past its spinodal (dp/drho <= 0), a
// point of the branch on the other side of p, or none when the branch turns back before
// reaching p (the vapour branch below its maximum, the liquid branch above its minimum).
std::optional<Point> across_spinodal(const Fluid& fl, double T, double p, Point good,
                                     double bad) {
    const bool below = good.f < 0.0;
    for (int step = 0; step < kMaxSteps; ++step) {
        const double mid = 0.5 * (good.rho + bad);
        if (std::abs(bad - good.rho) <= 1e-14 * mid) return std::nullopt;
        const Point m = evaluate(fl, mid, T, p);
        if (!std::isfinite(m.f)) return std::nullopt;
        if (!(m.df > 0.0)) bad = mid;
        else if ((m.f < 0.0) == below) good = m;
        else return m;
    }
    return std::nullopt;
}

// One end of a bracket: a density, and whether p(rho) - p there is known to have the
// sign of that end (a point of the branch) or the density only limits the search.
struct End { double rho; bool known; };

// Root on the branch of the start point `x` (dp/drho > 0) between the ends lo and hi.
std::optional<double> solve_on_branch(const Fluid& fl, double T, double p, Point x, End lo,
                                      End hi) {
    for (int step = 0; step < kMaxSteps; ++step) {
        if (x.f == 0.0) return x.rho;
        const bool below = x.f < 0.0;
        (below ? lo : hi) = {x.rho, true};
        double next = x.rho - x.f / x.df;
        if (!(next > lo.rho && next < hi.rho)) {
            // Bisect a closed bracket; towards an open end go halfway to its limit.
            next = lo.known && hi.known ? 0.5 * (lo.rho + hi.rho)
                                        : 0.5 * (x.rho + (below ? hi.rho : lo.rho));
        }
        if (std::abs(next - x.rho) <= kTolerance * x.rho) return next;
        Point n = evaluate(fl, next, T, p);
        if (!std::isfinite(n.f) || !std::isfinite(n.df)) return std::nullopt;
        if (!(n.df > 0.0)) {
            // Past the end of the branch: the root, if any, lies before the spinodal.
            const std::optional<Point> other = across_spinodal(fl, T, p, x, next);
            if (!other) return std::nullopt;
            n = *other;
        }
        x = n;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> density(const Fluid& fl, double T, double p, Phase phase) {
    if (!(T > 0.0 && p > 0.0) || !std::isfinite(T) || !std::isfinite(p)) return std::nullopt;
    const double rho_max = 10.0 * fl.rhoc;
    const double rho_ideal = p / (fl.R * T * 1e-3);
    if (T >= fl.Tc) {
        // One root: p(rho) rises monotonically from 0.
        const double start = std::min(rho_ideal, 0.5 * rho_max);
        Point x = evaluate(fl, start, T, p);
        if (!(x.df > 0.0) || !std::isfinite(x.f)) return std::nullopt;
        return solve_on_branch(fl, T, p, x, {0.0, true}, {rho_max, false});
    }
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
            const std::optional<Point> other = across_spinodal(fl, T, p, tiny, start);
            if (!other) return std::nullopt;
            x = *other;
        }
        return solve_on_branch(fl, T, p, x, {0.0, true}, {fl.rhoc, false});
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
    return solve_on_branch(fl, T, p, x, {fl.rhoc, false}, {rho_max, false});
}

}  // namespace eos::helmholtz
