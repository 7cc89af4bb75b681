// The free-form console line writer.

#include "driver/freeform.h"

#include <gtest/gtest.h>

namespace {

using driver::freeform_line;

// A number is written as one blank and its field. The field has 17 columns in fixed form but 14 in
// exponent form, which is why 5e-3 stands closer to the colon than 150.
TEST(FreeformLine, BlankInColumnOneThenItems) {
    EXPECT_EQ(freeform_line({"screws vil"}), " screws vil\n");
    EXPECT_EQ(freeform_line({"Value entered   : ", 150.0f}),
              " Value entered   :        150.0000000\n");
    EXPECT_EQ(freeform_line({"Value entered   : ", 5e-3f}), " Value entered   :   5.000000E-003\n");
    EXPECT_EQ(freeform_line({"Value entered   : ", 0.0f}),
              " Value entered   :           .0000000\n");
    EXPECT_EQ(freeform_line({}), " \n");
}

// Texts are joined without a separator, so the 37 blanks that fill the label and the blank that
// opens the next text are all kept.
TEST(FreeformLine, TextsKeepTheirTrailingBlanks) {
    std::string label = "ICE";
    label.resize(40, ' ');
    EXPECT_EQ(freeform_line({"WHICH ", label, " DISAPPEARED?"}),
              " WHICH ICE" + std::string(37, ' ') + " DISAPPEARED?\n");
}

TEST(FreeformLine, NumberThatWouldPassColumnEightyMovesWhole) {
    std::string text(70, 'x');
    // 1 + 70 columns used; the number (its blank and 17 columns) goes to the next line,
    // which again begins with a blank.
    EXPECT_EQ(freeform_line({text, 1.0f}),
              " " + text + "\n  " + std::string(8, ' ') + "1.0000000\n");
    std::string fits(61, 'x');  // 1 + 61 + 1 + 17 = 80 columns exactly
    // Column eighty may be used; a number moves down when it would need column 81.
    EXPECT_EQ(freeform_line({fits, 1.0f}), " " + fits + "         1.0000000\n");
}

// A text is split where a number would move whole: 79 characters follow the first blank, and the
// other 21 follow the blank of the next line.
TEST(FreeformLine, LongTextContinuesOnANewLine) {
    std::string text(100, 'a');
    EXPECT_EQ(freeform_line({text}),
              " " + std::string(79, 'a') + "\n " + std::string(21, 'a') + "\n");
}

}  // namespace
