// The "hal" mode in a batch: a label, the solid that melted last (ice, nacl, or clat for a
// clathrate), its melting temperature and the homogenization temperature per row.

#include "batch/mode.h"
#include "driver/promptio.h"
#include "modes/hal/calc.h"
#include "modes/hal/report.h"

namespace batch {
namespace {

// Indexes of the row's cells, in the order of kInputs.
enum Input : std::size_t { kLabel, kSolid, kTm, kTH };
constexpr InputColumn kInputs[] = {{"label"}, {"solid"}, {"Tm"}, {"TH"}};
constexpr std::string_view kSolidWords[] = {"ice", "nacl", "clat"};
constexpr Model kModels[] = {Model::PotterBrown1977, Model::BowersHelgeson1983};
constexpr std::string_view kInclusionColumns[] = {
    "solid", "Tm_C", "TH_C", "W_wtpct", "X_NaCl", "m_molkg", "rho_gcm3", "V_cm3mol", "Ph_bar"};

// A missing value becomes Number::none(), which format_number() writes as an empty cell instead of
// a 0.
Number optional_number(const std::optional<float>& v) { return v ? Number(*v) : Number::none(); }

Inclusion compute(const Row& row) {
    namespace hal = modes::hal;
    const std::string label = row.label(kLabel);
    const std::size_t solid = row.choice(kSolid, kSolidWords);
    hal::Observations obs;
    // The index of the word is cast directly, so kSolidWords must keep the order of the LastSolid
    // enumerators.
    obs.solid = hal::LastSolid(solid);
    obs.Tm = row.number(kTm);
    // Checked once with the solid and Tm alone and again with TH, so a row with both temperatures
    // bad is refused for Tm.
    modes::check(row, hal::refusal(obs));
    obs.TH = row.number(kTH);
    modes::check(row, hal::refusal(obs));

    const hal::Result res = hal::calc(obs);
    const hal::Properties& p = res.p;
    const std::vector<hal::IsochoreRow>& rows = res.rows;

    Inclusion inc;
    inc.report = hal::report(report_label(label), obs, res).text();
    // One isochore per model, with no phase name and no columns of its own, which agrees with the
    // false and the empty list in kHalMode.
    inc.series = {{0, "", {}}, {1, "", {}}};
    for (const hal::IsochoreRow& x : rows) {
        inc.T.push_back(x.t);
        // A missing Ppb still takes its place, since pressure() counts two values per row: row 3,
        // series 1 is P[7].
        inc.P.insert(inc.P.end(), {optional_number(x.Ppb), x.Pmrk});
    }
    // The word comes from kSolidWords, not from the cell, so "NaCl" in the input is written as
    // "nacl". The order is that of kInclusionColumns.
    inc.columns = {std::string(kSolidWords[solid]),
                   format_number(obs.Tm),
                   format_number(obs.TH),
                   format_number(p.W),
                   format_number(p.X),
                   format_number(p.m),
                   format_number(p.rho),
                   format_number(p.V),
                   format_number(optional_number(p.Ph))};
    return inc;
}

}  // namespace

const ModeInfo kHalMode{"hal", "water with NaCl", kInputs, kModels, false,
                        {},    kInclusionColumns, compute};

}  // namespace batch
