// Inputs as spreadsheets export them: fields separated by semicolons or tabs with decimal
// commas, decimal commas quoted in a comma-separated file, the minus sign U+2212, and labels
// that are not UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/batch_support.h"
#include "tests/batch/svg_paths.h"

namespace {

using batchtest::Result;
using batchtest::TempDir;

struct Outputs {
    Result run;
    std::string reports;
    std::string table;
};

Outputs run_on(const std::string& mode, const std::string& input, bool plot = false) {
    TempDir dir;
    batchtest::write_file(dir / "in.csv", input);
    std::vector<std::string> args = {mode, "in.csv", "--reports", "r.txt", "--csv", "t.csv"};
    if (plot) args.insert(args.end(), {"--plot", "p.svg"});
    Outputs o;
    o.run = batchtest::batch(args, dir.path());
    o.reports = batchtest::read_file(dir / "r.txt");
    o.table = batchtest::read_file(dir / "t.csv");
    if (plot) {
        EXPECT_TRUE(svgtest::stroked_paths((dir / "p.svg").string()).has_value());
    }
    return o;
}

struct FormatCase {
    const char* name;
    const char* mode;
    std::string other;  // the input as a spreadsheet of another locale writes it
    std::string comma;  // the same observations with commas and decimal points
};

const FormatCase kFormats[] = {
    {"semicolons, decimal commas, CRLF", "hal",
     "label;solid;Tm;TH\r\nQtz-1;ice;-3,5;185,2\r\n\"Qtz-2; rim, core\";nacl;212,0;165\r\n",
     "label,solid,Tm,TH\nQtz-1,ice,-3.5,185.2\n\"Qtz-2; rim, core\",nacl,212.0,165\n"},
    {"tabs, decimal commas, an empty Tm", "chn",
     "label\tTH\tphase\tTV\tF\tTm\nA1\t24,5\tliquid\t25\t0,35\t\nB1, "
     "vein\t22,1\tl\t23\t0,40\t7,8\n",
     "label,TH,phase,TV,F,Tm\nA1,24.5,liquid,25,0.35,\n\"B1, vein\",22.1,l,23,0.40,7.8\n"},
    {"semicolons with decimal points", "h2o", "label;TH;notes\nCal-1;128.4;x\nCal-2;-12,5;y\n",
     "label,TH,notes\nCal-1,128.4,x\nCal-2,-12.5,y\n"},
    {"decimal commas quoted where commas separate, pasted minus signs", "hal",
     "label,solid,Tm,TH\nQtz-1,ice,\"\u22123,5\",\"185,2\"\nQtz-2,ice,\u22121.2,142\n",
     "label,solid,Tm,TH\nQtz-1,ice,-3.5,185.2\nQtz-2,ice,-1.2,142\n"},
    {"the solids named", "hal", "label,solid,Tm,TH\nA,Halite,212,165\nB,clathrate,6.2,280\n",
     "label,solid,Tm,TH\nA,nacl,212,165\nB,clat,6.2,280\n"},
    {"tabs and blanks around fields", "chm",
     "label\tTH\tphase\tTV\tF\n Q-1 \t 21,4 \tliquid\t25\t0,30\n",
     "label,TH,phase,TV,F\nQ-1,21.4,liquid,25,0.30\n"},
};

TEST(BatchFormats, SpreadsheetFormsGiveTheOutputsOfThePlainCommaFile) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const Outputs other = run_on(c.mode, c.other);
        const Outputs comma = run_on(c.mode, c.comma);
        ASSERT_EQ(comma.run.status, 0) << comma.run.err;
        EXPECT_EQ(other.run.status, 0) << other.run.err;
        EXPECT_EQ(other.run.err, comma.run.err);
        EXPECT_FALSE(comma.reports.empty());
        EXPECT_EQ(other.reports, comma.reports);
        // The table is written with commas and decimal points whatever the input used.
        EXPECT_TRUE(other.table.starts_with("row,label,T_C,model,")) << other.table.substr(0, 40);
        EXPECT_EQ(other.table, comma.table);
    }
}

TEST(BatchFormats, LabelThatIsNotUtf8IsRepairedInEveryOutput) {
    // Latin-1 e-acute twice and the first three bytes of a four-byte character.
    const std::string label = "Qtz \xE9t\xE9 \xF0\x9F\x92";
    const std::string repaired = "Qtz \uFFFDt\uFFFD \uFFFD";
    const Outputs o = run_on("hal", "label,solid,Tm,TH\n\"" + label + "\",ice,-3.5,185.2\n", true);
    ASSERT_EQ(o.run.status, 0) << o.run.err;
    const std::vector<std::string> lines = batchtest::lines_of(o.table);
    ASSERT_GT(lines.size(), 1u);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with("2," + repaired + ",")) << lines[i];
    // The report holds the repaired label in its 40-byte field.
    EXPECT_TRUE(
        o.reports.starts_with("\n\n " + repaired + std::string(40 - repaired.size(), ' ') + "\n"))
        << o.reports.substr(0, 60);
    EXPECT_EQ(o.reports.find(label), std::string::npos);
}

}  // namespace
