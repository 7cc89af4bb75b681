// The Raman isochore of a "co2" row: its points against the Span-Wagner pressure at the
// densimeter's density, its start at the TH whose saturated density is that density, the
// lines outside the densimeter's range, densities without a homogenization, and the rows a
// run without a densimeter cannot take.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "driver/fields.h"
#include "eos/co2/densimeter.h"
#include "eos/co2/span_wagner.h"
#include "eos/helmholtz/helmholtz.h"
#include "modes/co2/calc.h"
#include "modes/co2/mode.h"

namespace {

using modes::co2::kMode;

// A request for the table of the Raman isochores alone, every 50 C up to 500 C.
modes::Request table_request(const eos::co2::Densimeter& densimeter) {
    modes::Request r;
    r.report = false;
    r.options.step = 50.0;
    r.options.tmax = 500.0;
    r.options.densimeter = &densimeter;
    return r;
}

modes::Inclusion compute(std::vector<std::string_view> values, const modes::Request& request) {
    values.resize(std::size(modes::co2::kColumns));
    return kMode.compute(driver::Row(values), request);
}

const eos::Isochore* raman_isochore(const modes::Inclusion& inc) {
    for (const modes::IsochoreResult& r : inc.results)
        if (r.isochore.source == eos::DensitySource::Raman) return &r.isochore;
    return nullptr;
}

TEST(Co2Raman, IsochoreIsSpanWagnerAtTheDensimetersDensityFromItsHomogenization) {
    const eos::co2::Densimeter wang = *eos::co2::preset_densimeter("Wang-2011");
    const eos::helmholtz::Fluid& f = eos::co2::span_wagner();
    for (const char* delta : {"103.12", "104.00", "104.71", "105.1"}) {
        SCOPED_TRACE(delta);
        const modes::Inclusion inc = compute({"Q", "", "", delta}, table_request(wang));
        const eos::Isochore* iso = raman_isochore(inc);
        ASSERT_NE(iso, nullptr);
        EXPECT_EQ(iso->model, eos::Model::SpanWagner1996);
        const double rho = eos::co2::density(wang, std::stod(delta));
        EXPECT_EQ(*iso->rho, rho);
        EXPECT_NEAR(*iso->V * rho, f.M, 1e-12 * f.M);
        EXPECT_EQ(iso->phase, 1e3 * rho >= f.rhoc ? eos::Phase::liquid : eos::Phase::vapour);
        // It homogenizes where the saturated density of its phase is its own.
        const double THK = iso->start->T + 273.15;
        const std::optional<eos::helmholtz::Saturation> s = eos::helmholtz::saturation(f, THK);
        ASSERT_TRUE(s);
        const double rho_sat = *iso->phase == eos::Phase::liquid ? s->rho_liquid : s->rho_vapour;
        EXPECT_NEAR(1e-3 * rho_sat, rho, 1e-9 * rho);
        EXPECT_NEAR(iso->start->P, 10.0 * s->p, 1e-9 * iso->start->P);
        // The first point is that state, then p(rho, T) at the multiples of 50 C above TH.
        ASSERT_GE(iso->points.size(), 2u);
        EXPECT_EQ(iso->points[0].T, iso->start->T);
        EXPECT_EQ(*iso->points[0].P, iso->start->P);
        for (std::size_t k = 1; k < iso->points.size(); ++k) {
            const eos::IsochorePoint& p = iso->points[k];
            EXPECT_EQ(std::fmod(p.T, 50.0), 0.0);
            EXPECT_GT(p.T, iso->start->T);
            EXPECT_NEAR(*p.P, 10.0 * eos::helmholtz::pressure(f, 1e3 * rho, p.T + 273.15),
                        1e-12 * *p.P);
            EXPECT_TRUE(p.valid);
        }
        EXPECT_EQ(iso->points.back().T, 500.0);
        // TH_C, Ph_bar and raman_delta on its lines.
        const std::vector<std::string>& values = inc.results.back().values;
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(std::stod(values[0]), iso->start->T);
        EXPECT_EQ(std::stod(values[1]), iso->start->P);
        EXPECT_EQ(std::stod(values[2]), std::stod(delta));
        EXPECT_TRUE(inc.refusals.empty());
    }
}

TEST(Co2Raman, ASplittingOutsideTheDensimetersRangeGivesLinesThatAreNotValid) {
    const eos::co2::Densimeter wang = *eos::co2::preset_densimeter("Wang-2011");
    for (const char* delta : {"102.84", "105.2"}) {
        SCOPED_TRACE(delta);
        const modes::Inclusion inc = compute({"Q", "", "", delta}, table_request(wang));
        const eos::Isochore* iso = raman_isochore(inc);
        ASSERT_NE(iso, nullptr);
        for (const eos::IsochorePoint& p : iso->points) EXPECT_FALSE(p.valid);
        ASSERT_EQ(inc.refusals.size(), 1u);
        EXPECT_FALSE(inc.refusals[0].counted);
        EXPECT_EQ(inc.refusals[0].column, modes::co2::kRamanDelta);
        EXPECT_NE(inc.refusals[0].reason.find("outside the range of densimeter Wang-2011, "
                                              "102.853 to 105.191 cm-1"),
                  std::string::npos)
            << inc.refusals[0].reason;
    }
}

TEST(Co2Raman, ADensityBeyondTheTriplePointHasNoIsochore) {
    // Song-2009 gives 1.185 g/cm3 at 105.7 cm-1, above liquid CO2 at its triple point
    // (1.1785 g/cm3); Wang-2011 gives -0.069 g/cm3 at 102.5 cm-1.
    const struct {
        const char* densimeter;
        const char* delta;
        const char* words;
    } cases[] = {
        {"Song-2009", "105.7", "lies above that of liquid CO2 at its triple point, 1.1785 g/cm3"},
        {"Wang-2011", "102.5", "lies below that of CO2 vapour at its triple point, 0.0138 g/cm3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        const eos::co2::Densimeter d = *eos::co2::preset_densimeter(c.densimeter);
        const modes::Inclusion inc = compute({"Q", "", "", c.delta}, table_request(d));
        EXPECT_EQ(raman_isochore(inc), nullptr);
        ASSERT_FALSE(inc.refusals.empty());
        const modes::ModelRefusal& r = inc.refusals.back();
        EXPECT_TRUE(r.counted);
        EXPECT_EQ(r.model, eos::Model::SpanWagner1996);
        EXPECT_EQ(r.reason.find(std::string(c.delta) + ": no Span-Wagner isochore: "), 0u)
            << r.reason;
        EXPECT_NE(r.reason.find(c.words), std::string::npos) << r.reason;
    }
}

TEST(Co2Raman, RowsTheRequestCannotTakeAreRefused) {
    const eos::co2::Densimeter wang = *eos::co2::preset_densimeter("Wang-2011");
    // A table without a densimeter: the run cannot go on.
    modes::Request no_densimeter = table_request(wang);
    no_densimeter.options.densimeter = nullptr;
    try {
        compute({"Q", "", "", "104.0"}, no_densimeter);
        ADD_FAILURE() << "not refused";
    } catch (const driver::Refused& r) {
        EXPECT_TRUE(r.ends_run);
        EXPECT_EQ(r.column, modes::co2::kRamanDelta);
        EXPECT_NE(r.reason.find("a published one, Wang-2011 or Song-2009"), std::string::npos);
        EXPECT_NE(r.reason.find("delta,T_C,P_bar"), std::string::npos);
    }
    // A report alone needs TH; a row needs TH or the splitting.
    modes::Request report;
    report.isochores = false;
    report.values = false;
    for (const auto& [values, request] :
         {std::pair{std::vector<std::string_view>{"Q", "", "", "104.0"}, report},
          std::pair{std::vector<std::string_view>{"Q", "", "", ""}, table_request(wang)}}) {
        try {
            compute(values, request);
            ADD_FAILURE() << "not refused";
        } catch (const driver::Refused& r) {
            EXPECT_FALSE(r.ends_run);
            EXPECT_EQ(r.column, modes::co2::kTH);
        }
    }
    // A report of a row with both takes TH and leaves the splitting alone.
    EXPECT_FALSE(compute({"Q", "20", "liquid", "104.0"}, report).report.empty());
    // An unreadable splitting is the row's fault (a comma between two digits is a decimal
    // mark, two of them are not).
    try {
        compute({"Q", "", "", "104,7,1"}, table_request(wang));
        ADD_FAILURE() << "not refused";
    } catch (const driver::Refused& r) {
        EXPECT_FALSE(r.ends_run);
        EXPECT_EQ(r.column, modes::co2::kRamanDelta);
    }
}

}  // namespace
