// The isochore table: quoting, the header of each mode, and which values become lines.

#include "batch/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "batch/mode.h"

namespace {

TEST(BatchTable, QuotesFieldsThatNeedIt) {
    struct Case {
        const char* text;
        const char* field;
    };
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
    EXPECT_EQ(batch::table_header(batch::kH2oMode),
              "label,T_C,model,isochore,P_bar,rho_gcm3,V_cm3mol,TH_C,Ph_bar\n");
    EXPECT_EQ(batch::table_header(batch::kCo2Mode),
              "label,T_C,model,isochore,P_bar,rho_gcm3,TH_C,Ph_bar\n");
    EXPECT_EQ(batch::table_header(batch::kHalMode),
              "label,T_C,model,P_bar,solid,Tm_C,TH_C,W_wtpct,X_NaCl,m_molkg,rho_gcm3,V_cm3mol,"
              "Ph_bar\n");
    EXPECT_EQ(batch::table_header(batch::kChnMode),
              "label,T_C,model,P_bar,phase,TH_C,TV_C,F,Tm_C,XH2O,XCO2,XNaCl,W_wtpct,m_molkg,"
              "rho_gcm3,V_cm3mol\n");
    EXPECT_EQ(batch::table_header(batch::kChmMode),
              "label,T_C,model,P_bar,phase,TH_C,TV_C,F,XH2O,XCO2,rho_gcm3,V_cm3mol\n");
}

TEST(BatchTable, LeavesOutValuesAModelDoesNotHave) {
    batch::Inclusion inc;
    inc.series = {{0, "", {}}, {1, "", {}}};
    inc.T = {batch::Number(200.0f), batch::Number(300.00003f), batch::Number(400.0f)};
    inc.P = {batch::Number(493.5f),
             batch::Number::none(),
             batch::Number(std::numeric_limits<float>::infinity()),
             batch::Number(2033.25f),
             batch::Number(0.1f),
             batch::Number(0.1)};
    inc.columns = {"ice", "-5", "150", "7.85", "", "", "", "", ""};
    std::string out;
    batch::append_table_lines(out, batch::kHalMode, "A, b", inc);
    EXPECT_EQ(out,
              "\"A, b\",200,Potter-Brown-1977,493.5,ice,-5,150,7.85,,,,,\n"
              "\"A, b\",300,Bowers-Helgeson-1983,2033.25,ice,-5,150,7.85,,,,,\n"
              "\"A, b\",400,Potter-Brown-1977,0.1,ice,-5,150,7.85,,,,,\n"
              "\"A, b\",400,Bowers-Helgeson-1983,0.1,ice,-5,150,7.85,,,,,\n");
}

TEST(BatchTable, NumbersReadBackExactlyInTheirPrecision) {
    struct Case {
        batch::Number n;
        const char* text;
    };
    const Case kCases[] = {
        {batch::Number(0.1f), "0.1"},
        {batch::Number(0.1), "0.1"},
        {batch::Number(double(0.1f)), "0.10000000149011612"},
        {batch::Number(300.00003f), "300.00003"},
        {batch::Number(-172.72852f), "-172.72852"},
        {batch::Number(1e-7f), "1e-07"},
        {batch::Number::none(), ""},
        {batch::Number(std::nan("")), ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(batch::format_number(c.n), c.text);
    }
}

}  // namespace

namespace {

TEST(BatchModels, EachModeNamesItsModelsOnceAndDistinctly) {
    for (const batch::ModeInfo* mode : batch::all_modes()) {
        SCOPED_TRACE(mode->code);
        std::set<std::string_view> names;
        for (const batch::Model m : mode->models) {
            EXPECT_FALSE(batch::model_name(m).empty());
            EXPECT_TRUE(names.insert(batch::model_name(m)).second) << batch::model_name(m);
        }
    }
}

}  // namespace
