// The report layout writer.

#include "driver/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

using driver::Value;
using driver::write_layout;

// Numbers are right-aligned in their field, and a value below one has no digit before the point,
// so 0.95 in F8.5 becomes two blanks and .95000.
TEST(LayoutWriter, WritesTextsBlanksAndNumbers) {
    EXPECT_EQ(write_layout("(1X,'PROPERTIES AT THE HOMOGENIZATION TEMPERATURE')"),
              " PROPERTIES AT THE HOMOGENIZATION TEMPERATURE\n");
    EXPECT_EQ(write_layout("(/,1X,'T DEG C ',F8.2)", {150.0f}), "\n T DEG C   150.00\n");
    EXPECT_EQ(write_layout("(  1X,'LIQUID DENSITY (GM/CC):',F8.5)", {0.95f}),
              " LIQUID DENSITY (GM/CC):  .95000\n");
    EXPECT_EQ(write_layout("(  1X,'NUMBER OF ITERATIONS ',I5,1X,'MAXIMUM CORRECTION ',  E12.4)",
                           {1001, 0.5f}),
              " NUMBER OF ITERATIONS  1001 MAXIMUM CORRECTION    .5000E+00\n");
}

// Every slash ends the current line, and the end of the layout ends one more. Two slashes at the
// start therefore give two empty lines, and one at the end leaves an empty line after the number.
TEST(LayoutWriter, LeadingSlashesWriteEmptyLines) {
    std::string label = "INCLUSION 7";
    label.resize(40, ' ');
    EXPECT_EQ(write_layout("(//,1X,A40)", {label}), "\n\n " + label + "\n");
    EXPECT_EQ(write_layout("(/,1X,'A')"), "\n A\n");
    EXPECT_EQ(write_layout("(1X,F8.3,/)", {1.0f}), "    1.000\n\n");
}

// A slash separates items without needing commas, but inside quotes it is ordinary text. A doubled
// quote within a text stands for one quote.
TEST(LayoutWriter, SlashWithoutCommaAndTextsWithSlashes) {
    EXPECT_EQ(write_layout("(1X,'A'  /,1X,'B'/1X,'C')"), " A\n B\n C\n");
    EXPECT_EQ(write_layout("(  1X,'MOLALITY (MOLES NACL/1000  G H2O): ',F6.3)", {1.5f}),
              " MOLALITY (MOLES NACL/1000  G H2O):  1.500\n");
    EXPECT_EQ(write_layout("(1X,'IT''S')"), " IT'S\n");
}

// Blanks between items count for nothing, so the filling outside the quotes does not reach the
// output; spacing comes from X items and from blanks inside quotes.
TEST(LayoutWriter, HeadingOfTheIsochoreTable) {
    EXPECT_EQ(write_layout("(/,1X,'ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.',         "
                           "/,1X,'T DEC C',4X,'P(BARS)',4X,'P(BARS)',4X,'P(BARS)',                "
                           "4X,'P(BARS)')"),
              "\n ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.\n"
              " T DEC C    P(BARS)    P(BARS)    P(BARS)    P(BARS)\n");
}

TEST(LayoutWriter, GroupRepeatsWhileValuesRemain) {
    // Five values fill the group; fewer stop at the first field without a value, so the
    // blanks after the last value are still written.
    const std::string gap = "   ";
    EXPECT_EQ(write_layout("(1X,5(F7.0,3X))", {150.0f, 4.75f, 4.75f, 100.0f, 12.0f}),
              " " + std::string("   150.") + gap + "     5." + gap + "     5." + gap + "   100." +
                  gap + "    12." + gap + "\n");
    EXPECT_EQ(write_layout("(1X,5(F7.0,3X))", {150.0f, 4.75f, 100.0f}),
              " " + std::string("   150.") + gap + "     5." + gap + "   100." + gap + "\n");
    EXPECT_EQ(write_layout("(1X,2(F7.0,3X))", {1.0f, 2.0f}),
              " " + std::string("     1.") + gap + "     2." + gap + "\n");
    // Writing stops at the second F7.0, which has no value, so END is never reached. With two
    // values the group completes and END follows.
    EXPECT_EQ(write_layout("(1X,2(F7.0,3X),'END')", {1.0f}),
              " " + std::string("     1.") + gap + "\n");
    EXPECT_EQ(write_layout("(1X,2(F7.0,3X),'END')", {1.0f, 2.0f}),
              " " + std::string("     1.") + gap + "     2." + gap + "END\n");
}

// When values remain at the end of the layout, a new line starts and reading resumes at the last
// group, or at the beginning if there is none. In the second case the group alone is repeated, so
// 3.0 has neither the leading blank nor the T.
TEST(LayoutWriter, ValuesLeftOverStartANewLineFromTheLastGroup) {
    EXPECT_EQ(write_layout("(1X,F5.1)", {1.0f, 2.0f}), "   1.0\n   2.0\n");
    EXPECT_EQ(write_layout("(1X,'T',2(F5.1))", {1.0f, 2.0f, 3.0f}), " T  1.0  2.0\n  3.0\n");
}

// A float is shown with seven significant digits and a double with sixteen. 1234567.89f thus
// becomes 1234568 with zeros after the point, while the double keeps its .89.
TEST(LayoutWriter, SingleAndDoubleValuesCarryTheirOwnDigits) {
    EXPECT_EQ(write_layout("(1X,F12.2)", {1234567.89f}), "   1234568.00\n");
    EXPECT_EQ(write_layout("(1X,F12.2)", {1234567.89}), "   1234567.89\n");
}

// The value 12345678 needs nine columns with its point and the field has seven. The whole field is
// filled with asterisks so that no shortened number can pass for a real one, and the columns after
// it stay in place.
TEST(LayoutWriter, TooWideAndNotFiniteValuesAreAsterisks) {
    EXPECT_EQ(write_layout("(1X,5(F7.0,3X))", {12345678.0, std::nan(""), INFINITY}),
              " *******   *******   *******   \n");  // three fields, each followed by 3X
    EXPECT_EQ(write_layout("(1X,I5)", {123456}), " *****\n");
}

// A text longer than its field keeps its first characters, a shorter one gets blanks on the left,
// and A without a width takes the length of the text.
TEST(LayoutWriter, TextFieldsPadOnTheLeftOrCut) {
    std::string gas = "GAS";
    gas.resize(40, ' ');
    EXPECT_EQ(write_layout("(1X,'TO A ',A6)", {gas}), " TO A GAS   \n");
    EXPECT_EQ(write_layout("(1X,A6)", {"ICE"}), "    ICE\n");
    EXPECT_EQ(write_layout("(1X,A)", {"ICE"}), " ICE\n");
}

// A blank value uses up its field like a number, so what follows stays in its column.
TEST(LayoutWriter, BlankValueWritesBlanksOfTheFieldWidth) {
    EXPECT_EQ(write_layout("(1X,'P: ',F8.2,'|')", {Value::blank()}), " P:         |\n");
}

// The cases are a missing or surplus parenthesis, an unclosed text, an unknown item, an F item
// without its decimals and a field of width zero.
TEST(LayoutWriter, MalformedLayoutsAreRefused) {
    for (const char* bad : {"", "1X", "(1X", "(1X,'abc)", "(Q5)", "(F7)", "(1X))", "(F0.0)"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(write_layout(bad, {1.0f}), std::invalid_argument);
    }
}

// The writer keeps parsed layouts; these show that what it writes still follows the text
// it is given, whatever the address and whatever came before.
TEST(LayoutWriter, ChangedTextAtTheSameAddressIsReadAfresh) {
    std::string layout = "(1X,F7.0)";
    EXPECT_EQ(write_layout(layout, {2.5f}), "      3.\n");
    layout[5] = '5';  // "(1X,F5.0)", same buffer, same length
    EXPECT_EQ(write_layout(layout, {2.5f}), "    3.\n");
    // A refused text is tried twice, since a failed parse that was stored would show itself at the
    // second call.
    layout = "(1X,Q7.0)";
    EXPECT_THROW(write_layout(layout, {2.5f}), std::invalid_argument);
    EXPECT_THROW(write_layout(layout, {2.5f}), std::invalid_argument);  // not kept as good
    layout = "(1X,F7.0)";
    EXPECT_EQ(write_layout(layout, {2.5f}), "      3.\n");
}

TEST(LayoutWriter, ManyDifferentLayoutsEachWriteTheirOwnField) {
    // More distinct layouts than are kept, twice round: each is read again when it was let go.
    std::vector<std::string> layouts;
    // The width is the sole difference between these layouts, so a kept layout returned for the
    // wrong text would show at once as a wrong number of blanks before the 7.
    for (int w = 1; w <= 400; ++w) layouts.push_back("(I" + std::to_string(w) + ")");
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            const int w = int(i) + 1;
            SCOPED_TRACE(layouts[i]);
            ASSERT_EQ(write_layout(layouts[i], {7}), std::string(std::size_t(w - 1), ' ') + "7\n");
        }
    }
}

// The bad layout lacks just its closing parenthesis, so a writer that appended while still parsing
// would already have added the number before noticing. The old contents must survive unchanged.
TEST(LayoutWriter, AppendLeavesWhatIsThereWhenTheLayoutIsRefused) {
    std::string out = "KEEP\n";
    const Value v[] = {1.0f};
    driver::append_layout(out, "(1X,F5.1)", v);
    EXPECT_EQ(out, "KEEP\n   1.0\n");
    EXPECT_THROW(driver::append_layout(out, "(1X,F5.1", v), std::invalid_argument);
    EXPECT_EQ(out, "KEEP\n   1.0\n");
}

}  // namespace
