// Screen operations and line input of the console.

#include "driver/console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "driver/quardo.h"

namespace {

// Rows and columns passed to set_cursor count from zero, while the VT100 sequence counts from one
// and puts the row first: set_cursor(10, 30) must come out as ESC[11;31H, and set_cursor(0, 0) as
// ESC[1;1H. Setting the video mode clears the screen and homes the cursor. The last constructor
// argument turns these sequences on.
TEST(Console, ScreenOperationsWriteVt100OnATerminal) {
    std::istringstream in;
    std::ostringstream out;
    driver::Console con(in, out, false, true);
    con.set_video_mode(3);
    con.set_cursor(10, 30);
    con.set_cursor(0, 0);
    EXPECT_EQ(out.str(), "\x1b[2J\x1b[H\x1b[11;31H\x1b[1;1H");
}

TEST(Console, ScreenOperationsWriteNothingElsewhere) {
    std::istringstream in;
    std::ostringstream out;
    driver::Console con(in, out, true, false);
    con.set_video_mode(3);
    con.set_cursor(10, 30);
    EXPECT_EQ(out.str(), "");
}

TEST(Console, ScreenControlOnlyOnATerminalThatIsNamedAndNotDumb) {
    EXPECT_TRUE(driver::screen_control_wanted(true, "xterm"));
    EXPECT_FALSE(driver::screen_control_wanted(true, nullptr));  // TERM unset
    EXPECT_FALSE(driver::screen_control_wanted(true, ""));
    EXPECT_FALSE(driver::screen_control_wanted(true, "dumb"));
    EXPECT_FALSE(driver::screen_control_wanted(false, "xterm"));
}

TEST(Console, PromptErasesTheRestOfTheRowOnlyOnATerminal) {
    // The third constructor argument, the echo of lines read, is set opposite to the terminal
    // flag.
    for (bool terminal : {true, false}) {
        SCOPED_TRACE(terminal);
        std::istringstream in;
        std::ostringstream out;
        driver::Console con(in, out, !terminal, terminal);
        con.prompt(" Enter number   : ");
        // The erase sequence has to precede the prompt; written after it, it would leave old text
        // under the prompt until the whole prompt was out.
        EXPECT_EQ(out.str(), std::string(terminal ? "\x1b[K" : "") + " Enter number   : ");
    }
}

// An empty line comes back as an empty string, so the end of input needs its own signal, the
// exception. With echo on, each line read is written back with a plain newline, even the last one,
// which had none. The failed fifth read adds nothing to the count.
TEST(Console, ReadsLinesDropsCarriageReturnAndEndsWithEndOfInput) {
    std::istringstream in("one\r\ntwo\n\nlast");
    std::ostringstream out;
    driver::Console con(in, out, true, false);
    EXPECT_EQ(con.read_line(), "one");
    EXPECT_EQ(con.read_line(), "two");
    EXPECT_EQ(con.read_line(), "");
    EXPECT_EQ(con.read_line(), "last");  // a last line without its line end counts
    EXPECT_THROW(con.read_line(), driver::EndOfInput);
    EXPECT_EQ(out.str(), "one\ntwo\n\nlast\n");
    EXPECT_EQ(con.lines_read(), 4u);
}

TEST(Console, KeepsTheFirstBytesOfALongLineAndDropsTheRest) {
    constexpr std::size_t kKept = driver::Console::kLongestLine;
    const struct {
        const char* name;
        std::string line;  // with its line end
        std::string kept;
        bool cut;
    } cases[] = {
        {"as long as kept", std::string(kKept, 'a') + "\n", std::string(kKept, 'a'), false},
        {"as long as kept with CRLF", std::string(kKept, 'b') + "\r\n", std::string(kKept, 'b'),
         false},
        {"one byte longer", std::string(kKept + 1, 'c') + "\n", std::string(kKept, 'c'), true},
        {"one byte longer and a CR", std::string(kKept + 1, 'd') + "\r\n", std::string(kKept, 'd'),
         true},
        {"ten megabytes", std::string(10u << 20, 'e') + "\n", std::string(kKept, 'e'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The short second line shows that the tail of a long line is consumed: if it stayed in
        // the stream, the second read would return the leftover bytes instead of "next".
        std::istringstream in(c.line + "next\n");
        std::ostringstream out;
        driver::Console con(in, out, false, false);
        EXPECT_EQ(con.read_line(), c.kept);
        EXPECT_EQ(con.last_line_cut(), c.cut);
        EXPECT_EQ(con.read_line(), "next");
        // The cut flag describes the latest line alone, so a short line after a long one clears
        // it.
        EXPECT_FALSE(con.last_line_cut());
        EXPECT_EQ(con.lines_read(), 2u);
    }
}

TEST(Console, TracksWhetherTheLineIsOpen) {
    std::istringstream in;
    std::ostringstream out;
    driver::Console con(in, out, true, false);
    EXPECT_TRUE(con.at_line_start());
    con.write("prompt: ");
    EXPECT_FALSE(con.at_line_start());
    // No newline is written by hand after the open prompt; line() itself leaves the console at the
    // start of a row.
    con.line({"x"});
    EXPECT_TRUE(con.at_line_start());
}

}  // namespace
