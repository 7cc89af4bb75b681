// The curves a plot draws of the classic isochores: through every point of the report's table,
// with the gaps between them filled by the model's own equation, evaluated here from the
// inclusion's state; and only where they are asked for.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "eos/co2/co2sat.h"
#include "eos/co2/mrk.h"
#include "eos/co2/pco2.h"
#include "eos/common/constants.h"
#include "eos/h2o_co2/pmrk.h"
#include "eos/h2o_nacl/bowers_helgeson1983.h"
#include "eos/water/mrk.h"
#include "modes/chm/calc.h"
#include "modes/chn/calc.h"
#include "modes/registry.h"
#include "tests/modes/common/classic_equations.h"

namespace {

using eos::kKelvinOffset;

// The inclusions: water homogenizing at 150 C, CO2 at 20 C, a brine of Tm -3.5 C and TH
// 185.2 C, CO2 with salt water and with pure water.
constexpr float kCo2TH = 20.0f;
const std::vector<std::string_view> kWater = {"w", "150"};
const std::vector<std::string_view> kCo2 = {"c", "20"};
const std::vector<std::string_view> kBrine = {"b", "ice", "-3.5", "185.2"};
const std::vector<std::string_view> kClathrate = {"k", "20", "l", "25", "0.3", "5"};
const std::vector<std::string_view> kCo2Water = {"m", "20", "l", "25", "0.3"};

const eos::co2::CO2Saturation& co2() {
    static const eos::co2::CO2Saturation s =
        eos::co2::CO2SAT(double(kCo2TH) + double(kKelvinOffset));
    return s;
}

// Each model's pressure (bar) at T (C), in the precision the model computes in.
double water_mrk(double T) {
    const float Tk = float(T) + kKelvinOffset;
    return double(eos::water::mrk_pressure(
        Tk, Tk - kKelvinOffset, eos::kMolarMassH2O * (1.0f / classic::water_at_150().rhoL)));
}
double co2_iupac(double T) { return eos::co2::PCO2(T + double(kKelvinOffset), co2().DL); }
double co2_mrk(double T) {
    const double TK = T + double(kKelvinOffset);
    return eos::co2::mrk_pressure(TK, float(TK - double(kKelvinOffset)),
                                  double(eos::kMolarMassCO2Short) * (1.0 / co2().DL));
}
double clathrate_bowers_helgeson(double T) {
    modes::chn::Observations obs;
    obs.TH = 20.0f;
    obs.TV = 25.0f;
    obs.F = 0.3f;
    obs.Fw = 1.0f - obs.F;
    obs.clathrate = true;
    obs.Tm = 5.0f;
    const modes::chn::Clathrate c = std::get<modes::chn::Clathrate>(modes::chn::calc(obs).branch);
    return *eos::h2o_nacl::mrk_pressure_with_co2(T + double(kKelvinOffset), c.comp.W, c.comp.XH2O,
                                                 c.comp.XNACL, c.comp.XCO2, c.comp.VM);
}
double co2_water_mrk(double T) {
    modes::chm::Observations obs;
    obs.TH = 20.0f;
    obs.TV = 25.0f;
    obs.F = 0.3f;
    obs.Fw = 1.0f - obs.F;
    const modes::co2_water::SaltFreeComposition c = modes::chm::calc(obs).comp;
    return eos::h2o_co2::PMRK(T + double(kKelvinOffset), c.XH2O, c.XCO2, c.VM);
}

struct CurveCase {
    const char* what;
    const char* mode;
    const std::vector<std::string_view>* row;
    eos::Model model;
    std::optional<eos::Phase> phase;
    double (*equation)(double T);
    double tolerance;  // relative: the precision of the model's arithmetic
};

const CurveCase kCases[] = {
    {"water, 1969 equation", "h2o", &kWater, eos::Model::Kkhm1969, eos::Phase::liquid,
     classic::water_1969, 1e-5},
    {"water, MRK", "h2o", &kWater, eos::Model::WaterMrk, eos::Phase::liquid, water_mrk, 1e-5},
    {"CO2, IUPAC", "co2", &kCo2, eos::Model::Iupac1976, eos::Phase::liquid, co2_iupac, 1e-12},
    {"CO2, MRK", "co2", &kCo2, eos::Model::Co2Mrk, eos::Phase::liquid, co2_mrk, 1e-6},
    {"brine, Bowers-Helgeson", "hal", &kBrine, eos::Model::BowersHelgeson1983, eos::Phase::liquid,
     classic::brine_bowers_helgeson, 1e-5},
    {"CO2 and salt water", "chn", &kClathrate, eos::Model::BowersHelgeson1983, std::nullopt,
     clathrate_bowers_helgeson, 1e-12},
    {"CO2 and water, MRK", "chm", &kCo2Water, eos::Model::Co2WaterMrk, std::nullopt, co2_water_mrk,
     1e-12},
};

modes::Inclusion computed(const char* mode, const std::vector<std::string_view>& row,
                          std::size_t curve_points, double step = 10.0) {
    modes::Request request;
    request.report = false;
    request.curve_points = curve_points;
    request.options.step = step;
    return modes::find_mode(mode)->compute(driver::Row(row), request);
}

const eos::Isochore* isochore_of(const modes::Inclusion& inc, const CurveCase& c) {
    for (const modes::IsochoreResult& r : inc.results)
        if (r.isochore.model == c.model && r.isochore.phase == c.phase) return &r.isochore;
    return nullptr;
}

TEST(ClassicCurves, PassThroughTheTableAndFollowTheModelsEquationBetween) {
    for (const CurveCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const modes::Inclusion inc = computed(c.mode, *c.row, 256);
        const eos::Isochore* iso = isochore_of(inc, c);
        ASSERT_NE(iso, nullptr);
        ASSERT_GT(iso->curve.size(), iso->points.size());
        // Every table point, as the table has it, in order.
        std::size_t next = 0;
        for (const eos::IsochorePoint& q : iso->curve) {
            if (next < iso->points.size() && q.T == iso->points[next].T) {
                EXPECT_EQ(q.P, iso->points[next].P);
                EXPECT_EQ(q.valid, iso->points[next].valid);
                ++next;
            }
        }
        EXPECT_EQ(next, iso->points.size());
        // No gap wider than the step, from the homogenization state (where the table gives
        // one) to the last row.
        double from = iso->start ? iso->start->T : iso->curve.front().T;
        double off_chord = 0.0;
        for (std::size_t i = 0; i < iso->curve.size(); ++i) {
            const eos::IsochorePoint& q = iso->curve[i];
            EXPECT_LE(q.T - from, 10.0 + 1e-9) << q.T;
            // The first row may lie at the homogenization temperature itself.
            if (i > 0) {
                EXPECT_GT(q.T, from);
            }
            from = q.T;
            ASSERT_TRUE(q.P.has_value()) << q.T;
            const double P = c.equation(q.T);
            EXPECT_NEAR(*q.P, P, c.tolerance * std::fabs(P) + 1e-9) << q.T << " C";
            // How far it lies from the chord between the table's points around it.
            const auto after = std::find_if(iso->points.begin(), iso->points.end(),
                                            [&](const eos::IsochorePoint& p) { return p.T > q.T; });
            if (after == iso->points.begin() || after == iso->points.end()) continue;
            const eos::IsochorePoint& a = *(after - 1);
            const double chord = *a.P + (*after->P - *a.P) * (q.T - a.T) / (after->T - a.T);
            off_chord = std::max(off_chord, std::fabs(*q.P - chord) / std::fabs(P));
        }
        // The equation bends between the rows, which a straight line would not show.
        EXPECT_GT(off_chord, 1e-3);
    }
}

TEST(ClassicCurves, ValidWhereTheTableWouldBe) {
    // Bowers-Helgeson's brine isochore: valid from zero to 2000 bar, as the table's rows.
    const modes::Inclusion inc = computed("hal", kBrine, 256);
    const CurveCase& c = kCases[4];
    const eos::Isochore* iso = isochore_of(inc, c);
    ASSERT_NE(iso, nullptr);
    bool beyond = false;
    for (const eos::IsochorePoint& q : iso->curve) {
        EXPECT_EQ(q.valid, *q.P >= 0.0 && *q.P <= 2000.0) << q.T << " C, " << *q.P << " bar";
        beyond = beyond || !q.valid;
    }
    EXPECT_TRUE(beyond);
}

TEST(ClassicCurves, OnlyWhereAskedForAndWhereAModelHasValuesBetweenItsRows) {
    // Not asked for: none, and the table's points the same as with them.
    for (const CurveCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const modes::Inclusion plain = computed(c.mode, *c.row, 0);
        const modes::Inclusion drawn = computed(c.mode, *c.row, 256);
        ASSERT_EQ(plain.results.size(), drawn.results.size());
        for (std::size_t k = 0; k < plain.results.size(); ++k) {
            const eos::Isochore& a = plain.results[k].isochore;
            const eos::Isochore& b = drawn.results[k].isochore;
            EXPECT_TRUE(a.curve.empty());
            ASSERT_EQ(a.points.size(), b.points.size());
            for (std::size_t i = 0; i < a.points.size(); ++i) {
                EXPECT_EQ(a.points[i].P, b.points[i].P);
                EXPECT_EQ(a.points[i].valid, b.points[i].valid);
            }
        }
    }
    // Greenwood's compressibilities are tabulated at the table's temperatures alone: no
    // curve, while the MRK isochore of the same gas inclusion has one.
    const modes::Inclusion gas = computed("chm", {"g", "10", "g", "10", "0.95"}, 256);
    ASSERT_EQ(gas.results.size(), 2u);
    EXPECT_EQ(gas.results[1].isochore.model, eos::Model::Greenwood);
    EXPECT_TRUE(gas.results[1].isochore.curve.empty());
    EXPECT_FALSE(gas.results[0].isochore.curve.empty());
}

TEST(ClassicCurves, AFineStepGivesNoMorePointsThanAPlotKeeps) {
    const modes::Inclusion inc = computed("h2o", kWater, 256, 0.01);
    for (const modes::IsochoreResult& r : inc.results) {
        const eos::Isochore& iso = r.isochore;
        ASSERT_FALSE(iso.curve.empty());
        // At most 256 evenly spaced, and the table's rows among them.
        EXPECT_LE(iso.curve.size(), 256u + iso.points.size());
        EXPECT_GE(iso.curve.size(), 250u);
    }
}

}  // namespace
