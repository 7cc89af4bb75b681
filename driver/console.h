#pragma once
// The console: keyboard lines in, screen text out, and the two screen operations. It
// reads and writes through the streams handed to it, so a whole dialogue can run inside
// one process (tests, fuzzers) as well as on the terminal.

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "driver/freeform.h"

namespace driver {

/// Thrown by a read when the input has ended: the run stops cleanly.
struct EndOfInput {};

/// Thrown when the screen output cannot be written: `error` is the errno of the failure.
struct OutputFailed {
    int error;
};

/// An output buffer on a file descriptor (standard output) whose failures are not lost: a
/// write that fails throws OutputFailed, which a stream with badbit in its exceptions()
/// passes on. Never flushes on destruction; the owner flushes.
class DescriptorOutput : public std::streambuf {
  public:
    /// `error`: a failure known before the first write (a descriptor that was closed), or 0.
    explicit DescriptorOutput(int fd, int error = 0) : fd_(fd), error_(error) {
        setp(buffer_, buffer_ + sizeof buffer_);
    }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    void drain();

    int fd_;
    int error_;
    char buffer_[4096];
};

class Console {
  public:
    /// `echo_input`: write each answer line back after its prompt (input from a file or a
    /// pipe). `screen_control`: the screen operations write VT100 sequences (a terminal).
    Console(std::istream& in, std::ostream& out, bool echo_input, bool screen_control);

    /// Writes text as it stands. Throws OutputFailed when the output has failed.
    void write(std::string_view text);
    /// Writes the shown part of a prompt; on a terminal it first erases the rest of the row,
    /// so nothing of an earlier, longer line stays where the answer is typed.
    void prompt(std::string_view text);
    /// Writes one free-form output statement.
    void line(std::initializer_list<FreeItem> items);

    /// The most bytes of an answer line that are kept: the 40-character field of every
    /// answer and room for blanks around it.
    static constexpr std::size_t kLongestLine = 256;

    /// Reads one line without its line end (and without a trailing CR). Of a longer line
    /// only the first kLongestLine bytes are kept, the rest is read and dropped, and
    /// last_line_cut() is true. Throws EndOfInput when no line is left.
    std::string read_line();
    /// True when the last line read was longer than kLongestLine.
    bool last_line_cut() const { return last_line_cut_; }

    /// Sets the video mode; mode 3 (80 by 25 text) clears the screen and homes the cursor.
    void set_video_mode(std::int16_t mode);
    /// Puts the cursor at a row and column counted from 0.
    void set_cursor(std::int16_t row, std::int16_t column);

    /// True when the last character written ended a line (or nothing was written).
    bool at_line_start() const { return at_line_start_; }
    /// Sends what is buffered; throws OutputFailed when the output has failed.
    void flush();

    /// Counts every line read, so a caller can bound a run (fuzzing).
    std::uint64_t lines_read() const { return lines_read_; }

  private:
    std::istream& in_;
    std::ostream& out_;
    bool echo_input_;
    bool screen_control_;
    bool at_line_start_ = true;
    bool last_line_cut_ = false;
    std::uint64_t lines_read_ = 0;
};

}  // namespace driver
