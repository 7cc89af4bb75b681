// The "chn" mode in a batch: a label, the CO2 homogenization temperature and how it
// homogenized, the temperature of the volume estimation, the CO2 volume fraction and the
// clathrate melting temperature, left empty for an inclusion of CO2 and pure water.

#include "batch/co2_water.h"
#include "batch/mode.h"
#include "modes/chn/calc.h"
#include "modes/chn/report.h"

namespace batch {
namespace {

constexpr std::size_t kTm = kF + 1;
constexpr InputColumn kInputs[] = {{"label"}, {"TH"}, {"phase"}, {"TV"}, {"F"}, {"Tm", true}};
constexpr Model kModels[] = {Model::Co2WaterMrk, Model::Greenwood,
                              Model::BowersHelgeson1983};
constexpr std::string_view kInclusionColumns[] = {"phase",   "TH_C",    "TV_C",     "F",
                                                  "Tm_C",    "XH2O",    "XCO2",     "XNaCl",
                                                  "W_wtpct", "m_molkg", "rho_gcm3", "V_cm3mol"};

Inclusion compute(const Row& row) {
    namespace chn = modes::chn;
    chn::Observations obs;
    read_co2_water(row, obs);
    const bool liquid = obs.phase == chn::Homogenization::Liquid;
    obs.clathrate = !row.empty(kTm);
    if (obs.clathrate) {
        obs.Tm = row.temperature(kTm);
        if (!chn::Tm_accepted(obs.Tm))
            row.refuse(kTm, "the clathrate melting temperature " + std::string(row.text(kTm)) +
                                " does not lie between -29.361 and 10 °C");
    }

    const chn::Co2Phase co2 = chn::co2_phase(obs.TH, obs.phase, obs.TV);
    Inclusion inc;
    std::string phase(liquid ? "liquid" : "gas");
    if (!obs.clathrate) {
        const chn::SaltFreeComposition comp = chn::salt_free_composition(co2, obs.Fw);
        const std::vector<chn::SaltFreeRow> rows =
            chn::salt_free_isochores(co2.THK, obs.phase, comp);
        inc.report = chn::salt_free_report(obs, co2, comp, rows).text();
        inc.series = {{0, "", {}}, {1, "", {}}};
        for (const chn::SaltFreeRow& x : rows) {
            inc.T.push_back(x.T);
            // The report leaves out a Greenwood pressure of exactly 0: not calculated.
            inc.P.insert(inc.P.end(), {x.PMRK, x.PHJG == 0.0 ? Number::none() : Number(x.PHJG)});
        }
        inc.columns = {phase,
                       format_number(obs.TH),
                       format_number(obs.TV),
                       format_number(obs.F),
                       "",
                       format_number(comp.XH2O),
                       format_number(comp.XCO2),
                       "",
                       "",
                       "",
                       format_number(comp.DB),
                       format_number(comp.VM)};
    } else {
        const chn::ClathrateComposition comp =
            chn::clathrate_composition(co2, obs.Fw, obs.Tm, obs.TV);
        const std::vector<chn::ClathrateRow> rows = chn::clathrate_isochores(co2.THK, comp);
        inc.report = chn::clathrate_report(obs, co2, comp, rows).text();
        inc.series = {{2, "", {}}};
        for (const chn::ClathrateRow& x : rows) {
            inc.T.push_back(x.T);
            inc.P.push_back(x.has_value ? Number(x.P) : Number::none());
        }
        inc.columns = {phase,
                       format_number(obs.TH),
                       format_number(obs.TV),
                       format_number(obs.F),
                       format_number(obs.Tm),
                       format_number(comp.XH2O),
                       format_number(comp.XCO2),
                       format_number(comp.XNACL),
                       format_number(comp.W),
                       format_number(comp.MS),
                       format_number(comp.DB),
                       format_number(comp.VM)};
    }
    return inc;
}

}  // namespace

const ModeInfo kChnMode{"chn", "CO2, water and NaCl", kInputs, kModels, false,
                        {},    kInclusionColumns,     compute};

}  // namespace batch
