// Strict reading of row values: what a number column accepts, and that an accepted text
// has the value the interactive program's keyboard reader gives it.

#include "batch/fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "driver/promptio.h"

namespace {

// Checks how the text of a row becomes values. batch::strict_real gives a float, or no value and a
// reason; batch::Row looks values up by index and throws batch::Refused when one cannot be used.
// Accepted texts must also agree with driver::PARSEREAL, and refused ones must give a reason that
// contains the expected phrase.
struct AcceptedCase {
    const char* text;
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
        const std::optional<float> v = batch::strict_real(c.text, reason);
        ASSERT_TRUE(v.has_value()) << reason;
        // Bit for bit: the batch must compute what the dialogue computes for the same text.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*v),
                  std::bit_cast<std::uint32_t>(driver::PARSEREAL(c.text)));
        // The two readers could agree on a wrong value, so the result is also held against the
        // literal. The tolerance grows with the value: about 0.0004 at 374.14.
        EXPECT_NEAR(double(*v), double(c.value), 1e-6 * (1.0 + std::abs(double(c.value))));
    }
}

struct RefusedCase {
    const char* text;
    // Null marks a text that must be accepted; it stands here to sit beside its refused neighbour.
    const char* reason_part;
};
// The last three entries bracket the limits: 40 characters pass, one more zero is refused for
// length, and 39 nines are short enough but exceed the largest float, about 3.4e38.
const RefusedCase kRefused[] = {
    {"", "no value"},
    {"   ", "no value"},
    {"abc", "not a decimal number"},
    {"1.5E3", "without an exponent"},
    {"1e-3", "without an exponent"},
    {"1,5", "decimal mark is a point"},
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

TEST(StrictReal, RefusesWhatIsNotAPlainDecimal) {
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::string reason;
        const std::optional<float> v = batch::strict_real(c.text, reason);
        if (c.reason_part == nullptr) {
            EXPECT_TRUE(v.has_value()) << reason;
            continue;
        }
        EXPECT_FALSE(v.has_value());
        EXPECT_NE(reason.find(c.reason_part), std::string::npos) << reason;
    }
}

TEST(RowValues, ChoiceIgnoresCaseAndNamesTheWordsOnRefusal) {
    constexpr std::string_view kWords[] = {"ice", "nacl", "clat"};
    const std::string_view values[] = {"NaCl", " ice ", "salt", ""};
    const batch::Row row(values);
    // The result is the index in the word list, so "NaCl" gives 1.
    EXPECT_EQ(row.choice(0, kWords), 1u);
    EXPECT_EQ(row.choice(1, kWords), 0u);
    try {
        row.choice(2, kWords);
        // Reached only if nothing was thrown; without it an accepted "salt" would pass unnoticed.
        ADD_FAILURE() << "salt was accepted";
    } catch (const batch::Refused& r) {
        // This column is the index passed to choice, counted from 0, unlike the CSV reader's error
        // columns.
        EXPECT_EQ(r.column, 2u);
        EXPECT_EQ(r.reason, "must be ice, nacl or clat, not \"salt\"");
    }
    EXPECT_THROW(row.choice(3, kWords), batch::Refused);
    // A short row: the missing value reads as empty.
    EXPECT_TRUE(row.empty(7));
    EXPECT_THROW(row.number(7), batch::Refused);
}

TEST(RowValues, LabelKeepsItsTextButNoLineBreak) {
    const std::string_view values[] = {"  Qtz 3, core ", "two\nlines"};
    const batch::Row row(values);
    // Outer blanks stay in a label, whereas choice ignores them around a word.
    EXPECT_EQ(row.label(0), "  Qtz 3, core ");
    EXPECT_THROW(row.label(1), batch::Refused);
}

}  // namespace
