/*
 * Works out a salt-free CO2-water inclusion from its observations to its isochore. co2_phase fixes
 * the density of the CO2 phase at homogenization and the pressure at TV; salt_free_composition
 * needs both to turn the volume fraction into mole fractions and a mean molar volume. The row
 * functions then hold that molar volume constant while the temperature rises, and
 * salt_free_isochore_pair splits the rows into one isochore per equation. No state is kept between
 * calls, so each step depends only on the results passed to it.
 */
#include "modes/common/co2_water.h"

#include <cstdio>

#include "driver/promptio.h"
#include "eos/co2/co2sat.h"
#include "eos/co2/pco2.h"
#include "eos/co2/span_wagner.h"
#include "eos/common/constants.h"
#include "eos/h2o_co2/hjg.h"
#include "eos/h2o_co2/pmrk.h"
#include "eos/water/h2ovol.h"
#include "modes/common/mode.h"

namespace modes::co2_water {

using eos::kKelvinOffset;
using eos::kMolarMassCO2Short;
using eos::kMolarMassH2O;

bool TH_accepted(float TH) { return TH <= kMaxTH; }
bool F_accepted(float F) { return F >= 0.0f && F <= 1.0f; }

// Can be asked about a partly read row: the defaults TV = 0 and F = 0 pass their checks, so only
// columns already read can be refused.
std::optional<Refusal> refusal(const Observations& obs) {
    if (!driver::above_absolute_zero(obs.TH)) return absolute_zero_refusal(kTH);
    // Sets an upper bound only, so the absolute zero check before it is what stops impossibly low
    // values.
    if (!TH_accepted(obs.TH))
        return Refusal{kTH, "", " is above the critical temperature of CO2, 31.06 °C"};
    if (!driver::above_absolute_zero(obs.TV)) return absolute_zero_refusal(kTV);
    if (!F_accepted(obs.F))
        return Refusal{kF, "the CO2 fraction ", " does not lie between 0 and 1"};
    return std::nullopt;
}

std::vector<Warning> warnings(const Observations& obs) {
    // Negating the comparison sends a NaN down the return path, since NaN < x is false; TH >= x
    // would let it through to a warning.
    if (!(obs.TH < kCo2TriplePoint)) return {};
    return {{WarningCode::below_co2_triple_point, kTH, obs.TH, kCo2TriplePoint}};
}

Co2Phase co2_phase(float TH, eos::Phase phase, float TV) {
    Co2Phase c{};
    c.THK = double(TH) + double(kKelvinOffset);
    c.TVK = double(TV) + double(kKelvinOffset);
    const eos::co2::CO2Saturation sat = eos::co2::CO2SAT(c.THK);
    c.DV = sat.DV;
    c.DL = sat.DL;
    c.PS = sat.P;
    // The density set at TH is kept at TV. The equality test below is exact and reliable, because
    // equal floats widen and shift to equal doubles.
    c.DC = phase == eos::Phase::vapour ? c.DV : c.DL;
    // Volume estimated at the homogenization temperature itself: the CO2 is saturated.
    c.P = c.THK == c.TVK ? c.PS : eos::co2::PCO2(c.TVK, c.DC);
    c.VC = double(kMolarMassCO2Short) / c.DC;
    return c;
}

SaltFreeComposition salt_free_composition(const Co2Phase& co2, float Fw) {
    SaltFreeComposition s{};
    const double fw = double(Fw);
    s.VW = eos::water::H2OVOL(co2.TVK, co2.P);
    s.DW = double(kMolarMassH2O) / s.VW;
    // Moles are volume over molar volume, fw / VW and (1 - fw) / VC, here multiplied through by VW
    // * VC. With fw = 0.7, VC = 55 and VW = 18 this is 38.5 / (38.5 + 5.4) = 0.877, and VM comes
    // to about 22.6 cm3/mol.
    s.XH2O = fw * co2.VC / (fw * co2.VC + (1.0 - fw) * s.VW);
    s.XCO2 = 1.0 - s.XH2O;
    s.VM = s.XH2O * s.VW + s.XCO2 * co2.VC;
    s.MM = double(kMolarMassH2O) * s.XH2O + double(kMolarMassCO2Short) * s.XCO2;
    s.DB = s.MM / s.VM;
    return s;
}

void check_bulk_density(double DB, float TV, bool brine) {
    // A NaN density fails this test too and is refused.
    if (DB > 0.0) return;
    char density[32];
    std::snprintf(density, sizeof density, "%.4g", DB);
    throw driver::Refused{kTV, number_text(TV) + " gives a bulk density of " + density +
                                   " g/cm³, which is not above zero: " +
                                   (brine ? "the NaCl solution's density at TV is fitted for 0 "
                                            "to 75 °C only"
                                          : "the density of water at TV is not above zero")};
}

std::optional<double> span_wagner_density(double TH, eos::Phase phase) {
    const std::optional<eos::helmholtz::Saturation> s =
        eos::helmholtz::saturation(eos::co2::span_wagner(), TH + eos::kCelsiusToKelvin);
    if (!s) return std::nullopt;
    // The factor takes kg/m3 to g/cm3.
    return 1e-3 * (phase == eos::Phase::liquid ? s->rho_liquid : s->rho_vapour);
}

std::vector<double> isochore_temperatures(double THK) {
    std::vector<double> temps;
    // The single-precision constant is widened, so every step lies a few millionths of a kelvin
    // below its decimal value; a double literal would shift the whole table.
    double TK = double(173.15f);
    for (int k = 1; k <= 14; ++k) {
        TK = TK + double(100.0f);
        // For THK = 293.15 the 273.15 step is dropped and the table starts at 373.15, leaving 13
        // rows.
        if (THK <= TK) temps.push_back(TK);
    }
    return temps;
}

SaltFreeRow salt_free_isochore_row(double TK, eos::Phase phase, double XH2O, double XCO2,
                                   double VM) {
    SaltFreeRow row{};
    row.T = TK - double(kKelvinOffset);
    // Must come before the Greenwood step, which takes this pressure as an input.
    row.PMRK = eos::h2o_co2::PMRK(TK, XH2O, XCO2, VM);
    if (phase == eos::Phase::vapour) {
        // HJG answers exactly 0 where it has no value.
        const double P = eos::h2o_co2::HJG(TK, XCO2, VM, row.PMRK);
        if (P != 0.0) row.PHJG = P;
    }
    return row;
}

std::vector<SaltFreeRow> salt_free_isochores(double THK, eos::Phase phase,
                                             const SaltFreeComposition& comp) {
    std::vector<SaltFreeRow> rows;
    for (double TK : isochore_temperatures(THK))
        rows.push_back(salt_free_isochore_row(TK, phase, comp.XH2O, comp.XCO2, comp.VM));
    return rows;
}

std::vector<eos::Isochore> salt_free_isochore_pair(const SaltFreeComposition& comp,
                                                   const std::vector<SaltFreeRow>& rows) {
    eos::Isochore mrk{
        eos::Model::Co2WaterMrk, std::nullopt, eos::Precision::Double, {}, comp.DB, comp.VM};
    eos::Isochore greenwood{
        eos::Model::Greenwood, std::nullopt, eos::Precision::Double, {}, comp.DB, comp.VM};
    for (const SaltFreeRow& row : rows) {
        // Both isochores get a point for each row, so they stay aligned by index; a missing
        // Greenwood pressure becomes a point marked not valid.
        mrk.points.push_back({row.T, row.PMRK, true});
        greenwood.points.push_back({row.T, row.PHJG, row.PHJG.has_value()});
    }
    return {std::move(mrk), std::move(greenwood)};
}

std::optional<eos::IsochorePoint> salt_free_point(const SaltFreeComposition& comp, eos::Phase phase,
                                                  const eos::Isochore& iso, double T) {
    if (iso.model == eos::Model::Greenwood) return std::nullopt;
    // Adds the same offset that the row function subtracts, so the point comes back in C.
    const SaltFreeRow row =
        salt_free_isochore_row(T + double(kKelvinOffset), phase, comp.XH2O, comp.XCO2, comp.VM);
    return eos::IsochorePoint{row.T, row.PMRK, true};
}

}  // namespace modes::co2_water
