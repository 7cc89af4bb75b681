// Prompt and answer routines.

#include "driver/promptio.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <sstream>

namespace {

// Checks how typed answers are read and how questions are put: number parsing, prompt length, the
// questions for yes/no, liquid/gas, numbers, text and temperature, and cutting UTF-8 text at forty
// bytes. The parsing and cutting tests call their routine directly, mostly from tables of cases.
// The question tests go through Keyboard, which holds every answer line from the start: a question
// that asks again takes the next line, and the collected screen shows how often it asked.
struct ParseCase {
    const char* text;
    float value;
};

TEST(ParseReal, ReadsDecimalNumbersLeniently) {
    const ParseCase cases[] = {
        {"25", 25.0f},
        {"-3.5", -3.5f},
        {"+7", 7.0f},
        {"      12.5", 12.5f},
        {"   -12.5", -12.5f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1.2.3", 0.0f},   // a second point: unusable
        {"1.5E3", 1.53f},  // the letter is skipped, its digits join the fraction
        {"1 000", 1000.0f},
        {"1,5", 1.5f},  // a comma between digits is the decimal mark
        {"5-", 5.0f},
        {"abc", 0.0f},
        {"", 0.0f},
        {"                                        ", 0.0f},
        {"150", 150.0f},
        {"374.14", 374.14f},
        {"0.1", 0.1f},
        {"-0.59", -((59.0f / 10.0f) / 10.0f)},  // digit by digit, not the nearest float
        {"31.06", 31.06f},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(driver::PARSEREAL(c.text), c.value);
    }
}

TEST(ParseReal, OnlyTheFirstFortyCharactersCount) {
    // The 39 blanks put the 1 at character 40, the last one that counts; reading one further would
    // give 12.
    std::string t(39, ' ');
    t += "12";  // the 2 is character 41
    EXPECT_EQ(driver::PARSEREAL(t), 1.0f);
}

TEST(ParseReal, MoreDigitsThanSinglePrecisionHoldsReadsZero) {
    EXPECT_EQ(driver::PARSEREAL(std::string(40, '9')), 0.0f);
    // Nearly 1 as a value, yet it reads as zero: the digits are gathered as a whole number before
    // the point is applied, and 39 nines exceed the largest float.
    EXPECT_EQ(driver::PARSEREAL("." + std::string(39, '9')), 0.0f);
    EXPECT_NE(driver::PARSEREAL(std::string(38, '9')), 0.0f);  // about 1e38 still fits
}

// The digits accumulated step by step in single precision, an overflow giving 0.0.
float accumulated(const std::string& digits) {
    float v = 0.0f;
    // Each step rounds to a float, so a long number can end beside the float nearest to it.
    // Infinity stays infinity through further steps, so one check after the loop is enough.
    for (char c : digits) v = 10.0f * v + float(c - '0');
    return std::isfinite(v) ? v : 0.0f;
}

TEST(ParseReal, DigitsAtTheEdgeOfTheRangeRaiseNoOverflow) {
    // Around FLT_MAX (3.4028235e38, 39 digits): the last step either fits or overflows.
    const char* const cases[] = {
        "340282346638528859811704183484516925440", "340282356779733661637539395458142568447",
        "340282356779733661637539395458142568448", "340282366920938463463374607431768211455",
        "34028234663852885981170418348451692544",  "999999999999999999999999999999999999999",
        "99999999999999999999999999999999999999",
    };
    for (const char* digits : cases) {
        SCOPED_TRACE(digits);
        float want = accumulated(digits);
        // The exception flags are sticky, and accumulated() may just have raised overflow itself;
        // they are cleared so that the check below sees only what PARSEREAL does.
        std::feclearexcept(FE_ALL_EXCEPT);
        float got = driver::PARSEREAL(digits);
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID), 0);
        EXPECT_EQ(got, want);
        std::feclearexcept(FE_ALL_EXCEPT);
        float fraction = driver::PARSEREAL(std::string(".") + digits);
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID), 0);
        // Behind a point the digits must give zero exactly when the whole number does; otherwise
        // any positive value passes.
        if (want == 0.0f)
            EXPECT_EQ(fraction, 0.0f);
        else
            EXPECT_GT(fraction, 0.0f);
    }
}

TEST(ParseReal, ReadsDecimalCommasAndPastedMinusSignsAsTyped) {
    // What the answer means, bit for bit as the same number typed with a point and a
    // hyphen-minus; everything else the lenient reader skips is still skipped.
    struct Case {
        const char* text;
        const char* as;
    };
    constexpr Case kCases[] = {
        {"215,5", "215.5"},
        {"-3,5", "-3.5"},
        {"  0,01", "0.01"},
        {"\u22123.5", "-3.5"},       // U+2212 MINUS SIGN
        {"   \u221221,2", "-21.2"},  // with a decimal comma
        {"\u2212 3.5", "- 3.5"},     // a blank after the sign, as after a hyphen-minus
        {"1,2,3", "1.2.3"},          // two decimal marks: unusable
        {"1,5.5", "15.5"},           // with a point, a comma is skipped as before
        {"1, 5", "15"},              // not between two digits
        {",5", "5"},
        {"5,", "5"},
        {"3\u22125", "35"},  // a minus sign after the digits is skipped
        {"+\u22125", "5"},   // only one sign
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const float got = driver::PARSEREAL(c.text);
        const float want = driver::PARSEREAL(c.as);
        EXPECT_EQ(std::signbit(got), std::signbit(want));
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(driver::PARSEREAL("215,5"), 215.5f);
    // The three bytes of the sign count in the 40-character field; one cut by its end is no
    // sign.
    EXPECT_EQ(driver::PARSEREAL(std::string(36, ' ') + "\u22125"), -5.0f);
    EXPECT_TRUE(std::signbit(driver::PARSEREAL(std::string(37, ' ') + "\u22125")));
    EXPECT_FALSE(std::signbit(driver::PARSEREAL(std::string(38, ' ') + "\u22125")));
}

TEST(ParseReal, NegativeZeroStaysNegativeZero) {
    float z = driver::PARSEREAL("-0");
    EXPECT_EQ(z, 0.0f);
    // Needed besides the comparison above, because -0.0f == 0.0f holds and would let a lost sign
    // through.
    EXPECT_TRUE(std::signbit(z));
}

TEST(PromptLen, CountsCharactersBeforeTheLastDollar) {
    // The blank after the colon counts, the dollar and the padding behind it do not: 18
    // characters.
    EXPECT_EQ(driver::PROMPTLEN(driver::pad40(" Enter number   : $")), 18);
    // Only the last dollar ends the prompt; an earlier one belongs to its text, so a$b is three
    // characters.
    EXPECT_EQ(driver::PROMPTLEN("a$b$c"), 3);
    EXPECT_EQ(driver::PROMPTLEN("$"), 0);
    EXPECT_EQ(driver::PROMPTLEN(driver::pad40("no dollar")), 40);
    EXPECT_EQ(driver::PROMPTLEN(std::string(40, 'x') + "$"), 40);  // beyond 40: not seen
}

// A console fed with answer lines, its screen collected.
struct Keyboard {
    explicit Keyboard(const std::string& lines) : in(lines), console(in, out, true, false) {}
    std::istringstream in;
    std::ostringstream out;
    // Must stay declared after in and out: members are constructed in the order of declaration,
    // and the console is built on both streams.
    driver::Console console;
};

TEST(AskYN, FirstCharacterDecidesAndOthersAskAgain) {
    struct Case {
        const char* answers;
        bool result;
        int prompts;
    };
    // A leading blank is not skipped: " y" is refused like "x" and the empty line, so the fourth
    // prompt gets the "n" that decides.
    const Case cases[] = {
        {"yes\n", true, 1}, {"Y\n", true, 1},           {"y\n", true, 1},  {"no\n", false, 1},
        {"N\n", false, 1},  {" y\nx\n\nn\n", false, 4}, {"Yx\n", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        Keyboard k(c.answers);
        EXPECT_EQ(driver::ASKYN(k.console, " MORE ? (Y/N)$"), c.result);
        std::string shown = k.out.str();
        std::size_t n = 0;
        // The search goes on one character past each hit, so n ends as the number of times the
        // question was shown.
        for (std::size_t p = shown.find(" MORE ? (Y/N)"); p != std::string::npos;
             p = shown.find(" MORE ? (Y/N)", p + 1))
            ++n;
        EXPECT_EQ(int(n), c.prompts);
    }
}

TEST(AskYN, EndOfInputEndsTheQuestion) {
    // The x is refused and the question comes again, but no line is left; the exception keeps it
    // from asking forever.
    Keyboard k("x\n");
    EXPECT_THROW(driver::ASKYN(k.console, " MORE ? (Y/N)$"), driver::EndOfInput);
}

TEST(AskLiqGas, FirstLetterLiquidOrGas) {
    struct Case {
        const char* answers;
        bool liquid;
    };
    // Only the first letter is looked at, so "lemon" means liquid, while " l" begins with a blank
    // and is refused.
    const Case cases[] = {
        {"liquid\n", true}, {"L\n", true},  {"lemon\n", true},
        {"gas\n", false},   {"G\n", false}, {" l\nx\n\ng\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        Keyboard k(c.answers);
        EXPECT_EQ(driver::ASKLIQGAS(k.console, " Enter liquid/gas    :  $"), c.liquid);
    }
}

TEST(AskReal, ShowsThePromptAndEchoesTheAnswerLine) {
    Keyboard k("150\n");
    EXPECT_EQ(driver::ASKREAL(k.console, " Enter number   : $"), 150.0f);
    EXPECT_EQ(k.out.str(), " Enter number   : 150\n");
}

TEST(AskText, KeepsFortyCharactersBlankPadded) {
    // The five characters beyond forty are dropped, not left for the next question, which starts
    // at "short".
    Keyboard k(std::string(45, 'a') + "\r\n" + "short\n");
    EXPECT_EQ(driver::ASKTEXT(k.console, "L: $"), std::string(40, 'a'));
    EXPECT_EQ(driver::ASKTEXT(k.console, "L: $"), "short" + std::string(35, ' '));
    // The transcript shows the whole line as read, without its CR.
    EXPECT_EQ(k.out.str(), "L: " + std::string(45, 'a') + "\nL: short\n");
}

struct PrefixCase {
    const char* name;
    std::string text;
    std::size_t kept;  // bytes of the text within the first 40 that stay
};

TEST(Utf8Prefix, CutsFortyBytesAtACharacterBoundary) {
    const std::string a37(37, 'a'), a38(38, 'a'), a39(39, 'a'), a40(40, 'a');
    // With 39 letters in front, the second byte of c3 a9 would be byte 41, so the whole letter
    // goes and 39 bytes stay. A byte such as e9 could start a three-byte sign, but the b behind it
    // shows that it does not, so it is kept. A stray b0 after the cut has no starting byte before
    // it and takes nothing away.
    const PrefixCase cases[] = {
        {"short text", "abc", 3},
        {"two-byte letter across the cut", a39 + "\xc3\xa9", 39},
        {"two-byte letter ending at the cut", a38 + "\xc3\xa9" + "b", 40},
        {"three-byte sign across the cut", a38 + "\xe2\x82\xac", 38},
        {"four-byte sign across the cut", a37 + "\xf0\x9d\x84\x9e", 37},
        {"single-byte (Latin-1) letter at the cut", a39 + "\xe9" + "b", 40},
        {"stray continuation byte after the cut", a40 + "\xb0", 40},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(driver::utf8_prefix(c.text, 40), c.text.substr(0, c.kept));
    }
}

TEST(AboveAbsoluteZero, RefusesSinglePrecisionValuesAtOrBelowMinus273Point15) {
    // The limit itself is refused; nextafter gives the very next float towards zero, the smallest
    // value that must pass.
    const struct {
        float t;
        bool above;
    } cases[] = {{-273.15f, false}, {-273.16f, false},
                 {-1.0e6f, false},  {std::nextafter(-273.15f, 0.0f), true},
                 {-273.14f, true},  {0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(driver::above_absolute_zero(c.t), c.above);
    }
    // The typed answer reads as the same single-precision value as the constant.
    EXPECT_FALSE(driver::above_absolute_zero(driver::PARSEREAL("-273.15")));
}

TEST(AskTemperature, AbsoluteZeroIsRefusedBeforeTheRangeAndNothingIsEchoed) {
    Keyboard k("-300\n40\n20\n");
    // The range check given here accepts -300, so that refusal has to come from the separate test
    // for absolute zero. 40 passes that test but not the range and gets the caller's message; 20
    // passes both.
    const float t = driver::ask_temperature(
        k.console, " T : $", [](float v) { return v <= 31.06f; }, "ABOVE 31.06.");
    EXPECT_EQ(t, 20.0f);
    EXPECT_EQ(k.out.str(), " T : -300\n " + std::string(driver::kAbsoluteZeroRefused) +
                               "\n T : 40\n ABOVE 31.06.\n T : 20\n");
}

}  // namespace
