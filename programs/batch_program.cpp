#include "programs/batch_program.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "batch/run.h"
#include "driver/safe_file.h"

namespace programs {

void start_program() {
    // Before any file is opened: none may take the number of a closed standard stream.
    driver::open_closed_standard_descriptors();
    // A reader that goes away is a write error, reported and counted like any other.
    std::signal(SIGPIPE, SIG_IGN);
    driver::remove_temporaries_on_signals();
}

int print_text(std::string_view program, const std::string& text) {
    if (driver::standard_descriptor_was_closed(STDOUT_FILENO))
        errno = EBADF;
    else if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0)
        return batch::kAllRowsUsed;
    std::fprintf(stderr, "%.*s: cannot write standard output: %s\n", int(program.size()),
                 program.data(), std::strerror(errno));
    return batch::kNotRun;
}

}  // namespace programs
