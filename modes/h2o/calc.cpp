#include "modes/h2o/calc.h"

#include <cmath>

#include "eos/common/constants.h"
#include "eos/water/h2osat.h"
#include "eos/water/mrk.h"
#include "eos/water/residual.h"

namespace modes::h2o {
namespace {

using eos::kKelvinOffset;
using eos::kMolarMassH2O;

// Rows at -50, 0, 50, ... 1300 deg C.
constexpr float kFirstRowTk = 173.15f;  // K, one step below the first row
constexpr float kRowStep = 50.0f;
constexpr int kRowCount = 28;

}  // namespace

InclusionResult calculate_inclusion(float TH) {
    InclusionResult r{};
    r.TH = TH;
    r.T = TH + kKelvinOffset;
    eos::water::WaterSaturation sat = eos::water::H2OSAT(r.T);
    r.rhoL = sat.rhoL;
    r.rhoV = sat.rhoV;
    r.P = sat.P;
    r.n = sat.n;
    r.max_correction = sat.max_correction;
    r.vL = 1.0f / r.rhoL;
    r.vV = 1.0f / r.rhoV;
    r.VL = kMolarMassH2O * r.vL;
    r.VV = kMolarMassH2O * r.vV;

    // The row temperature accumulates in single precision, so the rows from 250 to 500 deg C
    // fall about 3e-5 degrees above the round value; the 400 deg C row therefore takes the
    // attraction formula for 400 < t < 600.
    float Tk = kFirstRowTk;
    for (int k = 0; k < kRowCount; ++k) {
        Tk = Tk + kRowStep;
        if (r.T > Tk) continue;
        IsochoreRow row{};
        row.t = Tk - kKelvinOffset;
        row.liquid = eos::water::P4(Tk, r.rhoL);
        row.vapour = eos::water::P4(Tk, r.rhoV);
        row.liquid_mrk = eos::water::mrk_pressure(Tk, row.t, r.VL);
        row.vapour_mrk = eos::water::mrk_pressure(Tk, row.t, r.VV);
        r.rows.push_back(row);
    }
    return r;
}

}  // namespace modes::h2o
