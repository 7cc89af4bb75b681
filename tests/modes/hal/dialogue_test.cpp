// The "hal" dialogue, run inside the process.

#include "modes/hal/dialogue.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

// The console is built on the two streams, so they must be declared before it: members are
// initialized in declaration order. Tests below look for typed answers in out, which therefore has
// to carry the echo.
struct Keyboard {
    explicit Keyboard(const std::string& lines) : in(lines), console(in, out, true, false) {}
    std::istringstream in;
    std::ostringstream out;
    driver::Console console;
};

struct NiCase {
    const char* answers;
    bool nacl;
    int prompts;
};

// Only the very first character counts, and a leading blank is not skipped. With " x", "salt", an
// empty line and "nacl", the first three are turned down and the fourth decides, which makes 4
// prompts; in " n" then "i" the blank hides the n, so the answer is ice.
TEST(HalAskNi, FirstCharacterDecidesAndOthersAskAgain) {
    constexpr NiCase cases[] = {
        {"nacl\n", true, 1},   {"N\n", true, 1},      {"no\n", true, 1},
        {"Nacl\n", true, 1},   {"I\n", false, 1},     {"ice\n", false, 1},
        {"halite\n", true, 1}, {"Halite\n", true, 1}, {" x\nsalt\n\nnacl\n", true, 4},
        {" n\ni\n", false, 2},
    };
    const std::string prompt = " Enter either nacl or ice   :  ";
    for (const NiCase& c : cases) {
        SCOPED_TRACE(c.answers);
        Keyboard k(c.answers);
        EXPECT_EQ(modes::hal::ASKNI(k.console, prompt + "$"), c.nacl);
        std::string shown = k.out.str();
        int n = 0;
        for (std::size_t p = shown.find(prompt); p != std::string::npos;
             p = shown.find(prompt, p + 1))
            ++n;
        EXPECT_EQ(n, c.prompts);
        // Nothing may be left unread: the call has to stop at the deciding line and use up each
        // line before it.
        EXPECT_EQ(k.in.peek(), std::char_traits<char>::eof());
    }
}

// A session whose report files stay in memory.
struct HalRun {
    // The whole dialogue runs inside the constructor, so a test finds the finished results in the
    // members. The destinations must be set before RHALWAT starts, and they capture this, so the
    // object has to stay where it was built.
    explicit HalRun(const std::string& answers) : k(answers) {
        session.destinations.file = [this](const std::string& name, std::string_view report) {
            files[name] = std::string(report);
            return std::string();
        };
        session.destinations.printer = [this](std::string_view report) {
            // Printed reports are appended one after another, whereas a second report to the same
            // file name replaces the first.
            printed += std::string(report);
            return std::string();
        };
        modes::hal::RHALWAT(session);
    }
    Keyboard k;
    driver::Session session{k.console};
    std::map<std::string, std::string> files;
    std::string printed;
};

TEST(HalDialogue, RefusedMeltingTemperatureGivesTheMessageAndTheSamePrompt) {
    HalRun r("label\nn\ni\n2\n-5\n150\n1\nout.txt\nn\n");
    const std::string t = r.k.out.str();
    const std::string expected = "  Enter Temperature   :  2\n " +
                                 std::string(modes::hal::kSalinityRefused) +
                                 "\n  Enter Temperature   :  -5\n Value entered      :";
    EXPECT_NE(t.find(expected), std::string::npos) << t;
    // The refused 2 must not reach the "Value entered" line, so the check has to come before that
    // confirmation.
    EXPECT_EQ(t.find("Value entered      :         2."), std::string::npos);
    ASSERT_EQ(r.files.count("out.txt"), 1u);
    EXPECT_NE(r.files["out.txt"].find(" LIQUIDUS TEMPERATURE:  -5.000"), std::string::npos);
}

TEST(HalDialogue, RefusesClathrateAndHaliteTemperaturesWithoutSalinity) {
    // A clathrate above 10 C gives W < 0; halite melting at 900 C gives W above 100.
    HalRun clat("c\ny\n12\n5\n250\n2\nn\n");
    EXPECT_NE(clat.k.out.str().find("  WHAT IS IT? DEGREES C PLEASE  :  12\n " +
                                    std::string(modes::hal::kSalinityRefused)),
              std::string::npos);
    EXPECT_NE(clat.printed.find("THE CLATHRATE MELTING TEMPERATURE IS:   5.000"),
              std::string::npos);
    // Halite at 900 C would give 26.218 + 6.48 + 85.86, about 118.6 wt%. The accepted 300 C is
    // then looked for on the screen, as this run names no report file.
    HalRun nacl("h\nn\nn\n900\n300\n250\n3\nn\n");
    const std::string t = nacl.k.out.str();
    EXPECT_NE(t.find("  Enter Temperature   :  900\n " + std::string(modes::hal::kSalinityRefused)),
              std::string::npos);
    EXPECT_NE(t.find(" LIQUIDUS TEMPERATURE: 300.000     LIQUIDUS SOLID: NACL"), std::string::npos);
}

TEST(HalDialogue, ClathrateAnswerAsksExactlyOneMeltingTemperature) {
    HalRun r("c\nyes\n5\n250\n3\nno\n");
    const std::string t = r.k.out.str();
    EXPECT_EQ(t.find("WHICH PHASE DISAPPEARED LAST?"), std::string::npos);
    EXPECT_EQ(t.find("  Enter Temperature   :  "), std::string::npos);
    EXPECT_NE(t.find("  WHAT IS IT? DEGREES C PLEASE  :  5\n Value entered        :"),
              std::string::npos);
    EXPECT_NE(t.find(" ENTER FINAL HOMOGENIZATION TEMP.  : 250\n Value entered        :"),
              std::string::npos);
}

TEST(HalDialogue, MoreDataStartsTheNextInclusionAndNoEndsTheMode) {
    // The "y" after a.txt leads back to the label question, answered by "b". The next "n" denies a
    // clathrate and the one after it chooses nacl; the last "n" ends the mode.
    HalRun r("a\nn\ni\n-1\n120\n1\na.txt\ny\nb\nn\nn\n10\n90\n1\nb.txt\nn\n");
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_NE(r.files["a.txt"].find(" LIQUIDUS SOLID: ICE "), std::string::npos);
    EXPECT_NE(r.files["b.txt"].find(" LIQUIDUS SOLID: NACL"), std::string::npos);
    EXPECT_EQ(r.k.in.peek(), std::char_traits<char>::eof());
}

TEST(HalDialogue, EndOfInputPassesThrough) {
    // Input stops after the clathrate answer, so the next question finds no line. RHALWAT must let
    // the exception out instead of asking again, which could go on forever.
    Keyboard k("label\nn\n");
    driver::Session session{k.console};
    EXPECT_THROW(modes::hal::RHALWAT(session), driver::EndOfInput);
}

}  // namespace
