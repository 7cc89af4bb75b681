// quardo-batch: a quardo mode's calculation over every row of a CSV file.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "batch/run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const batch::Command command = batch::parse_command(args);
    if (command.help) {
        std::fputs(batch::usage().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : batch::kNotRun;
    }
    if (!command.error.empty()) {
        std::fprintf(stderr, "quardo-batch: %s\n(quardo-batch --help shows the usage)\n",
                     command.error.c_str());
        return batch::kNotRun;
    }
    return batch::run_batch(command.options, stderr, ::isatty(STDERR_FILENO) == 1);
}
