// quardo: fluid-inclusion calculator, interactive on the console.

#include <csignal>
#include <cstdlib>
#include <iostream>

#include <unistd.h>

#include "driver/quardo.h"

int main(int argc, char** argv) {
    // A printer command that stops reading must not kill the program.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);

    bool screen = driver::screen_control_wanted(::isatty(STDOUT_FILENO) == 1, std::getenv("TERM"));
    bool echo = ::isatty(STDIN_FILENO) != 1;

    driver::Console console(std::cin, std::cout, echo, screen);
    driver::Session session{console};
    return driver::QUARDO(driver::command_tail(argc, argv), session);
}
