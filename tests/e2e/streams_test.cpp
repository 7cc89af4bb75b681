// Standard output that cannot be written, and the signal a printer command starts with,
// end to end.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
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

TEST(Printer, CommandStartsWithBrokenPipesAtTheirDefault) {
    // The SigIgn mask of /proc/<pid>/status, in hexadecimal: SIGPIPE is bit 13 - 1.
    e2e::TempDir dir;
    e2e::Options o;
    o.args = {"h2o"};
    o.cwd = dir.path();
    o.env = {{"QUARDO_PRINTER", "cat > print.txt; grep SigIgn /proc/$$/status > ignored.txt"}};
    e2e::Run r = e2e::run_quardo("A\n150\n2\nn\n", o);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(e2e::read_file(dir / "print.txt").find(" PROPERTIES AT THE HOMOGENIZATION"),
              std::string::npos);
    std::istringstream line(e2e::read_file(dir / "ignored.txt"));
    std::string key, mask;
    line >> key >> mask;
    ASSERT_EQ(key, "SigIgn:");
    EXPECT_EQ(std::strtoull(mask.c_str(), nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << mask;
}

}  // namespace
