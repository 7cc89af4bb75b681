#pragma once
// A water-NaCl inclusion from its microthermometry: salinity from the last solid to melt,
// homogenization of liquid and vapour on the V + L surface of Driesner & Heinrich (2007) (to
// the liquid at its bubble point, or to the vapour at its dew point), density from Driesner
// (2007), and the isochore at that molar volume. Temperatures in C, pressures in bar; double
// precision.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "eos/common/isochore.h"
#include "eos/common/phase.h"
#include "eos/common/root.h"
#include "eos/h2o_nacl/melting.h"

namespace eos::h2o_nacl {

struct BrineObservations {
    LastSolid solid = LastSolid::ice;
    double Tm = 0.0;              // C, final melting of the solid
    double TH = 0.0;              // C, liquid and vapour homogenize
    Phase phase = Phase::liquid;  // into this phase
};

struct Salinity {
    double W;  // mass % NaCl
    double x;  // mole fraction NaCl
    double m;  // mol NaCl per kg water
};

/// The salinity of a fluid with NaCl mole fraction x (0 to 1).
Salinity salinity_from_x(double x);

/// Salinity from the final melting of ice at Tm (C), Bodnar (1993); no value outside the
/// eutectic (-21.2 C) to 0 C.
std::optional<Salinity> ice_salinity(double Tm);

/// Salinity from halite dissolving at Tm (C) with vapour present: the halite liquidus of
/// Driesner & Heinrich (2007) at the V + L + H pressure. No value outside 0.1 C (the
/// hydrohalite-halite peritectic) to 800.7 C (the melting point of NaCl).
std::optional<Salinity> halite_salinity(double Tm);

/// Why an inclusion has no value.
enum class Refusal {
    none,
    no_clathrate_model,           // no modern model of clathrate melting in salt water
    halite_dissolves_last,        // Tm(halite) above TH: the pressure at dissolution is not fixed
    melting_out_of_range,         // Tm outside the range of its salinity equation
    homogenization_out_of_range,  // TH outside 0 to 1000 C
    no_liquid_branch,             // the V + L liquid branch has no value at TH
    no_bubble_point,              // x below the critical composition at TH, or halite-saturated
    no_dew_point,                 // no vapour on the V + L surface at TH holds x
    no_volume,                    // the molar volume has no value at (TH, Ph, x)
};

/// One sentence on why an inclusion has no value.
std::string_view refusal_reason(Refusal why);

/// The fluid of the inclusion at homogenization.
struct BrineInclusion {
    double TH;  // C
    Salinity salinity;
    Phase phase;    // the liquid at its bubble point or the vapour at its dew point
    double Ph;      // bar, on the V + L surface
    double rho;     // g/cm3
    double V;       // cm3/mol
    double T_star;  // C, the scaled temperature of the volume at TH
    bool low_pressure_extrapolation;  // the volume at TH came from eq. 17 of Driesner (2007)
    bool in_range;                    // the homogenization state lies in the models' ranges
};

/// The inclusion, or the reason it has none.
struct BrineResult {
    std::optional<BrineInclusion> inclusion;
    Refusal refusal = Refusal::none;
};

/// Homogenization pressure, density and molar volume of a fluid of the given salinity that
/// homogenizes at TH (C) into `phase`: the liquid's bubble point on the liquid branch of the
/// V + L surface, or the vapour's dew point on its vapour branch (vl_vapour_pressure), the
/// vapour's volume from Driesner (2007) on the vapour side of water. At x = 0 the vapour is
/// IAPWS-95 water vapour at saturation.
BrineResult homogenize(const Salinity& salinity, double TH, Phase phase = Phase::liquid);

/// Salinity, homogenization pressure, density and molar volume of the inclusion.
BrineResult brine_inclusion(const BrineObservations& obs);

/// One point of an isochore.
struct IsochorePoint {
    double T;       // C
    double P;       // bar
    bool in_range;  // in the model's range, and the water state behind the volume in IAPWS-95's
};

/// What the isochore pressure search found.
struct IsochoreSolution {
    IsochorePoint point;
    int steps;       // trial pressures evaluated
    bool converged;  // the bracket around P shrank to the tolerance
};

/// Pressure (bar) at T (C) where the fluid with NaCl fraction x has molar volume V (cm3/mol)
/// as `phase` (molar_volume of Driesner 2007): a bracket is widened from P_guess (bar) and
/// then closed by a bracketed root, so the result never leaves pressures where the volume has
/// a value. It searches up to IAPWS-95's pressure limit (10 000 bar), beyond the model's 5000
/// bar; in_range is false outside the model's range. No value when no pressure up to that
/// limit gives V or the volume has no value on the way.
std::optional<IsochoreSolution> isochore_pressure(double T, double x, double V, double P_guess,
                                                  Phase phase = Phase::liquid);

/// The inclusion's isochore: the point (TH, Ph), then one point at each of the temperatures
/// (C, ascending) above TH. It ends before the first temperature where it leaves 0 to 1000 C
/// or 5000 bar, or where the volume has no value.
std::vector<IsochorePoint> brine_isochore(const BrineInclusion& inclusion,
                                          std::span<const double> temperatures);

/// The isochore as every output reads it (eos/common/isochore.h): Driesner, the phase of the
/// inclusion, the points of brine_isochore with its density and molar volume, double
/// precision.
Isochore isochore(const BrineInclusion& inclusion, std::span<const IsochorePoint> points);

}  // namespace eos::h2o_nacl
