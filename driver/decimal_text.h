#pragma once
// Decimal numbers as texts, changed in decimal: a value written in one unit rewritten in
// another exactly, digit for digit, without passing through binary floating point (1 MPa is
// 10 bar, K is C + 273.15, with no rounding on the way).

#include <optional>
#include <string>
#include <string_view>

namespace driver {

/// A decimal number read from its text: [-]digits[.digits][e[+|-]digits], or .digits.
/// Its value is (negative ? -1 : 1) * digits * 10^exponent; digits has no leading zeros
/// ("" for zero).
struct DecimalText {
    bool negative = false;
    std::string digits;
    long exponent = 0;
};

/// The decimal of a text as shortest_text writes numbers ("150", "-0.001", "1e-07",
/// "1.5e+20"); no value for any other text.
std::optional<DecimalText> read_decimal(std::string_view text);

/// The text of a decimal: its plain form ("0.001", "150") or exponent form ("1e-07"),
/// whichever is shorter, plain on a tie, as shortest_text writes numbers; "-0" keeps its
/// sign.
std::string decimal_text(const DecimalText& value);

/// The number of a text multiplied by 10^power, exactly; the text itself when it is no
/// number (an empty field).
std::string scaled_by_power_of_ten(std::string_view text, int power);

/// The number of a text plus the decimal `addend` (such as "273.15" or "-273.15"),
/// exactly; the text itself when it is no number.
std::string plus_decimal(std::string_view text, std::string_view addend);

}  // namespace driver
