// quardo-batch on many rows: the same outputs and messages on one core and on eight, the
// --jobs option, memory that does not grow with the rows, and the progress line; the memory
// and the progress line of quardo-cross on a large table.

#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/batch/batch_support.h"
#include "tests/batch/svg_paths.h"

namespace {

using batchtest::Result;
using batchtest::TempDir;

// One row of each kind a run leaves out, with the message it gets (after "in.csv:LINE: ")
// and, before it, the warning on what its observations show ("" for none).
struct BadRow {
    const char* row;
    const char* message;
    const char* warning = "";
};
const BadRow kHalBadRows[] = {
    {"b,ice,abc,150", "column 3 (Tm): not a decimal number: \"abc\""},
    {"b,ice,-5", "column 4 (TH): missing: the row has only 3 fields"},
    {"b,ice,-5,150,extra",
     "column 5: more fields than the header has (4); a label that holds a comma must be quoted"},
    {"b,ice,-5,15\"0",
     "column 4: a quote inside an unquoted field (quote the whole field and double the quote)"},
    {"b,ice,5,150", "column 3 (Tm): 5 gives no salinity from 0 to 100 wt% NaCl for ice",
     "warning: inclusion \"b\", column 3 (Tm): ice melting at 5 °C lies above 0 °C: a dissolved "
     "salt lowers the melting of ice, never raises it"},
    {"b,xyz,-5,150", "column 2 (solid): must be ice, nacl, clat, halite or clathrate, not \"xyz\""},
};

// The rows the mode computes, each with the warning it gets ("" for none).
struct GoodRow {
    const char* row;  // after its label
    const char* warning;
};
const GoodRow kHalGoodRows[] = {
    {",ice,-3.5,185.2", ""},
    {",nacl,212.0,165.0",
     "column 3 (Tm): halite dissolves at 212 °C, above the homogenization at 165 °C: the liquid "
     "is halite-saturated at TH, and the isochore starts at the halite dissolution, 212 °C"},
    {",clat,6.2,280.0", ""},
    {",ice,-10.4,236.5", ""},
    {",nacl,150,300", ""},
};

// 600 hal rows of every kind the mode computes, a bad one every 7th line: the input and the
// messages of standard error the bad rows must get, in input order.
struct MixedInput {
    std::string text = "label,solid,Tm,TH\n";
    std::string messages;
    std::size_t rows = 0, bad = 0;
};
MixedInput mixed_hal_input() {
    MixedInput m;
    for (std::size_t line = 2; line < 602; ++line, ++m.rows) {
        const std::string at = "in.csv:" + std::to_string(line) + ": ";
        if (line % 7 == 0) {
            const BadRow& b = kHalBadRows[m.bad++ % std::size(kHalBadRows)];
            m.text += std::string(b.row) + "\n";
            if (*b.warning != '\0') m.messages += at + b.warning + "\n";
            m.messages += at + b.message + "\n";
        } else {
            const GoodRow& g = kHalGoodRows[line % std::size(kHalGoodRows)];
            const std::string label = "r" + std::to_string(line);
            m.text += label + g.row + "\n";
            if (*g.warning != '\0')
                m.messages += at + "warning: inclusion \"" + label + "\", " + g.warning + "\n";
        }
    }
    return m;
}

struct AllOutputs {
    Result run;
    std::string reports, table, plot;
};
AllOutputs run_with_jobs(const std::string& mode, const std::string& input, const char* jobs,
                         const std::vector<std::string>& more = {}) {
    TempDir dir;
    batchtest::write_file(dir / "in.csv", input);
    AllOutputs o;
    std::vector<std::string> args = {mode,    "in.csv", "--reports", "r.txt",  "--csv",
                                     "t.csv", "--plot", "p.svg",     "--jobs", jobs};
    args.insert(args.end(), more.begin(), more.end());
    o.run = batchtest::batch(args, dir.path());
    o.reports = batchtest::read_file(dir / "r.txt");
    o.table = batchtest::read_file(dir / "t.csv");
    o.plot = batchtest::read_file(dir / "p.svg");
    return o;
}

TEST(BatchJobs, OneCoreAndEightGiveTheSameOutputsAndMessagesInInputOrder) {
    const MixedInput m = mixed_hal_input();
    const AllOutputs one = run_with_jobs("hal", m.text, "1");
    const AllOutputs eight = run_with_jobs("hal", m.text, "8");
    EXPECT_EQ(one.run.status, 2);
    EXPECT_EQ(one.run.err, m.messages + "quardo-batch: 600 rows, " +
                               std::to_string(m.rows - m.bad) + " used, " + std::to_string(m.bad) +
                               " left out\n");
    EXPECT_EQ(eight.run.status, one.run.status);
    EXPECT_EQ(eight.run.err, one.run.err);
    EXPECT_FALSE(one.reports.empty());
    EXPECT_EQ(eight.reports, one.reports);
    EXPECT_EQ(batchtest::count_of(one.reports, "FIRST IS POTTER AND BROWN"), m.rows - m.bad)
        << "one report per used row";
    EXPECT_EQ(eight.table, one.table);
    EXPECT_EQ(eight.plot, one.plot);
}

TEST(BatchJobs, EveryModeGivesTheSameOutputsOnOneCoreAndOnEight) {
    struct ModeInput {
        const char* mode;
        const char* header;
        std::vector<const char*> rests;  // the rows after their labels, in turn
        std::vector<std::string> more;   // further options
        int status;
    };
    const ModeInput kInputs[] = {
        {"h2o", "label,TH", {",150", ",250"}, {}, 0},
        {"co2", "label,TH", {",20"}, {}, 0},
        {"chn", "label,TH,phase,TV,F,Tm", {",20,l,22,0.4,5", ",20,l,25,0.3,"}, {}, 0},
        {"chm", "label,TH,phase,TV,F", {",10,g,10,0.95"}, {}, 0},
        // Rows the modern models refuse and rows they leave with a note, among the others.
        {"h2o", "label,TH,phase", {",200,", ",167.5,l", ",374,", ",-5,"}, {"--model", "all"}, 2},
        {"hal",
         "label,solid,Tm,TH",
         {",ice,-3.02797,200", ",nacl,250,200", ",clat,6.2,280", ",ice,-25,200"},
         {"--model", "all", "--tstep", "50"},
         2},
    };
    for (const ModeInput& c : kInputs) {
        SCOPED_TRACE(c.mode);
        std::string input = std::string(c.header) + "\n";
        for (std::size_t i = 0; i < 150; ++i)
            input += "r" + std::to_string(i) + c.rests[i % c.rests.size()] + "\n";
        const AllOutputs one = run_with_jobs(c.mode, input, "1", c.more);
        const AllOutputs eight = run_with_jobs(c.mode, input, "8", c.more);
        EXPECT_EQ(one.run.status, c.status) << one.run.err;
        EXPECT_EQ(eight.run.status, c.status);
        EXPECT_EQ(eight.run.err, one.run.err);
        EXPECT_EQ(eight.reports, one.reports);
        EXPECT_EQ(eight.table, one.table);
        EXPECT_EQ(eight.plot, one.plot);
    }
}

// The draws of a row run in parallel inside the rows' parallel stream: each draw has its own
// random stream, so the percentiles, the host-corrected pressures, the plot's bands and the
// crossings of the tables do not depend on the threads. Rows with their own TH_sd, rows the
// models refuse or leave with a note, and a bad row of each kind are among them.
TEST(BatchJobs, DrawsInAHostGiveTheSameTablesAndCrossingsOnOneCoreAndOnEight) {
    const struct {
        const char* mode;
        const char* input;
    } kInputs[] = {
        {"h2o",
         "label,TH,phase\nw150,150,liquid\nw250,250,l\nw373,373.5,\nbad,abc,l\nw300,300,"
         "liquid\n"},
        {"hal",
         "label,solid,Tm,TH,TH_sd\nb1,ice,-6.6,170,1.5\nb2,ice,-20,250,\nb3,ice,-1,140,0.2\n"
         "bad,ice,5,150,\nb4,ice,-20,200,-1\nb5,clat,6.2,280,\nb6,ice,-15,120,\n"},
    };
    const std::vector<std::string> options = {"--model", "modern", "--sd-th", "0.5",
                                              "--host",  "quartz", "--draws", "100"};
    struct Crossings {
        Result pairs, geotherm;
        std::string pairs_plot;
    };
    const auto cross_tables = [](const std::string& water, const std::string& brine) {
        TempDir dir;
        batchtest::write_file(dir / "w.csv", water);
        batchtest::write_file(dir / "h.csv", brine);
        Crossings c;
        c.pairs = batchtest::cross({"w.csv", "h.csv", "--plot", "x.svg"}, dir.path());
        c.pairs_plot = batchtest::read_file(dir / "x.svg");
        c.geotherm = batchtest::cross({"w.csv", "h.csv", "--geotherm", "30"}, dir.path());
        return c;
    };
    std::vector<std::string> one_tables, eight_tables;
    for (const auto& c : kInputs) {
        SCOPED_TRACE(c.mode);
        const AllOutputs one = run_with_jobs(c.mode, c.input, "1", options);
        const AllOutputs eight = run_with_jobs(c.mode, c.input, "8", options);
        EXPECT_EQ(one.run.status, 2) << one.run.err;
        EXPECT_EQ(eight.run.status, 2);
        EXPECT_EQ(eight.run.err, one.run.err);
        EXPECT_EQ(eight.reports, one.reports);
        EXPECT_EQ(eight.table, one.table);
        EXPECT_EQ(eight.plot, one.plot);
        one_tables.push_back(one.table);
        eight_tables.push_back(eight.table);
    }
    // The tables hold what the draws give: their columns, and percentiles that spread.
    const batchtest::Table water(one_tables[0]);
    ASSERT_TRUE(water.has("P_p05") && water.has("P_host_bar") && water.has("draws_out"));
    EXPECT_LT(water.number(1, "P_p05"), water.number(1, "P_p95"));

    const Crossings one = cross_tables(one_tables[0], one_tables[1]);
    const Crossings eight = cross_tables(eight_tables[0], eight_tables[1]);
    ASSERT_EQ(one.pairs.status, 0) << one.pairs.err;
    EXPECT_GE(batchtest::lines_of(one.pairs.out).size(), 2u) << "a header and a crossing";
    EXPECT_EQ(eight.pairs.out, one.pairs.out);
    EXPECT_EQ(eight.pairs.err, one.pairs.err);
    EXPECT_FALSE(one.pairs_plot.empty());
    EXPECT_EQ(eight.pairs_plot, one.pairs_plot);
    ASSERT_EQ(one.geotherm.status, 0) << one.geotherm.err;
    EXPECT_GE(batchtest::lines_of(one.geotherm.out).size(), 4u) << one.geotherm.out;
    EXPECT_EQ(eight.geotherm.out, one.geotherm.out);
}

struct JobsMistake {
    std::vector<std::string> args;
    const char* message;
};
const JobsMistake kJobsMistakes[] = {
    {{"--jobs", "0"}, "option --jobs needs a whole number from 1 to 4096, not \"0\""},
    {{"--jobs", "4097"}, "option --jobs needs a whole number from 1 to 4096, not \"4097\""},
    {{"--jobs=two"}, "option --jobs needs a whole number from 1 to 4096, not \"two\""},
    {{"--jobs", "-2"}, "option --jobs needs a whole number from 1 to 4096, not \"-2\""},
    {{"--jobs", "+2"}, "option --jobs needs a whole number from 1 to 4096, not \"+2\""},
    {{"--jobs"}, "option --jobs needs a whole number from 1 to 4096"},
    {{"--jobs", "2", "--jobs", "3"}, "option --jobs is given twice"},
};

TEST(BatchJobs, AJobCountThatIsNoWholeNumberIsRefused) {
    TempDir dir;
    batchtest::write_file(dir / "in.csv", "label,TH\na,150\n");
    for (const JobsMistake& c : kJobsMistakes) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"h2o", "in.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = batchtest::batch(args, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("quardo-batch: ") + c.message +
                             " (quardo-batch --help shows the usage)\n");
        EXPECT_EQ(r.out, "");
    }
    const Result many = batchtest::batch({"h2o", "in.csv", "--jobs", "4096"}, dir.path());
    EXPECT_EQ(many.status, 0) << many.err;
}

// The peak resident memory (VmHWM, kB) of a program run to its end: it is stopped just
// before it exits, with everything it held still counted, and read from /proc. No value
// where the program cannot be traced.
struct PeakRun {
    std::optional<long> vm_hwm_kb;
    int status = -1;
};
[[maybe_unused]] PeakRun peak_memory(const std::string& binary,
                                     const std::vector<std::string>& args,
                                     const std::filesystem::path& cwd) {
    std::vector<std::string> storage = {binary};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(cwd.c_str()) != 0 || ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(126);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    PeakRun run;
    int status = 0;
    // The first stop is the exec; from there on the exit stops it once more.
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            std::ifstream in("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(in, line);)
                if (line.rfind("VmHWM:", 0) == 0) run.vm_hwm_kb = std::stol(line.substr(6));
            ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
            continue;
        }
        // Other stops pass their signal on.
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(long(WSTOPSIG(status))));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(BatchMemory, HundredThousandRowsStayWithinABoundOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed memory back";
#else
    TempDir dir;
    {
        std::ofstream in(dir / "in.csv");
        in << "label,solid,Tm,TH\n";
        for (int i = 0; i < 100000; ++i)
            in << "i" << i << (i % 3 == 0 ? ",nacl,250,150\n" : ",ice,-5,150\n");
    }
    // Kept whole, the rows' records and the plot's inclusions would take over 100 MB.
    const PeakRun r = peak_memory(QUARDO_BATCH_BINARY,
                                  {"hal", "in.csv", "--csv", "/dev/null", "--reports", "/dev/null",
                                   "--plot", "p.svg", "--jobs", "4"},
                                  dir.path());
    EXPECT_EQ(r.status, 0);
    if (!r.vm_hwm_kb) GTEST_SKIP() << "the program cannot be traced here";
    EXPECT_LT(*r.vm_hwm_kb, 64 * 1024) << "kB at the peak";
    // The plot draws an even selection of the inclusions: of 100 000, every 128th, the
    // first selection of at most 1000, so 782 of them. Each has two isochores, drawn solid
    // up to 2000 bar and dotted above: one or two strokes each. All of them would be
    // 200 000 strokes at least.
    const auto paths = svgtest::stroked_paths((dir / "p.svg").string());
    ASSERT_TRUE(paths.has_value());
    std::size_t curves = 0;
    for (const svgtest::StrokedPath& p : *paths) curves += svgtest::is_grey(p.stroke) ? 0 : 1;
    EXPECT_GE(curves, 2u * 782u);
    EXPECT_LE(curves, 4u * 782u);
#endif
}

TEST(BatchProgress, ShowsTheRateAndTheTimeLeftOrWithoutACountTheRateAlone) {
    TempDir dir;
    const std::string input =
        batchtest::numbered_rows("label,solid,Tm,TH", "i", ",ice,-5,150", 1200);
    batchtest::write_file(dir / "in.csv", input);
    const Result file =
        batchtest::run_with_terminal(QUARDO_BATCH_BINARY, {"hal", "in.csv"}, dir.path());
    if (file.status == batchtest::kNoTerminal) GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_EQ(file.status, 0);
    EXPECT_TRUE(std::regex_search(
        file.err, std::regex("\rquardo-batch: row 1200 of 1200, [0-9]+ rows/s, 0 s left\033\\[K")))
        << file.err;

    // From a pipe the rows are not counted ahead.
    const Result piped =
        batchtest::run_with_terminal(QUARDO_BATCH_BINARY, {"hal", "-"}, dir.path(), input);
    EXPECT_EQ(piped.status, 0);
    EXPECT_TRUE(
        std::regex_search(piped.err, std::regex("\rquardo-batch: row 1000, [0-9]+ rows/s\033\\[K")))
        << piped.err;
    EXPECT_EQ(piped.err.find(" of "), std::string::npos);
    EXPECT_NE(piped.err.find("\r\033[Kquardo-batch: 1200 rows, 1200 used, 0 left out"),
              std::string::npos);
    EXPECT_EQ(piped.out, file.out) << "the table from a pipe is the table from the file";
}

// A table of the classic water models from quardo-batch: 1100 inclusions homogenizing from
// 100 to 210 C, their liquid and vapour isochores from both models, some 100 000 rows, which
// cross each other some 700 000 times.
std::string classic_water_table(const std::filesystem::path& dir) {
    std::string input = "label,TH\n";
    for (int i = 0; i < 1100; ++i)
        input += "w" + std::to_string(i) + "," + std::to_string(100.0 + i / 10.0) + "\n";
    batchtest::write_file(dir / "in.csv", input);
    EXPECT_EQ(batchtest::batch({"h2o", "in.csv", "--csv", "table.csv"}, dir).status, 0);
    return batchtest::read_file(dir / "table.csv");
}

TEST(CrossMemory, ATableTakesLessThanTenTimesItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed memory back";
#else
    TempDir dir;
    const std::string table = classic_water_table(dir.path());
    ASSERT_GT(batchtest::lines_of(table).size(), 90000u);
    // Kept whole, the table's text and its records took twenty times its size.
    const PeakRun r =
        peak_memory(QUARDO_CROSS_BINARY, {"table.csv", "--csv", "/dev/null"}, dir.path());
    EXPECT_EQ(r.status, 0);
    if (!r.vm_hwm_kb) GTEST_SKIP() << "the program cannot be traced here";
    EXPECT_LT(double(*r.vm_hwm_kb) * 1024.0, 10.0 * double(table.size())) << "kB at the peak";
#endif
}

TEST(CrossProgress, ShowsTheRowsReadAndThePairsCrossed) {
    TempDir dir;
    classic_water_table(dir.path());
    const Result file = batchtest::run_with_terminal(QUARDO_CROSS_BINARY,
                                                     {"table.csv", "--csv", "c.csv"}, dir.path());
    if (file.status == batchtest::kNoTerminal) GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_EQ(file.status, 0);
    const std::string rows =
        std::to_string(batchtest::lines_of(batchtest::read_file(dir / "table.csv")).size() - 1);
    EXPECT_TRUE(
        std::regex_search(file.err, std::regex("\rquardo-cross: table.csv: row " + rows + " of " +
                                               rows + ", [0-9]+ rows/s, 0 s left\033\\[K")))
        << file.err.substr(0, 2000);
    EXPECT_TRUE(std::regex_search(
        file.err,
        std::regex("\rquardo-cross: pair ([0-9]+) of \\1, [0-9]+ pairs/s, 0 s left\033\\[K")))
        << file.err.substr(0, 2000);
    EXPECT_NE(
        file.err.find("\r\033[Kquardo-cross: table.csv: " + rows + " rows, " + rows + " used"),
        std::string::npos);
    // From a pipe the rows are not counted ahead: 1500 short rows, 30 isochores.
    std::string short_rows = "label,T_C,model,P_bar\n";
    for (int i = 0; i < 1500; ++i)
        short_rows += "a" + std::to_string(i % 30) + "," + std::to_string(100 + i / 30) + ",M," +
                      std::to_string(i) + "\n";
    const Result piped = batchtest::run_with_terminal(QUARDO_CROSS_BINARY, {"-", "--csv", "p.csv"},
                                                      dir.path(), short_rows);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(std::regex_search(
        piped.err,
        std::regex("\rquardo-cross: \\(standard input\\): row 1000, [0-9]+ rows/s\033\\[K")))
        << piped.err.substr(0, 2000);
}

}  // namespace
