#pragma once
// The properties that the fuzz targets check on every input, as plain functions, so the
// unit tests can replay the inputs that once failed without libFuzzer.

#include <functional>
#include <string>
#include <string_view>

#include "driver/report.h"

namespace fuzz {

/// How floating-point exceptions (invalid operation, division by zero, overflow) count.
enum class FloatChecks {
    Off,    // not checked
    Flags,  // a raised flag is a failure, reported after the run
    Trap,   // the first one stops the process with SIGFPE where it happened
};

/// FloatChecks from the environment variable QUARDO_FUZZ_FP ("off", "flags", "trap");
/// `fallback` when it is unset or unknown.
FloatChecks float_checks_from_env(FloatChecks fallback);

/// Runs the dialogue of the mode `code` ("h2o", ...) in this process with `keys` as the
/// keyboard (input from a file: echo on, no screen control) and memory destinations (a file
/// whose name holds "/" or starts with "." fails, as does every second print). Returns ""
/// when every property holds, otherwise what failed: the run must end with the stop line
/// and status 0 or 1 (2 only for an unknown code and its line alone), read no line more
/// than the keys hold (all of them when the input ended, unless a mode refused the
/// inclusion and ended the dialogue), write a bounded amount per line read, deliver whole
/// reports and raise no floating-point exception while every line typed reads as a number
/// from -50 to 1500.
std::string check_mode(std::string_view code, std::string_view keys, FloatChecks fp);

/// A whole program run on a session, returning its exit status (driver::QUARDO for a mode).
using Program = std::function<int(driver::Session&)>;
/// check_mode for any program: the same properties, the same keyboard and destinations.
std::string check_program(const Program& program, std::string_view keys, FloatChecks fp);

/// PARSEREAL of the bytes: a finite value, close to the decimal number its digits spell
/// (0.0 for two points or an overflow), without floating-point exceptions.
std::string check_parsereal(std::string_view bytes, FloatChecks fp);

/// The layout writer (and the free-form line writer) on a layout held by the program, an
/// arbitrary layout or a single field, with values decoded from the bytes: whole lines out,
/// every field its width, numbers that read back as the value rounded, and the rounding to
/// significant digits exact.
std::string check_layout(std::string_view bytes, FloatChecks fp);

}  // namespace fuzz
