#pragma once
// The main program: picks the calculation mode from the command tail and runs it once.

#include <string>
#include <string_view>

#include "driver/report.h"

namespace driver {

/// The command tail from the program's arguments: empty without arguments, otherwise one
/// blank and the arguments joined by single blanks, at most 127 characters.
std::string command_tail(int argc, const char* const* argv);

/// The three-character mode code: characters 2 to 4 of the tail, code 0 where it is short.
std::string mode_code(std::string_view tail);

/// Whether the screen operations write terminal sequences: standard output is a terminal
/// and TERM is not "dumb".
bool screen_control_wanted(bool stdout_is_terminal, const char* term);

/// Runs the mode that the tail selects and writes the stop line. Returns the exit status:
/// 0 for a normal end, 1 when the input ended before the dialogue did.
int QUARDO(std::string_view tail, Session& session);

}  // namespace driver
