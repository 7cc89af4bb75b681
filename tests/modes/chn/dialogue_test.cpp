// The CO2-water-salt dialogue on a terminal: where the screen is cleared and the cursor
// placed, and what reaches the report destinations.

#include "modes/chn/dialogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/modes/dialogue_support.h"

namespace {

using dialogue_test::after;
using dialogue_test::Captured;
using dialogue_test::cursor;
using dialogue_test::kClear;
using dialogue_test::kErase;

// Plays a session of RZUVUDI from a script of answers, one per line. The number of lines depends
// on the answers, since the melting temperature is asked for after a yes to the clathrate
// question.
Captured run(const std::string& answers) {
    return dialogue_test::run_mode(modes::chn::RZUVUDI, answers);
}

TEST(ChnDialogue, ScreenIsClearedAndPromptsPlacedInOrder) {
    // After the fraction 0.3 come y for the clathrate, 5 for its melting temperature, 1 for a
    // file, the file name, and n to finish.
    const Captured c = run("FI\n20\nl\n25\n0.3\ny\n5\n1\nfi.txt\nn\n");
    std::size_t p = 0;
    // Must be found at position 0: nothing may be written before the screen is cleared.
    EXPECT_EQ(c.out.find(kClear + cursor(0, 0) + " ENTER THE IDENTIFICATION STRING"), 0u);
    p = after(c.out, cursor(4, 0) + " ENTER THE HOMOGENIZATION TEMPERATURE OF THE CO2\n", p);
    p = after(c.out, cursor(11, 0) + " DID THE CO2 FRACTION HOMOGENIZE", p);
    p = after(c.out, cursor(15, 0) + " ENTER THE TEMPERATURE AT WHICH", p);
    p = after(c.out, cursor(21, 0) + " WHAT CO2 FRACTION (NOT PERCENT)", p);
    // The clathrate question on a cleared screen; the melting question right below its echo.
    p = after(c.out, kClear + cursor(0, 0) + " DO YOU HAVE A FINAL MELTING TEMPERATURE FOR A\n", p);
    // One unbroken string, so a cursor movement or an empty line between the echo and the question
    // would fail.
    p = after(c.out,
              " String entered  : YES                                     \n"
              " WHAT IS THE FINAL MELTING TEMPERATURE\n OF THE CLATHRATE?\n",
              p);
    p = after(c.out, kClear + cursor(0, 0) + "  Select one of the following \n", p);
    after(c.out, " \n" + kErase + " DO YOU HAVE MORE DATA ?(Y/N)n\n", p);
    EXPECT_EQ(c.file_name, "fi.txt");
    EXPECT_TRUE(c.file_report.find(" OBSERVATIONAL DATA AND INCLUSION PROPERTIES\n") !=
                std::string::npos);
    EXPECT_EQ(c.out.find("OBSERVATIONAL DATA"), std::string::npos);
}

TEST(ChnDialogue, SaltFreeReportGoesToThePrinter) {
    // Answering n skips the melting question, so the 2 that follows is already the menu choice for
    // the printer.
    const Captured c = run("FI\n10\ng\n20\n0.8\nn\n2\nn\n");
    EXPECT_NE(c.out.find("  [ 3 ] Display on screen     \n"), std::string::npos);
    EXPECT_TRUE(c.printed.starts_with("\n\n FI"));
    EXPECT_NE(c.printed.find(" PROPERTIES NEAR THE HOMOGENIZATION TEMPERATURE\n"),
              std::string::npos);
    EXPECT_TRUE(c.file_report.empty());
}

// Input ends at the phase question in the first script and while TH is still being refused in the
// second. Both must leave through the exception and not wait for another answer.
TEST(ChnDialogue, EndOfInputLeavesTheMode) {
    EXPECT_THROW(run("FI\n20\n"), driver::EndOfInput);
    EXPECT_THROW(run("FI\n40\n40\n"), driver::EndOfInput);  // refused until input ends
}

}  // namespace
