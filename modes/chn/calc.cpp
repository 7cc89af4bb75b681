#include "modes/chn/calc.h"

#include <optional>

#include "eos/common/constants.h"
#include "eos/h2o_nacl/bowers_helgeson1983.h"
#include "eos/h2o_nacl/liquid_curve.h"
#include "eos/h2o_nacl/melting.h"

namespace modes::chn {

using eos::kKelvinOffset;
using eos::kMolarMassCO2;
using eos::kMolarMassH2O;
using eos::kMolarMassNaCl;
using eos::kMolesH2OPerKg;

bool Tm_accepted(float Tm) { return Tm >= kMinTm && Tm <= kMaxTm; }

ClathrateComposition clathrate_composition(const Co2Phase& co2, float Fw, float Tm, float TV) {
    ClathrateComposition c{};
    const double tm = double(Tm);
    const double fw = double(Fw);
    c.W = eos::h2o_nacl::clathrate_melting_W(tm);
    c.XS = double(kMolarMassH2O) * c.W /
           (double(kMolarMassH2O) * c.W + (double(100.0f) - c.W) * double(kMolarMassNaCl));
    c.MS = double(kMolesH2OPerKg) * c.XS / (1.0 - c.XS);
    // The solution density is fitted over 0-75 C and taken at TV; it ignores P.
    c.DW = eos::h2o_nacl::low_temperature_density(double(TV), c.MS);
    c.MAQ = (1.0 - c.XS) * double(kMolarMassH2O) + double(kMolarMassNaCl) * c.XS;
    c.VW = c.MAQ / c.DW;
    c.XCO2 = (1.0 - fw) * c.VW / (fw * co2.VC + (1.0 - fw) * c.VW);
    c.XH2O = (1.0 - c.XS) * (1.0 - c.XCO2);
    c.XNACL = (1.0 - c.XCO2) * c.XS;
    c.MM = (1.0 - c.XCO2) * c.MAQ + double(kMolarMassCO2) * c.XCO2;
    c.VM = (1.0 - c.XCO2) * c.VW + c.XCO2 * co2.VC;
    c.DB = c.MM / c.VM;
    return c;
}

ClathrateRow clathrate_isochore_row(double TK, double W, double XH2O, double XNACL, double XCO2,
                                    double VM) {
    ClathrateRow row{};
    row.T = TK - double(kKelvinOffset);
    const std::optional<double> P =
        eos::h2o_nacl::mrk_pressure_with_co2(TK, W, XH2O, XNACL, XCO2, VM);
    row.has_value = P.has_value();
    row.P = P.value_or(0.0);
    return row;
}

std::vector<ClathrateRow> clathrate_isochores(double THK, const ClathrateComposition& comp) {
    std::vector<ClathrateRow> rows;
    for (double TK : isochore_temperatures(THK))
        rows.push_back(
            clathrate_isochore_row(TK, comp.W, comp.XH2O, comp.XNACL, comp.XCO2, comp.VM));
    return rows;
}

}  // namespace modes::chn
