#include "modes/h2o/calc.h"

#include <array>

#include "eos/common/constants.h"
#include "eos/water/h2osat.h"
#include "eos/water/mrk.h"
#include "eos/water/residual.h"
#include "modes/common/phase_isochores.h"
#include "modes/common/reference_isochores.h"

namespace modes::h2o {
namespace {

using eos::kKelvinOffset;
using eos::kMolarMassH2O;

// Rows at -50, 0, 50, ... 1300 C.
constexpr float kFirstRowTk = 173.15f;  // K, one step below the first row
constexpr float kRowStep = 50.0f;
constexpr int kRowCount = 28;

}  // namespace

std::optional<Refusal> refusal(const Observations& obs) {
    if (!driver::above_absolute_zero(obs.TH)) return absolute_zero_refusal(kTH);
    if (obs.TH > kCriticalTH)
        return Refusal{kTH, "", " is above the critical temperature of water, 374.14 °C"};
    return std::nullopt;
}

std::vector<Warning> warnings(const Observations& obs) {
    if (!(obs.TH < kWaterTriplePoint)) return {};
    return {{WarningCode::below_water_triple_point, kTH, obs.TH, kWaterTriplePoint}};
}

Result calc(const Observations& obs) {
    Result r{};
    r.phase = obs.phase;
    r.THK = obs.TH + kKelvinOffset;
    const eos::water::WaterSaturation sat = eos::water::H2OSAT(r.THK);
    r.rhoL = sat.rhoL;
    r.rhoV = sat.rhoV;
    r.P = sat.P;
    r.n = sat.n;
    r.max_correction = sat.max_correction;
    r.vL = 1.0f / r.rhoL;
    r.vV = 1.0f / r.rhoV;
    r.VL = kMolarMassH2O * r.vL;
    r.VV = kMolarMassH2O * r.vV;

    // The row temperature accumulates in single precision, so the rows from 250 to 500 C
    // fall about 3e-5 degrees above the round value; the 400 C row therefore takes the
    // attraction formula for 400 < t < 600.
    float Tk = kFirstRowTk;
    for (int k = 0; k < kRowCount; ++k) {
        Tk = Tk + kRowStep;
        if (r.THK > Tk) continue;
        r.rows.push_back(isochore_row(r, Tk));
    }
    return r;
}

IsochoreRow isochore_row(const Result& r, float Tk) {
    IsochoreRow row{};
    row.t = Tk - kKelvinOffset;
    row.liquid = eos::water::P4(Tk, r.rhoL);
    row.vapour = eos::water::P4(Tk, r.rhoV);
    row.liquid_mrk = eos::water::mrk_pressure(Tk, row.t, r.VL);
    row.vapour_mrk = eos::water::mrk_pressure(Tk, row.t, r.VV);
    return row;
}

namespace {

using Pressures = PhaseColumn<IsochoreRow, float>;

// The report states no range for the 1969 water equation; beyond 2000 bar its isochores run
// away from IAPWS-95 (+46 % at 0.9 g/cm3 and 600 C), so those points count as extrapolated.
// Below 2000 bar they stay within about 3.5 % of it.
constexpr double kKkhmValidUpTo = 2000.0;

// The pressure columns of the table, in the report's order.
std::array<Pressures, 4> columns_of(const Result& r) {
    using eos::Model;
    using eos::Phase;
    const double rhoL = double(r.rhoL), rhoV = double(r.rhoV);
    const double VL = double(r.VL), VV = double(r.VV);
    return {{
        {Model::Kkhm1969, Phase::liquid, rhoL, VL, &IsochoreRow::liquid, kKkhmValidUpTo},
        {Model::Kkhm1969, Phase::vapour, rhoV, VV, &IsochoreRow::vapour, kKkhmValidUpTo},
        {Model::WaterMrk, Phase::liquid, rhoL, VL, &IsochoreRow::liquid_mrk},
        {Model::WaterMrk, Phase::vapour, rhoV, VV, &IsochoreRow::vapour_mrk},
    }};
}

}  // namespace

std::vector<eos::Isochore> isochores(const Result& r) {
    const std::array<Pressures, 4> columns = columns_of(r);
    const eos::StatePoint start{double(r.THK) - double(kKelvinOffset), double(r.P)};
    return of_phase(
        phase_isochores<IsochoreRow, float>(r.rows, columns, eos::Precision::Single, start),
        r.phase);
}

eos::IsochorePoint isochore_point(const Result& r, const eos::Isochore& iso, double T) {
    const float Tk = float(T) + kKelvinOffset;
    const std::array<Pressures, 4> columns = columns_of(r);
    return phase_point<IsochoreRow, float>(isochore_row(r, Tk), columns, iso);
}

}  // namespace modes::h2o
