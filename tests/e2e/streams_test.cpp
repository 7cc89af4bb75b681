// Standard output that cannot be written, the signals caught, and the printer command: the
// signals it starts with and the command an empty setting stands for, end to end.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tests/e2e/e2e_support.h"

namespace {

struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    e2e::Sink out;
    int status;  // -1 when ended by the signal
    int signal;
    const char* reason;
};

TEST(OutputError, FailingStandardOutputIsReportedAndExitsNonZero) {
    const OutputCase cases[] = {
        {"full disk", {"h2o"}, e2e::Sink::Full, 3, 0, "No space left on device"},
        {"closed descriptor", {"h2o"}, e2e::Sink::Closed, 3, 0, "Bad file descriptor"},
        {"help to a full disk", {"--help"}, e2e::Sink::Full, 3, 0, "No space left on device"},
        // A reader that went away ends the program as the signal does, after the message.
        {"broken pipe", {"h2o"}, e2e::Sink::BrokenPipe, -1, SIGPIPE, "Broken pipe"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        e2e::Options o;
        o.args = c.args;
        o.cwd = dir.path();
        o.out = c.out;
        e2e::Run r = e2e::run_quardo("A\n150\n1\nr.txt\nn\n", o);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.signal, c.signal);
        EXPECT_EQ(r.err,
                  "quardo: cannot write to standard output: " + std::string(c.reason) + "\n");
        // The run ended at its first output: no answer was taken, no report written.
        EXPECT_FALSE(std::filesystem::exists(dir / "r.txt"));
    }
}

// A signal mask of /proc/PID/status (`key`: SigIgn, SigCgt, in hexadecimal; signal n is bit
// n - 1) read by the printer command while it prints a report: PID "$$" is its own shell,
// "$PPID" quardo. The report must have reached the command.
unsigned long long mask_while_printing(const std::string& key, const std::string& pid) {
    e2e::TempDir dir;
    e2e::Options o;
    o.args = {"h2o"};
    o.cwd = dir.path();
    o.env = {{"QUARDO_PRINTER",
              "cat > print.txt; grep " + key + " /proc/" + pid + "/status > mask.txt"}};
    const e2e::Run r = e2e::run_quardo("A\n150\n2\nn\n", o);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(e2e::read_file(dir / "print.txt").find(" PROPERTIES AT THE HOMOGENIZATION"),
              std::string::npos);
    std::istringstream line(e2e::read_file(dir / "mask.txt"));
    std::string read_key, mask;
    line >> read_key >> mask;
    EXPECT_EQ(read_key, key + ":");
    return std::strtoull(mask.c_str(), nullptr, 16);
}

TEST(Printer, CommandStartsWithBrokenPipesAtTheirDefault) {
    EXPECT_EQ(mask_while_printing("SigIgn", "$$") & (1ull << (SIGPIPE - 1)), 0u);
}

TEST(Signals, EveryTerminationSignalIsCaughtToRemoveTheTemporaries) {
    const unsigned long long caught = mask_while_printing("SigCgt", "$PPID");
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        EXPECT_NE(caught & (1ull << (sig - 1)), 0u) << std::hex << caught;
    }
}

TEST(Printer, EmptySettingIsTheDefaultCommand) {
    // An lpr of the test's own, found first on the path, takes the report.
    e2e::TempDir dir;
    e2e::write_file(dir / "lpr", "#!/bin/sh\ncat > printed.txt\n");
    std::filesystem::permissions(dir / "lpr", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    e2e::Options o;
    o.args = {"h2o"};
    o.cwd = dir.path();
    o.env = {{"QUARDO_PRINTER", ""},
             {"PATH", dir.path().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")}};
    const e2e::Run r = e2e::run_quardo("A\n150\n2\nn\n", o);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("REPORT NOT PRINTED"), std::string::npos) << r.out;
    EXPECT_NE(e2e::read_file(dir / "printed.txt").find(" PROPERTIES AT THE HOMOGENIZATION"),
              std::string::npos);
}

}  // namespace
