#include "modes/h2o/calc.h"

#include <cmath>

#include "modes/h2o/h2osat.h"
#include "modes/h2o/water4.h"

namespace modes::h2o {
namespace {

constexpr float kKelvinOffset = 273.15f;
constexpr float kMolarMassWater = 18.01534f;  // g/mol
constexpr float kMrkCovolume = 14.6f;         // b, cm3/mol
constexpr float kMrkGasConstant = 83.143f;    // cm3 bar/(mol K)

// Rows at -50, 0, 50, ... 1300 deg C.
constexpr float kFirstRowTk = 173.15f;  // K, one step below the first row
constexpr float kRowStep = 50.0f;
constexpr int kRowCount = 28;

}  // namespace

float mrk_attraction(float t) {
    float a;
    if (t <= 400.0f) {
        a = (74.174f + 0.2132f * t - 0.0004421f * (t * t) + 2.8623e-7f * (t * t * t)) * 0.987f;
    } else if (t < 600.0f) {
        a = 4221.0f - 31.227f * t + 0.087485f * (t * t) - 0.000107295f * (t * t * t) +
            4.86111e-8f * (t * t * t * t);
    } else if (t <= 1200.0f) {
        a = 166.8f - 0.19308f * t + 0.0001864f * (t * t) - 7.1288e-8f * (t * t * t);
    } else {
        a = 140.0f - 0.05f * t;
    }
    // From the fit's units to bar cm6 K^0.5 / mol^2.
    a = a / 1.013f * 1000000.0f;
    return a;
}

float mrk_pressure(float Tk, float t, float V) {
    float a = mrk_attraction(t);
    float b = kMrkCovolume;
    return kMrkGasConstant * Tk / (V - b) - a / ((b * V + V * V) * std::sqrt(Tk));
}

InclusionResult calculate_inclusion(float TH) {
    InclusionResult r{};
    r.TH = TH;
    r.T = TH + kKelvinOffset;
    WaterSaturation sat = H2OSAT(r.T);
    r.rhoL = sat.rhoL;
    r.rhoV = sat.rhoV;
    r.P = sat.P;
    r.n = sat.n;
    r.max_correction = sat.max_correction;
    r.vL = 1.0f / r.rhoL;
    r.vV = 1.0f / r.rhoV;
    r.VL = kMolarMassWater * r.vL;
    r.VV = kMolarMassWater * r.vV;

    // The row temperature accumulates in single precision, so the rows from 250 to 500 deg C
    // fall about 3e-5 degrees above the round value; the 400 deg C row therefore takes the
    // attraction formula for 400 < t < 600.
    float Tk = kFirstRowTk;
    for (int k = 0; k < kRowCount; ++k) {
        Tk = Tk + kRowStep;
        if (r.T > Tk) continue;
        IsochoreRow row{};
        row.t = Tk - kKelvinOffset;
        row.liquid = P4(Tk, r.rhoL);
        row.vapour = P4(Tk, r.rhoV);
        row.liquid_mrk = mrk_pressure(Tk, row.t, r.VL);
        row.vapour_mrk = mrk_pressure(Tk, row.t, r.VV);
        r.rows.push_back(row);
    }
    return r;
}

}  // namespace modes::h2o
