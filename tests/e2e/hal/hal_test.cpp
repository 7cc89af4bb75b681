// The water-salt mode end to end: the three salinity branches, the isochore ladder, the
// solid question, refused melting temperatures and the three report destinations.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using e2e::pad40;
using e2e::value_after;

// The text goes to the program as its standard input, one answer per line, so the order of lines
// in a .answers file must follow the order of the prompts.
std::string answers(const std::string& name) {
    return e2e::read_file(e2e::e2e_file("hal/" + name + ".answers"));
}

// A free-form number field as the echo lines show it: a blank and 17 columns.
std::string field17(const std::string& digits) {
    // The digits must not exceed 17 characters, because the unsigned subtraction would wrap round
    // and ask for a huge string. "5.0000000" has 9 characters, so it gets 8 blanks of padding
    // behind the leading one.
    return " " + std::string(17 - digits.size(), ' ') + digits;
}

// No newline at the end: the typed answer appears on the same line, so a test can append "n\n" to
// match the prompt together with its answer.
const std::string kMoreData = " DO YOU HAVE MORE DATA ? (Y/N)";
const std::string kScreenChoice = " Value entered   :          3.0000000\n";
// Compared with whole lines in rows_of, so a change of a single blank in the program's heading
// makes the rows vanish from these tests.
const std::string kHeading = " T DEG C    P(BARS)    P(BARS)";
const std::string kRefused =
    " THAT TEMPERATURE GIVES NO SALINITY FROM 0 TO 100 WT PERCENT NACL. TRY AGAIN.";

// The report shown on the screen after the n-th choice of 3 (counted from 0).
std::string screen_report(const std::string& out, int n = 0) {
    // The qualified name is required: unqualified, it would find this two-parameter wrapper and
    // not the helper that takes the markers.
    return e2e::screen_report(out, kScreenChoice, kMoreData, n);
}

// The isochore rows: the lines after the column heading.
std::vector<std::string> rows_of(const std::string& report) {
    std::vector<std::string> lines = e2e::lines_of(report);
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != kHeading) ++i;
    // A report without the heading gives the same empty result as a heading with nothing below it.
    // A test that expects no rows must therefore check the heading itself.
    if (i == lines.size()) return {};
    // Everything down to the end of the report counts as a row, so a line added after the table
    // would show up as an extra entry in temperatures_of.
    return std::vector<std::string>(lines.begin() + long(i) + 1, lines.end());
}

// The temperature column of every row, as written (F7.0 after the leading blank).
std::vector<std::string> temperatures_of(const std::vector<std::string>& rows) {
    std::vector<std::string> t;
    for (const std::string& r : rows) t.push_back(r.substr(0, 8));
    return t;
}

// The expected temperature column, in steps of 100 with both ends included. ladder(200, 1300) has
// 12 entries, and a start above the end gives none.
std::vector<std::string> ladder(int from, int to) {
    std::vector<std::string> t;
    for (int c = from; c <= to; c += 100) {
        std::string s = std::to_string(c) + ".";
        // Right-aligned in 8 characters to equal what temperatures_of cuts out: "0." gets 6 blanks
        // and "1300." gets 3.
        t.push_back(std::string(8 - s.size(), ' ') + s);
    }
    return t;
}

const std::vector<std::string> kLabelDialogue = {
    " ENTER THE IDENTIFICATION LABEL FOR THIS INCLUSION,",
    " PLEASE.NO MORE THAN 40 CHARACTERS(INCLUDING BLANKS)",
};

// Each line gets its newline, the last one too, so a block compared as a prefix must also end
// where a line ends.
std::string lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

// Answering yes to the clathrate question leads straight from the melting temperature to the
// homogenization temperature. The test pins the dialogue from its first byte, then the report's
// opening block, the salinity and the rows.
TEST(HalEndToEnd, ClathrateBranchAsksOneMeltingTemperature) {
    const e2e::Run r = e2e::run_mode("hal", answers("clathrate"));
    // A failed run stops the test here and shows standard error, since the comparisons below would
    // only add noise.
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dialogue =
        lines(kLabelDialogue) + lines({
                                    " Now enter inclusion label  : clathrate inclusion",
                                    "  String entered   : " + pad40("clathrate inclusion"),
                                    " DO YOU HAVE A CLATHRATE MELTING TEMPERATURE",
                                    " TO USE FOR THE SALINITY CALCULATION?",
                                    "  Answer (yes/no)  :  y",
                                    " String entered   : " + pad40("YES"),
                                    "  WHAT IS IT? DEGREES C PLEASE  :  5",
                                    " Value entered        : " + field17("5.0000000"),
                                    " ENTER FINAL HOMOGENIZATION TEMP.  : 250",
                                    " Value entered        : " + field17("250.0000000"),
                                    "  Select one of the following ",
                                });
    // Comparing a prefix with EXPECT_EQ, rather than searching for it, proves that nothing comes
    // before the dialogue and prints both texts when they differ.
    EXPECT_EQ(r.out.substr(0, dialogue.size()), dialogue);
    EXPECT_EQ(r.out.find("WHICH PHASE DISAPPEARED LAST?"), std::string::npos);

    const std::string report = screen_report(r.out);
    const std::vector<std::string> head = {
        "",
        "",
        " " + pad40("clathrate inclusion"),
        " PROPERTIES AT LOW TEMPERATURES",
        " THE DATA PRINTED BELOW ARE APPROXIMATE.",
        " THEY HAVE BEEN CALCULATED AS IF CO2 WERE ZERO.",
        " IF A VOLUME FRACTION CAN BE ESTIMATED FOR CO2",
        " AND IF THE HOMOGENIZATION TEMPERATURE FOR THE",
        " CO2-RICH PHASE IS KNOWN, THE PROGRAM ZUVUDI",
        " SHOULD BE USED INSTEAD.",
        "",
        " THE CLATHRATE MELTING TEMPERATURE IS:   5.000",
        "",
        " PROPERTIES ON HOMOGENIZATION TO LIQUID",
        " HOMOGENIZATION TEMPERATURE:  250.000",
    };
    EXPECT_EQ(report.substr(0, lines(head).size()), lines(head));
    // The salinity comes from the clathrate temperature here, so the report must not carry the
    // liquidus line that the ice and halite branches print.
    EXPECT_EQ(report.find("LIQUIDUS"), std::string::npos);
    // W = 0.05286 (10 - 5)(5 + 29.361) = 9.0816
    EXPECT_NE(report.find("\n WT PERCENT NACL:   9.08\n"), std::string::npos);
    // The rows start at the first multiple of 100 not below the homogenization temperature: 250
    // leads to 300.
    EXPECT_EQ(temperatures_of(rows_of(report)), ladder(300, 1300));
    EXPECT_TRUE(r.out.ends_with(kMoreData + "n\nStop - Program terminated.\n"));
}

TEST(HalEndToEnd, IceBranchWritesTheReportFile) {
    e2e::TempDir dir;
    const e2e::Run r = e2e::run_mode("hal", answers("ice"), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // The name of the solid sits in a 40-character field, which explains the blanks before
    // DISAPPEARED: 3 letters of ICE and 37 blanks.
    const std::string dialogue = lines({
        "  Answer (yes/no)  :  n",
        " String entered   : " + pad40("NO"),
        " WHICH PHASE DISAPPEARED LAST?",
        " THE NACL-RICH SOLID OR THE ICE?",
        " Enter either nacl or ice   :  ice",
        " String entered    : " + pad40("ICE"),
        " WHAT WAS THE TEMPERATURE OF FINAL MELTING AT",
        " WHICH ICE" + std::string(37, ' ') + " DISAPPEARED?",
        "  Enter Temperature   :  -10",
        " Value entered      : " + field17("-10.0000000"),
        " ENTER FINAL HOMOGENIZATION TEMP.  : 100",
        " Value entered        : " + field17("100.0000000"),
    });
    EXPECT_NE(r.out.find(dialogue), std::string::npos) << r.out;
    // The question about more data follows the file echo directly, so neither the report nor an
    // error message went to the screen.
    EXPECT_NE(r.out.find("  File entered   : " + pad40("ice100.txt") + "\n" + kMoreData),
              std::string::npos);

    const std::string report = e2e::read_file(dir / "ice100.txt");
    // ICE is padded to the four characters of NACL, hence the blank before the newline.
    EXPECT_NE(report.find("\n LIQUIDUS TEMPERATURE: -10.000     LIQUIDUS SOLID: ICE \n"),
              std::string::npos);
    // Bodnar (1993): 13.94 wt% at -10 C.
    EXPECT_NEAR(value_after(report, " WT PERCENT NACL:"), 13.94, 0.3);
    // 100 C exactly: pure water's vapour pressure, about 1.013 bars (IAPWS-95: 1.01418).
    EXPECT_NE(report.find("\n HOMOGENIZATION PRESSURE (BARS):     1.01\n"), std::string::npos);
    // A homogenization temperature that is itself a multiple of 100 keeps its own row, so 100
    // gives 13 rows.
    EXPECT_EQ(temperatures_of(rows_of(report)), ladder(100, 1300));
    EXPECT_EQ(r.out.find("PROPERTIES AT LOW TEMPERATURES"), std::string::npos);
}

// The third destination: the program hands the report to the command in QUARDO_PRINTER, and the
// test reads back what that command received.
TEST(HalEndToEnd, HaliteBranchGoesToThePrinter) {
    e2e::TempDir dir;
    e2e::Options o;
    o.args = {"hal"};
    // The printer command writes to a relative path, so the run must start in the temporary folder
    // for printed.txt to be found there.
    o.cwd = dir.path();
    o.env = {{"QUARDO_PRINTER", "cat > printed.txt"}};
    const e2e::Run r = e2e::run_quardo(answers("nacl"), o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" Enter either nacl or ice   :  nacl\n String entered    : " +
                         pad40("NACL") + "\n"),
              std::string::npos);
    // NACL has four letters, so 36 blanks fill the same 40-character field that takes 37 after
    // ICE.
    EXPECT_NE(r.out.find(" WHICH NACL" + std::string(36, ' ') + " DISAPPEARED?\n"),
              std::string::npos);
    // The next question comes right after the echo of choice 2, which shows that the printed
    // report is not repeated on the screen.
    EXPECT_NE(r.out.find(" Value entered   :          2.0000000\n" + kMoreData), std::string::npos);
    const std::string report = e2e::read_file(dir / "printed.txt");
    EXPECT_NE(report.find("\n LIQUIDUS TEMPERATURE: 200.000     LIQUIDUS SOLID: NACL\n"),
              std::string::npos);
    // Potter, Babcock & Brown (1977): 31.90 wt% for halite dissolving at 200 C.
    EXPECT_NE(report.find("\n WT PERCENT NACL:  31.90\n"), std::string::npos);
    // Homogenization at 200 C exactly gives the row at 200.
    EXPECT_EQ(temperatures_of(rows_of(report)), ladder(200, 1300));
}

TEST(HalEndToEnd, AnswersAsSpreadsheetsAndWordProcessorsWriteThemGiveTheSameReport) {
    // A decimal comma, the minus sign U+2212 and the name of the solid: the same values, the
    // same echoes and the same report as the answers typed with a point and a hyphen-minus.
    struct Case {
        const char* name;
        const char* typed;
        const char* plain;
    };
    constexpr Case kCases[] = {
        {"ice", "Qtz\nn\ni\n\u22123,5\n185,2\n3\nn\n", "Qtz\nn\ni\n-3.5\n185.2\n3\nn\n"},
        {"halite", "Fl\nn\nhalite\n212,0\n165\n3\nn\n", "Fl\nn\nnacl\n212.0\n165\n3\nn\n"},
        {"clathrate", "Q\ny\n6,2\n280,5\n3\nn\n", "Q\ny\n6.2\n280.5\n3\nn\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const e2e::Run typed = e2e::run_mode("hal", c.typed);
        const e2e::Run plain = e2e::run_mode("hal", c.plain);
        ASSERT_EQ(typed.status, 0) << typed.err;
        ASSERT_EQ(plain.status, 0) << plain.err;
        EXPECT_EQ(screen_report(typed.out), screen_report(plain.out));
        // Every line but the answers written back after their prompts.
        std::vector<std::string> a = e2e::lines_of(typed.out), b = e2e::lines_of(plain.out);
        // The loop below indexes both vectors by the length of the first, so unequal lengths must
        // end the test here.
        ASSERT_EQ(a.size(), b.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i] ? 1 : 0;
        // Only the solid's name and the two temperatures can be spelled differently, which makes
        // three lines the limit. The ice case differs in two, -3,5 and 185,2.
        EXPECT_LE(differ, 3u);
    }
    // Two equal transcripts could both be wrong, so the ice case is run once more and its echoes
    // are checked against the actual values.
    const e2e::Run r = e2e::run_mode("hal", kCases[0].typed);
    EXPECT_NE(r.out.find(" Value entered      : " + field17("-3.5000000") + "\n"),
              std::string::npos);
    EXPECT_NE(r.out.find(" Value entered        : " + field17("185.2000000") + "\n"),
              std::string::npos);
}

TEST(HalEndToEnd, PureWaterAt150HasTwelveRowsAndTheSteamTablePressure) {
    const e2e::Run r = e2e::run_mode("hal", answers("th150"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = screen_report(r.out);
    // Zero is written without a digit before the point, so the expected text is ".000" and not
    // "0.000".
    EXPECT_NE(report.find("\n MOLALITY (MOLES NACL/1000  G H2O):   .000\n"), std::string::npos);
    EXPECT_NE(report.find("\n MOLE FRACTION NACL:  .0000\n"), std::string::npos);
    EXPECT_NE(report.find("\n WT PERCENT NACL:    .00\n"), std::string::npos);
    // IAPWS-95: 4.76165 bars at 150 C.
    EXPECT_NEAR(value_after(report, " HOMOGENIZATION PRESSURE (BARS):"), 4.76165, 0.005 * 4.76165);
    const std::vector<std::string> rows = rows_of(report);
    EXPECT_EQ(temperatures_of(rows), ladder(200, 1300));
    // One blank and three groups of 7 + 3 characters make 31, so trailing blanks must survive in
    // the report.
    for (const std::string& row : rows) EXPECT_EQ(row.size(), 31u) << row;  // 1X,3(F7.0,3X)
}

// The ladder has no rung below zero: -5 leads to 0, and 0 to 1300 in steps of 100 makes 14 rows.
TEST(HalEndToEnd, HomogenizationBelowZeroGivesAllFourteenRows) {
    e2e::TempDir dir;
    const e2e::Run r = e2e::run_mode("hal", answers("th_below0"), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = e2e::read_file(dir / "below0.txt");
    EXPECT_NE(report.find("\n HOMOGENIZATION TEMPERATURE:   -5.000\n"), std::string::npos);
    EXPECT_EQ(temperatures_of(rows_of(report)), ladder(0, 1300));
}

TEST(HalEndToEnd, HomogenizationAbove1300GivesNoRowsAndNoPressure) {
    const e2e::Run r = e2e::run_mode("hal", answers("th_above1300"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = screen_report(r.out);
    // Far above the critical temperature the vapour pressure has no value: a blank F8.2.
    EXPECT_NE(report.find("\n HOMOGENIZATION PRESSURE (BARS): " + std::string(8, ' ') + "\n"),
              std::string::npos);
    // The heading must be the very last line. Checking rows_of for an empty result would also pass
    // if the heading were missing.
    EXPECT_TRUE(report.ends_with(kHeading + "\n")) << report;
    EXPECT_EQ(e2e::count_of(report, "BOTH ISOCHORES EXTRAPOLATED ABOVE 2000 BARS."), 1u);
}

TEST(HalEndToEnd, SolidQuestionTakesOnlyTheFirstCharacter) {
    const e2e::Run r = e2e::run_mode("hal", answers("askni"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string prompt = " Enter either nacl or ice   :  ";
    // " x", "salt" and a blank line are asked again, with no echo and no message.
    EXPECT_NE(r.out.find(prompt + " x\n" + prompt + "salt\n" + prompt + "\n" + prompt +
                         "nacl\n String entered    : " + pad40("NACL") + "\n"),
              std::string::npos);
    EXPECT_NE(r.out.find(prompt + "N\n String entered    : " + pad40("NACL") + "\n"),
              std::string::npos);
    EXPECT_NE(r.out.find(prompt + "no\n String entered    : " + pad40("NACL") + "\n"),
              std::string::npos);
    EXPECT_NE(r.out.find(prompt + "I\n String entered    : " + pad40("ICE") + "\n"),
              std::string::npos);
    // Four prompts for the first inclusion, three of them refused, and one for each of the three
    // inclusions after it.
    EXPECT_EQ(e2e::count_of(r.out, prompt), 7u);
    EXPECT_EQ(e2e::count_of(r.out, "LIQUIDUS SOLID: NACL\n"), 3u);
    EXPECT_EQ(e2e::count_of(r.out, "LIQUIDUS SOLID: ICE \n"), 1u);
    // One question per inclusion, so the refused answers did not use up lines meant for later
    // prompts.
    EXPECT_EQ(e2e::count_of(r.out, kMoreData), 4u);
}

// A refused temperature brings back the same prompt with no echo of the value, and the dialogue
// goes on with the next answer. Each of the three branches is refused once.
TEST(HalEndToEnd, MeltingTemperatureWithoutSalinityIsAskedAgain) {
    const e2e::Run r = e2e::run_mode("hal", answers("refused"));
    ASSERT_EQ(r.status, 0) << r.err;
    // Ice melting above 0 C and a clathrate above 10 C give W < 0; halite at 900 C W > 100.
    EXPECT_NE(r.out.find("  Enter Temperature   :  2\n" + kRefused +
                         "\n  Enter Temperature   :  -5\n Value entered      : " +
                         field17("-5.0000000") + "\n"),
              std::string::npos);
    // With the clathrate formula, 12 gives 0.05286 (10 - 12)(12 + 29.361), about -4.37, which is
    // refused, while 5 gives 9.08 and is accepted.
    EXPECT_NE(r.out.find("  WHAT IS IT? DEGREES C PLEASE  :  12\n" + kRefused +
                         "\n  WHAT IS IT? DEGREES C PLEASE  :  5\n Value entered        : " +
                         field17("5.0000000") + "\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("  Enter Temperature   :  900\n" + kRefused +
                         "\n  Enter Temperature   :  300\n Value entered      : " +
                         field17("300.0000000") + "\n"),
              std::string::npos);
    EXPECT_EQ(e2e::count_of(r.out, kRefused), 3u);
    // Potter, Babcock & Brown (1977): 37.92 wt% at 300 C.
    EXPECT_NE(screen_report(r.out, 2).find("\n WT PERCENT NACL:  37.92\n"), std::string::npos);
}

TEST(HalEndToEnd, EachInclusionsReportFileIsCompleteWhenItsPassEnds) {
    e2e::TempDir dir;
    const e2e::Run r = e2e::run_mode("hal", answers("two_inclusions"), dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string first = e2e::read_file(dir / "first.txt");
    const std::string second = e2e::read_file(dir / "second.txt");
    EXPECT_TRUE(first.starts_with("\n\n " + pad40("first inclusion") + "\n"));
    EXPECT_TRUE(second.starts_with("\n\n " + pad40("second inclusion") + "\n"));
    EXPECT_EQ(temperatures_of(rows_of(first)), ladder(200, 1300));
    EXPECT_EQ(temperatures_of(rows_of(second)), ladder(300, 1300));
    // Pure water homogenizing at 300 C: at 300 C the isochore lies below the 100-bar level
    // of the density table, so that field is blank; the MRK column is written.
    const std::string row300 = rows_of(second).at(0);
    // Columns 8 to 20 hold three blanks, the 7-character density-table pressure and three more
    // blanks, so 13 blanks mean that the field is empty. The MRK pressure starts at column 21.
    EXPECT_EQ(row300.substr(8, 13), std::string(13, ' '));
    EXPECT_NE(row300.substr(21, 7).find_first_of("0123456789"), std::string::npos);

    // The same dialogue cut off in the second inclusion: the first report is already whole.
    e2e::TempDir cut;
    std::vector<std::string> all = e2e::lines_of(answers("two_inclusions"));
    std::string head;
    // The count of 9 is tied to the layout of the answers file: a line added before the second
    // label there needs a change here.
    for (std::size_t i = 0; i < 9; ++i) head += all[i] + "\n";  // through the second label
    const e2e::Run c = e2e::run_mode("hal", head, cut.path());
    // Input that ends in the middle of a dialogue gives exit status 1, where a finished dialogue
    // gives 0.
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(e2e::read_file(cut / "first.txt"), first);
    // The cut comes before the second inclusion reaches its destination menu, so not even an empty
    // file may be left under that name.
    EXPECT_FALSE(std::filesystem::exists(cut / "second.txt"));
}

}  // namespace
