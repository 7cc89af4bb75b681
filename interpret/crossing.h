#pragma once
// Where isochores meet: each other, an independent temperature, a geotherm.
//
// An isochore is a polyline of (T, P) rows in table order, T strictly increasing, P free to
// rise, fall or bend back (a host-corrected isochore near the alpha-beta transition of quartz
// does). Between two rows the pressure is linear in temperature, so the difference of two
// isochores is linear on every stretch between the rows of either table, and they cross
// where that difference changes sign or is zero.

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace interpret {

/// How a pressure between two table rows is found, in one sentence for a program's help.
inline constexpr std::string_view kInterpolationRule =
    "Between two table rows the pressure of an isochore is taken as linear in temperature, "
    "and two isochores cross where the difference of their pressures changes sign or is "
    "zero.";

/// One row of an isochore: temperature (C) and pressure (bar).
struct IsochorePoint {
    double T;
    double P;
};

/// A point where two lines in the T-P plane meet: temperature (C), pressure (bar).
struct Crossing {
    double T;
    double P;
};

/// True when the polyline has at least one row, every value is finite and T strictly
/// increases from row to row.
bool is_isochore(std::span<const IsochorePoint> isochore);

/// Pressure (bar) of the isochore at T (C), linear in T between the rows around it. No value
/// outside the isochore's temperature range or when it is not a valid isochore.
std::optional<double> pressure_at(std::span<const IsochorePoint> isochore, double T);

/// Crossings of two isochores within their common temperature range, in increasing T; a
/// stretch where they coincide gives its first point. Empty when they do not meet there; no
/// value when either is not a valid isochore.
std::optional<std::vector<Crossing>> crossings(std::span<const IsochorePoint> a,
                                               std::span<const IsochorePoint> b);

/// The pairs of isochores (indices into `isochores`, the smaller first) that may meet: every
/// pair of which crossings() finds a crossing is among them, each once or more often, and
/// few that do not. Each isochore must be valid (is_isochore).
///
/// A sweep in temperature keeps the isochores it is within ordered by their pressure there.
/// At each row temperature of any of them every isochore is straight up to the next, so two
/// can cross in between only where their order at the two ends differs or is a tie: the
/// order is sorted again by insertion, and each swap, and each run of equal pressures, names
/// a pair. The work grows with the row temperatures times the isochores within them, and
/// the pairs named with the crossings, not with every pair.
std::vector<std::pair<std::size_t, std::size_t>> meeting_candidates(
    std::span<const std::span<const IsochorePoint>> isochores);

/// Standard gravity, m/s2.
inline constexpr double kStandardGravity = 9.80665;
/// Density of water for a hydrostatic pressure gradient, g/cm3.
inline constexpr double kHydrostaticDensity = 1.0;

/// A geotherm T = surface_T + gradient z with the pressure P = density g z of a column of
/// rock (lithostatic) or water (hydrostatic): gradient in C/km, surface_T in C, density in
/// g/cm3, depth z in km.
struct Geotherm {
    double gradient;
    double surface_T;
    double density;
};

/// Pressure (bar) at depth z (km) under a column of the geotherm's density.
double geotherm_pressure(const Geotherm& geotherm, double z);

/// A crossing with a geotherm: temperature (C), pressure (bar), depth (km).
struct GeothermCrossing {
    double T;
    double P;
    double depth;
};

/// Crossings of an isochore with a geotherm at depths of 0 km and more, in increasing T. No
/// value when the isochore is not valid or the geotherm has a gradient or density that is not
/// positive and finite, or a surface temperature that is not finite.
std::optional<std::vector<GeothermCrossing>> geotherm_crossings(
    std::span<const IsochorePoint> isochore, const Geotherm& geotherm);

/// An isochore with its uncertainty band: the 5th, 50th and 95th percentiles of the pressure
/// as three polylines (their temperatures may differ).
struct IsochoreBand {
    std::span<const IsochorePoint> p05;
    std::span<const IsochorePoint> p50;
    std::span<const IsochorePoint> p95;
};

/// A crossing of the median lines with the range of the band edges' crossings (C, bar).
///
/// The two bands overlap in a quadrilateral whose corners are the crossings of their edges
/// (p05 with p05, p05 with p95, p95 with p05, p95 with p95); of each pair the crossing nearest
/// in temperature to the median crossing is its corner. T_p05 and T_p95 are the lowest and
/// highest temperatures of the corners and the median crossing, P_p05 and P_p95 the lowest
/// and highest pressures (for straight bands the median crossing lies inside anyway). When
/// a corner does not exist within the common temperature range the overlap leaves the tables
/// and all four bounds have no value.
struct BandCrossing {
    Crossing p50;
    std::optional<double> T_p05, T_p95, P_p05, P_p95;
};

/// Crossings of two isochores with bands, one per crossing of their median lines, in
/// increasing T. No value when any of the six polylines is not a valid isochore.
std::optional<std::vector<BandCrossing>> band_crossings(const IsochoreBand& a,
                                                        const IsochoreBand& b);

/// A crossing of the median line with a geotherm and the range spanned by it and the
/// crossings of the band edges with the geotherm (of each edge the one nearest in temperature
/// to the median crossing): temperatures (C),
/// pressures (bar), depths (km). All bounds have no value when an edge does not reach the
/// geotherm within its temperature range.
struct BandGeothermCrossing {
    GeothermCrossing p50;
    std::optional<double> T_p05, T_p95, P_p05, P_p95, depth_p05, depth_p95;
};

/// Crossings of an isochore with a band with a geotherm, one per crossing of its median line.
/// No value as for geotherm_crossings or when a band edge is not a valid isochore.
std::optional<std::vector<BandGeothermCrossing>> band_geotherm_crossings(
    const IsochoreBand& isochore, const Geotherm& geotherm);

}  // namespace interpret
