#include "driver/console.h"

#include <cerrno>
#include <string>

#include "driver/safe_file.h"

namespace driver {

void DescriptorOutput::drain() {
    const std::string_view pending(pbase(), std::size_t(pptr() - pbase()));
    // Emptied before the write, so text that fails to go out is not sent again; the first error is
    // kept and thrown by each later drain without another write.
    setp(buffer_, buffer_ + sizeof buffer_);
    if (error_ == 0) error_ = write_all(fd_, pending);
    if (error_ != 0) throw OutputFailed{error_};
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
    drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int DescriptorOutput::sync() {
    drain();
    return 0;
}

Console::Console(std::istream& in, std::ostream& out, bool echo_input, bool screen_control)
    : in_(in), out_(out), echo_input_(echo_input), screen_control_(screen_control) {}

void Console::write(std::string_view text) {
    if (text.empty()) return;
    out_.write(text.data(), std::streamsize(text.size()));
    if (out_.bad()) throw OutputFailed{EIO};
    at_line_start_ = text.back() == '\n';
}

void Console::prompt(std::string_view text) {
    // VT100 erase to the end of the line, from the cursor on.
    if (screen_control_) write("\x1b[K");
    write(text);
}

void Console::line(std::initializer_list<FreeItem> items) { write(freeform_line(items)); }

std::string Console::read_line() {
    flush();
    std::string s;
    // One byte more than is kept, for the CR of a CRLF; what lies beyond is dropped as it is
    // read, so no line can make the program hold more.
    bool any = false, cut = false;
    std::streambuf* const input = in_.rdbuf();
    for (int c; (c = input->sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') break;
        if (s.size() <= kLongestLine)
            s += static_cast<char>(c);
        else
            cut = true;
    }
    // A last line without its line end still counts as a line.
    if (!any) {
        in_.setstate(std::ios::eofbit | std::ios::failbit);
        throw EndOfInput{};
    }
    if (!s.empty() && s.back() == '\r' && !cut) s.pop_back();
    if (s.size() > kLongestLine) {
        s.resize(kLongestLine);
        cut = true;
    }
    last_line_cut_ = cut;
    ++lines_read_;
    if (echo_input_) {
        write(s);
        write("\n");
    } else {
        // The terminal has echoed the line and its Enter key.
        at_line_start_ = true;
    }
    return s;
}

void Console::set_video_mode(std::int16_t mode) {
    if (mode != 3 || !screen_control_) return;
    write("\x1b[2J\x1b[H");
    at_line_start_ = true;
}

void Console::set_cursor(std::int16_t row, std::int16_t column) {
    if (!screen_control_) return;
    // VT100 counts from 1, so row 0, column 0 is sent as 1;1.
    write("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
    at_line_start_ = column == 0;
}

void Console::flush() {
    out_.flush();
    if (out_.bad()) throw OutputFailed{EIO};
}

}  // namespace driver
