#include "modes/co2/calc.h"

#include <cmath>

#include "eos/co2/co2sat.h"
#include "eos/co2/mrk.h"
#include "eos/co2/pco2.h"

namespace modes::co2 {
namespace {

constexpr double kMolarMass = double(44.009f);  // g/mol

}  // namespace

bool above_critical(float Th) { return Th > kThMax; }

Saturation saturation_at(float Th) {
    Saturation s{};
    // Formed in double: a float sum would round 31.06 + 273.15 onto 304.21 exactly.
    s.Thk = double(Th) + double(273.15f);
    const eos::co2::CO2Saturation sat = eos::co2::CO2SAT(s.Thk);
    s.DL = sat.DL;
    s.DV = sat.DV;
    s.Psat = sat.P;
    s.SL = 1.0 / s.DL;
    s.SV = 1.0 / s.DV;
    return s;
}

std::vector<IsochoreRow> isochores(const Saturation& s) {
    const double VL = kMolarMass * s.SL;
    const double VV = kMolarMass * s.SV;
    std::vector<IsochoreRow> rows;
    // The ladder is built by repeated addition from the same single-precision constants
    // as Thk, so Th = 0 meets its 0 C row exactly.
    double T = double(173.15f);
    for (int i = 1; i <= 28; ++i) {
        T = T + double(50.0f);
        if (T < s.Thk) continue;
        IsochoreRow row{};
        row.PL = eos::co2::PCO2(T, s.DL);
        row.PV = eos::co2::PCO2(T, s.DV);
        row.t = float(T - double(273.15f));
        row.PML = eos::co2::mrk_pressure(T, row.t, VL);
        row.PMV = eos::co2::mrk_pressure(T, row.t, VV);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace modes::co2
