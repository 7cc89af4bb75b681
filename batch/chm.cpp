// The "chm" mode in a batch: a label, the CO2 homogenization temperature and how it
// homogenized, the temperature of the volume estimation and the CO2 volume fraction.

#include "batch/mode.h"
#include "driver/promptio.h"
#include "modes/chm/calc.h"
#include "modes/chm/report.h"

namespace batch {
namespace {

enum Input : std::size_t { kLabel, kTH, kPhase, kTV, kF };
constexpr InputColumn kInputs[] = {{"label"}, {"TH"}, {"phase"}, {"TV"}, {"F"}};
constexpr std::string_view kPhaseWords[] = {"liquid", "gas", "l", "g"};
constexpr std::string_view kModels[] = {"PMRK", "HJG"};
constexpr std::string_view kInclusionColumns[] = {"phase", "TH_C", "TV_C",     "F",
                                                  "XH2O",  "XCO2", "rho_gcm3", "V_cm3mol"};

Inclusion compute(const Row& row) {
    namespace chm = modes::chm;
    chm::Observations obs;
    obs.label = driver::pad40(row.label(kLabel));
    obs.TH = row.number(kTH);
    if (!chm::TH_accepted(obs.TH))
        row.refuse(kTH, std::string(row.text(kTH)) +
                            " is above the critical temperature of CO2, 31.06 °C");
    const bool liquid = row.choice(kPhase, kPhaseWords) % 2 == 0;
    obs.phase = liquid ? chm::Homogenization::Liquid : chm::Homogenization::Gas;
    obs.TV = row.number(kTV);
    obs.F = row.number(kF);
    if (!chm::F_accepted(obs.F))
        row.refuse(
            kF, "the CO2 fraction " + std::string(row.text(kF)) + " does not lie between 0 and 1");
    obs.Fw = 1.0f - obs.F;

    const chm::Results res = chm::calculate(obs);
    Inclusion inc;
    inc.report = chm::chm_report(obs, res).text();
    inc.series = {{0, "", {}}, {1, "", {}}};
    for (const chm::SaltFreeRow& x : res.rows) {
        inc.T.push_back(x.T);
        // The report leaves out a Greenwood pressure of exactly 0: not calculated.
        inc.P.insert(inc.P.end(), {x.PMRK, x.PHJG == 0.0 ? Number::none() : Number(x.PHJG)});
    }
    inc.columns = {liquid ? "liquid" : "gas",    format_number(obs.TH),
                   format_number(obs.TV),        format_number(obs.F),
                   format_number(res.comp.XH2O), format_number(res.comp.XCO2),
                   format_number(res.comp.DB),   format_number(res.comp.VM)};
    return inc;
}

}  // namespace

const ModeInfo kChmMode{"chm", "CO2 and water",   kInputs, kModels, false,
                        {},    kInclusionColumns, compute};

}  // namespace batch
