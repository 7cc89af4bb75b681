// The isochore table: quoting, the header of each mode, and which values become lines.

#include "batch/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "eos/minerals/hp2011.h"
#include "modes/chm/mode.h"
#include "modes/chn/mode.h"
#include "modes/co2/mode.h"
#include "modes/h2o/mode.h"
#include "modes/hal/mode.h"
#include "modes/registry.h"

namespace {

TEST(BatchTable, QuotesFieldsThatNeedIt) {
    struct Case {
        const char* text;
        const char* field;
    };
    // A comma, a double quote or a space at either end makes the field quoted, and an inner quote
    // is written twice: the "big" one, with its quotes, ends up between outer quotes with ""
    // around big. An empty text stays bare, without a pair of quotes.
    constexpr Case kCases[] = {
        {"plain", "plain"},
        {"Qtz 3, core", "\"Qtz 3, core\""},
        {"the \"big\" one", "\"the \"\"big\"\" one\""},
        {" padded ", "\" padded \""},
        {"", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(batch::csv_field(c.text), c.field);
    }
}

TEST(BatchTable, HeaderNamesTheModesColumns) {
    EXPECT_EQ(batch::table_header({&modes::h2o::kMode}),
              "row,label,T_C,model,isochore,P_bar,valid,rho_gcm3,V_cm3mol,TH_C,Ph_bar\n");
    // Without a list of models the CO2 table has no V_cm3mol, while the water table above has it.
    EXPECT_EQ(batch::table_header({&modes::co2::kMode}),
              "row,label,T_C,model,isochore,P_bar,valid,rho_gcm3,TH_C,Ph_bar\n");
    EXPECT_EQ(batch::table_header({&modes::hal::kMode}),
              "row,label,T_C,model,isochore,P_bar,valid,solid,Tm_C,TH_C,W_wtpct,X_NaCl,m_molkg,"
              "rho_gcm3,V_cm3mol,Ph_bar\n");
    // The two CO2-water tables have no isochore column; their phase column follows valid instead.
    EXPECT_EQ(batch::table_header({&modes::chn::kMode}),
              "row,label,T_C,model,P_bar,valid,phase,TH_C,TV_C,F,Tm_C,XH2O,XCO2,XNaCl,W_wtpct,"
              "m_molkg,rho_gcm3,V_cm3mol,rhoCO2_SW_gcm3\n");
    EXPECT_EQ(batch::table_header({&modes::chm::kMode}),
              "row,label,T_C,model,P_bar,valid,phase,TH_C,TV_C,F,XH2O,XCO2,rho_gcm3,V_cm3mol,"
              "rhoCO2_SW_gcm3\n");
    // With a modern model the CO2 table gains the molar volume; the others stay.
    const eos::Model sw[] = {eos::Model::SpanWagner1996};
    // Two models are passed so that the check covers a list that is not empty but still adds no
    // column.
    const eos::Model classic[] = {eos::Model::Iupac1976, eos::Model::Co2Mrk};
    // V_cm3mol goes in right after rho_gcm3, so TH_C and Ph_bar each move one place to the right.
    EXPECT_EQ(batch::table_header({&modes::co2::kMode, sw}),
              "row,label,T_C,model,isochore,P_bar,valid,rho_gcm3,V_cm3mol,TH_C,Ph_bar\n");
    EXPECT_EQ(batch::table_header({&modes::co2::kMode, classic}),
              batch::table_header({&modes::co2::kMode}));
    const eos::Model iapws[] = {eos::Model::Iapws95};
    EXPECT_EQ(batch::table_header({&modes::h2o::kMode, iapws}),
              batch::table_header({&modes::h2o::kMode}));
}

TEST(BatchTable, EveryHeaderNamesListedColumnsEachOnce) {
    // Whatever the mode, models and interpretation: a name twice would make the table
    // unreadable by quardo-cross, and a name outside the list untyped for Python and the page.
    std::set<std::string_view> listed;
    // The insertion also tests the list itself: a name that stands twice in kColumns fails here,
    // before a header is looked at.
    for (const modes::ColumnInfo& c : modes::kColumns) EXPECT_TRUE(listed.insert(c.name).second);
    // A host mineral and a number of draws are set so that the loop below also sees the header of
    // an interpreted table, next to that of a default Interpretation.
    modes::Interpretation interpreted;
    interpreted.host = eos::minerals::mineral("quartz");
    interpreted.draws = 10;
    for (const modes::ModeInfo* mode : modes::all_modes()) {
        // All models of the mode go in together, so that columns which only some of them bring are
        // checked as well.
        std::vector<eos::Model> all;
        for (const modes::ModelEntry& m : mode->models) all.push_back(m.model);
        for (const modes::Interpretation& how : {modes::Interpretation{}, interpreted}) {
            std::string header = batch::table_header({mode, all, how});
            SCOPED_TRACE(header);
            // Drops the newline that ends the header; otherwise the last name would carry it and
            // not be found in the list.
            header.pop_back();
            std::set<std::string> seen;
            std::size_t start = 0;
            // At the last name find returns npos, min turns that into the header's size, and start
            // ends up one past it, which stops the loop. For "a,b" start runs 0, 2, 4. The <= lets
            // a trailing comma show up as an empty name instead of passing unseen.
            while (start <= header.size()) {
                const std::size_t comma = std::min(header.find(',', start), header.size());
                const std::string name = header.substr(start, comma - start);
                EXPECT_TRUE(listed.count(name)) << name;
                EXPECT_TRUE(seen.insert(name).second) << name;
                start = comma + 1;
            }
        }
    }
}

TEST(BatchTable, LinesOfAModelOutsideTheReportCarryItsOwnValues) {
    // A classic and a modern isochore of one CO2 inclusion: each line its own density, molar
    // volume and homogenization pressure.
    const std::vector<eos::Isochore> isochores = {
        {eos::Model::Iupac1976,
         eos::Phase::liquid,
         eos::Precision::Double,
         {{20.0, 57.4}, {50.0, 200.5}},
         0.77,
         57.2},
        {eos::Model::SpanWagner1996,
         eos::Phase::liquid,
         eos::Precision::Double,
         {{20.0, 57.29}, {25.0, 100.25}},
         0.773,
         56.9},
    };
    modes::Inclusion inc;
    inc.results.push_back({isochores[0]});
    // This result brings its own TH and Ph texts, which its lines show in place of the
    // inclusion's; the result above has none and falls back on inc.values.
    inc.results.push_back({isochores[1], {"20", "57.29"}});
    inc.values = {"20", "57.4"};
    // The list decides the columns, and Span-Wagner in it brings V_cm3mol. Co2Mrk is listed but
    // has no result in the inclusion, so it gives no line.
    const eos::Model all[] = {eos::Model::Iupac1976, eos::Model::Co2Mrk,
                              eos::Model::SpanWagner1996};
    std::string out;
    batch::append_table_lines(out, {&modes::co2::kMode, all}, 7, "g", inc);
    // Lines are merged by temperature, not written model after model: 20 has both models in the
    // order of the results, 25 only Span-Wagner, 50 only IUPAC-1976. Density and molar volume come
    // from each isochore, the last two fields from the values.
    EXPECT_EQ(out,
              "7,g,20,IUPAC-1976,liquid,57.4,true,0.77,57.2,20,57.4\n"
              "7,g,20,Span-Wagner,liquid,57.29,true,0.773,56.9,20,57.29\n"
              "7,g,25,Span-Wagner,liquid,100.25,true,0.773,56.9,20,57.29\n"
              "7,g,50,IUPAC-1976,liquid,200.5,true,0.77,57.2,20,57.4\n");
}

TEST(BatchTable, LeavesOutValuesAModelDoesNotHave) {
    // Rows at 200, 300.00003 and 400 C: Potter-Brown in single precision with an infinite
    // pressure at 300 and an extrapolated one at 400, MRK in double precision with no value
    // at 200.
    const double T[] = {double(200.0f), double(300.00003f), double(400.0f)};
    // Six points give four lines: the infinite pressure and the missing one are dropped, while the
    // point marked false keeps its line with valid set to false.
    const std::vector<eos::Isochore> isochores = {
        {eos::Model::PotterBrown1977,
         eos::Phase::liquid,
         eos::Precision::Single,
         {{T[0], double(493.5f)},
          {T[1], double(std::numeric_limits<float>::infinity())},
          {T[2], double(0.1f), false}}},
        {eos::Model::BowersHelgeson1983,
         eos::Phase::liquid,
         eos::Precision::Double,
         {{T[0], std::nullopt}, {T[1], double(2033.25f)}, {T[2], 0.1}}},
    };
    modes::Inclusion inc;
    for (const eos::Isochore& iso : isochores) inc.results.push_back({iso});
    // One text for each column from solid to Ph_bar, nine in all; the empty ones must still come
    // out as empty fields, or later columns would shift.
    inc.values = {"ice", "-5", "150", "7.85", "", "", "", "", ""};
    std::string out;
    batch::append_table_lines(out, {&modes::hal::kMode}, 12, "A, b", inc);
    // The label is quoted because of its comma. T_C reads 300 although the point lies at
    // 300.00003, and 0.1f from the single-precision model reads 0.1 like the double beside it.
    EXPECT_EQ(out,
              "12,\"A, b\",200,Potter-Brown-1977,liquid,493.5,true,ice,-5,150,7.85,,,,,\n"
              "12,\"A, b\",300,Bowers-Helgeson-1983,liquid,2033.25,true,ice,-5,150,7.85,,,,,\n"
              "12,\"A, b\",400,Potter-Brown-1977,liquid,0.1,false,ice,-5,150,7.85,,,,,\n"
              "12,\"A, b\",400,Bowers-Helgeson-1983,liquid,0.1,true,ice,-5,150,7.85,,,,,\n");
}

TEST(BatchTable, NumbersReadBackExactlyInTheirPrecision) {
    struct Case {
        std::optional<double> value;
        eos::Precision precision;
        const char* text;
    };
    // The precision decides how many digits are needed to read the same number back: 0.1f is 0.1
    // as a float, but as a double it takes 0.10000000149011612. A missing value and a NaN both
    // give an empty text.
    const Case kCases[] = {
        {double(0.1f), eos::Precision::Single, "0.1"},
        {0.1, eos::Precision::Double, "0.1"},
        {double(0.1f), eos::Precision::Double, "0.10000000149011612"},
        {double(300.00003f), eos::Precision::Single, "300.00003"},
        {double(-172.72852f), eos::Precision::Single, "-172.72852"},
        {double(1e-7f), eos::Precision::Single, "1e-07"},
        {std::nullopt, eos::Precision::Single, ""},
        {std::nan(""), eos::Precision::Double, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(modes::number_text(c.value, c.precision), c.text);
    }
}

}  // namespace

namespace {

TEST(BatchModels, EachModeNamesItsModelsOnceAndDistinctly) {
    for (const modes::ModeInfo* mode : modes::all_modes()) {
        SCOPED_TRACE(mode->code);
        // The set is made anew for each mode, so two modes may share a model's name, but within
        // one mode a name must point to a single model.
        std::set<std::string_view> names;
        for (const modes::ModelEntry& m : mode->models) {
            EXPECT_FALSE(eos::model_name(m.model).empty());
            EXPECT_TRUE(names.insert(eos::model_name(m.model)).second) << eos::model_name(m.model);
        }
    }
}

}  // namespace
