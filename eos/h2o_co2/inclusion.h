#pragma once
// An H2O-CO2 inclusion from its microthermometry, with the reference equations: the CO2
// phase at its Span-Wagner saturation density at its homogenization TH, the aqueous phase
// as IAPWS-95 liquid water at the temperature TV of the volume estimate under the CO2
// phase's pressure there, the bulk from the CO2 volume fraction F at TV, and its isochore
// from the equation of Duan & Zhang (2006) from the total homogenization TH_total up. The
// mutual solubility of the phases is neglected. Temperatures in C, pressures in bar;
// double precision.

#include <optional>
#include <span>
#include <string_view>

#include "eos/common/isochore.h"
#include "eos/common/phase.h"

namespace eos::h2o_co2 {

struct BulkObservations {
    double TH = 0.0;              // C, homogenization of the CO2 phase
    Phase phase = Phase::liquid;  // the phase the CO2 homogenized into
    double TV = 0.0;              // C, temperature of the volume estimate
    double F = 0.0;               // volume fraction of the CO2 phase at TV
    double TH_total = 0.0;        // C, total homogenization
};

/// Why an inclusion has no value, and the observation it lies in.
enum class BulkRefusal {
    none,
    TH_below_triple_point,        // of CO2 (Span-Wagner)
    TH_not_below_critical,        // of CO2 (Span-Wagner)
    no_co2_saturation,            // the saturation state of CO2 has no value at TH
    TV_below_co2_triple_point,    // TV below TH: the CO2 phase boils there
    TV_below_water_triple_point,  // no liquid water at TV
    no_water_density,             // IAPWS-95 has no liquid at TV and the CO2 pressure
    F_outside,                    // F outside 0 to 1
    TH_total_not_above_TV,        // at TV the inclusion held two phases
    TH_total_above_range,         // above the equation's 2573.15 K
    pressure_beyond_range,        // the pressure at TH_total is beyond 10 GPa or has no value
};

/// One sentence on why an inclusion has no value.
std::string_view bulk_refusal_reason(BulkRefusal why);

/// The observation a refusal lies in.
enum class BulkObservation { TH, TV, F, TH_total };
BulkObservation refused_observation(BulkRefusal why);

/// The phases at TV and the bulk fluid.
struct Bulk {
    double rho_CO2;  // g/cm3, the CO2 phase: the saturated liquid or vapour at TH
    double P_TV;     // bar, the CO2 phase at TV: p_sat(TV) below TH, else p(rho_CO2, TV)
    double rho_H2O;  // g/cm3, liquid water at TV and P_TV
    double XCO2;     // mole fractions of the bulk
    double XH2O;
    double V;         // cm3/mol
    double rho;       // g/cm3
    double TH_total;  // C
    double Ph;        // bar, the pressure of the bulk at TH_total
};

struct BulkResult {
    std::optional<Bulk> bulk;
    BulkRefusal refusal = BulkRefusal::none;
};

/// The bulk of the inclusion and its pressure at the total homogenization.
BulkResult bulk_inclusion(const BulkObservations& obs);

/// The pressure (bar) at T (C) of the fluid of molar volume V (cm3/mol) and CO2 mole
/// fraction XCO2 from the equation of Duan & Zhang (2006). No value beyond 10 GPa or where
/// it is not finite.
std::optional<double> fluid_pressure(double T, double V, double XCO2);

/// The pressure (bar) of the bulk at T (C), as fluid_pressure gives it.
std::optional<double> bulk_pressure(const Bulk& bulk, double T);

/// The isochore as every output reads it (eos/common/isochore.h): Duan-Zhang-2006, the
/// point (TH_total, Ph), then one at each of the temperatures (C, ascending) above
/// TH_total; it ends before the first pressure beyond 10 GPa. A point is valid where
/// (T, P) lies in the range the equation is taken for: 400 C up, above 0 bar.
Isochore bulk_isochore(const Bulk& bulk, std::span<const double> temperatures);

}  // namespace eos::h2o_co2
