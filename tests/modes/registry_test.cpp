// The registry of the modes and the shape every mode has: checks that hold for each mode.

#include "modes/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "driver/layout.h"

namespace {

// An inclusion of each mode, as the texts of its observation columns (the label first),
// accepted by the mode.
struct Sample {
    // The mode's code, as find_mode looks it up; two entries may share one, as the two chn samples
    // do.
    std::string_view code;
    std::vector<std::string_view> values;
};
// The tests below loop over this table, so a mode is exercised only through its rows here. The
// last text of a row is also read as the homogenization temperature when a mode has a model
// outside the report, so that column must stay last in such rows.
const Sample kSamples[] = {
    {"h2o", {"a", "150"}},
    {"co2", {"a", "20"}},
    {"hal", {"a", "ice", "-5", "150"}},
    {"chn", {"a", "20", "gas", "25", "0.6", ""}},
    {"chn", {"a", "20", "liquid", "25", "0.3", "5"}},
    {"chm", {"a", "20", "gas", "25", "0.8", "300"}},
};

// Walks the dialogue's table and looks each code up in the registry, so the two tables are checked
// against each other. The codes are joined into one string, which turns the order check into a
// single comparison: five codes of three characters make fifteen.
TEST(Registry, ListsEveryModeOnceWithItsDialogueInTheProgramsOrder) {
    std::string codes;
    std::set<std::string_view> seen;
    for (const driver::ModeEntry& e : modes::dialogue_modes()) {
        codes += e.code;
        const modes::ModeInfo* mode = modes::find_mode(e.code);
        ASSERT_NE(mode, nullptr) << e.code;
        EXPECT_EQ(e.run, mode->dialogue);
        EXPECT_EQ(e.system, mode->system);
        // insert reports false in second for a code already in the set, which is how a duplicate
        // shows.
        EXPECT_TRUE(seen.insert(e.code).second) << e.code;
    }
    // The program compares a code with its mode table in this order.
    EXPECT_EQ(codes, "h2oco2halchmchn");
    // The codes in seen are distinct, so an equal count catches a mode that is registered but has
    // no entry in the dialogue's table.
    EXPECT_EQ(modes::all_modes().size(), seen.size());
    EXPECT_EQ(modes::find_mode("xyz"), nullptr);
}

TEST(Registry, EveryModeHasTheShapeItsFrontEndsRead) {
    for (const modes::ModeInfo* mode : modes::all_modes()) {
        SCOPED_TRACE(mode->code);
        EXPECT_EQ(mode->code.size(), 3u);
        EXPECT_FALSE(mode->title.empty());
        ASSERT_FALSE(mode->columns.empty());
        // The label holds column 0, so the observations count from 1; the refusal test below
        // starts its loop there for this reason.
        EXPECT_EQ(mode->columns[0].name, "label");
        std::set<std::string_view> names;
        for (const modes::ObservationColumn& c : mode->columns)
            EXPECT_TRUE(names.insert(c.name).second) << c.name;
        ASSERT_FALSE(mode->models.empty());
        for (const modes::ModelEntry& m : mode->models) {
            EXPECT_FALSE(eos::model_name(m.model).empty());
            // A model of the report follows the report's ladder and reads no option.
            if (m.in_report) {
                EXPECT_EQ(m.needs, unsigned(modes::kNeedsNothing));
            }
        }
        EXPECT_NE(mode->dialogue, nullptr);
        EXPECT_NE(mode->compute, nullptr);
        // Without this check a new mode could be registered and the tests that loop over the
        // samples would pass without ever running it.
        const bool sampled = std::any_of(std::begin(kSamples), std::end(kSamples),
                                         [&](const Sample& s) { return s.code == mode->code; });
        EXPECT_TRUE(sampled) << "no sample inclusion of this mode in the test";
    }
}

TEST(Registry, EveryLayoutOfEveryReportIsWellFormed) {
    for (const modes::ModeInfo* mode : modes::all_modes()) {
        SCOPED_TRACE(mode->code);
        ASSERT_FALSE(mode->layouts().empty());
        for (std::string_view layout : mode->layouts()) {
            SCOPED_TRACE(layout);
            // With no values a statement writes its texts up to its first field.
            std::string out;
            // The assignment sits inside the macro, so out is declared before it to outlive the
            // macro's own block. If the layout throws, out stays empty and the next check fails as
            // well.
            EXPECT_NO_THROW(out = driver::write_layout(layout));
            EXPECT_TRUE(out.ends_with("\n"));
        }
    }
}

TEST(Registry, AnInclusionGivesItsReportIsochoresOfItsModelsAndOneValuePerColumn) {
    for (const Sample& s : kSamples) {
        const modes::ModeInfo* mode = modes::find_mode(s.code);
        ASSERT_NE(mode, nullptr) << s.code;
        // The last value is added to the trace because the code alone does not tell the two chn
        // samples apart.
        SCOPED_TRACE(testing::Message() << s.code << " " << s.values.back());
        // An empty request asks for nothing in particular and gets the report, the values and the
        // isochores of the report's models.
        const modes::Inclusion inc = mode->compute(driver::Row(s.values), {});
        EXPECT_TRUE(inc.report.starts_with("\n\n a "));
        EXPECT_EQ(inc.values.size(), mode->inclusion_columns.size());
        ASSERT_FALSE(inc.results.empty());
        // Highest model index met so far. Indices may repeat, since one model can give several
        // isochores, but may not fall: 0, 0, 1 passes and 0, 1, 0 fails.
        std::size_t last = 0;
        for (const modes::IsochoreResult& r : inc.results) {
            const eos::Isochore& iso = r.isochore;
            // An index equal to the number of models or above it means the mode does not list the
            // isochore's model.
            const std::size_t k = modes::model_index(*mode, iso.model);
            ASSERT_LT(k, mode->models.size()) << eos::model_name(iso.model);
            EXPECT_GE(k, last) << "isochores in the order of the models";
            last = k;
            EXPECT_EQ(iso.phase.has_value(), mode->phase_column);
            ASSERT_FALSE(iso.points.empty());
            // Temperatures must rise strictly, so a repeated point fails; an isochore of one point
            // passes without a comparison.
            for (std::size_t j = 1; j < iso.points.size(); ++j)
                EXPECT_GT(iso.points[j].T, iso.points[j - 1].T);
        }
    }
}

TEST(Registry, IsochoresStartAtTheHomogenizationStateAndNoPressureBelowZeroIsValid) {
    // Counted over all the samples together. The validity check runs only on points with a
    // negative pressure, so the count at the end proves that it ran at least once.
    std::size_t negative = 0;
    for (const Sample& s : kSamples) {
        const modes::ModeInfo* mode = modes::find_mode(s.code);
        ASSERT_NE(mode, nullptr);
        SCOPED_TRACE(testing::Message() << s.code << " " << s.values.back());
        const modes::Inclusion inc = mode->compute(driver::Row(s.values), {});
        // The mode's own TH and Ph columns say where its isochores start; the CO2 mixtures
        // do not homogenize where they are observed, and give none.
        const auto value = [&](std::string_view column) -> std::optional<double> {
            // inclusion_columns and inc.values run in parallel, so the index of the column's name
            // is the index of its text. A column the mode does not have gives nullopt, which is
            // how the lack of Ph_bar is seen below.
            for (std::size_t k = 0; k < mode->inclusion_columns.size(); ++k)
                if (modes::column_name(mode->inclusion_columns[k]) == column)
                    return std::stod(inc.values[k]);
            return std::nullopt;
        };
        const bool starts = mode->boundary != modes::PhaseBoundary::none;
        EXPECT_EQ(starts, value("Ph_bar").has_value());
        for (const modes::IsochoreResult& r : inc.results) {
            const eos::Isochore& iso = r.isochore;
            ASSERT_EQ(iso.start.has_value(), starts) << eos::model_name(iso.model);
            if (starts) {
                // The start is formed from the temperature in kelvin: a float's rounding.
                EXPECT_NEAR(iso.start->T, *value("TH_C"), 1e-4);
                // The tolerance is relative: for 1000 bar it allows 0.001 bar.
                EXPECT_NEAR(iso.start->P, *value("Ph_bar"), 1e-6 * *value("Ph_bar"));
                // Equality is allowed because an isochore's first point may be its start itself.
                EXPECT_LE(iso.start->T, iso.points.front().T);
            }
            for (const eos::IsochorePoint& p : iso.points) {
                // A point may carry no pressure at all, so this is tested before the value is
                // read; zero itself does not count as negative.
                if (!p.P || *p.P >= 0.0) continue;
                ++negative;
                EXPECT_FALSE(p.valid) << p.T << " C, " << *p.P << " bar";
            }
        }
    }
    EXPECT_GT(negative, 0u) << "no sample with a pressure below zero";
}

TEST(Registry, ARequestComputesOnlyWhatItAsksFor) {
    for (const Sample& s : kSamples) {
        const modes::ModeInfo* mode = modes::find_mode(s.code);
        ASSERT_NE(mode, nullptr);
        SCOPED_TRACE(s.code);
        const modes::Inclusion all = mode->compute(driver::Row(s.values), {});
        // The last isochore's model is chosen so that, where the report has several models, the
        // request has to leave out those before it. It is kept in a named variable because the
        // request is handed its address.
        const eos::Model wanted = all.results.back().isochore.model;
        modes::Request request;
        request.report = false;
        request.values = false;
        request.models = {&wanted, 1};
        const modes::Inclusion some = mode->compute(driver::Row(s.values), request);
        EXPECT_TRUE(some.report.empty());
        EXPECT_TRUE(some.values.empty());
        ASSERT_FALSE(some.results.empty());
        for (const modes::IsochoreResult& r : some.results) EXPECT_EQ(r.isochore.model, wanted);
        // The model is still named in the request, so this shows that switching the isochores off
        // takes precedence over the list of models.
        request.isochores = false;
        EXPECT_TRUE(mode->compute(driver::Row(s.values), request).results.empty());
    }
}

TEST(Registry, AModelOutsideTheReportGivesItsLadderWithItsOwnValues) {
    for (const Sample& s : kSamples) {
        const modes::ModeInfo* mode = modes::find_mode(s.code);
        ASSERT_NE(mode, nullptr);
        for (const modes::ModelEntry& m : mode->models) {
            // A mode whose models are all in the report adds nothing to this test.
            if (m.in_report) continue;
            SCOPED_TRACE(testing::Message() << s.code << " " << eos::model_name(m.model));
            // needs is a set of bits, and a model outside the report must ask for exactly these
            // two: neither fewer nor more.
            EXPECT_EQ(m.needs, unsigned(modes::kNeedsStep | modes::kNeedsTmax));
            modes::Request request;
            request.report = false;
            request.models = {&m.model, 1};
            request.options = {50.0, 400.0};
            const modes::Inclusion inc = mode->compute(driver::Row(s.values), request);
            EXPECT_TRUE(inc.refusals.empty());
            ASSERT_FALSE(inc.results.empty());
            std::string reason;
            // The text is read with the driver's own reader and then widened to double, because
            // the first point is compared with it exactly and not within a tolerance.
            const double TH = double(*driver::strict_real(s.values.back(), reason));
            for (const modes::IsochoreResult& r : inc.results) {
                const eos::Isochore& iso = r.isochore;
                EXPECT_EQ(iso.model, m.model);
                EXPECT_EQ(iso.phase.has_value(), mode->phase_column);
                // Each result carries its own values here, one per inclusion column, apart from
                // the values of the inclusion as a whole.
                EXPECT_EQ(r.values.size(), mode->inclusion_columns.size());
                ASSERT_FALSE(iso.points.empty());
                EXPECT_EQ(iso.points[0].T, TH);
                // Point 0 is the homogenization temperature itself and ladder_above gives only the
                // steps after it, so the comparison begins at point 1.
                std::vector<double> ladder;
                for (std::size_t j = 1; j < iso.points.size(); ++j)
                    ladder.push_back(iso.points[j].T);
                EXPECT_EQ(ladder, modes::ladder_above(TH, request.options));
            }
        }
    }
}

TEST(Registry, EveryTemperatureAtOrBelowAbsoluteZeroIsRefusedInItsColumn) {
    // Every temperature column of every mode (their names begin with T), as the dialogue's
    // temperature prompts refuse it.
    for (const Sample& s : kSamples) {
        const modes::ModeInfo* mode = modes::find_mode(s.code);
        ASSERT_NE(mode, nullptr);
        for (std::size_t k = 1; k < mode->columns.size(); ++k) {
            if (!mode->columns[k].name.starts_with("T") || s.values[k].empty()) continue;
            SCOPED_TRACE(testing::Message() << s.code << " " << mode->columns[k].name);
            // A fresh copy for each column, so that only one temperature is out of range and the
            // refusal can be pinned on it.
            std::vector<std::string_view> values = s.values;
            // Exactly absolute zero, the edge of the range: a check that refused only lower values
            // would let it through.
            values[k] = "-273.15";
            try {
                mode->compute(driver::Row(values), {});
                // Reached only if compute returns normally; without it a mode that accepts the
                // value would pass unnoticed.
                ADD_FAILURE() << "not refused";
            } catch (const driver::Refused& r) {
                // The refusal names the column by its index in the row, with the label as 0.
                EXPECT_EQ(r.column, k);
                EXPECT_EQ(r.reason, "-273.15 is at or below absolute zero, -273.15 \u00b0C");
            }
        }
    }
}

}  // namespace

namespace {

// A mode of the test: one observation, a result that is the observation, one model of the
// report, and one outside it that lays out its ladder from the request's step.
struct TestObservations {
    float TH = 0.0f;
};
struct TestResult {
    float TH;
};
// Column 1 is the observation, after the label in column 0.
TestObservations read_test(const driver::Row& row) { return {row.number(1)}; }
TestResult calc_test(const TestObservations& obs) { return {obs.TH}; }
driver::Report report_test(std::string_view label, const TestObservations&, const TestResult&) {
    driver::Report r;
    r.put("(1X,A40)", {label});
    return r;
}
// One isochore with a single point at the observed temperature. The point's validity is not set
// here, so the warning test can see what compute_inclusion makes of it.
std::vector<eos::Isochore> isochores_test(const TestResult& r) {
    return {{eos::Model::Kkhm1969, std::nullopt, eos::Precision::Single, {{double(r.TH), 1.0}}}};
}
std::vector<std::string> values_test(const driver::Row&, const TestObservations&,
                                     const TestResult&) {
    return {};
}
// Lays out three points from TH by the request's step: with a TH of 100 and a step of 25 they are
// 100, 125 and 150. For any model but Iapws95 it returns an empty output.
modes::ModelOutput more_test(const driver::Row&, const TestObservations& obs, const TestResult&,
                             eos::Model model, const modes::Request& request) {
    if (model != eos::Model::Iapws95) return {};
    eos::Isochore iso{model};
    for (int k = 0; k < 3; ++k)
        iso.points.push_back({double(obs.TH) + k * request.options.step, 2.0});
    return {{{iso, {}}}, {}, std::nullopt};
}

// Its check: a TH below the triple point of water, which no classic equation treats.
std::vector<modes::Warning> warnings_test(const TestObservations& obs) {
    // Written as a negated comparison, so a TH that is not a number gives no warning, just like
    // one at or above the limit.
    if (!(obs.TH < modes::kWaterTriplePoint)) return {};
    // The warning points at column 1 and carries the observed value with the limit it fell below.
    // It sets no label; the test below expects compute_inclusion to fill that in.
    return {{modes::WarningCode::below_water_triple_point, 1, obs.TH, modes::kWaterTriplePoint}};
}

// Runs the test mode through the shared compute_inclusion, with the functions above in the places
// of a real mode's. The default TH of 100 lies above the triple point and so raises no warning.
modes::Inclusion test_inclusion(const modes::Request& request, std::string_view TH = "100") {
    const std::string_view values[] = {"a", TH};
    return modes::compute_inclusion(driver::Row(values), request, read_test, warnings_test,
                                    calc_test, report_test, isochores_test, values_test, more_test);
}

TEST(ComputeInclusion, AddsTheIsochoresOfAModelOutsideTheReportOnlyWhenAsked) {
    // Asked for nothing in particular: the report's models.
    modes::Inclusion inc = test_inclusion({});
    ASSERT_EQ(inc.results.size(), 1u);
    EXPECT_EQ(inc.results[0].isochore.model, eos::Model::Kkhm1969);

    // Asked for the other model with a step of 25 C: its own ladder, and not the report's.
    const eos::Model modern[] = {eos::Model::Iapws95};
    modes::Request request;
    request.models = modern;
    request.options.step = 25.0;
    inc = test_inclusion(request);
    ASSERT_EQ(inc.results.size(), 1u);
    EXPECT_EQ(inc.results[0].isochore.model, eos::Model::Iapws95);
    ASSERT_EQ(inc.results[0].isochore.points.size(), 3u);
    // The last of the three points: 100 + 2 * 25.
    EXPECT_EQ(inc.results[0].isochore.points[2].T, 150.0);

    // Both, in the order of the report and then of the request.
    const eos::Model both[] = {eos::Model::Iapws95, eos::Model::Kkhm1969};
    // Listed in the reverse of the expected order, so the result shows that the report's model
    // comes first however the request orders them.
    request.models = both;
    inc = test_inclusion(request);
    ASSERT_EQ(inc.results.size(), 2u);
    EXPECT_EQ(inc.results[0].isochore.model, eos::Model::Kkhm1969);
    EXPECT_EQ(inc.results[1].isochore.model, eos::Model::Iapws95);
}

TEST(ComputeInclusion,
     AWarningThatTheClassicEquationsDoNotTreatTheInclusionInvalidatesTheirPoints) {
    const eos::Model both[] = {eos::Model::Kkhm1969, eos::Model::Iapws95};
    modes::Request request;
    request.models = both;
    for (const std::string_view TH : {"100", "-10"}) {
        SCOPED_TRACE(TH);
        // Of the two temperatures only -10 is below the triple point of water, so one pass checks
        // the warning and the other its absence.
        const bool warned = TH == "-10";
        const modes::Inclusion inc = test_inclusion(request, TH);
        ASSERT_EQ(inc.warnings.size(), warned ? 1u : 0u);
        if (warned) {
            // The label comes from the row's first text, since warnings_test never sees it.
            EXPECT_EQ(inc.warnings[0].label, "a");
        }
        ASSERT_EQ(inc.results.size(), 2u);
        // The report's isochore follows the warning; the one outside the report keeps its own.
        EXPECT_EQ(inc.results[0].isochore.points[0].valid, !warned);
        for (const eos::IsochorePoint& p : inc.results[1].isochore.points) EXPECT_TRUE(p.valid);
    }
}

}  // namespace
