#pragma once
// The console: keyboard lines in, screen text out, and the two screen operations. It
// reads and writes through the streams handed to it, so a whole dialogue can run inside
// one process (tests, fuzzers) as well as on the terminal.

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "driver/freeform.h"

namespace driver {

/// Thrown by a read when the input has ended: the run stops cleanly.
struct EndOfInput {};

class Console {
public:
    /// `echo_input`: write each answer line back after its prompt (input from a file or a
    /// pipe). `screen_control`: the screen operations write VT100 sequences (a terminal).
    Console(std::istream& in, std::ostream& out, bool echo_input, bool screen_control);

    /// Writes text as it stands.
    void write(std::string_view text);
    /// Writes one free-form output statement.
    void line(std::initializer_list<FreeItem> items);

    /// Reads one line without its line end (and without a trailing CR). Throws EndOfInput
    /// when no line is left.
    std::string read_line();

    /// Sets the video mode; mode 3 (80 by 25 text) clears the screen and homes the cursor.
    void set_video_mode(std::int16_t mode);
    /// Puts the cursor at a row and column counted from 0.
    void set_cursor(std::int16_t row, std::int16_t column);

    /// True when the last character written ended a line (or nothing was written).
    bool at_line_start() const { return at_line_start_; }
    void flush();

    /// Counts every line read, so a caller can bound a run (fuzzing).
    std::uint64_t lines_read() const { return lines_read_; }

private:
    std::istream& in_;
    std::ostream& out_;
    bool echo_input_;
    bool screen_control_;
    bool at_line_start_ = true;
    std::uint64_t lines_read_ = 0;
};

}  // namespace driver
