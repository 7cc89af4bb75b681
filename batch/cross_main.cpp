// quardo-cross: where the isochores of quardo-batch tables cross each other, a geotherm or an
// independent temperature.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "batch/cross.h"
#include "batch/run.h"
#include "driver/safe_file.h"
#include "driver/version.h"

namespace {

// Writes a text on standard output; the exit status.
int print(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "quardo-cross: cannot write standard output: %s\n",
                 std::strerror(errno));
    return batch::kNotRun;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any file is opened: none may take the number of a closed standard stream.
    driver::open_closed_standard_descriptors();
    // A reader that goes away is a write error, reported like any other.
    std::signal(SIGPIPE, SIG_IGN);
    driver::remove_temporaries_on_signals();

    const std::vector<std::string> args(argv + 1, argv + argc);
    const batch::CrossCommand command = batch::parse_cross_command(args);
    if (command.help) return print(batch::cross_usage());
    if (command.version) return print(std::string("quardo-cross ") + driver::kVersion + "\n");
    if (!command.error.empty()) {
        std::fprintf(stderr, "quardo-cross: %s (quardo-cross --help shows the usage)\n",
                     command.error.c_str());
        return batch::kNotRun;
    }
    return batch::run_cross(command.options, stderr);
}
