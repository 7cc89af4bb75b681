// The CO2-water dialogue on a terminal: where the screen is cleared and the cursor placed,
// how refused answers are asked again, and what reaches the report destinations.

#include "modes/chm/dialogue.h"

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

// Plays a whole session of RCHMIX from a script with one answer per line, in the order of the
// prompts. A refused answer uses up its line, and the next line answers the repeated prompt.
Captured run(const std::string& answers) {
    return dialogue_test::run_mode(modes::chm::RCHMIX, answers);
}

TEST(ChmDialogue, ScreenIsClearedAndPromptsPlacedInOrder) {
    // The answers are the label, TH, liquid, TV, the CO2 fraction, menu choice 1 for a file, the
    // file name, and no more data.
    const Captured c = run("FI\n20\nl\n25\n0.3\n1\nfi.txt\nn\n");
    EXPECT_EQ(c.out.find(kClear + cursor(0, 0) +
                         " ENTER THE IDENTIFICATION STRING FOR THE INCLUSION,\n"
                         " PLEASE.NO MORE THAN 80 CHARACTERS(INCLUDING BLANKS).\n" +
                         kErase + " Now Enter Inclusion Label  : FI\n"),
              0u);
    // Each search starts from the position the previous one returned, so the chain checks the
    // order of the prompts and not just their presence.
    std::size_t p = 0;
    p = after(c.out, cursor(5, 0) + " ENTER THE HOMOGENIZATION TEMPERATURE OF THE CO2\n", p);
    p = after(c.out, cursor(11, 0) + " DID THE CO2 FRACTION HOMOGENIZE TO A LIQUID OR GAS?\n", p);
    p = after(c.out, cursor(15, 0) + " ENTER THE TEMPERATURE AT WHICH THE CO2 VOLUME\n", p);
    p = after(c.out, cursor(21, 0) + " WHAT CO2 FRACTION (NOT PERCENT) WAS ESTIMATED?\n", p);
    p = after(c.out, kClear + cursor(0, 0) + "  Select one of the following \n", p);
    p = after(c.out, "  [ 3 ] Display on screen     \n", p);
    // The more-data question follows the menu directly: no empty line before it.
    after(c.out,
          " File entered   : fi.txt" + std::string(34, ' ') + "\n" + kErase +
              " DO YOU HAVE MORE DATA TO ENTER?(Y/N)n\n",
          p);
    // The escape sequence counts rows and columns from 1 and cursor() from 0, so 5;1 is row 4,
    // column 0.
    EXPECT_EQ(c.out.find("\x1b[5;1H"), std::string::npos);  // row 4 is never used
    EXPECT_EQ(c.file_name, "fi.txt");
    EXPECT_TRUE(c.file_report.starts_with("\n\n FI" + std::string(38, ' ') +
                                          "\n PROPERTIES NEAR THE HOMOGENIZATION TEMPERATURE\n"));
    // A report sent to a file must not appear on the screen as well.
    EXPECT_EQ(c.out.find("PROPERTIES NEAR"), std::string::npos);
}

TEST(ChmDialogue, RefusedAnswersGetTheirMessageAndTheSamePromptWithoutEcho) {
    // 31.07 is refused and 31.06 answers the repeated prompt. After g and TV = 31.06, the first 2
    // is a refused CO2 fraction and 1 replaces it; the second 2 is the menu choice.
    const Captured c = run("FI\n31.07\n31.06\ng\n31.06\n2\n1\n2\nn\n");
    const std::string th = kErase + "  Now Enter Temperature(Deg C)  : 31.07\n" +
                           " TH IS ABOVE THE CRITICAL TEMPERATURE OF CO2, 31.06 DEGREES.\n" +
                           kErase + "  Now Enter Temperature(Deg C)  : 31.06\n" +
                           " VALUE ENTERED       :         31.0600000\n";
    // On failure the whole screen output is printed, since a failed find says nothing about where
    // the text differs.
    EXPECT_NE(c.out.find(th), std::string::npos) << c.out;
    const std::string tv = kErase + " Now Enter Temperature.(Deg C)  : 31.06\n" +
                           " VALUE ENTERED       :         31.0600000\n";
    EXPECT_NE(c.out.find(tv), std::string::npos);
    const std::string f = kErase + " Answer Please     : 2\n" +
                          " THE CO2 FRACTION MUST LIE BETWEEN 0 AND 1.\n" + kErase +
                          " Answer Please     : 1\n" + " VALUE ENTERED      :          1.0000000\n";
    EXPECT_NE(c.out.find(f), std::string::npos);
    EXPECT_EQ(c.out.find(" VALUE ENTERED       :         31.0700000"), std::string::npos);
    // The menu answer 2 sends the report to the printer.
    EXPECT_NE(c.printed.find(" INCLUSION COMPOSITION: XH2O =  .0000 XCO2 = 1.0000\n"),
              std::string::npos);
    EXPECT_TRUE(c.file_report.empty());
}

// The scripts run out at the phase question, after two refused temperatures, and after a refused
// fraction. The exception has to get out of the loops that repeat a prompt, or they would ask for
// ever.
TEST(ChmDialogue, EndOfInputLeavesTheMode) {
    EXPECT_THROW(run("FI\n20\n"), driver::EndOfInput);
    EXPECT_THROW(run("FI\n40\n40\n"), driver::EndOfInput);  // refused until input ends
    EXPECT_THROW(run("FI\n20\nl\n25\n-1\n"), driver::EndOfInput);
}

}  // namespace
