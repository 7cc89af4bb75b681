/*
 * Computes an inclusion of CO2 with either pure water or an NaCl solution, as the clathrate flag
 * decides. calc finds the CO2 phase first, because both branches need it, and then stores one
 * branch in the result's variant. isochores and isochore_point go by that variant and do not look
 * at the flag or Tm again. Table rows and single temperatures of the salt branch pass through the
 * same helper, so both are held to the same validity limits.
 */
#include "modes/chn/calc.h"

#include "driver/promptio.h"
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

// NaN fails both comparisons and is therefore not accepted.
bool Tm_accepted(float Tm) { return Tm >= kMinTm && Tm <= kMaxTm; }

std::optional<Refusal> refusal(const Observations& obs) {
    if (std::optional<Refusal> r = co2_water::refusal(obs)) return r;
    if (!obs.clathrate) return std::nullopt;
    // Tested before the range, because a value such as -300 is also below -29.361 and would
    // otherwise get the range message.
    if (!driver::above_absolute_zero(obs.Tm)) return absolute_zero_refusal(kTm);
    if (!Tm_accepted(obs.Tm))
        return Refusal{kTm, "the clathrate melting temperature ",
                       " does not lie between -29.361 and 10 °C"};
    return std::nullopt;
}

std::vector<Warning> warnings(const Observations& obs) {
    std::vector<Warning> out = co2_water::warnings(obs);
    if (obs.clathrate && obs.Tm > kCo2HydrateMeltingLimit)
        out.push_back(
            {WarningCode::clathrate_above_co2_hydrate, kTm, obs.Tm, kCo2HydrateMeltingLimit});
    return out;
}

ClathrateComposition clathrate_composition(const Co2Phase& co2, float Fw, float Tm, float TV) {
    ClathrateComposition c{};
    const double tm = double(Tm);
    const double fw = double(Fw);
    c.W = eos::h2o_nacl::clathrate_melting_W(tm);
    // Weight per cent to mole fraction, each weight multiplied by the other component's molar
    // mass. With W = 20 and masses near 18.02 and 58.44, XS = 360.4 / (360.4 + 4675.2), about
    // 0.072, and MS below comes to about 4.28.
    c.XS = double(kMolarMassH2O) * c.W /
           (double(kMolarMassH2O) * c.W + (double(100.0f) - c.W) * double(kMolarMassNaCl));
    c.MS = double(kMolesH2OPerKg) * c.XS / (1.0 - c.XS);
    // The solution density is fitted over 0-75 C and taken at TV; it ignores P.
    c.DW = eos::h2o_nacl::low_temperature_density(double(TV), c.MS);
    c.MAQ = (1.0 - c.XS) * double(kMolarMassH2O) + double(kMolarMassNaCl) * c.XS;
    c.VW = c.MAQ / c.DW;
    // Moles are volume over molar volume, here multiplied through by both molar volumes, so Fw = 0
    // gives 1 and Fw = 1 gives 0 without dividing by a fraction. With Fw = 0.7, VC = 60 and VW =
    // 20, XCO2 = 6 / (42 + 6) = 0.125.
    c.XCO2 = (1.0 - fw) * c.VW / (fw * co2.VC + (1.0 - fw) * c.VW);
    // Water and salt share what CO2 leaves, so the three mole fractions add up to 1.
    c.XH2O = (1.0 - c.XS) * (1.0 - c.XCO2);
    c.XNACL = (1.0 - c.XCO2) * c.XS;
    c.MM = (1.0 - c.XCO2) * c.MAQ + double(kMolarMassCO2) * c.XCO2;
    // The volumes of the two separate phases are added, with no volume change on mixing: in the
    // example above, 0.875 * 20 + 0.125 * 60 = 25.
    c.VM = (1.0 - c.XCO2) * c.VW + c.XCO2 * co2.VC;
    c.DB = c.MM / c.VM;
    return c;
}

ClathrateRow clathrate_isochore_row(double TK, double W, double XH2O, double XNACL, double XCO2,
                                    double VM) {
    return {TK - double(kKelvinOffset),
            eos::h2o_nacl::mrk_pressure_with_co2(TK, W, XH2O, XNACL, XCO2, VM)};
}

std::vector<ClathrateRow> clathrate_isochores(double THK, const ClathrateComposition& comp) {
    std::vector<ClathrateRow> rows;
    for (double TK : co2_water::isochore_temperatures(THK))
        rows.push_back(
            clathrate_isochore_row(TK, comp.W, comp.XH2O, comp.XNACL, comp.XCO2, comp.VM));
    return rows;
}

Result calc(const Observations& obs) {
    // The empty SaltFree only fills the variant until one of the two paths below assigns the
    // branch.
    Result r{co2_water::co2_phase(obs.TH, obs.phase, obs.TV), SaltFree{}};
    if (!obs.clathrate) {
        SaltFree b;
        b.comp = co2_water::salt_free_composition(r.co2, obs.Fw);
        b.rows = co2_water::salt_free_isochores(r.co2.THK, obs.phase, b.comp);
        r.branch = std::move(b);
    } else {
        Clathrate b;
        b.comp = clathrate_composition(r.co2, obs.Fw, obs.Tm, obs.TV);
        b.rows = clathrate_isochores(r.co2.THK, b.comp);
        r.branch = std::move(b);
    }
    return r;
}

namespace {

// A row of the clathrate isochore as a point, valid within the limits the report states.
eos::IsochorePoint clathrate_point(const ClathrateComposition& comp, const ClathrateRow& row) {
    // row.P is tested before it is dereferenced, so this order must stay. The salinity limit is
    // exclusive and the others inclusive: 600 C and 2000 bar are still valid, 35 wt% is not.
    const bool valid = comp.W < kClathrateMaxW && row.P && row.T >= kClathrateMinT &&
                       row.T <= kClathrateMaxT && *row.P >= kClathrateMinP &&
                       *row.P <= kClathrateMaxP;
    return {row.T, row.P, valid};
}

}  // namespace

std::vector<eos::Isochore> isochores(const Result& r) {
    if (const SaltFree* b = std::get_if<SaltFree>(&r.branch))
        return co2_water::salt_free_isochore_pair(b->comp, b->rows);
    // The variant has two alternatives, so once SaltFree is ruled out this get finds Clathrate.
    const Clathrate& b = std::get<Clathrate>(r.branch);
    eos::Isochore iso{eos::Model::BowersHelgeson1983,
                      std::nullopt,
                      eos::Precision::Double,
                      {},
                      b.comp.DB,
                      b.comp.VM};
    for (const ClathrateRow& row : b.rows) iso.points.push_back(clathrate_point(b.comp, row));
    return {std::move(iso)};
}

std::optional<eos::IsochorePoint> isochore_point(const Observations& obs, const Result& r,
                                                 const eos::Isochore& iso, double T) {
    const double TK = T + double(kKelvinOffset);
    if (const SaltFree* b = std::get_if<SaltFree>(&r.branch))
        return co2_water::salt_free_point(b->comp, obs.phase, iso, T);
    const ClathrateComposition& c = std::get<Clathrate>(r.branch).comp;
    return clathrate_point(c, clathrate_isochore_row(TK, c.W, c.XH2O, c.XNACL, c.XCO2, c.VM));
}

}  // namespace modes::chn
