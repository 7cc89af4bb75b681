// The "chn" mode in a batch: a label, the CO2 homogenization temperature and how it
// homogenized, the temperature of the volume estimation, the CO2 volume fraction and the
// clathrate melting temperature, left empty for an inclusion of CO2 and pure water.

#include "batch/co2_water.h"
#include "batch/mode.h"
#include "modes/chn/calc.h"
#include "modes/chn/report.h"

namespace batch {
namespace {

// Only Tm carries the flag that lets it be empty, and compute takes an empty Tm as the choice of
// the salt-free branch.
constexpr InputColumn kInputs[] = {{"label"}, {"TH"}, {"phase"}, {"TV"}, {"F"}, {"Tm", true}};
// Series refer to these models by position: 0 and 1 in the salt-free branch, 2 in the clathrate
// branch.
constexpr Model kModels[] = {Model::Co2WaterMrk, Model::Greenwood,
                              Model::BowersHelgeson1983};
constexpr std::string_view kInclusionColumns[] = {"phase",   "TH_C",    "TV_C",     "F",
                                                  "Tm_C",    "XH2O",    "XCO2",     "XNaCl",
                                                  "W_wtpct", "m_molkg", "rho_gcm3", "V_cm3mol"};

Inclusion compute(const Row& row) {
    namespace chn = modes::chn;
    const std::string label = row.label(kLabel);
    chn::Observations obs;
    read_co2_water(row, obs, chn::refusal);
    const bool liquid = obs.phase == eos::Phase::liquid;
    // The flag has to be set before refusal(obs) is asked again, since the shared columns were
    // checked while Tm was still unread. With an empty Tm there is nothing further to check.
    obs.clathrate = !row.empty(chn::kTm);
    if (obs.clathrate) {
        obs.Tm = row.number(chn::kTm);
        modes::check(row, chn::refusal(obs));
    }

    const chn::Result res = chn::calc(obs);
    Inclusion inc;
    inc.report = chn::report(report_label(label), obs, res).text();
    std::string phase(liquid ? "liquid" : "gas");
    // calc returns one of two result types in res.branch. They differ in their rows and in the
    // number of series, so each branch fills T, P and the columns itself.
    if (const chn::SaltFree* sf = std::get_if<chn::SaltFree>(&res.branch)) {
        const chn::SaltFreeComposition& comp = sf->comp;
        inc.series = {{0, "", {}}, {1, "", {}}};
        for (const chn::SaltFreeRow& x : sf->rows) {
            inc.T.push_back(x.T);
            // Two pressures per temperature, PMRK then PHJG, matching the two series above; none
            // holds the place of a missing PHJG.
            inc.P.insert(inc.P.end(), {x.PMRK, x.PHJG ? Number(*x.PHJG) : Number::none()});
        }
        // The empty strings stand under Tm_C, XNaCl, W_wtpct and m_molkg, which have no value
        // without a clathrate. They keep the row at twelve fields, so that rho_gcm3 and V_cm3mol
        // stay under their headings.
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
        const chn::Clathrate& b = std::get<chn::Clathrate>(res.branch);
        const chn::ClathrateComposition& comp = b.comp;
        // A single series, so P gets exactly one entry per temperature here, where the salt-free
        // branch adds two.
        inc.series = {{2, "", {}}};
        for (const chn::ClathrateRow& x : b.rows) {
            inc.T.push_back(x.T);
            inc.P.push_back(x.P ? Number(*x.P) : Number::none());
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
