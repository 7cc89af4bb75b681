/*
 * Finds the two densities that coexist at a homogenization temperature and follows each up a
 * temperature ladder at constant density, with two equations of state. calc fills a Result with
 * the saturation state and the table rows, and the isochore functions later rebuild their column
 * descriptions from that state. Table rows and single points both go through isochore_row, so they
 * agree at the same temperature. refusal has to be consulted before calc, which does not test its
 * input.
 */
#include "modes/co2/calc.h"

#include <array>

#include "eos/co2/co2sat.h"
#include "eos/co2/mrk.h"
#include "eos/co2/pco2.h"
#include "eos/common/constants.h"
#include "modes/common/phase_isochores.h"
#include "modes/common/reference_isochores.h"

namespace modes::co2 {
namespace {

using eos::kKelvinOffset;

constexpr double kMolarMass = double(eos::kMolarMassCO2Short);  // g/mol

}  // namespace

// Exactly 31.06 is still accepted.
bool above_critical(float Th) { return Th > kThMax; }

std::optional<Refusal> refusal(const Observations& obs) {
    if (!driver::above_absolute_zero(obs.Th)) return absolute_zero_refusal(kTH);
    if (above_critical(obs.Th))
        return Refusal{kTH, "", " is above the critical temperature of CO2, 31.06 °C"};
    return std::nullopt;
}

Saturation saturation_at(float Th) {
    Saturation s{};
    // Formed in double: a float sum would round 31.06 + 273.15 onto 304.21 exactly.
    s.THK = double(Th) + double(kKelvinOffset);
    const eos::co2::CO2Saturation sat = eos::co2::CO2SAT(s.THK);
    s.DL = sat.DL;
    s.DV = sat.DV;
    s.Psat = sat.P;
    s.SL = 1.0 / s.DL;
    s.SV = 1.0 / s.DV;
    return s;
}

IsochoreRow isochore_row(const Saturation& s, double T) {
    // The MRK equation takes a molar volume where PCO2 takes a density: a liquid of 0.8 g/cm3 has
    // SL = 1.25 cm3/g and so about 55 cm3/mol.
    const double VL = kMolarMass * s.SL;
    const double VV = kMolarMass * s.SV;
    IsochoreRow row{};
    row.PL = eos::co2::PCO2(T, s.DL);
    row.PV = eos::co2::PCO2(T, s.DV);
    row.t = float(T - double(kKelvinOffset));
    row.PML = eos::co2::mrk_pressure(T, row.t, VL);
    row.PMV = eos::co2::mrk_pressure(T, row.t, VV);
    return row;
}

std::vector<IsochoreRow> isochore_rows(const Saturation& s) {
    std::vector<IsochoreRow> rows;
    // The ladder is built by repeated addition from the same single-precision constants
    // as THK, so Th = 0 meets its 0 C row exactly.
    double T = double(173.15f);
    // T is raised before it is tested, so the candidates run from 223.15 K to 1573.15 K. With Th =
    // 20 C, THK is 293.15, the first two are skipped and 26 rows from 50 C upward remain.
    for (int i = 1; i <= 28; ++i) {
        T = T + double(50.0f);
        if (T < s.THK) continue;
        rows.push_back(isochore_row(s, T));
    }
    return rows;
}

std::vector<Warning> warnings(const Observations& obs) {
    // Written as a negation so that a NaN Th, which compares false, gives no warning.
    if (!(obs.Th < kCo2TriplePoint)) return {};
    return {{WarningCode::below_co2_triple_point, kTH, obs.Th, kCo2TriplePoint}};
}

Result calc(const Observations& obs) {
    Result r;
    r.s = saturation_at(obs.Th);
    r.rows = isochore_rows(r.s);
    r.phase = obs.phase;
    return r;
}

namespace {

using Pressures = PhaseColumn<IsochoreRow, double>;

// The pressure columns of the table, in the report's order.
std::array<Pressures, 4> columns_of(const Saturation& s) {
    using eos::Model;
    using eos::Phase;
    const double VL = kMolarMass * s.SL, VV = kMolarMass * s.SV;
    return {{
        {Model::Iupac1976, Phase::liquid, s.DL, VL, &IsochoreRow::PL, kIupacDataLimit},
        {Model::Iupac1976, Phase::vapour, s.DV, VV, &IsochoreRow::PV, kIupacDataLimit},
        {Model::Co2Mrk, Phase::liquid, s.DL, VL, &IsochoreRow::PML},
        {Model::Co2Mrk, Phase::vapour, s.DV, VV, &IsochoreRow::PMV},
    }};
}

}  // namespace

std::vector<eos::Isochore> isochores(const Result& r) {
    const std::array<Pressures, 4> columns = columns_of(r.s);
    // Result does not keep Th itself, so the starting temperature in C is recovered from THK.
    const eos::StatePoint start{r.s.THK - double(kKelvinOffset), r.s.Psat};
    return of_phase(
        phase_isochores<IsochoreRow, double>(r.rows, columns, eos::Precision::Double, start),
        r.phase);
}

eos::IsochorePoint isochore_point(const Result& r, const eos::Isochore& iso, double T) {
    const std::array<Pressures, 4> columns = columns_of(r.s);
    return phase_point<IsochoreRow, double>(isochore_row(r.s, T + double(kKelvinOffset)), columns,
                                            iso);
}

}  // namespace modes::co2
