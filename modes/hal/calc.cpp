#include "modes/hal/calc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "eos/common/constants.h"
#include "eos/common/pow_n.h"
#include "eos/h2o_nacl/bodnar1993.h"
#include "eos/h2o_nacl/bowers_helgeson1983.h"
#include "eos/h2o_nacl/liquid_curve.h"
#include "eos/h2o_nacl/melting.h"
#include "eos/h2o_nacl/potter_brown1977.h"
#include "eos/h2o_nacl/spline.h"

namespace modes::hal {

using eos::kMolarMassH2O;
using eos::kMolarMassNaCl;
using eos::kMolesH2OPerKg;
using eos::pow_n;
using eos::h2o_nacl::kPLEVEL;

// Walks to the longer length and reads blanks past the end of either text, so "ICE" equals "ICE  "
// but not "ICED". The comparison is case-sensitive.
bool code_is(std::string_view code, std::string_view word) {
    std::size_t n = std::max(code.size(), word.size());
    for (std::size_t i = 0; i < n; ++i) {
        char a = i < code.size() ? code[i] : ' ';
        char b = i < word.size() ? word[i] : ' ';
        if (a != b) return false;
    }
    return true;
}

LastSolid solid_of(std::string_view code) {
    if (code_is(code, "ICE")) return LastSolid::ice;
    if (code_is(code, "NACL")) return LastSolid::halite;
    return LastSolid::clathrate;
}

float salinity_W(LastSolid solid, float Tm) {
    switch (solid) {
        case LastSolid::ice:
            return eos::h2o_nacl::ice_melting_W(Tm);
        case LastSolid::halite:
            return eos::h2o_nacl::halite_dissolution_W(Tm);
        case LastSolid::clathrate:
            break;
    }
    return eos::h2o_nacl::clathrate_melting_W(Tm);
}

// A NaN fails both comparisons and so counts as unusable.
bool salinity_usable(float W) { return W >= 0.0f && W < 100.0f; }

// Tm is judged before TH, so a caller can check Tm while TH still has its default of 0 C, as the
// row reader does after each temperature.
std::optional<Refusal> refusal(const Observations& obs) {
    if (!driver::above_absolute_zero(obs.Tm)) return absolute_zero_refusal(kTm);
    if (!salinity_usable(salinity_W(obs.solid, obs.Tm))) {
        static constexpr std::string_view kNoSalinity[] = {
            " gives no salinity from 0 to 100 wt% NaCl for ice",
            " gives no salinity from 0 to 100 wt% NaCl for nacl",
            " gives no salinity from 0 to 100 wt% NaCl for clat",
        };
        // The texts are indexed by the enumerator, so their order must stay that of LastSolid.
        return Refusal{kTm, "", kNoSalinity[std::size_t(obs.solid)]};
    }
    if (!driver::above_absolute_zero(obs.TH)) return absolute_zero_refusal(kTH);
    return std::nullopt;
}

Properties compute_properties(const Observations& obs) {
    Properties p;
    p.THK = obs.TH + eos::kKelvinOffset;
    p.W = salinity_W(obs.solid, obs.Tm);
    // Moles of NaCl over total moles, with both parts multiplied by the two molar masses. For W =
    // 10 this is about 180.2 / (180.2 + 5259.6) = 0.033, and the molality below comes to about
    // 1.90. W below 100 keeps 1 - X above zero there.
    p.X = (kMolarMassH2O * p.W) / (kMolarMassH2O * p.W + kMolarMassNaCl * (100.0f - p.W));
    p.m = (kMolesH2OPerKg * p.X) / (1.0f - p.X);
    p.M = (1.0f - p.X) * kMolarMassH2O + p.X * kMolarMassNaCl;
    p.Ph = eos::h2o_nacl::homogenization_pressure(obs.TH, p.THK, p.m);
    p.rho = eos::h2o_nacl::liquid_density(obs.TH, p.m);
    p.V = p.M / p.rho;
    return p;
}

namespace {

// Straight-line sums of pressure against temperature, in the order the points go in.
struct LineFit {
    float Stt = 0.0f, St = 0.0f, Sn = 0.0f, StP = 0.0f, SP = 0.0f;
    // The line needs two different temperatures; count them as points go in.
    int temperatures = 0;
    float first_t = 0.0f;

    void add(float t, float P) {
        Stt += pow_n(t, 2);
        St += t;
        Sn += 1.0f;
        StP += t * P;
        SP += P;
        if (temperatures == 0) {
            temperatures = 1;
            first_t = t;
        } else if (temperatures == 1 && t != first_t) {
            temperatures = 2;
        }
    }

    // The line's pressure at t; none before two different temperatures are in.
    std::optional<float> at(float t) const {
        const float den = Stt * Sn - pow_n(St, 2);
        if (temperatures < 2 || !(den > 0.0f)) return std::nullopt;
        const float slope = (Sn * StP - St * SP) / den;
        const float intercept = (Stt * SP - St * StP) / den;
        return slope * t + intercept;
    }
};

// The density-table pressure at t (C): the spline through the level pressures in density
// where the isochore lies within the table's levels (no value below the lowest level or when
// the spline fails), or the source Line where it lies above them.
struct TablePressure {
    PpbSource source;
    std::optional<float> P;
};

TablePressure spline_pressure(float t, const Properties& p) {
    // The highest and the lowest level decide whether the isochore lies beyond the table, as
    // it most often does near TH: the other twelve are needed only within it.
    std::array<float, 14> DEN{};
    DEN[13] = eos::h2o_nacl::level_density(t, p.m, 13);
    if (!(DEN[13] >= p.rho)) return {PpbSource::Line, std::nullopt};
    DEN[0] = eos::h2o_nacl::level_density(t, p.m, 0);
    if (DEN[0] >= p.rho) return {PpbSource::Spline, std::nullopt};
    for (std::size_t k = 1; k < 13; ++k) DEN[k] = eos::h2o_nacl::level_density(t, p.m, k);
    int j = 1;
    while (DEN[std::size_t(j - 1)] < p.rho) ++j;
    const int q = j - 1;
    // q = 0: the isochore lies below the lowest level, where the table has no interval; a
    // failed spline has no interval either.
    float B[13], C[14], D[13];
    if (q < 1 || !eos::h2o_nacl::SPLINE(14, DEN, kPLEVEL, B, C, D))
        return {PpbSource::Spline, std::nullopt};
    const float d = p.rho - DEN[std::size_t(q - 1)];
    return {PpbSource::Spline,
            eos::h2o_nacl::spline_value(kPLEVEL[q - 1], B[q - 1], C[q - 1], D[q - 1], d)};
}

}  // namespace

std::vector<IsochoreRow> isochore_table(const Observations& obs, const Properties& p) {
    // Seeded with the homogenization point when its pressure has a value.
    LineFit fit;
    if (p.Ph) fit.add(obs.TH, *p.Ph);

    std::vector<IsochoreRow> rows;
    float T = 173.15f;
    for (int i = 1; i <= 14; ++i) {
        T = T + 100.0f;
        if (p.THK > T) continue;
        IsochoreRow row;
        row.t = T - eos::kKelvinOffset;
        const float t = row.t;
        row.Pmrk = eos::h2o_nacl::mrk_pressure(T, p.W, p.V);
        const TablePressure table = spline_pressure(t, p);
        row.source = table.source;
        if (table.source == PpbSource::Spline) {
            row.Ppb = table.P;
            // Rows at 0 and 100 C stay out of the straight line.
            if (table.P && i >= 3) {
                fit.add(t, *table.P);
                row.in_fit = true;
            }
        } else {
            row.Ppb = fit.at(t);
        }
        rows.push_back(row);
    }
    return rows;
}

namespace {

// Why a row of the density table has no pressure: the isochore above the table's levels with
// no straight line, below its lowest level, or between levels where the spline fails.
WarningCode blank_reason(const IsochoreRow& row, const Properties& p) {
    if (row.source == PpbSource::Line) return WarningCode::table_above_highest_level;
    return eos::h2o_nacl::level_density(row.t, p.m, 0) >= p.rho
               ? WarningCode::table_below_lowest_level
               : WarningCode::table_spline_failed;
}

}  // namespace

std::vector<Warning> table_warnings(const Observations& obs, const Result& r) {
    std::vector<Warning> out;
    if (obs.solid != LastSolid::halite || !(obs.Tm > obs.TH)) return out;
    std::optional<Warning> run;
    for (const IsochoreRow& row : r.rows) {
        if (row.Ppb) {
            if (run) out.push_back(*std::exchange(run, std::nullopt));
            continue;
        }
        // The row temperatures carry the rounding of their single-precision sums (300.00003):
        // to 0.01 degree they are the round values the report shows.
        const float t = float(std::round(double(row.t) * 100.0) / 100.0);
        const WarningCode why = blank_reason(row, r.p);
        if (run && run->code == why) {
            run->limit = t;
            continue;
        }
        if (run) out.push_back(*run);
        run = Warning{why, std::nullopt, t, t};
    }
    if (run) out.push_back(*run);
    return out;
}

std::vector<Warning> warnings(const Observations& obs) {
    std::vector<Warning> out;
    const auto warn = [&out](WarningCode code, std::size_t column, float value, float limit) {
        out.push_back({code, column, value, limit});
    };
    switch (obs.solid) {
        case LastSolid::ice: {
            const float eutectic = float(eos::h2o_nacl::kEutecticTemperature);
            if (obs.Tm < eutectic) warn(WarningCode::ice_below_eutectic, kTm, obs.Tm, eutectic);
            if (obs.Tm > kIceMeltingInPureWater)
                warn(WarningCode::ice_above_zero, kTm, obs.Tm, kIceMeltingInPureWater);
            if (obs.TH < obs.Tm) warn(WarningCode::ice_after_homogenization, kTH, obs.TH, obs.Tm);
            break;
        }
        case LastSolid::halite:
            if (obs.Tm > obs.TH)
                warn(WarningCode::halite_after_homogenization, kTm, obs.Tm, obs.TH);
            break;
        case LastSolid::clathrate:
            if (obs.Tm > kCo2HydrateMeltingLimit)
                warn(WarningCode::clathrate_above_co2_hydrate, kTm, obs.Tm,
                     kCo2HydrateMeltingLimit);
            break;
    }
    return out;
}

Result calc(const Observations& obs) {
    Result r;
    r.p = compute_properties(obs);
    r.rows = isochore_table(obs, r.p);
    r.phase = obs.phase;
    return r;
}

std::vector<eos::Isochore> isochores(const Result& r) {
    if (r.phase == eos::Phase::vapour) return {};
    eos::Isochore table{eos::Model::PotterBrown1977,
                        eos::Phase::liquid,
                        eos::Precision::Single,
                        {},
                        double(r.p.rho),
                        double(r.p.V)};
    eos::Isochore mrk{eos::Model::BowersHelgeson1983,
                      eos::Phase::liquid,
                      eos::Precision::Single,
                      {},
                      double(r.p.rho),
                      double(r.p.V)};
    // Both follow the liquid from its homogenization state, where it has a pressure.
    if (r.p.Ph) {
        table.start =
            eos::StatePoint{double(r.p.THK) - double(eos::kKelvinOffset), double(*r.p.Ph)};
        mrk.start = table.start;
    }
    for (const IsochoreRow& row : r.rows) {
        const double t = double(row.t);
        if (row.Ppb) {
            table.points.push_back({t, double(*row.Ppb), double(*row.Ppb) <= kTableLimit});
        } else {
            table.points.push_back({t, std::nullopt, false});
        }
        mrk.points.push_back({t, double(row.Pmrk), double(row.Pmrk) <= kTableLimit});
    }
    return {std::move(table), std::move(mrk)};
}

std::optional<eos::IsochorePoint> isochore_point(const Observations& obs, const Result& r,
                                                 const eos::Isochore& iso, double T) {
    const float Tk = float(T) + eos::kKelvinOffset;
    const float t = Tk - eos::kKelvinOffset;
    if (iso.model == eos::Model::BowersHelgeson1983) {
        const double P = double(eos::h2o_nacl::mrk_pressure(Tk, r.p.W, r.p.V));
        return eos::IsochorePoint{double(t), P, P <= kTableLimit};
    }
    TablePressure table = spline_pressure(t, r.p);
    if (table.source == PpbSource::Line) {
        // The line through the points the table's rows below t put in, as those rows had it.
        LineFit fit;
        if (r.p.Ph) fit.add(obs.TH, *r.p.Ph);
        for (const IsochoreRow& row : r.rows)
            if (row.in_fit && row.t < t) fit.add(row.t, *row.Ppb);
        table.P = fit.at(t);
    }
    if (!table.P) return eos::IsochorePoint{double(t), std::nullopt, false};
    return eos::IsochorePoint{double(t), double(*table.P), double(*table.P) <= kTableLimit};
}

}  // namespace modes::hal
