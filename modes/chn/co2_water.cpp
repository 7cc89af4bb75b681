/*
 * Turns the homogenization temperature, the phase and the volume estimate of a CO2 and pure water
 * inclusion into a bulk composition and a pressure table. co2_phase runs first, because
 * salt_free_composition needs its TVK, P and VC; salt_free_isochores then holds that composition
 * and molar volume fixed while the temperature rises. No state is kept between calls.
 */
#include "modes/chn/co2_water.h"

#include "eos/co2/co2sat.h"
#include "eos/h2o_co2/hjg.h"
#include "eos/co2/pco2.h"
#include "eos/h2o_co2/pmrk.h"
#include "eos/water/h2ovol.h"

namespace modes::chn {

bool TH_accepted(float TH) { return TH <= kMaxTH; }
bool F_accepted(float F) { return F >= 0.0f && F <= 1.0f; }

std::string phase_text(Homogenization phase) {
    std::string text = phase == Homogenization::Liquid ? "LIQUID" : "GAS";
    text.resize(40, ' ');
    return text;
}

Co2Phase co2_phase(float TH, Homogenization phase, float TV) {
    Co2Phase c{};
    // Both temperatures add the same offset in double, so equal TH and TV give equal THK and TVK,
    // which the exact comparison for P relies on.
    c.THK = double(TH) + double(273.15f);
    c.TVK = double(TV) + double(273.15f);
    const eos::co2::CO2Saturation sat = eos::co2::CO2SAT(c.THK);
    c.DV = sat.DV;
    c.DL = sat.DL;
    c.PS = sat.P;
    c.DC = phase == Homogenization::Gas ? c.DV : c.DL;
    // Volume estimated at the homogenization temperature itself: the CO2 is saturated.
    c.P = c.THK == c.TVK ? c.PS : eos::co2::PCO2(c.TVK, c.DC);
    c.VC = double(44.009f) / c.DC;
    return c;
}

SaltFreeComposition salt_free_composition(const Co2Phase& co2, float Fw) {
    SaltFreeComposition s{};
    const double fw = double(Fw);
    s.VW = eos::water::H2OVOL(co2.TVK, co2.P);
    s.DW = double(18.01534f) / s.VW;
    // Moles are fw / VW and (1 - fw) / VC, here multiplied through by VW * VC: fw 0.5, VW 18 and
    // VC 54 give 27 / (27 + 9) = 0.75.
    s.XH2O = fw * co2.VC / (fw * co2.VC + (1.0 - fw) * s.VW);
    s.XCO2 = 1.0 - s.XH2O;
    s.VM = s.XH2O * s.VW + s.XCO2 * co2.VC;
    s.MM = double(18.01534f) * s.XH2O + double(44.009f) * s.XCO2;
    s.DB = s.MM / s.VM;
    return s;
}

std::vector<double> isochore_temperatures(double THK) {
    std::vector<double> temps;
    double TK = double(173.15f);
    for (int k = 1; k <= 14; ++k) {
        TK = TK + double(100.0f);
        // TH = 25 drops the 0 C row and starts the table at 100 C.
        if (THK <= TK) temps.push_back(TK);
    }
    return temps;
}

SaltFreeRow salt_free_isochore_row(double TK, Homogenization phase, double XH2O, double XCO2,
                                   double VM) {
    SaltFreeRow row{};
    row.T = TK - double(273.15f);
    row.PMRK = eos::h2o_co2::PMRK(TK, XH2O, XCO2, VM);
    row.PHJG = phase == Homogenization::Gas ? eos::h2o_co2::HJG(TK, XCO2, VM, row.PMRK) : 0.0;
    return row;
}

std::vector<SaltFreeRow> salt_free_isochores(double THK, Homogenization phase,
                                             const SaltFreeComposition& comp) {
    std::vector<SaltFreeRow> rows;
    for (double TK : isochore_temperatures(THK))
        rows.push_back(salt_free_isochore_row(TK, phase, comp.XH2O, comp.XCO2, comp.VM));
    return rows;
}

}  // namespace modes::chn
