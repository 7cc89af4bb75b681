#include "modes/hal/mode.h"

#include "modes/hal/calc.h"
#include "modes/hal/dialogue.h"
#include "modes/hal/report.h"

namespace modes::hal {
namespace {

constexpr ModelEntry kModels[] = {{eos::Model::PotterBrown1977}, {eos::Model::BowersHelgeson1983}};
constexpr std::string_view kInclusionColumns[] = {
    "solid", "Tm_C", "TH_C", "W_wtpct", "X_NaCl", "m_molkg", "rho_gcm3", "V_cm3mol", "Ph_bar"};
// The words of the solid column, in the order of LastSolid.
constexpr std::string_view kSolidWords[] = {"ice", "nacl", "clat"};

Observations read_row(const driver::Row& row) {
    Observations obs;
    obs.solid = LastSolid(row.choice(kSolid, kSolidWords));
    obs.Tm = row.number(kTm);
    check(row, refusal(obs));
    obs.TH = row.number(kTH);
    check(row, refusal(obs));
    return obs;
}

std::vector<std::string> values(const Observations& obs, const Result& r) {
    const Properties& p = r.p;
    return {std::string(kSolidWords[std::size_t(obs.solid)]),
            number_text(obs.Tm),
            number_text(obs.TH),
            number_text(p.W),
            number_text(p.X),
            number_text(p.m),
            number_text(p.rho),
            number_text(p.V),
            p.Ph ? number_text(*p.Ph) : std::string()};
}

Inclusion compute(const driver::Row& row, const Request& request) {
    return compute_inclusion(row, request, read_row, calc, report, isochores, values);
}

}  // namespace

const ModeInfo kMode{"hal",
                     "water with sodium chloride",
                     "water with NaCl",
                     kColumns,
                     kModels,
                     false,
                     {},
                     kInclusionColumns,
                     layouts,
                     RHALWAT,
                     compute};

}  // namespace modes::hal
