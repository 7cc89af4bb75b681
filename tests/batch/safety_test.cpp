// No run of quardo-batch loses or mixes a file: outputs that are the input or one another are
// refused, a failed or interrupted run leaves every file as it was (a signal during the renames
// waits for the last), temporaries are removed and named to fit, links of other users in
// shared folders are not written through, standard output errors are reported; and the
// command line around it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/batch/batch_support.h"

namespace {

namespace fs = std::filesystem;
using batchtest::contents_of;
using batchtest::Launch;
using batchtest::Result;
using batchtest::Sink;
using batchtest::TempDir;

// Both rows can be computed, so a run on this input that ends with a status other than 0 failed
// because of its options or outputs, not because of a row.
const std::string kHalInput =
    "label,solid,Tm,TH\n"
    "Qtz-1,ice,-3.5,185.2\n"
    "Fl-3,nacl,212.0,165.0\n";

// Closes the messages about mistakes in the command line. It starts with a space and ends with the
// line break, so a case's message plus this text is the whole of standard error. The refusals in
// kSameFiles carry no hint and bring their own line break.
constexpr char kHint[] = " (quardo-batch --help shows the usage)\n";

// The first line of standard error after the warnings on the rows' observations (Fl-3's
// halite dissolves above its TH), which come as the rows are read.
std::string first_after_warnings(const std::string& err) {
    for (const std::string& line : batchtest::lines_of(err))
        if (line.find(": warning: ") == std::string::npos) return line;
    return {};
}

// A folder with the input, a sub-folder, links to the input and an existing output.
struct Workspace {
    // Declared as a member so that the folder exists before the constructor's body fills it.
    TempDir dir;
    Workspace() {
        batchtest::write_file(dir / "in.csv", kHalInput);
        fs::create_directory(dir / "sub");
        // The target is relative and is resolved from the folder that holds the link, so it leads
        // to in.csv whatever the working directory of the test program is.
        fs::create_symlink("in.csv", dir / "link.csv");
        // Needs in.csv to exist already. The two names share one file and neither is a link to the
        // other, so resolving paths cannot show that they are the same; only the identity of the
        // file can.
        fs::create_hard_link(dir / "in.csv", dir / "hard.csv");
        batchtest::write_file(dir / "old.csv", "old table\n");
        // An existing output with two names: a run that writes through old-link must change
        // old.csv and leave the link in place.
        fs::create_symlink("old.csv", dir / "old-link");
    }
};

// A run refused before it wrote anything: status 1, the message alone, no file changed.
void expect_refused(const Result& r, const std::string& message, const fs::path& dir,
                    const std::map<std::string, std::string>& before) {
    // The checks compare whole texts, so an extra warning on standard error or a table header
    // already sent to standard output fails the case. The caller must take the snapshot in before
    // ahead of the run.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, message);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(contents_of(dir), before) << "a file was written";
}

struct SameFileCase {
    const char* name;
    std::vector<std::string> args;
    const char* stdout_file;  // standard output appends to this file; nullptr: a fresh one
    const char* message;      // all of standard error
};

// The output named first in a message does not follow the command line: --reports p.svg --plot
// ./sub/../p.svg is reported with --plot first. In that case neither file exists yet, so the match
// has to come from the resolved paths; the link cases need the files behind the names.
const SameFileCase kSameFiles[] = {
    {"input named as output",
     {"hal", "in.csv", "--csv", "in.csv"},
     nullptr,
     "quardo-batch: --csv in.csv and the input in.csv are the same file\n"},
    {"input by another path",
     {"hal", "in.csv", "--reports", "sub/../in.csv"},
     nullptr,
     "quardo-batch: --reports sub/../in.csv and the input in.csv are the same file\n"},
    {"symbolic link to the input",
     {"hal", "in.csv", "--reports", "link.csv"},
     nullptr,
     "quardo-batch: --reports link.csv and the input in.csv are the same file\n"},
    {"hard link to the input",
     {"hal", "hard.csv", "--csv", "in.csv"},
     nullptr,
     "quardo-batch: --csv in.csv and the input hard.csv are the same file\n"},
    {"two outputs alike",
     {"hal", "in.csv", "--csv", "out", "--reports", "out"},
     nullptr,
     "quardo-batch: --csv out and --reports out are the same file\n"},
    {"two new outputs by different paths",
     {"hal", "in.csv", "--reports", "p.svg", "--plot", "./sub/../p.svg"},
     nullptr,
     "quardo-batch: --plot ./sub/../p.svg and --reports p.svg are the same file\n"},
    {"an output and a link to it",
     {"hal", "in.csv", "--csv", "old.csv", "--reports", "old-link"},
     nullptr,
     "quardo-batch: --csv old.csv and --reports old-link are the same file\n"},
    {"table on standard output appended to the input",
     {"hal", "in.csv"},
     "in.csv",
     "quardo-batch: the table on standard output and the input in.csv are the same file\n"},
    {"reports on standard output that is the table file",
     {"hal", "in.csv", "--reports", "-", "--csv", "old-link"},
     "old.csv",
     "quardo-batch: --csv old-link and --reports - (standard output) are the same file\n"},
};

TEST(BatchSafety, OutputThatIsTheInputOrAnotherOutputIsRefused) {
    for (const SameFileCase& c : kSameFiles) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder, so a file that one case damaged cannot make the next one
        // pass or fail.
        Workspace w;
        const auto before = contents_of(w.dir.path());
        // A plain run has its standard output captured. With a stdout_file the output is attached
        // to a file of the workspace instead, which is how a shell redirection could make the
        // table land in its own input.
        const Result r =
            c.stdout_file == nullptr
                ? batchtest::batch(c.args, w.dir.path())
                : batchtest::launch(Launch{c.args, w.dir.path(), w.dir / c.stdout_file});
        expect_refused(r, c.message, w.dir.path(), before);
    }
}

// The message leaves out the hint, which the test appends. It is a std::string because one case
// builds its text at run time.
struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

const CommandCase kCommandErrors[] = {
    {"repeated option",
     {"hal", "in.csv", "--csv", "a.csv", "--csv", "b.csv"},
     "quardo-batch: option --csv is given twice"},
    {"repeated option, one with =",
     {"hal", "in.csv", "--plot=a.svg", "--reports", "r.txt", "--plot", "b.svg"},
     "quardo-batch: option --plot is given twice"},
    {"standard output twice",
     {"hal", "in.csv", "--reports", "-", "--csv", "-"},
     "quardo-batch: --reports and --csv both name standard output (-)"},
    {"mistyped option",
     {"hal", "in.csv", "--cvs", "t.csv"},
     "quardo-batch: unknown option --cvs; did you mean --csv?"},
    {"mistyped mode",
     {"hall", "in.csv"},
     "quardo-batch: unknown mode \"hall\"; the modes are h2o, co2, hal, chn, chm"},
    {"a megabyte option",
     {"hal", "in.csv", "--" + std::string(100000, 'x')},
     "quardo-batch: unknown option --" + std::string(38, 'x') + "..."},
};

TEST(BatchCommand, MistakesGiveOneLineWithTheHintAndStatusOne) {
    for (const CommandCase& c : kCommandErrors) {
        SCOPED_TRACE(c.name);
        Workspace w;
        const auto before = contents_of(w.dir.path());
        // The snapshot also proves that the options are checked before an output is opened: a.csv,
        // a.svg or r.txt would otherwise appear in the folder.
        expect_refused(batchtest::batch(c.args, w.dir.path()), c.message + kHint, w.dir.path(),
                       before);
    }
}

TEST(BatchCommand, VersionIsTheProjectVersion) {
    TempDir dir;
    const Result r = batchtest::batch({"--version"}, dir.path());
    EXPECT_EQ(r.status, 0);
    // QUARDO_VERSION must be a string literal, since the expected text is formed by joining
    // adjacent literals.
    EXPECT_EQ(r.out, "quardo-batch " QUARDO_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

TEST(BatchCommand, WithoutAnOutputTheTableGoesToStandardOutput) {
    Workspace w;
    const Result to_file = batchtest::batch({"hal", "in.csv", "--csv", "t.csv"}, w.dir.path());
    ASSERT_EQ(to_file.status, 0) << to_file.err;
    const std::string table = batchtest::read_file(w.dir / "t.csv");
    ASSERT_TRUE(table.starts_with("row,label,T_C,model,isochore,P_bar,")) << table;
    const Result r = batchtest::batch({"hal", "in.csv"}, w.dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, table);
    // The warning on Fl-3, then the summary, as with the table in a file.
    EXPECT_EQ(r.err, to_file.err);
    EXPECT_TRUE(r.err.ends_with("\nquardo-batch: 2 rows, 2 used, 0 left out\n")) << r.err;
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // the first line of standard error
};

// In both cases an output that could be written comes before the failing one, so a run that
// finished its files one by one would already have replaced r.txt. The device /dev/full can be
// opened and fails only when bytes are written, so the second case fails later than the missing
// folder does.
const FailureCase kFailures[] = {
    {"second output in a missing folder",
     {"hal", "in.csv", "--reports", "r.txt", "--csv", "missing/t.csv"},
     "quardo-batch: cannot write missing/t.csv: No such file or directory"},
    {"second output on a full device",
     {"hal", "in.csv", "--reports", "r.txt", "--csv", "/dev/full", "--plot", "p.svg"},
     "quardo-batch: cannot write /dev/full: No space left on device"},
};

TEST(BatchSafety, FailedRunChangesNoFile) {
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        Workspace w;
        batchtest::write_file(w.dir / "r.txt", "old reports\n");
        batchtest::write_file(w.dir / "p.svg", "old plot\n");
        const auto before = contents_of(w.dir.path());
        const Result r = batchtest::batch(c.args, w.dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(first_after_warnings(r.err), c.message) << r.err;
        EXPECT_EQ(contents_of(w.dir.path()), before) << "a file changed or a temporary is left";
    }
}

TEST(BatchSafety, OutputsReplaceTheirFilesWholeThroughLinks) {
    Workspace w;
    batchtest::write_file(w.dir / "r.txt", std::string(100000, '#'));
    const Result r = batchtest::batch({"hal", "in.csv", "--reports", "r.txt", "--csv", "old-link"},
                                      w.dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string reports = batchtest::read_file(w.dir / "r.txt");
    EXPECT_TRUE(reports.starts_with("\n\n Qtz-1 ")) << reports.substr(0, 40);
    EXPECT_EQ(reports.find('#'), std::string::npos) << "a rest of the old file";
    // The link still leads to the file, which holds the table now.
    EXPECT_TRUE(fs::is_symlink(w.dir / "old-link"));
    EXPECT_TRUE(batchtest::read_file(w.dir / "old.csv").starts_with("row,label,T_C,model,"));
    EXPECT_EQ(contents_of(w.dir.path()).size(), 7u) << "a temporary is left";
}

TEST(BatchSafety, InterruptedRunLeavesEveryFileAsItWas) {
    // Twenty thousand water rows take seconds; the signal comes once the first report bytes
    // have reached a temporary file, so it always finds the run at work.
    TempDir dir;
    batchtest::write_file(dir / "big.csv",
                          batchtest::numbered_rows("label,TH", "w", ",150", 20000));
    // Both signals use the same folder, so the old outputs are written again before each run and
    // the snapshot is taken anew.
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        batchtest::write_file(dir / "r.txt", "old reports\n");
        batchtest::write_file(dir / "t.csv", "old table\n");
        const auto before = contents_of(dir.path());
        // The run goes on in the background while the loop below watches the folder; wait() then
        // collects its result.
        batchtest::Process p(
            Launch{{"h2o", "big.csv", "--reports", "r.txt", "--csv", "t.csv"}, dir.path(), {}});
        bool writing = false;
        // At most 60000 looks with a pause of at least 1 ms after each fruitless one, so the test
        // waits about a minute or longer before it gives up.
        for (int tries = 0; tries < 60000 && !writing; ++tries) {
            // The name of a temporary file is not assumed: a regular file that the snapshot does
            // not list and that holds bytes counts as one. An empty one is not enough, since the
            // run might not have begun to write.
            for (const auto& e : fs::directory_iterator(dir.path()))
                if (before.count(e.path().filename().string()) == 0 && e.is_regular_file() &&
                    e.file_size() > 0)
                    writing = true;
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(writing) << "no temporary file was written";
        ASSERT_EQ(::kill(p.pid(), sig), 0);
        const Result r = p.wait();
        // The process must end by the signal itself and not by an ordinary exit, so that a shell
        // or script that started it can tell an interruption from a failure.
        EXPECT_EQ(r.signal, sig) << r.err;
        EXPECT_EQ(contents_of(dir.path()), before) << "a file changed or a temporary is left";
    }
}

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Entries of a folder whose names start with a dot: the temporaries of its outputs.
std::vector<std::string> hidden_entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(".")) names.push_back(e.path().filename());
    return names;
}

TEST(BatchSafety, EveryTerminationSignalRemovesTheTemporaries) {
    // The input is a pipe the test writes: the run waits for its next row with its outputs
    // open as temporaries, so the signal always finds them there.
    for (const int sig : kTerminationSignals) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir, io;
        const fs::path fifo = io / "in.csv";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        batchtest::write_file(dir / "t.csv", "old table\n");
        const auto before = contents_of(dir.path());
        batchtest::Process p(
            Launch{{"h2o", fifo.string(), "--reports", "r.txt", "--csv", "t.csv"}, dir.path(), {}});
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        // More than the block the input is read in, so the header is read at once.
        const std::string rows = batchtest::numbered_rows("label,TH", "w", ",150", 12000);
        ASSERT_EQ(::write(writer, rows.data(), rows.size()), ssize_t(rows.size()));
        bool open = false;
        for (int tries = 0; tries < 60000 && !open; ++tries) {
            open = hidden_entries(dir.path()).size() == 2;
            if (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(open) << "the outputs' temporaries were not made";
        ASSERT_EQ(::kill(p.pid(), sig), 0);
        const Result r = p.wait();
        ::close(writer);
        EXPECT_EQ(r.signal, sig) << r.err;
        EXPECT_EQ(contents_of(dir.path()), before) << "a file changed or a temporary is left";
    }
}

TEST(BatchSafety, SignalDuringTheRenamesWaitsUntilEveryOutputIsRenamed) {
    // The test hook sends the signal right after the first output is renamed.
    for (const int sig : kTerminationSignals) {
        SCOPED_TRACE(strsignal(sig));
        Workspace w;
        batchtest::write_file(w.dir / "r.txt", "old reports\n");
        batchtest::write_file(w.dir / "t.csv", "old table\n");
        batchtest::write_file(w.dir / "p.svg", "old plot\n");
        e2e::Options o;
        o.args = {"hal", "in.csv", "--reports", "r.txt", "--csv", "t.csv", "--plot", "p.svg"};
        o.cwd = w.dir.path();
        o.env = {{"QUARDO_TEST_SIGNAL_AFTER_RENAME", std::to_string(sig)}};
        const Result r = e2e::run_program(QUARDO_BATCH_BINARY, "", o);
        EXPECT_EQ(r.signal, sig) << r.err;
        EXPECT_TRUE(batchtest::read_file(w.dir / "r.txt").starts_with("\n\n Qtz-1 "));
        EXPECT_TRUE(batchtest::read_file(w.dir / "t.csv").starts_with("row,label,T_C,model,"));
        EXPECT_TRUE(batchtest::read_file(w.dir / "p.svg").starts_with("<?xml"));
        EXPECT_EQ(hidden_entries(w.dir.path()), std::vector<std::string>{});
    }
}

TEST(BatchSafety, OutputNamesAsLongAsTheFolderTakes) {
    // The temporary's name is longer than its output's unless it is cut to fit.
    Workspace w;
    const long longest = ::pathconf(w.dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 20);
    const std::string name = std::string(std::size_t(longest) - 4, 't') + ".csv";
    const Result r = batchtest::batch({"hal", "in.csv", "--csv", name}, w.dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(batchtest::read_file(w.dir / name).starts_with("row,label,T_C,model,"));
    EXPECT_EQ(hidden_entries(w.dir.path()), std::vector<std::string>{});
}

TEST(BatchSafety, StaleTemporaryOfAnOutputIsRemovedAFreshOneKept) {
    // A run killed by SIGKILL leaves its temporary; the next run over the output removes it
    // once it is a day old.
    Workspace w;
    const struct {
        const char* name;
        long age_seconds;
    } left[] = {{".t.csv.tmp-Xy7Q2a", 3 * 24 * 3600}, {".t.csv.tmp-Ab9c0D", 3600}};
    for (const auto& f : left) {
        batchtest::write_file(w.dir / f.name, "half a table");
        const std::time_t t = std::time(nullptr) - f.age_seconds;
        const timespec times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (w.dir / f.name).c_str(), times, 0), 0);
    }
    const Result r = batchtest::batch({"hal", "in.csv", "--csv", "t.csv"}, w.dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(hidden_entries(w.dir.path()), std::vector<std::string>{".t.csv.tmp-Ab9c0D"});
}

TEST(BatchSafety, LinkOfAnotherUserInAStickyFolderIsNotWrittenThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root";
    Workspace w;
    const fs::path shared = w.dir / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_symlink(w.dir / "old.csv", shared / "t.csv");
    ASSERT_EQ(::lchown((shared / "t.csv").c_str(), 65534, 65534), 0);
    const auto before = contents_of(w.dir.path());
    const Result r = batchtest::batch({"hal", "in.csv", "--csv", "shared/t.csv"}, w.dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "quardo-batch: cannot write shared/t.csv: the symbolic link shared/t.csv belongs to "
              "another user in the world-writable sticky folder shared and is not followed\n");
    EXPECT_EQ(contents_of(w.dir.path()), before);
    EXPECT_EQ(batchtest::read_file(w.dir / "old.csv"), "old table\n");
}

TEST(BatchSafety, MemoryThatRunsOutIsReportedAndChangesNoFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run under a limit of the address space";
#endif
    // Tables of 0.01 degree steps to 2000 C: each row's lines hold some 20 MB, more than the
    // limit of the address space lets a few rows take.
    Workspace w;
    batchtest::write_file(w.dir / "many.csv",
                          batchtest::numbered_rows("label,TH", "w", ",150", 400));
    batchtest::write_file(w.dir / "t.csv", "old table\n");
    const auto before = contents_of(w.dir.path());
    e2e::Options o;
    o.args = {"-c",
              "ulimit -v 600000 && exec \"$0\" \"$@\"",
              QUARDO_BATCH_BINARY,
              "h2o",
              "many.csv",
              "--model",
              "IAPWS-95",
              "--tstep",
              "0.01",
              "--tmax",
              "2000",
              "--jobs",
              "1",
              "--csv",
              "t.csv"};
    o.cwd = w.dir.path();
    const Result r = e2e::run_program("/bin/sh", "", o);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "quardo-batch: out of memory; no output file was changed\n");
    EXPECT_EQ(contents_of(w.dir.path()), before);
}

struct StdoutCase {
    const char* name;
    Sink out;
    std::vector<std::string> args;
    const char* message;  // the first line of standard error
};

const StdoutCase kStdoutFailures[] = {
    {"table on a full disk",
     Sink::Full,
     {"hal", "in.csv"},
     "quardo-batch: cannot write standard output: No space left on device"},
    {"reports into a closed pipe",
     Sink::BrokenPipe,
     {"hal", "in.csv", "--reports", "-", "--csv", "old.csv"},
     "quardo-batch: cannot write standard output: Broken pipe"},
    {"help on a full disk",
     Sink::Full,
     {"--help"},
     "quardo-batch: cannot write standard output: No space left on device"},
    // A standard output closed at the start reaches no one.
    {"table by default to a closed standard output",
     Sink::Closed,
     {"hal", "in.csv"},
     "quardo-batch: cannot write standard output: Bad file descriptor"},
    {"reports to a closed standard output beside a table file",
     Sink::Closed,
     {"hal", "in.csv", "--reports", "-", "--csv", "old.csv"},
     "quardo-batch: cannot write standard output: Bad file descriptor"},
    {"version to a closed standard output",
     Sink::Closed,
     {"--version"},
     "quardo-batch: cannot write standard output: Bad file descriptor"},
};

TEST(BatchSafety, StandardOutputFailuresAreReportedAndChangeNoFile) {
    for (const StdoutCase& c : kStdoutFailures) {
        SCOPED_TRACE(c.name);
        Workspace w;
        const auto before = contents_of(w.dir.path());
        const Result r = batchtest::batch(c.args, w.dir.path(), c.out);
        EXPECT_EQ(r.status, 1);
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(first_after_warnings(r.err), c.message) << r.err;
        EXPECT_EQ(contents_of(w.dir.path()), before);
    }
}

TEST(BatchSafety, ClosedStandardOutputTakesNoOutputFile) {
    // Nothing asked of standard output: the run goes on, and its files are whole. Without
    // the descriptor reopened, the first temporary file would be standard output.
    Workspace w;
    const Result r = batchtest::batch({"hal", "in.csv", "--reports", "r.txt", "--csv", "t.csv"},
                                      w.dir.path(), Sink::Closed);
    EXPECT_EQ(r.status, 0) << r.err;
    const Result alone = batchtest::batch(
        {"hal", "in.csv", "--reports", "alone.txt", "--csv", "alone.csv"}, w.dir.path());
    ASSERT_EQ(alone.status, 0);
    EXPECT_EQ(batchtest::read_file(w.dir / "t.csv"), batchtest::read_file(w.dir / "alone.csv"));
    EXPECT_EQ(batchtest::read_file(w.dir / "r.txt"), batchtest::read_file(w.dir / "alone.txt"));
}

TEST(BatchSafety, ConcurrentRunsOnOneOutputLeaveOneWholeTable) {
    TempDir dir;
    // The two inputs differ in their labels and in the TH values, so a table with lines from both
    // runs matches neither reference.
    batchtest::write_file(dir / "a.csv", batchtest::numbered_rows("label,TH", "a", ",150", 40));
    batchtest::write_file(dir / "b.csv", batchtest::numbered_rows("label,TH", "b", ",250", 40));
    ASSERT_EQ(batchtest::batch({"h2o", "a.csv", "--csv", "ta.csv"}, dir.path()).status, 0);
    ASSERT_EQ(batchtest::batch({"h2o", "b.csv", "--csv", "tb.csv"}, dir.path()).status, 0);
    // Both processes are started before either is waited for, so that they can overlap. Which one
    // finishes last is open, hence the test accepts either table.
    batchtest::Process a(Launch{{"h2o", "a.csv", "--csv", "t.csv"}, dir.path(), {}});
    batchtest::Process b(Launch{{"h2o", "b.csv", "--csv", "t.csv"}, dir.path(), {}});
    EXPECT_EQ(a.wait().status, 0);
    EXPECT_EQ(b.wait().status, 0);
    const std::string t = batchtest::read_file(dir / "t.csv");
    EXPECT_TRUE(t == batchtest::read_file(dir / "ta.csv") ||
                t == batchtest::read_file(dir / "tb.csv"))
        << "the runs' lines are mixed";
    // The five are the two inputs, the two reference tables and t.csv.
    EXPECT_EQ(contents_of(dir.path()).size(), 5u) << "a temporary is left";
}

}  // namespace
