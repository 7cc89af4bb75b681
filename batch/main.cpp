// quardo-batch: a quardo mode's calculation over every row of a CSV file.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "batch/program.h"
#include "batch/run.h"
#include "driver/manual.h"
#include "driver/version.h"

// Help is answered before the version, and both before a usage error, so --help wins when the
// parser reports an error beside it. A usage error goes to standard error and exits with kNotRun.
int main(int argc, char** argv) {
    batch::start_program();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const batch::Command command = batch::parse_command(args);
    if (command.help)
        return batch::print_text("quardo-batch", batch::usage() + "\nThe manual: " +
                                                     driver::manual_command("quardo-batch") + "\n");
    if (command.version)
        return batch::print_text("quardo-batch",
                                 std::string("quardo-batch ") + driver::kVersion + "\n");
    if (!command.error.empty()) {
        std::fprintf(stderr, "quardo-batch: %s (quardo-batch --help shows the usage)\n",
                     command.error.c_str());
        return batch::kNotRun;
    }
    // The last argument tells whether standard error is a terminal; the exit status is the batch's
    // own.
    return batch::run_batch(command.options, stderr, ::isatty(STDERR_FILENO) == 1);
}
