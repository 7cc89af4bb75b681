/*
 * Finds where polylines in the T-P plane meet by turning each question into the zeros of a
 * piecewise linear pressure difference. breakpoints() gathers the temperatures where a line can
 * bend, interpolate() samples the pressures there, and zeros() picks out touches and sign changes.
 * The public crossing functions check their input once and then call the _of_valid helpers, which
 * rely on at least one row and strictly increasing T. The band functions run the same search on
 * the median and the edges and combine the results. meeting_candidates() works apart from these
 * helpers, sweeping over all isochores at once to name the pairs worth testing.
 */
#include "interpret/crossing.h"

#include <algorithm>
#include <cmath>

namespace interpret {
namespace {

using Isochore = std::span<const IsochorePoint>;

// Pressure on a valid isochore at T inside its range.
double interpolate(Isochore iso, double T) {
    // The first row strictly above T is sought, so hi.T > lo.T and the divisor below is not zero.
    // With rows (100, 1000) and (200, 3000), T = 150 gives 1000 + 2000 * 0.5 = 2000.
    auto after = std::upper_bound(iso.begin(), iso.end(), T,
                                  [](double t, const IsochorePoint& p) { return t < p.T; });
    if (after == iso.end()) return iso.back().P;  // T is the last row's temperature
    // Keeps `after - 1` from stepping before the first row.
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
            if (k == 0 || d[k - 1] != 0.0) found.push_back(T[k]);
            continue;
        }
        // A zero at k + 1 is left to the next pass, or it would be found twice. For T = 100 and
        // 200 with d = -10 and 30 the point is 100 + 100 * (-10 / -40) = 125.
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
    // Rows at a temperature common to both tables collapse into one, as do lo and hi when they are
    // equal.
    T.erase(std::unique(T.begin(), T.end()), T.end());
    return T;
}

std::vector<Crossing> crossings_of_valid(Isochore a, Isochore b) {
    const double lo = std::max(a.front().T, b.front().T);
    const double hi = std::min(a.back().T, b.back().T);
    // Ranges that share a single temperature go on with lo == hi and are tested at that one point.
    if (lo > hi) return {};
    const std::vector<double> T = breakpoints(a, b, lo, hi);
    std::vector<double> d;
    d.reserve(T.size());
    for (double t : T) d.push_back(interpolate(a, t) - interpolate(b, t));
    std::vector<Crossing> found;
    for (double t : zeros(T, d)) found.push_back({t, interpolate(a, t)});
    return found;
}

// The gradient is a divisor, and being positive it makes depth grow with T from 0 at surface_T.
// NaN fails the > 0 tests and infinity the isfinite ones.
bool valid(const Geotherm& g) {
    return g.gradient > 0.0 && std::isfinite(g.gradient) && g.density > 0.0 &&
           std::isfinite(g.density) && std::isfinite(g.surface_T);
}

std::vector<GeothermCrossing> geotherm_crossings_of_valid(Isochore iso, const Geotherm& g) {
    // Below surface_T the depth would be negative, so the search starts no lower than that.
    const double lo = std::max(iso.front().T, g.surface_T);
    const double hi = iso.back().T;
    if (lo > hi) return {};
    // The geotherm's pressure is linear in T and adds no bends, so the isochore's own rows
    // suffice. Passing it twice only makes duplicates that breakpoints() drops.
    const std::vector<double> T = breakpoints(iso, iso, lo, hi);
    std::vector<double> d;
    d.reserve(T.size());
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
    // Stays without a value when there are no points. The strict < keeps the earlier point on a
    // tie, which is the cooler one in lists of increasing T.
    std::optional<Point> best;
    for (const Point& p : points)
        if (!best || std::fabs(p.T - T) < std::fabs(best->T - T)) best = p;
    return best;
}

}  // namespace

bool is_isochore(Isochore iso) {
    if (iso.empty()) return false;
    for (std::size_t i = 0; i < iso.size(); ++i) {
        if (!std::isfinite(iso[i].T) || !std::isfinite(iso[i].P)) return false;
        // Equal temperatures are rejected as well as falling ones: the binary search needs sorted
        // rows, and a pressure jump at one T would have no single value.
        if (i > 0 && !(iso[i].T > iso[i - 1].T)) return false;
    }
    return true;
}

std::optional<double> pressure_at(Isochore iso, double T) {
    // The range test is negated so that a NaN temperature also yields no value.
    if (!is_isochore(iso) || !(T >= iso.front().T && T <= iso.back().T)) return std::nullopt;
    return interpolate(iso, T);
}

std::optional<std::vector<Crossing>> crossings(Isochore a, Isochore b) {
    if (!is_isochore(a) || !is_isochore(b)) return std::nullopt;
    return crossings_of_valid(a, b);
}

std::vector<std::pair<std::size_t, std::size_t>> meeting_candidates(
    std::span<const Isochore> isochores) {
    const std::size_t n = isochores.size();
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    const auto name = [&pairs](std::size_t a, std::size_t b) {
        pairs.emplace_back(std::min(a, b), std::max(a, b));
    };
    // The stops of the sweep. Each isochore's first and last temperature is among them unchanged,
    // so the exact == tests below do not miss a start or an end.
    std::vector<double> times;
    for (Isochore iso : isochores)
        for (const IsochorePoint& p : iso) times.push_back(p.T);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // The isochores by the temperature where they begin and where they end.
    std::vector<std::size_t> by_start(n), by_end(n);
    for (std::size_t k = 0; k < n; ++k) by_start[k] = by_end[k] = k;
    std::sort(by_start.begin(), by_start.end(), [&](std::size_t a, std::size_t b) {
        return isochores[a].front().T < isochores[b].front().T;
    });
    std::sort(by_end.begin(), by_end.end(), [&](std::size_t a, std::size_t b) {
        return isochores[a].back().T < isochores[b].back().T;
    });
    // Only moves forward, because the sweep rises in T.
    std::vector<std::size_t> row(n, 0);  // per isochore, its last row at or below the sweep
    std::vector<double> P(n, 0.0);       // per isochore within the sweep, its pressure there
    std::vector<char> ending(n, 0);
    std::vector<std::size_t> order;  // the isochores the sweep is within, by P
    std::size_t next_start = 0, next_end = 0;
    // The order of steps matters: update pressures, sort again, insert isochores that start here,
    // name ties, and only then drop those that end here.
    for (const double T : times) {
        // The pressure of each isochore at T, as interpolate() gives it.
        for (const std::size_t k : order) {
            const Isochore iso = isochores[k];
            while (row[k] + 1 < iso.size() && iso[row[k] + 1].T <= T) ++row[k];
            const IsochorePoint& lo = iso[row[k]];
            // The formula matches interpolate() term by term, because the tie test below compares
            // pressures exactly and has to agree with the zeros that crossings() finds.
            P[k] =
                T == lo.T || row[k] + 1 == iso.size()
                    ? lo.P
                    : lo.P + (iso[row[k] + 1].P - lo.P) * ((T - lo.T) / (iso[row[k] + 1].T - lo.T));
        }
        // Sorted again by insertion: a swap is two isochores whose order changed since the
        // last temperature.
        for (std::size_t i = 1; i < order.size(); ++i) {
            // If A was at 1000 and B at 1200, and now A is at 1500 and B at 1300, the swap names
            // the pair. The strict > leaves equal pressures to the tie pass.
            for (std::size_t j = i; j > 0 && P[order[j - 1]] > P[order[j]]; --j) {
                name(order[j - 1], order[j]);
                std::swap(order[j - 1], order[j]);
            }
        }
        while (next_start < n && isochores[by_start[next_start]].front().T == T) {
            const std::size_t k = by_start[next_start++];
            P[k] = isochores[k].front().P;
            // The binary search needs `order` sorted by the pressures at this T, which the
            // insertion sort has just restored.
            const auto at = std::upper_bound(order.begin(), order.end(), P[k],
                                             [&](double p, std::size_t j) { return p < P[j]; });
            order.insert(at, k);
        }
        // Isochores at one pressure here may touch or cross.
        for (std::size_t i = 0; i < order.size();) {
            std::size_t end = i + 1;
            while (end < order.size() && P[order[end]] == P[order[i]]) ++end;
            // Names each pair within the run once, so three isochores at one pressure give three
            // pairs.
            for (std::size_t a = i; a < end; ++a)
                for (std::size_t b = a + 1; b < end; ++b) name(order[a], order[b]);
            i = end;
        }
        bool any_end = false;
        while (next_end < n && isochores[by_end[next_end]].back().T == T) {
            ending[by_end[next_end++]] = 1;
            any_end = true;
        }
        // Removal waits until ties are named, since a last row can still be a meeting point; an
        // isochore of one row enters, is compared and leaves in the same pass. remove_if keeps the
        // others in sequence, so `order` stays sorted.
        if (any_end)
            order.erase(std::remove_if(order.begin(), order.end(),
                                       [&](std::size_t k) { return ending[k] != 0; }),
                        order.end());
    }
    return pairs;
}

// The factor is 1000 * 1000 / 1e5 = 10. A density of 2.7 at 10 km gives 10 * 2.7 * 9.80665 * 10,
// about 2648 bar.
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
    for (Isochore iso : {a.p05, a.p50, a.p95, b.p05, b.p50, b.p95})
        if (!is_isochore(iso)) return std::nullopt;
    // The edge crossings do not depend on the median crossing, so they are computed once and
    // searched again for each one.
    const std::vector<Crossing> edges[] = {
        crossings_of_valid(a.p05, b.p05), crossings_of_valid(a.p05, b.p95),
        crossings_of_valid(a.p95, b.p05), crossings_of_valid(a.p95, b.p95)};
    std::vector<BandCrossing> found;
    for (const Crossing& c : crossings_of_valid(a.p50, b.p50)) {
        BandCrossing bc{c, {}, {}, {}, {}};
        // Starting from the median crossing keeps it inside the bounds even where bent edges put
        // all corners to one side.
        double T_lo = c.T, T_hi = c.T, P_lo = c.P, P_hi = c.P;
        bool closed = true;
        for (const std::vector<Crossing>& edge : edges) {
            const std::optional<Crossing> corner = nearest(edge, c.T);
            // One missing corner leaves all four bounds empty, but the median crossing is still
            // returned.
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
            // A median crossing at 300 with corners at 280, 290, 310 and 330 gives 280 and 330.
            // The extremes of T and of P may come from different corners.
            bc.T_p05 = T_lo;
            bc.T_p95 = T_hi;
            bc.P_p05 = P_lo;
            bc.P_p95 = P_hi;
        }
        found.push_back(bc);
    }
    return found;
}

std::optional<std::vector<BandGeothermCrossing>> band_geotherm_crossings(const IsochoreBand& iso,
                                                                         const Geotherm& g) {
    if (!valid(g)) return std::nullopt;
    for (Isochore line : {iso.p05, iso.p50, iso.p95})
        if (!is_isochore(line)) return std::nullopt;
    // The geotherm is a single line without a band, so there are two edge crossings to find
    // instead of four corners.
    const std::vector<GeothermCrossing> edges[] = {geotherm_crossings_of_valid(iso.p05, g),
                                                   geotherm_crossings_of_valid(iso.p95, g)};
    std::vector<BandGeothermCrossing> found;
    for (const GeothermCrossing& c : geotherm_crossings_of_valid(iso.p50, g)) {
        BandGeothermCrossing bc{c, {}, {}, {}, {}, {}, {}};
        const std::optional<GeothermCrossing> lo = nearest(edges[0], c.T);
        const std::optional<GeothermCrossing> hi = nearest(edges[1], c.T);
        if (lo && hi) {
            // Either edge may meet the geotherm at the lower temperature, depending on the slopes,
            // so the bounds come from min and max and not from the edge's name. Edges at 320 and
            // 285 around a median of 300 give 285 and 320.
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
