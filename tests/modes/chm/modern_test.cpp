// The "chm" mode's modern model, Duan & Zhang (2006): what TH_total adds to a row, and what it
// leaves as it was.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "modes/chm/calc.h"
#include "modes/chm/mode.h"

namespace {

using modes::chm::kMode;

modes::Inclusion compute(std::vector<std::string_view> values, const modes::Request& request) {
    return kMode.compute(driver::Row(values), request);
}

const eos::Model kDuanZhang = eos::Model::DuanZhang2006;

// The classic report and isochores do not read TH_total: a row with it gives them unchanged.
TEST(ChmModern, TotalHomogenizationLeavesTheClassicReportAndIsochoresAsTheyWere) {
    const modes::Inclusion without = compute({"a", "20", "gas", "25", "0.8"}, {});
    const modes::Inclusion with = compute({"a", "20", "gas", "25", "0.8", "300"}, {});
    EXPECT_EQ(with.report, without.report);
    EXPECT_EQ(with.values, without.values);
    ASSERT_EQ(with.isochores.size(), without.isochores.size());
    for (std::size_t k = 0; k < with.isochores.size(); ++k) {
        ASSERT_EQ(with.isochores[k].points.size(), without.isochores[k].points.size());
        for (std::size_t j = 0; j < with.isochores[k].points.size(); ++j)
            EXPECT_EQ(with.isochores[k].points[j].P, without.isochores[k].points[j].P);
    }
}

// The lines of the Duan-Zhang isochore carry the bulk of Span-Wagner's CO2 and IAPWS-95 water;
// the classic equations (CO2SAT and H2OVOL) give nearly the same bulk.
TEST(ChmModern, DuanZhangLinesCarryTheBulkOfTheReferenceEquations) {
    modes::Request request;
    request.models = {&kDuanZhang, 1};
    for (const char* phase : {"liquid", "gas"}) {
        SCOPED_TRACE(phase);
        const std::vector<std::string_view> row = {"a", "20", phase, "25", "0.5", "350"};
        const modes::Inclusion modern = compute(row, request);
        const modes::Inclusion classic = compute(row, {});
        ASSERT_EQ(modern.isochores.size(), 1u);
        ASSERT_EQ(modern.model_values.size(), 1u);
        const std::vector<std::string>& v = modern.model_values[0];
        ASSERT_EQ(v.size(), kMode.inclusion_columns.size());
        for (std::size_t k = 0; k < v.size(); ++k) {
            const std::string_view column = kMode.inclusion_columns[k];
            SCOPED_TRACE(column);
            if (column == "phase" || column == "TH_C" || column == "TV_C" || column == "F" ||
                column == "rhoCO2_SW_gcm3") {
                EXPECT_EQ(v[k], classic.values[k]);
            } else {
                EXPECT_NEAR(std::stod(v[k]), std::stod(classic.values[k]),
                            0.01 * std::stod(classic.values[k]));
            }
        }
        const eos::Isochore& iso = modern.isochores[0];
        EXPECT_EQ(iso.points.front().T, 350.0);
        EXPECT_DOUBLE_EQ(*iso.rho, std::stod(v[6]));
        EXPECT_DOUBLE_EQ(*iso.V, std::stod(v[7]));
    }
}

// Each refusal names the column of its observation; a row without TH_total gets no isochore
// and the reason, counted.
TEST(ChmModern, RefusalsNameTheirColumn) {
    struct Case {
        std::vector<std::string_view> row;
        std::size_t column;
        std::string_view reason_part;
    };
    const Case kCases[] = {
        {{"a", "20", "gas", "25", "0.5"}, modes::chm::kTHtot, "no TH_total"},
        {{"a", "20", "gas", "25", "0.5", ""}, modes::chm::kTHtot, "no TH_total"},
        {{"a", "20", "gas", "25", "0.5", "25"}, modes::chm::kTHtot, "not above TV"},
        {{"a", "31.0", "gas", "25", "0.5", "300"}, modes::chm::kTH, "critical temperature"},
        {{"a", "-10", "gas", "-5", "0.5", "300"}, modes::chm::kTV, "triple point of water"},
    };
    modes::Request request;
    request.models = {&kDuanZhang, 1};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.reason_part);
        const modes::Inclusion inc = compute(c.row, request);
        EXPECT_TRUE(inc.isochores.empty());
        ASSERT_EQ(inc.refusals.size(), 1u);
        EXPECT_EQ(inc.refusals[0].column, c.column);
        EXPECT_TRUE(inc.refusals[0].counted);
        EXPECT_NE(inc.refusals[0].reason.find("no Duan-Zhang-2006 isochore: "), std::string::npos);
        EXPECT_NE(inc.refusals[0].reason.find(c.reason_part), std::string::npos)
            << inc.refusals[0].reason;
    }
}

}  // namespace
