// The batch report of every row equals, byte for byte, the report that the interactive
// program writes to a file for the same observations typed into its dialogue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/batch_support.h"

namespace {

using batchtest::TempDir;

// One inclusion: its CSV row and the answers that give the same observations in the
// dialogue, up to the destination menu.
struct Inclusion {
    // The row without its line end, which the test adds. Its fields follow the header of the
    // ModeCase that holds it.
    std::string csv_row;
    std::string answers;
};

// One batch run: all the inclusions of a mode go into a single CSV file under this header, while
// the dialogue is run once for each of them.
struct ModeCase {
    std::string mode;
    std::string header;
    std::vector<Inclusion> inclusions;
};

// The answers that send the report to a file and end the run.
std::string to_file(const std::string& answers) { return answers + "1\nreport.txt\nn\n"; }

// The co2 cases use this too, since their dialogue takes the same two answers in the same order.
std::string h2o(const std::string& label, const std::string& TH) {
    return label + "\n" + TH + "\n";
}
std::string hal(const std::string& label, const std::string& solid, const std::string& Tm,
                const std::string& TH) {
    // A clathrate is settled by y alone; another solid takes n and then its name. So clat with Tm
    // 5 and TH 200 gives y, 5, 200 after the label, and ice with -5 and 150 gives n, ice, -5, 150.
    const std::string which = solid == "clat" ? "y\n" : "n\n" + solid + "\n";
    return label + "\n" + which + Tm + "\n" + TH + "\n";
}
std::string chm(const std::string& label, const std::string& TH, const std::string& phase,
                const std::string& TV, const std::string& F) {
    return label + "\n" + TH + "\n" + phase + "\n" + TV + "\n" + F + "\n";
}
std::string chn(const std::string& label, const std::string& TH, const std::string& phase,
                const std::string& TV, const std::string& F, const std::string& Tm) {
    // An empty Tm, like the empty last field of the CSV row, becomes the answer n; a value becomes
    // y and then the value. One answer too many or too few would shift what the later prompts
    // read, the destination menu included.
    return label + "\n" + TH + "\n" + phase + "\n" + TV + "\n" + F + "\n" +
           (Tm.empty() ? "n\n" : "y\n" + Tm + "\n");
}

// Fifty bytes long and with a comma in it, so its CSV row has to put it in quotes.
const std::string kLongLabel = "a label of more than forty characters, cut by both";
// The 39 letters put the first byte of the accented character at position 40 and the second at 41,
// so a plain cut at forty bytes would split it.
const std::string kAccentAt40 = std::string(39, 'a') + "\xC3\xA9 and more";

const std::vector<ModeCase>& cases() {
    // Rows and answers may spell a word differently, such as NaCl against nacl or LIQUID against
    // l, and must still give the same report. Numbers are written alike on both sides.
    static const std::vector<ModeCase> c = {
        {"h2o",
         "label,TH",
         {
             {"th150,150", h2o("th150", "150")},
             {"\"quartz 2, trail\",160", h2o("quartz 2, trail", "160")},
             {"cold,-20", h2o("cold", "-20")},
             {"th1,1", h2o("th1", "1")},
             {"near critical,374.1", h2o("near critical", "374.1")},
             {"\"" + kLongLabel + "\",250.5", h2o(kLongLabel, "250.5")},
             // A two-byte character across the fortieth byte: both leave it out whole.
             {kAccentAt40 + ",120", h2o(kAccentAt40, "120")},
         }},
        {"co2",
         "label,TH",
         {
             {"th20,20", h2o("th20", "20")},
             {"th0,0", h2o("th0", "0")},
             {"critical,31.06", h2o("critical", "31.06")},
             {"cold,-50", h2o("cold", "-50")},
             {"\"fl 7, gas\",-12.5", h2o("fl 7, gas", "-12.5")},
         }},
        {"hal",
         "label,solid,Tm,TH",
         {
             {"ice,ice,-5,150", hal("ice", "ice", "-5", "150")},
             {"halite,NaCl,250,300", hal("halite", "nacl", "250", "300")},
             {"clathrate,clat,5,200", hal("clathrate", "clat", "5", "200")},
             {"eutectic,ice,-21.2,100", hal("eutectic", "ice", "-21.2", "100")},
             {"cold,nacl,150,-10", hal("cold", "nacl", "150", "-10")},
             {"hot,ice,-0.5,1350", hal("hot", "ice", "-0.5", "1350")},
             {"\"zone 3, qtz\",ice,-10.25,212.4", hal("zone 3, qtz", "ice", "-10.25", "212.4")},
         }},
        {"chn",
         "label,TH,phase,TV,F,Tm",
         {
             {"free liquid,20,liquid,25,0.3,", chn("free liquid", "20", "l", "25", "0.3", "")},
             {"free gas,25,gas,30,0.6,", chn("free gas", "25", "g", "30", "0.6", "")},
             {"clat liquid,20,LIQUID,22,0.4,5", chn("clat liquid", "20", "l", "22", "0.4", "5")},
             {"clat gas,28,g,28,0.8,8", chn("clat gas", "28", "g", "28", "0.8", "8")},
             {"th zero,0,l,10,0.2,-2", chn("th zero", "0", "l", "10", "0.2", "-2")},
             {"\"all water, no co2\",10,liquid,20,0,",
              chn("all water, no co2", "10", "l", "20", "0", "")},
         }},
        {"chm",
         "label,TH,phase,TV,F",
         {
             {"liquid,20,liquid,25,0.3", chm("liquid", "20", "l", "25", "0.3")},
             {"gas,10,GAS,10,0.95", chm("gas", "10", "g", "10", "0.95")},
             {"th zero,0,l,0,0.5", chm("th zero", "0", "l", "0", "0.5")},
             {"cold,-20,g,5,0.8", chm("cold", "-20", "g", "5", "0.8")},
             {"\"all co2, F 1\",25,l,30,1", chm("all co2, F 1", "25", "l", "30", "1")},
         }},
    };
    return c;
}

// A failed ASSERT ends the whole test, so the modes after it are not run; a failed EXPECT lets the
// comparison go on.
TEST(BatchReports, EqualTheInteractiveReportsByteForByte) {
    for (const ModeCase& m : cases()) {
        SCOPED_TRACE("mode " + m.mode);
        TempDir dir;
        std::string csv = m.header + "\n";
        for (const Inclusion& inc : m.inclusions) csv += inc.csv_row + "\n";
        batchtest::write_file(dir / "input.csv", csv);
        const batchtest::Result b =
            batchtest::batch({m.mode, "input.csv", "--reports", "all.txt"}, dir.path());
        // Status 0 means that every row was used. With a row left out, the reports after it would
        // no longer line up with the interactive ones.
        ASSERT_EQ(b.status, 0) << b.err;
        const std::string batch_reports = batchtest::read_file(dir / "all.txt");

        // Its length, before a report is added, is the offset at which that report must start in
        // the batch file.
        std::string expected;
        for (const Inclusion& inc : m.inclusions) {
            SCOPED_TRACE(inc.csv_row);
            // A new directory for each run, so that report.txt cannot be one left by an earlier
            // inclusion.
            TempDir run_dir;
            const batchtest::Result q =
                batchtest::interactive(m.mode, to_file(inc.answers), run_dir.path());
            ASSERT_EQ(q.status, 0) << q.out;
            const std::string report = batchtest::read_file(run_dir / "report.txt");
            // An empty report would equal a substring of length zero, and the comparison below
            // would pass without testing anything.
            ASSERT_FALSE(report.empty());
            // Each report on its own, where the batch output holds it.
            EXPECT_EQ(batch_reports.substr(expected.size(), report.size()), report);
            expected += report;
        }
        // The checks in the loop cover stretches as long as the interactive reports; this one also
        // catches text left over after the last of them.
        EXPECT_EQ(batch_reports, expected);
    }
}

}  // namespace
