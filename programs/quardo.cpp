// quardo: fluid-inclusion calculator, interactive on the console.

#include "driver/quardo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "driver/safe_file.h"
#include "modes/registry.h"

namespace {

// A reader that went away from the screen output (a closed pipe): say so, then end as the
// signal ends a program. The printer pipe ignores the signal while a report goes down it.
extern "C" void report_broken_output(int sig) {
    static const char message[] = "quardo: cannot write to standard output: Broken pipe\n";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

int main(int argc, char** argv) {
    // A standard output closed at the start is noted first: the transcript cannot reach
    // anyone, which is a failure of the output like any other.
    const bool stdout_closed = ::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF;
    driver::open_closed_standard_descriptors();
    driver::remove_temporaries_on_signals();
    struct sigaction broken = {};
    broken.sa_handler = report_broken_output;
    sigemptyset(&broken.sa_mask);
    ::sigaction(SIGPIPE, &broken, nullptr);
    std::ios::sync_with_stdio(false);

    driver::DescriptorOutput screen_output(STDOUT_FILENO, stdout_closed ? EBADF : 0);
    std::ostream out(&screen_output);
    out.exceptions(std::ios::badbit);

    bool screen = driver::screen_control_wanted(::isatty(STDOUT_FILENO) == 1, std::getenv("TERM"));
    bool echo = ::isatty(STDIN_FILENO) != 1;

    driver::Console console(std::cin, out, echo, screen);
    driver::Session session{console};
    return driver::QUARDO(driver::command_tail(argc, argv), session, modes::dialogue_modes());
}
