// Observations that cannot be, through the real programs: the one-line warning of each check
// as quardo, quardo-batch and quardo-cross write it on standard error, the classic values
// left as computed (and invalid where the classic equations do not treat the inclusion), the
// modern model's refusal, and exit statuses that the warnings do not change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/batch_support.h"

namespace {

using batchtest::Result;
using batchtest::TempDir;

// The physics of each warning, as the checks write it.
const std::string kEutectic =
    "ice melting at -25 °C lies below the H2O-NaCl eutectic, -21.2 °C: impossible for water "
    "with NaCl alone; other salts (CaCl2, MgCl2) are likely";
const std::string kIceAboveZero =
    "ice melting at 5 °C lies above 0 °C: a dissolved salt lowers the melting of ice, never "
    "raises it";
const std::string kIceAfterTH =
    "homogenization at -15 °C lies below the final melting of ice at -10 °C: ice was left when "
    "the bubble vanished, so it is no homogenization of the liquid, and no point of the classic "
    "isochores is valid";
const std::string kHalite =
    "halite dissolves at 300 °C, above the homogenization at 200 °C: the liquid is "
    "halite-saturated at TH, and the isochore starts at the halite dissolution, 300 °C";
const std::string kBlankTable =
    "the Potter-Brown-1977 column is blank at 200 °C: the isochore lies there below the lowest "
    "pressure of its density table, 100 bar";
const std::string kClathrate =
    "clathrate melting at 12 °C lies above 10 °C, the highest melting of pure CO2 hydrate: "
    "other gases (CH4, N2) in the clathrate are likely";
std::string triple_point(const std::string& TH, const std::string& fluid, const std::string& at) {
    return "homogenization at " + TH + " °C lies below the triple point of " + fluid + ", " + at +
           " °C, where no liquid and vapour coexist: it is no liquid-vapour homogenization, and "
           "no point of the classic isochores is valid";
}

struct FrontEndCase {
    const char* name;
    const char* mode;
    std::string input;    // quardo-batch's input: the header and one row
    std::string answers;  // the same inclusion typed into quardo, its report to the screen
    // Standard error of quardo, and the lines of quardo-batch's and quardo-cross's before
    // their summaries.
    std::string dialogue;
    std::vector<std::string> batch;
    std::vector<std::string> cross;
    bool refused = false;          // the classic calculation leaves the row out
    bool classic_invalid = false;  // no classic point is valid
};

const FrontEndCase kCases[] = {
    {"ice below the eutectic",
     "hal",
     "label,solid,Tm,TH\ncold,ice,-25,150\n",
     "cold\nn\ni\n-25\n150\n3\nn\n",
     "quardo: warning: inclusion \"cold\": " + kEutectic + "\n",
     {"in.csv:2: warning: inclusion \"cold\", column 3 (Tm): " + kEutectic},
     {"t.csv:2: warning: inclusion \"cold\", column 9 (Tm_C): " + kEutectic}},
    // The dialogue asks again after the refused answer, and takes -5.
    {"ice above 0 °C",
     "hal",
     "label,solid,Tm,TH\nwarm,ice,5,150\n",
     "warm\nn\ni\n5\n-5\n150\n3\nn\n",
     "quardo: warning: inclusion \"warm\": " + kIceAboveZero + "\n",
     {"in.csv:2: warning: inclusion \"warm\", column 3 (Tm): " + kIceAboveZero,
      "in.csv:2: column 3 (Tm): 5 gives no salinity from 0 to 100 wt% NaCl for ice"},
     {},
     true},
    {"homogenization below the ice melting",
     "hal",
     "label,solid,Tm,TH\nB,ice,-10,-15\n",
     "B\nn\ni\n-10\n-15\n3\nn\n",
     "quardo: warning: inclusion \"B\": " + kIceAfterTH + "\n",
     {"in.csv:2: warning: inclusion \"B\", column 4 (TH): " + kIceAfterTH},
     {"t.csv:2: warning: inclusion \"B\", column 10 (TH_C): " + kIceAfterTH},
     false,
     true},
    // The blank of the Potter-Brown column is the report's and the table's, not the crossings'.
    {"halite dissolving above TH",
     "hal",
     "label,solid,Tm,TH\nC,nacl,300,200\n",
     "C\nn\nn\n300\n200\n3\nn\n",
     "quardo: warning: inclusion \"C\": " + kHalite +
         "\nquardo: warning: inclusion \"C\": " + kBlankTable + "\n",
     {"in.csv:2: warning: inclusion \"C\", column 3 (Tm): " + kHalite,
      "in.csv:2: warning: inclusion \"C\": " + kBlankTable},
     {"t.csv:2: warning: inclusion \"C\", column 9 (Tm_C): " + kHalite}},
    {"clathrate above the CO2 hydrate",
     "chn",
     "label,TH,phase,TV,F,Tm\nX,20,l,25,0.3,12\n",
     "X\n20\nl\n25\n0.3\ny\n12\n5\n3\nn\n",
     "quardo: warning: inclusion \"X\": " + kClathrate + "\n",
     {"in.csv:2: warning: inclusion \"X\", column 6 (Tm): " + kClathrate,
      "in.csv:2: column 6 (Tm): the clathrate melting temperature 12 does not lie between "
      "-29.361 and 10 °C"},
     {},
     true},
    {"water below its triple point",
     "h2o",
     "label,TH\nA,-273.14\n",
     "A\n-273.14\n3\nn\n",
     "quardo: warning: inclusion \"A\": " + triple_point("-273.14", "water", "0.01") + "\n",
     {"in.csv:2: warning: inclusion \"A\", column 2 (TH): " +
      triple_point("-273.14", "water", "0.01")},
     {"t.csv:2: warning: inclusion \"A\", column 10 (TH_C): " +
      triple_point("-273.14", "water", "0.01")},
     false,
     true},
    {"CO2 below its triple point",
     "co2",
     "label,TH\nG,-60\n",
     "G\n-60\n3\nn\n",
     "quardo: warning: inclusion \"G\": " + triple_point("-60", "CO2", "-56.558") + "\n",
     {"in.csv:2: warning: inclusion \"G\", column 2 (TH): " +
      triple_point("-60", "CO2", "-56.558")},
     {"t.csv:2: warning: inclusion \"G\", column 9 (TH_C): " +
      triple_point("-60", "CO2", "-56.558")},
     false,
     true},
    {"the CO2 of a CO2-water inclusion below its triple point",
     "chm",
     "label,TH,phase,TV,F\nM,-60,l,25,0.3\n",
     "M\n-60\nl\n25\n0.3\n3\nn\n",
     "quardo: warning: inclusion \"M\": " + triple_point("-60", "CO2", "-56.558") + "\n",
     {"in.csv:2: warning: inclusion \"M\", column 2 (TH): " +
      triple_point("-60", "CO2", "-56.558")},
     {"t.csv:2: warning: inclusion \"M\", column 8 (TH_C): " +
      triple_point("-60", "CO2", "-56.558")},
     false,
     true},
    // What can be observed gets no word.
    {"a possible inclusion",
     "hal",
     "label,solid,Tm,TH\nQtz-1,ice,-3.5,185.2\n",
     "Qtz-1\nn\ni\n-3.5\n185.2\n3\nn\n",
     "",
     {},
     {}},
};

TEST(WarningsEndToEnd, EachFrontEndWritesTheWarningOnStandardErrorAndChangesNothingElse) {
    for (const FrontEndCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // quardo: the warning on standard error, the transcript and report without it.
        const Result typed = batchtest::interactive(c.mode, c.answers, dir.path());
        EXPECT_EQ(typed.status, 0) << typed.out;
        EXPECT_EQ(typed.err, c.dialogue);
        EXPECT_EQ(typed.out.find("warning"), std::string::npos);

        // quardo-batch: a line for each warning, before the row's other messages, and the
        // exit status of the rows' refusals alone.
        batchtest::write_file(dir / "in.csv", c.input);
        const Result batch = batchtest::batch(
            {c.mode, "in.csv", "--csv", "t.csv", "--reports", "r.txt"}, dir.path());
        EXPECT_EQ(batch.status, c.refused ? 2 : 0) << batch.err;
        std::vector<std::string> lines = batchtest::lines_of(batch.err);
        ASSERT_FALSE(lines.empty());
        lines.pop_back();  // the summary
        EXPECT_EQ(lines, c.batch);
        if (c.refused) continue;

        // The classic values of the table: every point invalid, or each by its own range.
        const batchtest::Table table(batchtest::read_file(dir / "t.csv"));
        ASSERT_FALSE(table.rows.empty());
        std::size_t valid = 0;
        for (std::size_t r = 0; r < table.rows.size(); ++r) valid += table.at(r, "valid") == "true";
        if (c.classic_invalid)
            EXPECT_EQ(valid, 0u);
        else
            EXPECT_GT(valid, 0u);
        // The report the table's run wrote is the dialogue's, byte for byte.
        const std::string report = batchtest::read_file(dir / "r.txt");
        ASSERT_FALSE(report.empty());
        EXPECT_NE(typed.out.find(report), std::string::npos);

        // quardo-cross on that table: the same warning, on the inclusion's first line.
        const Result cross = batchtest::cross({"t.csv"}, dir.path());
        EXPECT_EQ(cross.status, 0) << cross.err;
        std::vector<std::string> cross_lines;
        for (const std::string& line : batchtest::lines_of(cross.err))
            if (!line.starts_with("quardo-cross: ")) cross_lines.push_back(line);
        EXPECT_EQ(cross_lines, c.cross);

        // The same on the table written in K and MPa, the observations' columns named in K.
        const Result in_k = batchtest::batch({c.mode, "in.csv", "--csv", "k.csv", "--pressure-unit",
                                              "MPa", "--temperature-unit", "K"},
                                             dir.path());
        ASSERT_EQ(in_k.status, 0) << in_k.err;
        std::vector<std::string> k_expected;
        for (std::string line : c.cross) {
            line.replace(0, 5, "k.csv");
            const std::size_t unit = line.find("_C): ");
            if (unit != std::string::npos) line.replace(unit, 2, "_K");
            k_expected.push_back(line);
        }
        std::vector<std::string> k_lines;
        const Result k_cross = batchtest::cross({"k.csv"}, dir.path());
        for (const std::string& line : batchtest::lines_of(k_cross.err))
            if (!line.starts_with("quardo-cross: ")) k_lines.push_back(line);
        EXPECT_EQ(k_lines, k_expected);
    }
}

TEST(WarningsEndToEnd, TheIssuesWaterInclusionKeepsItsClassicNumbersAndLosesItsValidity) {
    // TH -273.14 C: the classic saturation gives Ph 2.5e+16 bar and a liquid of 1e-06 g/cm3, as
    // it always did; none of its points is valid now, and the table is still written whole.
    TempDir dir;
    batchtest::write_file(dir / "in.csv", "label,TH\nA,-273.14\n");
    const Result r = batchtest::batch({"h2o", "in.csv", "--csv", "t.csv"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const batchtest::Table t(batchtest::read_file(dir / "t.csv"));
    ASSERT_EQ(t.rows.size(), 112u);  // 28 temperatures, four isochores
    EXPECT_TRUE(t.at(0, "Ph_bar").starts_with("2.535")) << t.at(0, "Ph_bar");
    EXPECT_EQ(t.at(0, "rho_gcm3"), "1e-06");
    for (std::size_t k = 0; k < t.rows.size(); ++k) EXPECT_EQ(t.at(k, "valid"), "false") << k;
}

struct ModernCase {
    const char* mode;
    const char* model;
    std::string input;
    std::string refusal;  // the model's message, after the warning
};

TEST(WarningsEndToEnd, AModernModelRefusesItsRowsWithThePhysicsAndTheOthersStay) {
    const ModernCase kModern[] = {
        {"hal", "all", "label,solid,Tm,TH\ncold,ice,-25,150\n",
         "in.csv:2: column 3 (Tm): -25: no Driesner isochore: " + kEutectic},
        {"h2o", "all", "label,TH\nA,-66\n",
         "in.csv:2: column 2 (TH): -66: no IAPWS-95 isochore: TH lies below the triple point of "
         "water, 0.01 °C"},
        {"co2", "all", "label,TH\nG,-60\n",
         "in.csv:2: column 2 (TH): -60: no Span-Wagner isochore: TH lies below the triple point "
         "of CO2, -56.558 °C"},
    };
    for (const ModernCase& c : kModern) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        batchtest::write_file(dir / "in.csv", c.input);
        const Result r =
            batchtest::batch({c.mode, "in.csv", "--csv", "t.csv", "--model", c.model}, dir.path());
        // Refused by the model asked for: status 2, as for a refusal of its ranges.
        EXPECT_EQ(r.status, 2);
        const std::vector<std::string> lines = batchtest::lines_of(r.err);
        ASSERT_EQ(lines.size(), 3u) << r.err;
        EXPECT_TRUE(lines[0].starts_with("in.csv:2: warning: ")) << lines[0];
        EXPECT_EQ(lines[1], c.refusal);
        // The classic rows are all there.
        const batchtest::Table t(batchtest::read_file(dir / "t.csv"));
        EXPECT_FALSE(t.rows.empty());
    }
}

}  // namespace
