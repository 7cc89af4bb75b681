#pragma once
// Strict reading of the values of one input row (a line of a spreadsheet, the fields of a
// form). The keyboard reader of the interactive program makes something of any text; a row
// instead refuses a value it cannot read, so a typing error is reported instead of computed.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace driver {

/// Thrown while a row is read or computed when it has to be left out: the column (an
/// index into the mode's input columns) and the reason in a few words.
struct Refused {
    std::size_t column;
    std::string reason;
    bool ends_run = false;  // the row needs what the whole run lacks (an option): none goes on
};

/// A decimal number as the keyboard answer of the interactive program would give it:
/// blanks around it, an optional sign ("-", "+" or U+2212), digits with at most one decimal
/// mark (at least one digit), at most 40 characters. The mark is a point or a comma between
/// two digits, with `decimal_comma` a comma anywhere a point may stand. The value is the
/// keyboard reader's value of the same text with a point and a "-", so a batch row and a
/// typed answer compute the same. Empty, with `reason` set, for any other text (an exponent,
/// a thousands separator, letters, more digits than single precision holds).
std::optional<float> strict_real(std::string_view text, std::string& reason,
                                 bool decimal_comma = false);

/// The same syntax read in double precision, correctly rounded: the value of a measurement
/// that a modern model takes as it was written.
std::optional<double> strict_decimal(std::string_view text, std::string& reason,
                                     bool decimal_comma = false);

/// The text without blanks and tabs at either end.
std::string_view trim(std::string_view text);

/// True when the texts are equal ignoring the case of ASCII letters.
bool same_word(std::string_view a, std::string_view b);

/// The text with each byte that does not belong to a well-formed UTF-8 sequence replaced
/// by U+FFFD; well-formed text is returned unchanged.
std::string repaired_utf8(std::string_view text);

/// Longest a value quoted in a message may be, in characters; longer ones are cut there.
inline constexpr std::size_t kQuotedLength = 40;

/// A value for a message: repaired to UTF-8, control characters (line breaks, escapes) shown
/// as U+FFFD so the message stays one plain line, and cut after 40 characters with "..."
/// added.
std::string capped_value(std::string_view text);
/// capped_value in double quotes.
std::string quoted_value(std::string_view text);

/// The most bytes a row's label may hold: every table line of the row repeats it, so a
/// longer one would multiply the memory a row takes.
inline constexpr std::size_t kLongestLabel = 256;

/// A label as a report holds it: cut at a character boundary to at most 40 bytes, then
/// blank-padded to 40.
std::string report_label(std::string_view label);

/// The values of one row, in the order of the mode's input columns; an absent value (a
/// short row) reads as empty. With `decimal_comma` numbers may have a comma for the point
/// anywhere a point may stand.
class Row {
  public:
    explicit Row(std::span<const std::string_view> values, bool decimal_comma = false)
        : values_(values), decimal_comma_(decimal_comma) {}

    /// The value as written, without surrounding blanks.
    std::string_view text(std::size_t column) const;
    bool empty(std::size_t column) const { return text(column).empty(); }
    /// A label: the value as the parser gave it, repaired to UTF-8, which must not hold a
    /// line break nor more than kLongestLabel bytes.
    std::string label(std::size_t column) const;
    /// A required number, read strictly: single precision, as the classic calculations take it.
    float number(std::size_t column) const;
    /// The same in double precision (strict_decimal), as the modern models take it.
    double decimal(std::size_t column) const;
    /// A required temperature (C), read strictly and above absolute zero.
    float temperature(std::size_t column) const;
    /// The index in `words` of the value, compared ignoring case; refused otherwise.
    std::size_t choice(std::size_t column, std::span<const std::string_view> words) const;

    [[noreturn]] void refuse(std::size_t column, std::string reason) const;

  private:
    std::span<const std::string_view> values_;
    bool decimal_comma_;
};

}  // namespace driver
