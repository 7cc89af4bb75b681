/*
 * Turns the temperatures and CO2 volume fraction observed on an inclusion into the composition,
 * density and pressure of its bulk fluid, then follows the pressure of that fluid upward at
 * constant volume. bulk_inclusion tests the observations, fixes the density of both phases and
 * adds them up per cm3; the first test that fails ends it with a refusal code, which two lookups
 * turn into a sentence and the observation concerned. The pressure at TH_total and those of the
 * isochore pass through fluid_pressure and so meet one upper bound. bulk_isochore relies on a Bulk
 * that bulk_inclusion has completed.
 */
#include "eos/h2o_co2/inclusion.h"

#include <cmath>

#include "eos/co2/span_wagner.h"
#include "eos/common/constants.h"
#include "eos/h2o_co2/duan_zhang2006.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace eos::h2o_co2 {
namespace {

using eos::kCelsiusToKelvin;

BulkResult refuse(BulkRefusal why) { return {std::nullopt, why}; }

}  // namespace

std::string_view bulk_refusal_reason(BulkRefusal why) {
    switch (why) {
        case BulkRefusal::none:
            break;
        case BulkRefusal::TH_below_triple_point:
            return "TH lies below the triple point of CO2, -56.558 °C";
        case BulkRefusal::TH_not_below_critical:
            return "TH is not below the critical temperature of CO2, 30.978 °C";
        case BulkRefusal::no_co2_saturation:
            return "the saturation state of CO2 has no value at TH";
        case BulkRefusal::TV_below_co2_triple_point:
            return "TV lies below TH and below the triple point of CO2, -56.558 °C";
        case BulkRefusal::TV_below_water_triple_point:
            return "TV lies below the triple point of water, 0.01 °C: no liquid water";
        case BulkRefusal::no_water_density:
            return "IAPWS-95 has no liquid water at TV under the pressure of the CO2 phase";
        case BulkRefusal::F_outside:
            return "the CO2 fraction does not lie between 0 and 1";
        case BulkRefusal::TH_total_not_above_TV:
            return "TH_total is not above TV, where the inclusion held two phases";
        case BulkRefusal::TH_total_above_range:
            return "TH_total lies above the equation's 2300 °C (2573.15 K)";
        case BulkRefusal::pressure_beyond_range:
            return "the pressure at TH_total lies beyond the equation's 10 GPa";
    }
    // Reached for none and for a value outside the enumeration. Without a default label, a
    // compiler can warn of a new reason that has no sentence.
    return "";
}

// The default takes the three TH refusals but also none, so the answer means something only after
// a refusal.
BulkObservation refused_observation(BulkRefusal why) {
    switch (why) {
        case BulkRefusal::TV_below_co2_triple_point:
        case BulkRefusal::TV_below_water_triple_point:
        case BulkRefusal::no_water_density:
            return BulkObservation::TV;
        case BulkRefusal::F_outside:
            return BulkObservation::F;
        case BulkRefusal::TH_total_not_above_TV:
        case BulkRefusal::TH_total_above_range:
        case BulkRefusal::pressure_beyond_range:
            return BulkObservation::TH_total;
        default:
            return BulkObservation::TH;
    }
}

BulkResult bulk_inclusion(const BulkObservations& obs) {
    namespace hz = eos::helmholtz;
    const hz::Fluid& co2 = eos::co2::span_wagner();
    const hz::Fluid& water = eos::water::iapws95();
    const double THK = obs.TH + kCelsiusToKelvin;
    const double TVK = obs.TV + kCelsiusToKelvin;
    // The tests are negated comparisons so that a NaN observation is refused too.
    if (!(THK >= co2.Tt)) return refuse(BulkRefusal::TH_below_triple_point);
    if (!(THK < co2.Tc)) return refuse(BulkRefusal::TH_not_below_critical);
    if (!(obs.F >= 0.0 && obs.F <= 1.0)) return refuse(BulkRefusal::F_outside);
    if (!(obs.TH_total > obs.TV)) return refuse(BulkRefusal::TH_total_not_above_TV);
    if (!(obs.TH_total + kCelsiusToKelvin <= kDuanZhangMaxTemperature))
        return refuse(BulkRefusal::TH_total_above_range);
    const std::optional<hz::Saturation> sat = hz::saturation(co2, THK);
    if (!sat) return refuse(BulkRefusal::no_co2_saturation);
    Bulk b{};
    // TH fixes this density for good: the mass and volume of the CO2 phase are taken as unchanged
    // between TH and TV.
    const double rho_co2 = obs.phase == Phase::liquid ? sat->rho_liquid : sat->rho_vapour;  // kg/m3
    b.rho_CO2 = 1e-3 * rho_co2;
    // Below TH the CO2 phase boils again: its pressure is the vapour pressure at TV.
    if (TVK < THK) {
        if (!(TVK >= co2.Tt)) return refuse(BulkRefusal::TV_below_co2_triple_point);
        const std::optional<hz::Saturation> at_TV = hz::saturation(co2, TVK);
        if (!at_TV) return refuse(BulkRefusal::TV_below_co2_triple_point);
        // The Helmholtz functions work in MPa and kg/m3, hence the factors 10 and 1e-3.
        b.P_TV = 10.0 * at_TV->p;
    } else {
        b.P_TV = 10.0 * hz::pressure(co2, rho_co2, TVK);
    }
    if (!(TVK >= water.Tt)) return refuse(BulkRefusal::TV_below_water_triple_point);
    // A pressure that is zero, negative or NaN skips the density search and ends in the same
    // refusal as a failed search.
    const std::optional<double> rho_water =
        b.P_TV > 0.0 ? hz::density(water, TVK, b.P_TV / 10.0, Phase::liquid) : std::nullopt;
    if (!rho_water) return refuse(BulkRefusal::no_water_density);
    b.rho_H2O = 1e-3 * *rho_water;
    // Moles per cm3 of the inclusion at TV.
    const double n_CO2 = obs.F * b.rho_CO2 / co2.M;
    const double n_H2O = (1.0 - obs.F) * b.rho_H2O / water.M;
    // With F = 0.5, rho_CO2 = 0.8 and rho_H2O = 1.0: 0.00909 + 0.02775 = 0.03684 mol/cm3, so XCO2
    // = 0.247, V = 27.1 cm3/mol and rho = 0.9 g/cm3.
    const double n = n_CO2 + n_H2O;
    b.XCO2 = n_CO2 / n;
    b.XH2O = n_H2O / n;
    b.V = 1.0 / n;
    b.rho = obs.F * b.rho_CO2 + (1.0 - obs.F) * b.rho_H2O;
    b.TH_total = obs.TH_total;
    // Reads V and XCO2 from b, so both must be set before this call.
    const std::optional<double> Ph = bulk_pressure(b, obs.TH_total);
    if (!Ph) return refuse(BulkRefusal::pressure_beyond_range);
    b.Ph = *Ph;
    return {b, BulkRefusal::none};
}

std::optional<double> fluid_pressure(double T, double V, double XCO2) {
    const double P = duan_zhang_pressure(T + kCelsiusToKelvin, V, XCO2).P;
    // Only the upper end is bounded: a pressure at or below zero is returned, and bulk_isochore
    // marks its point as not valid.
    if (!std::isfinite(P) || P > kDuanZhangMaxPressure) return std::nullopt;
    return P;
}

std::optional<double> bulk_pressure(const Bulk& bulk, double T) {
    return fluid_pressure(T, bulk.V, bulk.XCO2);
}

Isochore bulk_isochore(const Bulk& bulk, std::span<const double> temperatures) {
    Isochore iso{Model::DuanZhang2006,
                 std::nullopt,
                 Precision::Double,
                 {},
                 bulk.rho,
                 bulk.V,
                 StatePoint{bulk.TH_total, bulk.Ph}};
    const auto point = [&](double T, double P) {
        return IsochorePoint{T, P, duan_zhang_in_range(T + kCelsiusToKelvin, P)};
    };
    iso.points.push_back(point(bulk.TH_total, bulk.Ph));
    for (const double T : temperatures) {
        // Compares with TH_total, not with the last point, so a repeated temperature gives a
        // repeated point. With TH_total = 300, the temperatures 250, 300, 350 and 450 add points
        // at 350 and 450 only.
        if (!(T > bulk.TH_total)) continue;
        const std::optional<double> P = bulk_pressure(bulk, T);
        // Stops instead of skipping, so the line has no gap; later temperatures are dropped even
        // if they would have a value.
        if (!P) break;
        iso.points.push_back(point(T, *P));
    }
    return iso;
}

}  // namespace eos::h2o_co2
