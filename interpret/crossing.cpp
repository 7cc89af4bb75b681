/*
 * Finds where piecewise linear pressure curves meet each other or a geotherm, for single lines and
 * for bands of three. The public functions check their input first and return no value when it is
 * bad; the internal helpers then rely on rows that are non-empty, finite and strictly increasing
 * in T. A search merges the row temperatures into breakpoints, takes the pressure difference at
 * each and hands both lists to zeros(), which needs no iteration because the difference is linear
 * in between. The band functions run these searches on the edges and pair the results with each
 * median crossing.
 */
#include "interpret/crossing.h"

#include <algorithm>
#include <cmath>

namespace interpret {
namespace {

using Isochore = std::span<const IsochorePoint>;

// Pressure on a valid isochore at T inside its range.
double interpolate(Isochore iso, double T) {
    // The first row strictly hotter than T: with rows at 100, 200 and 300, T = 200 gives hi = 300
    // and lo = 200.
    auto after = std::upper_bound(iso.begin(), iso.end(), T,
                                  [](double t, const IsochorePoint& p) { return t < p.T; });
    if (after == iso.end()) return iso.back().P;  // T is the last row's temperature
    // Without this, a T below the first row would make after - 1 step before the array.
    if (after == iso.begin()) return iso.front().P;
    const IsochorePoint& hi = *after;
    const IsochorePoint& lo = *(after - 1);
    if (T == lo.T) return lo.P;
    return lo.P + (hi.P - lo.P) * ((T - lo.T) / (hi.T - lo.T));
}

// Zeros of a function that is linear between the breakpoints T (increasing) with values d:
// every breakpoint where d is zero (of a run of zeros, its first) and the point inside each
// stretch whose ends have opposite signs.
std::vector<double> zeros(const std::vector<double>& T, const std::vector<double>& d) {
    std::vector<double> found;
    for (std::size_t k = 0; k < T.size(); ++k) {
        if (d[k] == 0.0) {
            // Differences 1, 0, 0, -1 give one point, the second breakpoint, so a coinciding
            // stretch is not reported once per row.
            if (k == 0 || d[k - 1] != 0.0) found.push_back(T[k]);
            continue;
        }
        // A zero neighbour is left to its own breakpoint, or it would be found twice. Opposite
        // signs also keep the divisor from being zero: T = 100 and 200 with d = 3 and -1 give 100
        // + 100 * 3/4 = 175.
        if (k + 1 < T.size() && d[k + 1] != 0.0 && (d[k] < 0.0) != (d[k + 1] < 0.0))
            found.push_back(T[k] + (T[k + 1] - T[k]) * (d[k] / (d[k] - d[k + 1])));
    }
    return found;
}

// The rows' temperatures of both isochores inside [lo, hi], with lo and hi, sorted, unique.
std::vector<double> breakpoints(Isochore a, Isochore b, double lo, double hi) {
    std::vector<double> T{lo, hi};
    for (Isochore iso : {a, b})
        for (const IsochorePoint& p : iso)
            if (p.T > lo && p.T < hi) T.push_back(p.T);
    std::sort(T.begin(), T.end());
    // Duplicates arise when both tables share a row temperature or when lo equals hi.
    T.erase(std::unique(T.begin(), T.end()), T.end());
    return T;
}

std::vector<Crossing> crossings_of_valid(Isochore a, Isochore b) {
    const double lo = std::max(a.front().T, b.front().T);
    const double hi = std::min(a.back().T, b.back().T);
    // Ranges that touch at one temperature go on, with that single breakpoint.
    if (lo > hi) return {};
    const std::vector<double> T = breakpoints(a, b, lo, hi);
    std::vector<double> d;
    d.reserve(T.size());
    for (double t : T) d.push_back(interpolate(a, t) - interpolate(b, t));
    std::vector<Crossing> found;
    for (double t : zeros(T, d)) found.push_back({t, interpolate(a, t)});
    return found;
}

bool valid(const Geotherm& g) {
    return g.gradient > 0.0 && std::isfinite(g.gradient) && g.density > 0.0 &&
           std::isfinite(g.density) && std::isfinite(g.surface_T);
}

std::vector<GeothermCrossing> geotherm_crossings_of_valid(Isochore iso, const Geotherm& g) {
    // Starting no lower than the surface temperature keeps every depth at 0 or more.
    const double lo = std::max(iso.front().T, g.surface_T);
    const double hi = iso.back().T;
    if (lo > hi) return {};
    // The geotherm is a straight line in T and P and adds no breakpoints, so the isochore stands
    // in for both tables.
    const std::vector<double> T = breakpoints(iso, iso, lo, hi);
    std::vector<double> d;
    d.reserve(T.size());
    // Depth comes from temperature: a surface at 10 C and a gradient of 30 C/km put 100 C at 3 km,
    // about 794 bar at density 2.7.
    for (double t : T)
        d.push_back(interpolate(iso, t) - geotherm_pressure(g, (t - g.surface_T) / g.gradient));
    std::vector<GeothermCrossing> found;
    for (double t : zeros(T, d))
        found.push_back({t, interpolate(iso, t), (t - g.surface_T) / g.gradient});
    return found;
}

// Of the points found, the one nearest in temperature to T.
template <class Point>
std::optional<Point> nearest(const std::vector<Point>& points, double T) {
    std::optional<Point> best;
    // The strict comparison keeps the earlier point on a tie, which is the colder one in these
    // sorted lists.
    for (const Point& p : points)
        if (!best || std::fabs(p.T - T) < std::fabs(best->T - T)) best = p;
    return best;
}

}  // namespace

bool is_isochore(Isochore iso) {
    if (iso.empty()) return false;
    for (std::size_t i = 0; i < iso.size(); ++i) {
        if (!std::isfinite(iso[i].T) || !std::isfinite(iso[i].P)) return false;
        // Equal temperatures fail too, which keeps interpolate() from dividing by zero.
        if (i > 0 && !(iso[i].T > iso[i - 1].T)) return false;
    }
    return true;
}

std::optional<double> pressure_at(Isochore iso, double T) {
    // Written as a negated range test so that a NaN temperature also gives no value.
    if (!is_isochore(iso) || !(T >= iso.front().T && T <= iso.back().T)) return std::nullopt;
    return interpolate(iso, T);
}

std::optional<std::vector<Crossing>> crossings(Isochore a, Isochore b) {
    if (!is_isochore(a) || !is_isochore(b)) return std::nullopt;
    return crossings_of_valid(a, b);
}

double geotherm_pressure(const Geotherm& g, double z) {
    // rho (g/cm3 = 1000 kg/m3) g (m/s2) z (km = 1000 m) in Pa, over 1e5 Pa per bar.
    return 10.0 * g.density * kStandardGravity * z;
}

std::optional<std::vector<GeothermCrossing>> geotherm_crossings(Isochore iso, const Geotherm& g) {
    if (!is_isochore(iso) || !valid(g)) return std::nullopt;
    return geotherm_crossings_of_valid(iso, g);
}

std::optional<std::vector<BandCrossing>> band_crossings(const IsochoreBand& a,
                                                        const IsochoreBand& b) {
    // Checked before any search, because the helpers call front() and back() without looking for
    // an empty line.
    for (Isochore iso : {a.p05, a.p50, a.p95, b.p05, b.p50, b.p95})
        if (!is_isochore(iso)) return std::nullopt;
    const std::vector<Crossing> edges[] = {
        crossings_of_valid(a.p05, b.p05), crossings_of_valid(a.p05, b.p95),
        crossings_of_valid(a.p95, b.p05), crossings_of_valid(a.p95, b.p95)};
    std::vector<BandCrossing> found;
    for (const Crossing& c : crossings_of_valid(a.p50, b.p50)) {
        BandCrossing bc{c, {}, {}, {}, {}};
        // The ranges start at the median crossing, so they contain it even when all corners lie to
        // one side.
        double T_lo = c.T, T_hi = c.T, P_lo = c.P, P_hi = c.P;
        bool closed = true;
        for (const std::vector<Crossing>& edge : edges) {
            const std::optional<Crossing> corner = nearest(edge, c.T);
            if (!corner) {
                closed = false;
                break;
            }
            T_lo = std::min(T_lo, corner->T);
            T_hi = std::max(T_hi, corner->T);
            P_lo = std::min(P_lo, corner->P);
            P_hi = std::max(P_hi, corner->P);
        }
        if (closed) {
            // Temperature and pressure extremes are taken separately, so T_p05 and P_p05 may come
            // from different corners.
            bc.T_p05 = T_lo;
            bc.T_p95 = T_hi;
            bc.P_p05 = P_lo;
            bc.P_p95 = P_hi;
        }
        // Pushed even when a corner is missing; only the bounds are then empty.
        found.push_back(bc);
    }
    return found;
}

std::optional<std::vector<BandGeothermCrossing>> band_geotherm_crossings(const IsochoreBand& iso,
                                                                         const Geotherm& g) {
    if (!valid(g)) return std::nullopt;
    for (Isochore line : {iso.p05, iso.p50, iso.p95})
        if (!is_isochore(line)) return std::nullopt;
    const std::vector<GeothermCrossing> edges[] = {geotherm_crossings_of_valid(iso.p05, g),
                                                   geotherm_crossings_of_valid(iso.p95, g)};
    std::vector<BandGeothermCrossing> found;
    for (const GeothermCrossing& c : geotherm_crossings_of_valid(iso.p50, g)) {
        BandGeothermCrossing bc{c, {}, {}, {}, {}, {}, {}};
        const std::optional<GeothermCrossing> lo = nearest(edges[0], c.T);
        const std::optional<GeothermCrossing> hi = nearest(edges[1], c.T);
        if (lo && hi) {
            // Which edge meets the geotherm at the lower temperature is not assumed: crossings at
            // 210 (p05), 190 (p95) and 200 (median) give 190 to 210.
            bc.T_p05 = std::min({lo->T, hi->T, c.T});
            bc.T_p95 = std::max({lo->T, hi->T, c.T});
            bc.P_p05 = std::min({lo->P, hi->P, c.P});
            bc.P_p95 = std::max({lo->P, hi->P, c.P});
            bc.depth_p05 = std::min({lo->depth, hi->depth, c.depth});
            bc.depth_p95 = std::max({lo->depth, hi->depth, c.depth});
        }
        found.push_back(bc);
    }
    return found;
}

}  // namespace interpret
