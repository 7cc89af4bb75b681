#pragma once
// The main program: picks the calculation mode from the command tail and runs it once. The
// modes are handed to it by the program (modes/registry.h): the driver knows none of them.

#include <span>
#include <string>
#include <string_view>

#include "driver/report.h"

namespace driver {

/// Exit statuses of the program.
inline constexpr int kExitDone = 0;          // the dialogue ended as asked, or help shown
inline constexpr int kExitUnfinished = 1;    // the input ended, or a mode refused the inclusion
inline constexpr int kExitUnknownCode = 2;   // no mode has that code
inline constexpr int kExitOutputFailed = 3;  // the screen output could not be written

/// A mode as the dispatcher runs it: its three-character code, the chemical system in words
/// for the help, and the entry of its dialogue.
struct ModeEntry {
    std::string_view code;
    std::string_view system;
    ModeEnd (*run)(Session& session);
};

/// The command tail from the program's arguments: empty without arguments, otherwise one
/// blank and the arguments joined by single blanks, at most 127 characters.
std::string command_tail(int argc, const char* const* argv);

/// The three-character mode code: characters 2 to 4 of the tail, code 0 where it is short.
std::string mode_code(std::string_view tail);

/// Whether the screen operations write terminal sequences: standard output is a terminal
/// and TERM is set, not empty and not "dumb".
bool screen_control_wanted(bool stdout_is_terminal, const char* term);

/// The text of `quardo --help`, with one line per mode; `manual` is the command that opens
/// the manual page.
std::string usage_text(std::span<const ModeEntry> modes, std::string_view manual);

/// Runs the mode of `modes` that the tail selects, comparing the codes in their order, and
/// writes the stop line; answers --help, -h and --version instead. Returns the exit status
/// (kExitDone and the others above).
int QUARDO(std::string_view tail, Session& session, std::span<const ModeEntry> modes);

}  // namespace driver
