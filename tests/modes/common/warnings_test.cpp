// The checks of what observations cannot be: each fires on its side of the physics and not
// at its limit, worded from the one table with the limits as published, and what the
// classic calculations give for such an inclusion stays as it was computed.

#include "modes/common/warnings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "modes/common/mode.h"
#include "modes/hal/calc.h"
#include "modes/registry.h"

namespace {

using modes::WarningCode;

struct CheckCase {
    const char* mode;
    std::vector<std::string_view> row;  // the observation columns, in the mode's order
    std::vector<WarningCode> codes;     // the warnings, in order
};

// The limits: the H2O-NaCl eutectic, -21.2 C (Oakes, Bodnar & Simonson 1990); ice melts at
// 0 C in pure water; pure CO2 hydrate melts at 10 C at most (its Q2 point); the triple
// points 273.16 K (IAPWS-95) and 216.592 K (Span & Wagner 1996, Table 34).
const CheckCase kChecks[] = {
    // hal, ice: below the eutectic, above 0, and a homogenization below the ice melting.
    {"hal", {"a", "ice", "-25", "150"}, {WarningCode::ice_below_eutectic}},
    {"hal", {"a", "ice", "-21.2001", "150"}, {WarningCode::ice_below_eutectic}},
    {"hal", {"a", "ice", "-21.2", "150"}, {}},
    {"hal", {"a", "ice", "0", "150"}, {}},
    {"hal", {"a", "ice", "0.001", "150"}, {WarningCode::ice_above_zero}},
    {"hal", {"a", "ice", "-10", "-15"}, {WarningCode::ice_after_homogenization}},
    {"hal", {"a", "ice", "-10", "-10"}, {}},
    {"hal",
     {"a", "ice", "-25", "-30"},
     {WarningCode::ice_below_eutectic, WarningCode::ice_after_homogenization}},
    // A homogenization into the vapour is checked as one into the liquid.
    {"hal", {"a", "ice", "-10", "-15", "vapour"}, {WarningCode::ice_after_homogenization}},
    // hal, halite: dissolving above TH (the blanks its result shows are computed rows').
    {"hal", {"a", "nacl", "300", "200"}, {WarningCode::halite_after_homogenization}},
    {"hal", {"a", "halite", "200", "200"}, {}},
    {"hal", {"a", "nacl", "300", "320"}, {}},
    // hal, clathrate, and chn: above the limit of pure CO2 hydrate.
    {"hal", {"a", "clat", "10", "150"}, {}},
    {"hal", {"a", "clathrate", "10.01", "150"}, {WarningCode::clathrate_above_co2_hydrate}},
    {"chn", {"a", "20", "l", "25", "0.3", "10"}, {}},
    {"chn", {"a", "20", "l", "25", "0.3", "12"}, {WarningCode::clathrate_above_co2_hydrate}},
    // Homogenizations below the triple points: of water, and of the CO2 of every CO2 mode.
    {"h2o", {"a", "0.01"}, {}},
    {"h2o", {"a", "0.0099"}, {WarningCode::below_water_triple_point}},
    {"h2o", {"a", "-273.14"}, {WarningCode::below_water_triple_point}},
    {"co2", {"a", "-56.558"}, {}},
    {"co2", {"a", "-56.56"}, {WarningCode::below_co2_triple_point}},
    {"chm", {"a", "-60", "l", "25", "0.3"}, {WarningCode::below_co2_triple_point}},
    {"chn",
     {"a", "-60", "l", "25", "0.3", "12"},
     {WarningCode::below_co2_triple_point, WarningCode::clathrate_above_co2_hydrate}},
    // A value that cannot be read, or lies at absolute zero, is the refusal's, not a check's.
    {"h2o", {"a", "cold"}, {}},
    {"h2o", {"a", "-300"}, {}},
    {"hal", {"a", "salt", "-25", "150"}, {}},
    {"hal", {"a", "ice", "x", "-15"}, {}},
};

TEST(Warnings, EachCheckFiresOnItsSideOfThePhysicsAndNotAtItsLimit) {
    for (const CheckCase& c : kChecks) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.row[1] << " " << c.row.back());
        const modes::ModeInfo* mode = modes::find_mode(c.mode);
        ASSERT_NE(mode, nullptr);
        ASSERT_NE(mode->warnings, nullptr);
        const std::vector<modes::Warning> got = mode->warnings(driver::Row(c.row));
        std::vector<WarningCode> codes;
        for (const modes::Warning& w : got) {
            codes.push_back(w.code);
            EXPECT_EQ(w.label, "a");
        }
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(Warnings, AComputedRowHoldsTheSameWarningsAsItsChecks) {
    for (const CheckCase& c : kChecks) {
        const modes::ModeInfo* mode = modes::find_mode(c.mode);
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.row[1] << " " << c.row.back());
        try {
            const modes::Inclusion inc = mode->compute(driver::Row(c.row), {});
            std::vector<WarningCode> codes;
            for (const modes::Warning& w : inc.warnings) {
                EXPECT_EQ(w.label, "a");
                // Beside those, what explains the values of the report's columns.
                if (!modes::warning_info(w.code).model) codes.push_back(w.code);
            }
            EXPECT_EQ(codes, c.codes);
        } catch (const driver::Refused&) {
            // Ice above 0 C, a clathrate above 10 C and unreadable values are refused; the
            // checks still give their warnings above.
        }
    }
}

struct ReasonCase {
    modes::Warning warning;
    const char* reason;
};

TEST(Warnings, ReasonsWriteTheObservationAndThePhysicsAsPublished) {
    using W = modes::Warning;
    const ReasonCase kReasons[] = {
        {W{WarningCode::ice_below_eutectic, 2, -25.0f, -21.2f},
         "ice melting at -25 °C lies below the H2O-NaCl eutectic, -21.2 °C: impossible for "
         "water with NaCl alone; other salts (CaCl2, MgCl2) are likely"},
        {W{WarningCode::ice_above_zero, 2, 0.5f, 0.0f},
         "ice melting at 0.5 °C lies above 0 °C: a dissolved salt lowers the melting of ice, "
         "never raises it"},
        {W{WarningCode::ice_after_homogenization, 3, -15.0f, -10.0f},
         "homogenization at -15 °C lies below the final melting of ice at -10 °C: ice was left "
         "when the bubble vanished, so it is no homogenization of the liquid, and no point of "
         "the classic isochores is valid"},
        {W{WarningCode::halite_after_homogenization, 2, 300.0f, 200.0f},
         "halite dissolves at 300 °C, above the homogenization at 200 °C: the liquid is "
         "halite-saturated at TH, and the isochore starts at the halite dissolution, 300 °C"},
        {W{WarningCode::table_below_lowest_level, std::nullopt, 200.0f, 200.0f},
         "the Potter-Brown-1977 column is blank at 200 °C: the isochore lies there below the "
         "lowest pressure of its density table, 100 bar"},
        {W{WarningCode::table_above_highest_level, std::nullopt, 400.0f, 1300.0f},
         "the Potter-Brown-1977 column is blank at 400 to 1300 °C: the isochore lies there "
         "above the highest pressure of its density table, 2000 bar, and no two rows within the "
         "table give the straight line that continues it"},
        {W{WarningCode::clathrate_above_co2_hydrate, 5, 12.0f, 10.0f},
         "clathrate melting at 12 °C lies above 10 °C, the highest melting of pure CO2 hydrate: "
         "other gases (CH4, N2) in the clathrate are likely"},
        {W{WarningCode::below_water_triple_point, 1, -66.0f, 0.01f},
         "homogenization at -66 °C lies below the triple point of water, 0.01 °C, where no "
         "liquid and vapour coexist: it is no liquid-vapour homogenization, and no point of the "
         "classic isochores is valid"},
        {W{WarningCode::below_co2_triple_point, 1, -60.0f, -56.558f},
         "homogenization at -60 °C lies below the triple point of CO2, -56.558 °C, where no "
         "liquid and vapour coexist: it is no liquid-vapour homogenization, and no point of the "
         "classic isochores is valid"},
    };
    for (const ReasonCase& c : kReasons) {
        SCOPED_TRACE(modes::warning_info(c.warning.code).name);
        EXPECT_EQ(modes::warning_reason(c.warning), c.reason);
    }
    // The limits the checks compare with are those published.
    EXPECT_EQ(modes::kWaterTriplePoint, float(273.16 - 273.15));
    EXPECT_EQ(modes::kCo2TriplePoint, float(216.592 - 273.15));
}

TEST(Warnings, EachFrontEndNamesTheInclusionAndTheObservationInItsOwnWay) {
    modes::Warning w{WarningCode::ice_below_eutectic, 2, -25.0f, -21.2f, "Qtz 3"};
    const std::string reason = modes::warning_reason(w);
    EXPECT_EQ(modes::command_line_warning(w, "column 3 (Tm)"),
              "warning: inclusion \"Qtz 3\", column 3 (Tm): " + reason);
    EXPECT_EQ(modes::dialogue_warning(w), "quardo: warning: inclusion \"Qtz 3\": " + reason + "\n");
    // A row without a label, or a warning on no one column.
    w.label.clear();
    EXPECT_EQ(modes::command_line_warning(w, "column 3 (Tm)"), "warning: column 3 (Tm): " + reason);
    EXPECT_EQ(modes::command_line_warning(w, ""), "warning: " + reason);
    EXPECT_EQ(modes::dialogue_warning(w), "quardo: warning: " + reason + "\n");
    // A label is shown as every message shows a value: one line, at most 40 characters.
    w.label = "two\nlines";
    EXPECT_EQ(modes::command_line_warning(w, ""),
              "warning: inclusion \"two\uFFFDlines\": " + reason);
}

TEST(Warnings, TheClassicSalinityOfAnInclusionBelowTheEutecticStaysAsComputed) {
    // The warning changes nothing the classic equations give: -25 C still gives the 26.00 wt%
    // of the report, 25.996 by its own formula.
    const std::string_view row[] = {"a", "ice", "-25", "150"};
    const modes::Inclusion inc = modes::find_mode("hal")->compute(driver::Row(row), {});
    ASSERT_EQ(inc.warnings.size(), 1u);
    EXPECT_NE(inc.report.find(" WT PERCENT NACL:  26.00"), std::string::npos) << inc.report;
    EXPECT_EQ(inc.values.at(3),
              modes::number_text(modes::hal::salinity_W(modes::hal::LastSolid::ice, -25.0f)));
    for (const modes::IsochoreResult& r : inc.results) {
        for (const eos::IsochorePoint& p : r.isochore.points) {
            if (p.P && *p.P >= 0.0 && *p.P <= modes::hal::kTableLimit) {
                EXPECT_TRUE(p.valid) << p.T;
            }
        }
    }
}

TEST(Warnings, TheModernModelsRefuseWhatTheyCannotTreatWithThePhysics) {
    struct Case {
        const char* mode;
        std::vector<std::string_view> row;
        eos::Model model;
        const char* reason;  // the refusal's reason after "no MODEL isochore: "
    };
    const Case kCases[] = {
        {"hal",
         {"a", "ice", "-25", "150"},
         eos::Model::Driesner2007,
         "ice melting at -25 °C lies below the H2O-NaCl eutectic, -21.2 °C: impossible for "
         "water with NaCl alone; other salts (CaCl2, MgCl2) are likely"},
        {"h2o",
         {"a", "-66"},
         eos::Model::Iapws95,
         "TH lies below the triple point of water, 0.01 °C"},
        {"co2",
         {"a", "-56.56"},
         eos::Model::SpanWagner1996,
         "TH lies below the triple point of CO2, -56.558 °C"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        const eos::Model models[] = {c.model};
        modes::Request request;
        request.models = models;
        const modes::Inclusion inc = modes::find_mode(c.mode)->compute(driver::Row(c.row), request);
        EXPECT_EQ(inc.warnings.size(), 1u);
        EXPECT_TRUE(inc.results.empty());
        ASSERT_EQ(inc.refusals.size(), 1u);
        EXPECT_TRUE(inc.refusals[0].counted);
        EXPECT_TRUE(inc.refusals[0].reason.ends_with(std::string(": no ") +
                                                     std::string(eos::model_name(c.model)) +
                                                     " isochore: " + c.reason))
            << inc.refusals[0].reason;
    }
}

TEST(Warnings, BelowATriplePointEveryClassicPointIsInvalid) {
    for (const char* mode : {"h2o", "co2"}) {
        SCOPED_TRACE(mode);
        const std::string_view row[] = {"a", "-60"};
        const modes::Inclusion inc = modes::find_mode(mode)->compute(driver::Row(row), {});
        ASSERT_FALSE(inc.results.empty());
        for (const modes::IsochoreResult& r : inc.results)
            for (const eos::IsochorePoint& p : r.isochore.points) EXPECT_FALSE(p.valid) << p.T;
    }
    // At the triple point itself the classic equations keep their own ranges.
    const std::string_view at[] = {"a", "0.01"};
    const modes::Inclusion inc = modes::find_mode("h2o")->compute(driver::Row(at), {});
    EXPECT_TRUE(inc.warnings.empty());
    EXPECT_TRUE(inc.results.at(0).isochore.points.at(0).valid);
}

TEST(Warnings, TheBlankOfTheDensityTableIsGivenWhereItsColumnIsShown) {
    // Halite above TH: the report shows the Potter-Brown column, a table of Driesner alone not.
    struct Case {
        std::vector<std::string_view> row;
        std::vector<WarningCode> codes;  // with the report
    };
    const Case kCases[] = {
        // Blank at 200 C, below 100 bar.
        {{"a", "nacl", "300", "200"},
         {WarningCode::halite_after_homogenization, WarningCode::table_below_lowest_level}},
        // Blank throughout: below 100 bar at 200 and 300 C, then above 2000 bar with no
        // two rows within the table for its straight line.
        {{"a", "nacl", "350", "200"},
         {WarningCode::halite_after_homogenization, WarningCode::table_below_lowest_level,
          WarningCode::table_above_highest_level}},
        // Halite dissolving below TH: a blank of that column has no warning.
        {{"a", "nacl", "300", "320"}, {}},
    };
    const modes::ModeInfo& hal = *modes::find_mode("hal");
    const eos::Model driesner[] = {eos::Model::Driesner2007};
    modes::Request table;
    table.report = false;
    table.models = driesner;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.row[2]);
        const modes::Inclusion shown = hal.compute(driver::Row(c.row), {});
        std::vector<WarningCode> codes;
        for (const modes::Warning& w : shown.warnings) codes.push_back(w.code);
        EXPECT_EQ(codes, c.codes);
        // Each row of the report's isochore table with two numbers, the temperature and the
        // Bowers-Helgeson pressure, lies in one warning's range of temperatures (of an
        // inclusion warned of; halite below TH has blanks too, with no word).
        std::size_t blank = 0;
        std::istringstream lines(shown.report.substr(shown.report.find(" T DEG C")));
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream numbers(line);
            std::vector<float> row;
            for (float x; numbers >> x;) row.push_back(x);
            if (row.size() != 2) continue;
            ++blank;
            bool covered = false;
            for (const modes::Warning& w : shown.warnings)
                covered = covered || (modes::warning_info(w.code).model && w.value <= row[0] &&
                                      row[0] <= w.limit);
            EXPECT_TRUE(covered || c.codes.empty()) << line;
        }
        if (!c.codes.empty()) {
            EXPECT_EQ(blank > 0, codes.size() > 1);
        }
        const modes::Inclusion hidden = hal.compute(driver::Row(c.row), table);
        EXPECT_EQ(hidden.warnings.size(), c.codes.empty() ? 0u : 1u);
    }
}

}  // namespace
