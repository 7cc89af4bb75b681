// Text measured from the plots' table of advance widths, without a font library (that the
// table is the font's is checked against cairo in tests/batch/plot_test.cpp).

#include "plot/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlotText, WidthsAddUpCharacterByCharacter) {
    struct Case {
        const char* a;
        const char* b;
    };
    const Case kCases[] = {
        {"Qtz-1", " primary"}, {"\u00e9t\u00e9", "\u20ac"}, {"T (\u00b0C)", "\u2026"}, {"", "x"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + std::string(c.b));
        EXPECT_DOUBLE_EQ(plot::text_width(std::string(c.a) + c.b, 7.0),
                         plot::text_width(c.a, 7.0) + plot::text_width(c.b, 7.0));
        // In proportion to the size.
        EXPECT_DOUBLE_EQ(plot::text_width(c.b, 14.0), 2.0 * plot::text_width(c.b, 7.0));
    }
    // The font's figures share one width, so tick labels line up.
    for (char d = '1'; d <= '9'; ++d)
        EXPECT_EQ(plot::text_width(std::string(1, d), 7.0), plot::text_width("0", 7.0));
    EXPECT_GT(plot::text_width("W", 7.0), plot::text_width("i", 7.0));
}

TEST(PlotText, CharactersOutsideTheTableCountOneEm) {
    // CJK ideographs and emoji are not in the font's table.
    EXPECT_EQ(plot::text_width("\u4e00", 10.0), 10.0);
    EXPECT_EQ(plot::text_width("\U0001F600", 10.0), 10.0);
}

TEST(PlotText, DrawableTextIsWellFormedWithoutControlCharacters) {
    EXPECT_EQ(plot::drawable_text("a\tb"), "a\tb");
    EXPECT_EQ(plot::drawable_text("a\nb\x1b"), "a?b?");
    EXPECT_EQ(plot::drawable_text("Qtz \xE9t\xE9"), "Qtz \uFFFDt\uFFFD");
    EXPECT_EQ(plot::fit_text("short", 7.0, 100.0), "short");
}

}  // namespace
