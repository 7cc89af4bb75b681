// Rows of a batch input that cannot be used, the ones that can despite their form, the
// counts and the exit status.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/batch_support.h"

namespace {

using batchtest::count_of;
using batchtest::Result;
using batchtest::TempDir;

// Runs a batch over an input text with a reports file and a table.
struct BatchRun {
    // Holds the exit status and the captured standard output and standard error of the command,
    // while the two strings below hold what the command wrote to files.
    Result run;
    std::string reports;
    std::string table;
};

// Writes the input as in.csv in a folder of its own, runs the command there with both outputs
// asked for, and reads them back. Everything is copied into strings before the return, because the
// TempDir is local and ends with this function; a caller can compare two runs without either
// folder.
BatchRun run_batch(const std::string& mode, const std::string& input) {
    TempDir dir;
    batchtest::write_file(dir / "in.csv", input);
    BatchRun r;
    // The file names are relative and the folder is passed apart, so messages start with plain
    // "in.csv:" and the expected texts need no temporary path.
    r.run = batchtest::batch({mode, "in.csv", "--reports", "r.txt", "--csv", "t.csv"}, dir.path());
    r.reports = batchtest::read_file(dir / "r.txt");
    r.table = batchtest::read_file(dir / "t.csv");
    return r;
}

// Reports in a reports file: each has one of these headings right after its label.
std::size_t report_count(const std::string& text) {
    // The counts of the four headings are added, so the total does not depend on which kind of
    // report the mode or the row produces.
    std::size_t n = 0;
    // The line breaks at both ends make a heading match only as a whole line, so the same words
    // inside a longer line add nothing. A new kind of report needs its heading here, or its
    // reports go uncounted.
    for (const char* heading : {"\n PROPERTIES AT THE HOMOGENIZATION TEMPERATURE\n",
                                "\n PROPERTIES AT LOW TEMPERATURES\n",
                                "\n PROPERTIES NEAR THE HOMOGENIZATION TEMPERATURE\n",
                                "\n OBSERVATIONAL DATA AND INCLUSION PROPERTIES\n"})
        n += count_of(text, heading);
    return n;
}

// Fills a label with spaces to 40 bytes: "A" becomes A and 39 spaces. The label must not be longer
// than 40 bytes, since the unsigned subtraction would wrap round to a huge length and the string
// constructor would throw.
std::string pad40(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

// The labels of a table, each once, in their order (the first field of every line but the
// header; none of these labels is quoted).
std::vector<std::string> table_labels(const std::string& table) {
    // Stays empty when the table has no line after its header, which then compares equal to an
    // empty list of expected labels.
    std::vector<std::string> labels;
    const std::vector<std::string> lines = batchtest::lines_of(table);
    // Starts at 1 to pass over the header. The condition also holds off the loop for a table with
    // no lines at all.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The label follows the row's line number.
        const std::size_t comma = lines[i].find(',');
        // Takes the text between the first and second comma. For a line starting "2,A,200," the
        // commas are at 1 and 3, so the field starts at 2 and is 3 - 1 - 1 = 1 character long:
        // "A". A quoted label with a comma inside would be cut at that comma.
        const std::string label =
            lines[i].substr(comma + 1, lines[i].find(',', comma + 1) - comma - 1);
        // One input row can give many table lines, so a label is added only when it differs from
        // the last one. Two neighbouring rows with the same label would merge into one entry, and
        // a label that comes back after another is listed again; the cases therefore give their
        // used rows different labels.
        if (labels.empty() || labels.back() != label) labels.push_back(label);
    }
    return labels;
}

// Runs the same two rows twice, with LF and with CRLF line ends, and expects the same result from
// both. The first label holds a comma, so it has to be quoted in the input to stay one field.
TEST(BatchRows, QuotedLabelWithCommaAndCrlfLineEndsAreRead) {
    const BatchRun lf =
        run_batch("hal", "label,solid,Tm,TH\n\"Qtz 3, core\",ice,-5,150\nB,nacl,250,300\n");
    // Differs from the first input in its line ends only, so any difference between the two runs
    // comes from them.
    const BatchRun crlf =
        run_batch("hal", "label,solid,Tm,TH\r\n\"Qtz 3, core\",ice,-5,150\r\nB,nacl,250,300\r\n");
    for (const BatchRun* r : {&lf, &crlf}) {
        EXPECT_EQ(r->run.status, 0) << r->run.err;
        // The whole of standard error is compared, so a warning about either row would fail here
        // too.
        EXPECT_EQ(r->run.err, "quardo-batch: 2 rows, 2 used, 0 left out\n");
        EXPECT_EQ(report_count(r->reports), 2u);
        EXPECT_NE(r->reports.find("\n Qtz 3, core                             \n"),
                  std::string::npos);
        // The table quotes the label again.
        EXPECT_NE(r->table.find("\n2,\"Qtz 3, core\",200,Potter-Brown-1977,"), std::string::npos);
    }
    // The checks in the loop look at chosen places only. Comparing the complete outputs also
    // catches a carriage return left in a label or in the last field of a row.
    EXPECT_EQ(crlf.reports, lf.reports);
    EXPECT_EQ(crlf.table, lf.table);
}

// One input with at least one row that is left out, and all that the command should say and keep.
// The labels in used must fit pad40 and need no quotes in the table, because table_labels splits
// at plain commas.
struct BadRowCase {
    // Shown with a failure, to tell which case it belongs to.
    const char* name;
    const char* mode;
    // A std::string rather than a literal, since some inputs are built with repeated characters,
    // up to 2 MiB in one row.
    std::string input;
    // Kept in the order they are printed, warnings included, with the line of counts last.
    std::vector<std::string> messages;  // every line of standard error
    std::vector<std::string> used;      // labels of the rows used
};

const BadRowCase kBadRows[] = {
    {"non-numeric value",
     "hal",
     "label,solid,Tm,TH\nA,ice,-5,150\nB,ice,abc,150\nC,ice,-3,1.5e2\n",
     {"in.csv:3: column 3 (Tm): not a decimal number: \"abc\"",
      "in.csv:4: column 4 (TH): not a decimal number: \"1.5e2\" (write it without an exponent)",
      "quardo-batch: 3 rows, 1 used, 2 left out"},
     {"A"}},
    {"missing value and short row",
     "hal",
     "label,solid,Tm,TH\nA,ice,,150\nB,ice,-5\nC,ice,-5,150\n",
     {"in.csv:2: column 3 (Tm): no value",
      "in.csv:3: column 4 (TH): missing: the row has only 3 fields",
      "quardo-batch: 3 rows, 1 used, 2 left out"},
     {"C"}},
    {"unknown solid",
     "hal",
     "label,solid,Tm,TH\nA,salt,-5,150\nB,ice,-5,150\n",
     {"in.csv:2: column 2 (solid): must be ice, nacl, clat, halite or clathrate, not \"salt\"",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"refused melting temperature",
     "hal",
     "label,solid,Tm,TH\nA,ice,5,150\nB,ice,-5,150\n",
     {"in.csv:2: warning: inclusion \"A\", column 3 (Tm): ice melting at 5 °C lies above 0 °C: a "
      "dissolved salt lowers the melting of ice, never raises it",
      "in.csv:2: column 3 (Tm): 5 gives no salinity from 0 to 100 wt% NaCl for ice",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"unquoted comma in a label",
     "hal",
     "label,solid,Tm,TH\nQtz 3, core,ice,-5,150\nB,ice,-5,150\n",
     {"in.csv:2: column 5: more fields than the header has (4); a label that holds a comma must "
      "be quoted",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"stray quote",
     "hal",
     "label,solid,Tm,TH\nA 5\",ice,-5,150\nB,ice,-5,150\n",
     {"in.csv:2: column 1: a quote inside an unquoted field (quote the whole field and double the "
      "quote)",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"h2o above the critical temperature",
     "h2o",
     "label,TH\nA,374.15\nB,374.14\n",
     {"in.csv:2: column 2 (TH): 374.15 is above the critical temperature of water, 374.14 °C",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"co2 above the critical temperature",
     "co2",
     "label,Th\nA,31.07\nB,31.06\n",
     {"in.csv:2: column 2 (Th): 31.07 is above the critical temperature of CO2, 31.06 °C",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"chn refusals",
     "chn",
     "label,TH,phase,TV,F,Tm\nA,31.5,l,35,0.3,\nB,20,l,25,1.5,\nC,20,l,25,0.3,12\nD,20,x,25,0.3,\n"
     "E,20,l,25,0.3,5\n",
     {"in.csv:2: column 2 (TH): 31.5 is above the critical temperature of CO2, 31.06 °C",
      "in.csv:3: column 5 (F): the CO2 fraction 1.5 does not lie between 0 and 1",
      "in.csv:4: warning: inclusion \"C\", column 6 (Tm): clathrate melting at 12 °C lies above "
      "10 °C, the highest melting of pure CO2 hydrate: other gases (CH4, N2) in the clathrate are "
      "likely",
      "in.csv:4: column 6 (Tm): the clathrate melting temperature 12 does not lie between -29.361 "
      "and 10 °C",
      "in.csv:5: column 3 (phase): must be liquid, gas, l or g, not \"x\"",
      "quardo-batch: 5 rows, 1 used, 4 left out"},
     {"E"}},
    {"chm refusals",
     "chm",
     "label,TH,phase,TV,F\nA,32,l,35,0.3\nD,20,l,25,-0.1\nE,20,l,25,0.3\n",
     {"in.csv:2: column 2 (TH): 32 is above the critical temperature of CO2, 31.06 °C",
      "in.csv:3: column 5 (F): the CO2 fraction -0.1 does not lie between 0 and 1",
      "quardo-batch: 3 rows, 1 used, 2 left out"},
     {"E"}},
    {"label with a line break",
     "h2o",
     "label,TH\n\"two\nlines\",150\nB,150\n",
     {"in.csv:2: column 1 (label): a label cannot hold a line break",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    // Absolute zero is refused in every temperature column, before the mode's own ranges.
    {"absolute zero, h2o and co2",
     "co2",
     "label,TH\nA,-273.15\nB,-300\nC,-273.14\n",
     {"in.csv:2: column 2 (TH): -273.15 is at or below absolute zero, -273.15 °C",
      "in.csv:3: column 2 (TH): -300 is at or below absolute zero, -273.15 °C",
      "in.csv:4: warning: inclusion \"C\", column 2 (TH): homogenization at -273.14 °C lies below "
      "the triple point of CO2, -56.558 °C, where no liquid and vapour coexist: it is no "
      "liquid-vapour homogenization, and no point of the classic isochores is valid",
      "quardo-batch: 3 rows, 1 used, 2 left out"},
     {"C"}},
    {"absolute zero, hal",
     "hal",
     "label,solid,Tm,TH\nA,ice,-273.15,150\nB,nacl,250,-273.15\nC,ice,-5,150\n",
     {"in.csv:2: column 3 (Tm): -273.15 is at or below absolute zero, -273.15 °C",
      "in.csv:3: column 4 (TH): -273.15 is at or below absolute zero, -273.15 °C",
      "quardo-batch: 3 rows, 1 used, 2 left out"},
     {"C"}},
    {"absolute zero, chn",
     "chn",
     "label,TH,phase,TV,F,Tm\nA,-273.15,l,25,0.3,\nB,20,l,-273.2,0.3,\nC,20,l,25,0.3,-280\n"
     "D,20,l,25,0.3,5\n",
     {"in.csv:2: column 2 (TH): -273.15 is at or below absolute zero, -273.15 °C",
      "in.csv:3: column 4 (TV): -273.2 is at or below absolute zero, -273.15 °C",
      "in.csv:4: column 6 (Tm): -280 is at or below absolute zero, -273.15 °C",
      "quardo-batch: 4 rows, 1 used, 3 left out"},
     {"D"}},
    {"absolute zero, chm",
     "chm",
     "label,TH,phase,TV,F\nA,20,g,-273.15,0.8\nB,20,g,25,0.8\n",
     {"in.csv:2: column 4 (TV): -273.15 is at or below absolute zero, -273.15 °C",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    // The total homogenization may be left empty; a value must be a temperature.
    {"chm TH_total",
     "chm",
     "label,TH,phase,TV,F,TH_total\nA,20,g,25,0.8,-300\nB,20,g,25,0.8,3OO\nC,20,g,25,0.8,\n"
     "D,20,g,25,0.8,350\n",
     {"in.csv:2: column 6 (TH_total): -300 is at or below absolute zero, -273.15 °C",
      "in.csv:3: column 6 (TH_total): not a decimal number: \"3OO\"",
      "quardo-batch: 4 rows, 2 used, 2 left out"},
     {"C", "D"}},
    {"a long value is quoted in part",
     "hal",
     "label,solid,Tm,TH\nA," + std::string(100000, 's') + ",-5,150\nB,ice,-5,150\n",
     {"in.csv:2: column 2 (solid): must be ice, nacl, clat, halite or clathrate, not \"" +
          std::string(40, 's') + "...\"",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"value that is not UTF-8",
     "h2o",
     "label,TH\nA,\xB0\xFF\nB,150\n",
     {"in.csv:2: column 2 (TH): not a decimal number: \"\uFFFD\uFFFD\"",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"unquoted semicolon in a label",
     "h2o",
     "label;TH\nQtz 3; core;150\nB;150\n",
     {"in.csv:2: column 3: more fields than the header has (2); a label that holds a semicolon "
      "must be quoted",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"a row longer than 1 MiB",
     "h2o",
     "label,TH\nA,150\n" + std::string(std::size_t(2) << 20, 'x') + ",150\nB,160\n",
     {"in.csv:3: the row is longer than 1 MiB (1048576 bytes) and is not read",
      "quardo-batch: 3 rows, 2 used, 1 left out"},
     {"A", "B"}},
    {"a label longer than 256 bytes",
     "h2o",
     "label,TH\n" + std::string(1000000, 'L') + ",150\nB,160\n",
     {"in.csv:2: column 1 (label): a label holds at most 256 bytes, not 1000000: \"" +
          std::string(40, 'L') + "...\"",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"a bulk density below zero",
     "chn",
     "label,TH,phase,TV,F,Tm\na,25,liquid,1000,0.5,5\nb,25,liquid,30,0.5,5\n",
     {"in.csv:2: column 4 (TV): 1000 gives a bulk density of -0.3475 g/cm³, which is not above "
      "zero: the NaCl solution's density at TV is fitted for 0 to 75 °C only",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"b"}},
    {"a row whose isochore has no pressure",
     "chn",
     "label,TH,phase,TV,F,Tm\nc,20,liquid,1000,0.5,-20\nb,25,liquid,30,0.5,5\n",
     {"in.csv:2: no isochore of the row has a pressure, so it gives no table line",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"b"}},
    {"decimal commas where commas separate fields",
     "hal",
     "label,solid,Tm,TH\nA,ice,-3,5,185,2\nB,ice,-1.2,142\n",
     {"in.csv:2: column 5: more fields than the header has (4): the numbers seem to have "
      "decimal commas; save the file with ; or tabs between the fields",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
    {"commas that are no decimal mark where commas separate fields",
     "h2o",
     "label,TH\nA,\"1,50,5\"\nB,150\n",
     {"in.csv:2: column 2 (TH): not a decimal number: \"1,50,5\" (the decimal mark is a point)",
      "quardo-batch: 2 rows, 1 used, 1 left out"},
     {"B"}},
};

// Runs each case through run_batch and checks it four ways: the exit status, the messages, the
// reports and the table. A bad row has to be missing from both outputs, not just named in a
// message.
TEST(BatchRows, BadRowsAreNamedLeftOutAndCounted) {
    for (const BadRowCase& c : kBadRows) {
        // All cases share the same checks, so without the name a failure would not tell which
        // input caused it.
        SCOPED_TRACE(c.name);
        const BatchRun r = run_batch(c.mode, c.input);
        // Status 2 stands for a batch that ran but left rows out; every case here still has a used
        // row, so a batch with all its rows refused is not covered.
        EXPECT_EQ(r.run.status, 2);
        // Comparing the vectors checks the number and order of the lines as well as their text, so
        // one extra or missing warning fails the case.
        EXPECT_EQ(batchtest::lines_of(r.run.err), c.messages);
        // Only the good rows reach the outputs.
        EXPECT_EQ(report_count(r.reports), c.used.size());
        // The empty line before and the fill to 40 characters pin the whole label line, so "A"
        // cannot match inside a longer label. With the count above, this shows that the reports
        // are those of the used rows.
        for (const std::string& label : c.used)
            EXPECT_NE(r.reports.find("\n\n " + pad40(label) + "\n"), std::string::npos) << label;
        // Also checks the order: the table must list the used rows as they come in the input.
        EXPECT_EQ(table_labels(r.table), c.used);
    }
}

// These forms look faulty but cost no row. B has five fields under a header of three, which passes
// because the extra ones are empty; extra fields with text are refused in the cases above. The
// blank line and the row holding only a comma are not counted, so the total is 2 and not 4.
TEST(BatchRows, EveryRowUsedGivesStatusZero) {
    // A notes column, trailing empty fields, a blank line and a row of empty fields.
    const BatchRun r = run_batch("h2o", "label,TH,notes\nA,150,first\nB,200,,,\n\n,\n");
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.run.err, "quardo-batch: 2 rows, 2 used, 0 left out\n");
}

// No rows is no failure: nothing was left out, so the status is 0 and not 2.
TEST(BatchRows, HeaderOnlyIsAnEmptyBatch) {
    const BatchRun r = run_batch("hal", "label,solid,Tm,TH\n");
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.run.err, "quardo-batch: 0 rows, 0 used, 0 left out\n");
    EXPECT_EQ(r.reports, "");
    // The table is compared whole, so it must hold the header line of mode hal and nothing after
    // it, even when there are no rows.
    EXPECT_EQ(r.table,
              "row,label,T_C,model,isochore,P_bar,valid,solid,Tm_C,TH_C,W_wtpct,X_NaCl,m_molkg,"
              "rho_gcm3,V_cm3mol,Ph_bar\n");
}

// A command that should stop with status 1, because its arguments, its header or one of its files
// cannot be used.
struct UnreadableCase {
    const char* name;
    // The whole command line, as the cases differ in mode, input file and options; run_batch fixes
    // these and so is not used here.
    std::vector<std::string> args;
    std::string input;  // written to in.csv unless empty-named
    // Only a part of standard error, so a case can leave out text around the message that it does
    // not test.
    const char* message_part;
};

// Header names are matched without regard to case, so "TH" with "th" and "group" with "Group"
// count as repeats. Cases about options use an input with a valid header and no rows, which leaves
// the option as the only thing to complain about. /dev/zero gives zero bytes without end and never
// a line break, so that case finishes only because reading stops at the 1 MiB limit for a row. The
// last case has a good row and fails on the output path alone.
const UnreadableCase kUnreadable[] = {
    {"missing header column",
     {"hal", "in.csv"},
     "label,solid,Tm\nA,ice,-5\n",
     "in.csv:1: the header has no column \"TH\"; mode hal reads the columns label, solid, Tm, TH"},
    {"header column twice",
     {"h2o", "in.csv"},
     "label,TH,th\nA,1,2\n",
     "in.csv:1: column 3: the header names \"th\" a second time"},
    {"empty file", {"h2o", "in.csv"}, "", "in.csv: no header row"},
    {"unreadable header",
     {"h2o", "in.csv"},
     "lab\"el,TH\nA,1\n",
     "in.csv:1: the header row cannot be read"},
    {"no such file", {"h2o", "missing.csv"}, "label,TH\n", "cannot read missing.csv"},
    {"a header that never ends",
     {"h2o", "/dev/zero", "--csv", "t.csv"},
     "",
     "/dev/zero:1: the header row cannot be read: the row is longer than 1 MiB (1048576 bytes) "
     "and is not read\n"},
    {"unknown mode", {"xyz", "in.csv"}, "label,TH\n", "unknown mode \"xyz\""},
    {"plot format", {"h2o", "in.csv", "--plot", "p.gif"}, "label,TH\n", ".svg, .png or .pdf"},
    {"unknown option", {"h2o", "in.csv", "--pdf", "x"}, "label,TH\n", "unknown option --pdf"},
    {"no input", {"h2o"}, "label,TH\n", "a mode and an input file are needed"},
    {"plot size not a size",
     {"h2o", "in.csv", "--plot", "p.svg", "--size", "120"},
     "label,TH\n",
     "option --size needs the width and height in millimetres, each 20 to 1000, such as "
     "120x100: \"120\""},
    {"plot size too small",
     {"h2o", "in.csv", "--plot", "p.svg", "--size=10x100"},
     "label,TH\n",
     "option --size needs"},
    {"plot tmax not a number",
     {"h2o", "in.csv", "--plot", "p.svg", "--plot-tmax", "1e3"},
     "label,TH\n",
     "option --plot-tmax: not a decimal number: \"1e3\""},
    {"plot pmax not above zero",
     {"h2o", "in.csv", "--plot", "p.svg", "--plot-pmax", "-5"},
     "label,TH\n",
     "option --plot-pmax: -5 is not a pressure above 0 bar"},
    {"plot pmax without a value",
     {"h2o", "in.csv", "--plot", "p.svg", "--plot-pmax"},
     "label,TH\n",
     "option --plot-pmax needs a pressure"},
    {"log-p with a value",
     {"h2o", "in.csv", "--plot", "p.svg", "--log-p=yes"},
     "label,TH\n",
     "option --log-p takes no value"},
    {"log-p twice",
     {"h2o", "in.csv", "--plot", "p.svg", "--log-p", "--log-p"},
     "label,TH\n",
     "option --log-p is given twice"},
    {"plot option without a plot",
     {"h2o", "in.csv", "--csv", "t.csv", "--log-p"},
     "label,TH\n",
     "option --log-p shapes the plot, which needs --plot FILE"},
    {"group column twice",
     {"h2o", "in.csv"},
     "label,TH,group,Group\nA,1,x,y\n",
     "in.csv:1: column 4: the header names \"Group\" a second time"},
    {"unwritable report",
     {"h2o", "in.csv", "--reports", "no/such/folder/r.txt"},
     "label,TH\nA,150\n",
     "cannot write no/such/folder/r.txt"},
};

// Separates status 1, where the command or its input is unusable as a whole, from status 2 for
// single rows left out.
TEST(BatchRows, UnusableInputOrCommandGivesStatusOne) {
    for (const UnreadableCase& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Written for every case, also for those whose arguments name another file or none; there
        // the file just goes unread.
        batchtest::write_file(dir / "in.csv", c.input);
        const Result r = batchtest::batch(c.args, dir.path());
        EXPECT_EQ(r.status, 1);
        // Searches for the part anywhere in standard error, and prints the full text on failure so
        // the actual message can be seen.
        EXPECT_NE(r.err.find(c.message_part), std::string::npos) << r.err;
    }
}

// Asks for help alone, with no mode and no input file, which in any other command is an error with
// status 1.
TEST(BatchRows, HelpPrintsTheUsage) {
    TempDir dir;
    const Result r = batchtest::batch({"--help"}, dir.path());
    EXPECT_EQ(r.status, 0);
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means that the output starts with the usage line.
    EXPECT_EQ(r.out.rfind("Usage: quardo-batch MODE INPUT.csv [--reports FILE] [--csv FILE] "
                          "[--summary FILE]\n",
                          0),
              0u);
    // The spaces are part of the match, so a change in the layout of the help has to be made here
    // as well.
    EXPECT_NE(r.out.find("  hal  water with NaCl: label, solid, Tm, TH, phase\n"),
              std::string::npos);
    // The equations of state by the names of the table and the legend.
    EXPECT_NE(r.out.find("  h2o  KKHM-1969, MRK; modern: IAPWS-95\n"
                         "  co2  IUPAC-1976, MRK; modern: Span-Wagner\n"
                         "  hal  Potter-Brown-1977, Bowers-Helgeson-1983; modern: Driesner\n"
                         "  chn  MRK, Greenwood, Bowers-Helgeson-1983\n"
                         "  chm  MRK, Greenwood; modern: Duan-Zhang-2006\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  --version  "), std::string::npos);
    // These are the same meanings that the tests above check by running batches.
    EXPECT_NE(r.out.find("Exit status: 0 every row used, 2 some rows left out"), std::string::npos);
    // Help that was asked for belongs on standard output, so standard error must stay empty.
    EXPECT_EQ(r.err, "");
}

}  // namespace
