// The fuzz targets' property checks catch what they are meant to catch.

#include "fuzz/harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "driver/promptio.h"

namespace {

// The newline belongs to the text: the end of a run is matched as a whole line, so it must also
// start right after another newline or at the very beginning.
constexpr const char* kStop = "Stop - Program terminated.\n";

// A program that reads every line, the way QUARDO ends.
int reads_all(driver::Session& s) {
    // The loop has no exit of its own. Only EndOfInput, thrown once the typed lines run out, leads
    // to the stop line, so status 1 here goes with an input that was read completely.
    try {
        while (true) s.console.read_line();
    } catch (const driver::EndOfInput&) {
        s.console.write(kStop);
        return 1;
    }
}

struct FaultCase {
    const char* name;
    // Each program breaks one property and keeps the others, so the reported text can be tied to
    // that property alone.
    fuzz::Program program;
    const char* keys;
    const char* failure;  // the start of the failure text
};

TEST(FuzzHarness, EachBrokenPropertyIsReported) {
    // Read through volatile, the zero is unknown at compile time. The division below then happens
    // at run time and raises the flag instead of being folded to a constant.
    volatile float zero = 0.0f;
    const FaultCase cases[] = {
        {"no stop line", [](driver::Session&) { return 0; }, "",
         "the run did not end with the stop line"},
        {"stop line inside a line",
         [](driver::Session& s) {
             // With no newline after the x, the stop text is still the end of the output but
             // starts in the middle of a line.
             s.console.write("x");
             s.console.write(kStop);
             return 0;
         },
         "", "the stop line does not begin a line"},
        {"odd exit status",
         [](driver::Session& s) {
             s.console.write(kStop);
             return 2;
         },
         "", "exit status 2"},
        {"input left at its end",
         [](driver::Session& s) {
             s.console.write(kStop);
             // Status 1 claims that the input ran out, while both lines are still waiting; hence 0
             // of 2.
             return 1;
         },
         "a\nb\n", "end of input after 0 of 2 lines"},
        {"output without input",
         [](driver::Session& s) {
             while (true) s.console.write("again\n");
             // Not reached, because the loop can only be left by an exception out of write. It
             // gives the lambda its int result. Each write adds 6 bytes, and 10923 of them make
             // 65538, the first multiple of 6 past 65536.
             return 0;
         },
         "", "65538 bytes written after 0 lines read"},
        {"exception", [](driver::Session&) -> int { throw std::out_of_range("substr"); }, "",
         "exception escaped the program: substr"},
        {"division by zero",
         [&zero](driver::Session& s) {
             // Storing into a volatile keeps the otherwise unused quotient from being dropped
             // together with its flag.
             volatile float q = 1.0f / zero;
             (void)q;
             // The input is then read to its end and the stop line written, which leaves the
             // raised flag as the only fault.
             return reads_all(s);
         },
         "1\n", "floating-point exception raised: division-by-zero"},
        {"report that is no whole line",
         [](driver::Session& s) {
             // The text has no closing newline, so its last line is incomplete.
             s.destinations.file("r.txt", "cut");
             return reads_all(s);
         },
         "", "report to file r.txt is not made of whole lines"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure = fuzz::check_program(c.program, c.keys, fuzz::FloatChecks::Flags);
        // Only the beginning is compared, since the message may go on with details of the run.
        EXPECT_TRUE(failure.starts_with(c.failure)) << failure;
    }
}

TEST(FuzzHarness, ExceptionsCountOnlyWhileTheNumbersTypedLieInTheModesRange) {
    // Outside the range the program computes with a number as entered, overflows included.
    auto overflow_on_answer = [](driver::Session& s) {
        try {
            while (true) {
                volatile float x = driver::PARSEREAL(s.console.read_line());
                // A float square overflows once x passes about 1.8e19, which the long rows of
                // nines do. In the last case the two numbers before them are small enough to
                // square without trouble.
                volatile float y = x * x;
                (void)y;
            }
        } catch (const driver::EndOfInput&) {
            s.console.write(kStop);
            return 1;
        }
    };
    const char* const cases[] = {
        "99999999999999999999999999999999999999\n",
        "-241\n",
        "-51\n",
        "1501\n",
        "150\n1e30\n99999999999999999999999999999999999999\n",  // 1e30 reads as 130
    };
    for (const char* keys : cases) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(fuzz::check_program(overflow_on_answer, keys, fuzz::FloatChecks::Flags), "");
    }
    // Within the range an exception counts.
    auto divide_by_answer = [](driver::Session& s) {
        try {
            while (true) {
                volatile float x = driver::PARSEREAL(s.console.read_line());
                // Only a zero divisor raises division-by-zero, so the case abc also shows that
                // text without digits reads as 0.
                volatile float y = 1.0f / x;
                (void)y;
            }
        } catch (const driver::EndOfInput&) {
            s.console.write(kStop);
            return 1;
        }
    };
    // The limits -50 and 1500 themselves still lie in the range: a zero typed after either is
    // reported, whereas -51 and 1501 above count as outside.
    for (const char* keys : {"0\n", "-50\n0\n", "1500\n0\n", "abc\n"}) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(fuzz::check_program(divide_by_answer, keys, fuzz::FloatChecks::Flags),
                  "floating-point exception raised: division-by-zero");
    }
    // One number outside the range is enough to stop the counting for what follows, here the
    // division by the 0 typed next.
    EXPECT_EQ(fuzz::check_program(divide_by_answer, "5000\n0\n", fuzz::FloatChecks::Flags), "");
}

TEST(FuzzHarness, AWholeDialogueOfAnUnknownCodeHoldsEveryProperty) {
    EXPECT_EQ(fuzz::check_mode("xyz", "anything\n", fuzz::FloatChecks::Flags), "");
}

TEST(FuzzHarness, ARefusalThatEndsTheDialogueMayLeaveInputUnread) {
    // Status 1 with lines left over: the refusal's last line says why.
    for (const char* mode : {"h2o", "co2"}) {
        SCOPED_TRACE(mode);
        // Unlike the program above that returned 1 with two lines unread, these runs pass because
        // the dialogue itself explains why it stopped.
        EXPECT_EQ(fuzz::check_mode(mode, "A\n400\nmore\nlines\n", fuzz::FloatChecks::Flags), "");
    }
}

TEST(FuzzHarness, NumbersAndLayoutsOfEveryKindHoldTheirProperties) {
    // The explicit lengths are needed because a string built from a plain literal would end at its
    // first zero byte. Forty nines are about 1e40, beyond the float maximum of about 3.4e38.
    const std::string inputs[] = {
        "25",
        "-3.5",
        "1.2.3",
        std::string(40, '9'),
        "." + std::string(39, '9'),
        std::string("\0\0\5\7\1\2\3\4", 8),
        std::string("\2\0\6\7\1\2\3\4", 8),
        std::string("\3\1\x42\x28\0\0", 6),
        std::string("\4\0\x50", 3) + std::string(80, 'a'),
        std::string("\5\0\xdb\x0f\x49\x40\0\7\5", 9),
        std::string("\5\3\x39\x30\0\0\3\1\7\4", 10),
    };
    for (const std::string& in : inputs) {
        SCOPED_TRACE(in);
        // Every input goes through both checks, so number text also serves as layout bytes and raw
        // bytes also serve as a number.
        EXPECT_EQ(fuzz::check_parsereal(in, fuzz::FloatChecks::Flags), "");
        EXPECT_EQ(fuzz::check_layout(in, fuzz::FloatChecks::Flags), "");
    }
}

}  // namespace
