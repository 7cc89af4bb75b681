// Strict reading of row values: what a number column accepts, and that an accepted text
// has the value the interactive program's keyboard reader gives it.

#include "driver/fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "driver/promptio.h"

namespace {

struct AcceptedCase {
    const char* text;
    // Checked within a tolerance only; the exact bits are compared with what PARSEREAL returns.
    float value;
};
constexpr AcceptedCase kAccepted[] = {
    {"25", 25.0f},   {"-3.5", -3.5f},     {"+7", 7.0f},        {"  12.5 ", 12.5f},
    {".5", 0.5f},    {"5.", 5.0f},        {"-21.2", -21.2f},   {"0", 0.0f},
    {"-0.0", -0.0f}, {"374.14", 374.14f}, {"\t150\t", 150.0f}, {"0.3", 0.3f},
};

TEST(StrictReal, AcceptsDecimalsWithTheKeyboardReadersValue) {
    for (const AcceptedCase& c : kAccepted) {
        SCOPED_TRACE(c.text);
        std::string reason;
        const std::optional<float> v = driver::strict_real(c.text, reason);
        ASSERT_TRUE(v.has_value()) << reason;
        // Bit for bit: the batch must compute what the dialogue computes for the same text.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*v),
                  std::bit_cast<std::uint32_t>(driver::PARSEREAL(c.text)));
        // This guards against both readers being wrong in the same way. The tolerance grows with
        // the value: for 374.14 it is about 0.000375, roughly twelve steps of single precision at
        // that size.
        EXPECT_NEAR(double(*v), double(c.value), 1e-6 * (1.0 + std::abs(double(c.value))));
    }
}

struct RefusedCase {
    const char* text;
    // A part of the expected message, or nullptr for a text that must be accepted. The accepted
    // text sits beside its longer neighbour to pin the length limit from both sides.
    const char* reason_part;
};
const RefusedCase kRefused[] = {
    {"", "no value"},
    {"   ", "no value"},
    {"abc", "not a decimal number"},
    {"1.5E3", "without an exponent"},
    {"1e-3", "without an exponent"},
    {"1,2,3", "decimal mark is a point"},
    {"5,", "decimal mark is a point"},
    {"\u2212", "not a decimal number"},
    {"3\u22125", "not a decimal number"},
    {"\u2212-5", "not a decimal number"},
    {"1.2.3", "not a decimal number"},
    {"--1", "not a decimal number"},
    {"12a", "not a decimal number"},
    {"- 5", "not a decimal number"},
    {"1 000", "not a decimal number"},
    {"-", "not a decimal number"},
    {".", "not a decimal number"},
    {"5-", "not a decimal number"},
    {"0x10", "not a decimal number"},
    {"nan", "not a decimal number"},
    {"inf", "not a decimal number"},
    {"0.00000000000000000000000000000000000001", nullptr},  // 40 characters: accepted
    {"0.000000000000000000000000000000000000001", "more than 40 characters"},
    {"999999999999999999999999999999999999999", "too large"},  // 39 digits
};

// The 39 nines stay within the 40-character limit, so they reach the range check: the number is
// near 1e39, above the largest float of about 3.4e38. "5," is refused here because, without the
// decimal-comma argument, a comma needs a digit on both sides.
TEST(StrictReal, RefusesWhatIsNotAPlainDecimal) {
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::string reason;
        const std::optional<float> v = driver::strict_real(c.text, reason);
        if (c.reason_part == nullptr) {
            EXPECT_TRUE(v.has_value()) << reason;
            // An accepted text has no reason to search, and passing nullptr to find would be
            // undefined.
            continue;
        }
        EXPECT_FALSE(v.has_value());
        EXPECT_NE(reason.find(c.reason_part), std::string::npos) << reason;
    }
}

TEST(StrictReal, ReadsADecimalCommaBetweenDigitsAndAPastedMinusSign) {
    // Whatever the delimiter of the file: the value is the keyboard reader's of the text with
    // a point and a hyphen-minus.
    struct Case {
        const char* text;
        const char* as;
    };
    constexpr Case kCases[] = {
        {"215,5", "215.5"},        {"-3,5", "-3.5"},  {"\u22123.5", "-3.5"},
        {" \u221221,2 ", "-21.2"}, {"\u22120", "-0"}, {"+0,25", "+0.25"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string reason;
        const std::optional<float> v = driver::strict_real(c.text, reason);
        ASSERT_TRUE(v.has_value()) << reason;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*v),
                  std::bit_cast<std::uint32_t>(driver::PARSEREAL(c.as)));
    }
}

TEST(StrictDecimal, GivesTheDecimalInDoublePrecisionBesideTheKeyboardValue) {
    // The double is the nearest to the decimal written, not the single-precision value
    // widened: 373.9 reaches a modern model as 373.9, not 373.899994; the same syntax as the
    // single-precision reading, the decimal comma and the minus sign U+2212 included.
    struct Case {
        const char* text;
        // Needed for ",5", which has no digit before the comma; "-3,5" is read without it.
        bool decimal_comma;
        double exact;
    };
    constexpr Case kCases[] = {
        {"373.9", false, 373.9},
        {"0.01", false, 0.01},
        {"-21.2", false, -21.2},
        {"+7", false, 7.0},
        {"5.", false, 5.0},
        {",5", true, 0.5},
        {"-3,5", false, -3.5},
        {"\u22120.1", false, -0.1},
        {"200.123456789", false, 200.123456789},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string reason;
        const std::optional<double> d = driver::strict_decimal(c.text, reason, c.decimal_comma);
        ASSERT_TRUE(d.has_value()) << reason;
        // Exact equality is intended: the compiler's double literal and the reader must both round
        // the written decimal to the same nearest double.
        EXPECT_EQ(*d, c.exact);
        EXPECT_TRUE(driver::strict_real(c.text, reason, c.decimal_comma).has_value()) << reason;
    }
    // Shows that the exact comparisons above mean something: the single-precision value of 373.9,
    // widened to double, is a different number.
    EXPECT_NE(double(driver::PARSEREAL("373.9")), 373.9);
    std::string reason;
    // Minus zero compares equal to zero, so only the sign bit can show that the sign was kept.
    EXPECT_TRUE(std::signbit(*driver::strict_decimal("-0", reason)));
    for (const char* text : {"1,2,3", "5,", "\u2212", "1e3"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(driver::strict_decimal(text, reason).has_value());
    }
    // A row gives both for one column, and refuses both alike.
    const std::string_view values[] = {"373.9", "abc"};
    // The row holds one good and one bad value, so both the agreement of the two readings and the
    // refusal go through the column interface.
    const driver::Row row(values);
    EXPECT_EQ(row.decimal(0), 373.9);
    EXPECT_EQ(row.number(0), driver::PARSEREAL("373.9"));
    EXPECT_THROW(row.decimal(1), driver::Refused);
}

// choice() returns the position of the matching word in the list, not the word: "NaCl" gives 1 and
// " ice ", with its blanks ignored, gives 0. An empty value matches nothing and is refused.
TEST(RowValues, ChoiceIgnoresCaseAndNamesTheWordsOnRefusal) {
    constexpr std::string_view kWords[] = {"ice", "nacl", "clat"};
    const std::string_view values[] = {"NaCl", " ice ", "salt", ""};
    const driver::Row row(values);
    EXPECT_EQ(row.choice(0, kWords), 1u);
    EXPECT_EQ(row.choice(1, kWords), 0u);
    // The exception is caught by hand because its column and reason are checked too; ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        row.choice(2, kWords);
        ADD_FAILURE() << "salt was accepted";
    } catch (const driver::Refused& r) {
        // Columns in a refusal count from zero, like the index passed in.
        EXPECT_EQ(r.column, 2u);
        EXPECT_EQ(r.reason, "must be ice, nacl or clat, not \"salt\"");
    }
    EXPECT_THROW(row.choice(3, kWords), driver::Refused);
    // A short row: the missing value reads as empty.
    EXPECT_TRUE(row.empty(7));
    EXPECT_THROW(row.number(7), driver::Refused);
}

// Blanks around a label are part of it, unlike those around a number or a choice. The limit counts
// bytes and includes its own end: 256 bytes pass and 257 are refused.
TEST(RowValues, LabelKeepsItsTextButNoLineBreakAndNoMoreThanItsBytes) {
    const std::string longest(driver::kLongestLabel, 'L');
    const std::string longer = longest + "x";
    const std::string_view values[] = {"  Qtz 3, core ", "two\nlines", longest, longer};
    const driver::Row row(values);
    EXPECT_EQ(row.label(0), "  Qtz 3, core ");
    EXPECT_THROW(row.label(1), driver::Refused);
    EXPECT_EQ(row.label(2), longest);
    try {
        row.label(3);
        ADD_FAILURE() << "a label of " << longer.size() << " bytes was taken";
    } catch (const driver::Refused& r) {
        EXPECT_EQ(r.column, 3u);
        // The message quotes only the first 40 characters of the refused label, so its length
        // stays bounded however long the value is. The 256 is spelled out, so a change of
        // kLongestLabel has to be made here as well.
        EXPECT_EQ(r.reason,
                  "a label holds at most 256 bytes, not 257: \"" + std::string(40, 'L') + "...\"");
    }
}

}  // namespace

namespace {

// With the third argument true, a comma may also stand first or last, as a point may: ",5" and
// "5," are read as ".5" and "5.". A point is still taken, so "7.25" keeps its value.
TEST(StrictReal, DecimalCommaGivesThePointTextsValue) {
    struct Case {
        const char* comma;
        const char* point;
    };
    constexpr Case kCases[] = {
        {"-12,5", "-12.5"},   {"0,3", "0.3"},       {",5", ".5"},           {"5,", "5."},
        {"374,14", "374.14"}, {" 31,06 ", "31.06"}, {"-273,14", "-273.14"}, {"7.25", "7.25"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.comma);
        std::string reason;
        const std::optional<float> v = driver::strict_real(c.comma, reason, true);
        ASSERT_TRUE(v.has_value()) << reason;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*v),
                  std::bit_cast<std::uint32_t>(driver::PARSEREAL(c.point)));
    }
    // Still one decimal mark, and no thousands separator.
    for (const char* text : {"1,2,3", "1.2,3", "1,2.3", "1 000,5", "1,5e3"}) {
        SCOPED_TRACE(text);
        std::string reason;
        EXPECT_FALSE(driver::strict_real(text, reason, true).has_value());
        // A comma is allowed in this mode, so a refusal must not tell the user that the decimal
        // mark is a point.
        EXPECT_EQ(reason.find("decimal mark is a point"), std::string::npos) << reason;
    }
}

struct Utf8Case {
    const char* name;
    std::string text;
    // Left empty when the text is well-formed and must come back unchanged.
    std::string repaired;
};

// U+FFFD replaces each maximal ill-formed subsequence: the example of The Unicode Standard,
// chapter 3, Table 3-8 (bytes 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64), and the edges of its
// Table 3-7 of well-formed sequences.
const Utf8Case kUtf8[] = {
    {"well-formed", "Qtz \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\x8E", ""},
    {"Table 3-8", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     "a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    {"Latin-1", "\xE9t\xE9", "\uFFFDt\uFFFD"},
    {"overlong two bytes", "\xC0\xAF", "\uFFFD\uFFFD"},
    {"overlong three bytes", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
    {"surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"highest and lowest edges", "\xF4\x8F\xBF\xBF\xEF\xBF\xBF\xE0\xA0\x80\xC2\x80", ""},
    {"cut at the end", "ab\xF0\x9F\x92", "ab\uFFFD"},
    {"lead bytes F5 to FF", "\xF5\xFF", "\uFFFD\uFFFD"},
};

// The number of replacements matters as much as their place. A sequence that could still have been
// completed gives one: F0 9F 92 at the end becomes a single U+FFFD. Bytes that can't continue
// their lead give one each: after ED only 80 to 9F may follow, so ED A0 80 becomes three.
TEST(Utf8, IllFormedSequencesBecomeReplacementCharacters) {
    for (const Utf8Case& c : kUtf8) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(driver::repaired_utf8(c.text), c.repaired.empty() ? c.text : c.repaired);
    }
}

TEST(MessageValues, AreCutAfterFortyCharacters) {
    const std::string forty(40, 'x');
    EXPECT_EQ(driver::quoted_value(forty), "\"" + forty + "\"");
    // Exactly forty characters stay whole; the forty-first brings the dots, which come on top of
    // the forty that are kept.
    EXPECT_EQ(driver::quoted_value(forty + "y"), "\"" + forty + "...\"");
    EXPECT_EQ(driver::quoted_value(std::string(1 << 20, 'z')),
              "\"" + std::string(40, 'z') + "...\"");
    // Characters, not bytes, and never half a character.
    std::string euros;
    // Each euro sign takes three bytes, so 45 of them are 135 bytes, and the forty that are kept
    // end at byte 120. A limit counted in bytes would stop inside the fourteenth sign.
    for (int i = 0; i < 45; ++i) euros += "\xE2\x82\xAC";
    EXPECT_EQ(driver::capped_value(euros), euros.substr(0, 120) + "...");
    EXPECT_EQ(driver::quoted_value("\xFF"), "\"\uFFFD\"");
    // One line, whatever the value holds.
    EXPECT_EQ(driver::quoted_value("sa\nlt\x1B[2J\x7F"), "\"sa\uFFFDlt\uFFFD[2J\uFFFD\"");
}

// The label fills a fixed field: "Qtz-1" has 5 bytes and gets 35 blanks. When a character would
// cross the fortieth byte it is dropped whole and a blank takes its place, so the width still
// holds.
TEST(ReportLabel, IsFortyBytesCutAtACharacterBoundary) {
    const std::string a39(39, 'a');
    EXPECT_EQ(driver::report_label("Qtz-1"), "Qtz-1" + std::string(35, ' '));
    EXPECT_EQ(driver::report_label(a39 + "b"), a39 + "b");
    EXPECT_EQ(driver::report_label(a39 + "bc"), a39 + "b");
    // An e with acute accent would take bytes 40 and 41.
    EXPECT_EQ(driver::report_label(a39 + "\xC3\xA9"), a39 + " ");
    // Here the accented letter takes bytes 39 and 40 and fits exactly; only the z is dropped.
    EXPECT_EQ(driver::report_label(std::string(38, 'a') + "\xC3\xA9z"),
              std::string(38, 'a') + "\xC3\xA9");
}

// The bound itself is refused: -273.15 fails while -273.14 passes.
TEST(RowValues, TemperatureAtOrBelowAbsoluteZeroIsRefused) {
    struct Case {
        const char* text;
        bool accepted;
    };
    constexpr Case kCases[] = {
        {"-273.15", false}, {"-273.16", false}, {"-300", false}, {"-1000", false},
        {"-273.14", true},  {"-273.1", true},   {"0", true},     {"1300", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // The rule holds for the value the keyboard reader gives the text.
        EXPECT_EQ(driver::PARSEREAL(c.text) > -273.15f, c.accepted);
        const std::string_view values[] = {c.text};
        const driver::Row row(values);
        if (c.accepted) {
            EXPECT_EQ(row.temperature(0), driver::PARSEREAL(c.text));
            continue;
        }
        try {
            row.temperature(0);
            ADD_FAILURE() << "accepted";
        } catch (const driver::Refused& r) {
            // The message repeats the text as it was typed, not the parsed number, so "-300"
            // appears without added decimals.
            EXPECT_EQ(r.reason, std::string(c.text) + " is at or below absolute zero, -273.15 °C");
        }
    }
}

TEST(RowValues, LabelIsRepairedToUtf8) {
    // E9 opens a three-byte sequence in UTF-8, and nothing follows it here, so the lone byte
    // becomes one replacement character.
    const std::string_view values[] = {"Qtz \xE9"};
    EXPECT_EQ(driver::Row(values).label(0), "Qtz \uFFFD");
}

}  // namespace
