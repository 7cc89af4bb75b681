// quardo-cross: where the isochores of quardo-batch tables cross each other, a geotherm or an
// independent temperature.

#include <cstdio>
#include <string>
#include <vector>

#include "batch/cross.h"
#include "batch/program.h"
#include "batch/run.h"
#include "driver/manual.h"
#include "driver/version.h"

// Help is answered first, then the version, then a command line that cannot be used; only a sound
// one reaches the run.
int main(int argc, char** argv) {
    batch::start_program();
    // The program name is dropped here, as the parser expects only what follows it.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const batch::CrossCommand command = batch::parse_cross_command(args);
    if (command.help)
        return batch::print_text("quardo-cross", batch::cross_usage() + "\nThe manual: " +
                                                     driver::manual_command("quardo-cross") + "\n");
    if (command.version)
        return batch::print_text("quardo-cross",
                                 std::string("quardo-cross ") + driver::kVersion + "\n");
    if (!command.error.empty()) {
        std::fprintf(stderr, "quardo-cross: %s (quardo-cross --help shows the usage)\n",
                     command.error.c_str());
        return batch::kNotRun;
    }
    // Messages go to standard error because the table itself goes to standard output by default.
    // The status of the run becomes the exit status, so a script can tell a run with rows left
    // out, 2, from a complete one, 0.
    return batch::run_cross(command.options, stderr);
}
