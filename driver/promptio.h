#pragma once
// The prompt and answer routines through which every mode talks to the user.

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/console.h"

namespace driver {

/// Width of every label, file name, prompt and answer text.
inline constexpr std::size_t kTextWidth = 40;

/// A text blank-padded (or cut) to 40 characters.
std::string pad40(std::string_view s);

/// The longest prefix of `s` of at most `max_bytes` bytes that does not end inside a UTF-8
/// character (bytes that form no UTF-8 character count one by one).
std::string_view utf8_prefix(std::string_view s, std::size_t max_bytes);

/// The refusal of a temperature at or below absolute zero.
inline constexpr std::string_view kAbsoluteZeroRefused =
    "THE TEMPERATURE MUST LIE ABOVE ABSOLUTE ZERO, -273.15 DEGREES C.";

/// True when a temperature (C) lies above absolute zero, -273.15 in single precision.
bool above_absolute_zero(float t);

/// Number of characters before the last "$" in the first 40 characters; 40 without one.
std::int16_t PROMPTLEN(std::string_view text);

/// The minus sign U+2212 in UTF-8, which PARSEREAL reads as "-" where a sign may stand.
inline constexpr std::string_view kMinusSign = "\u2212";

/// Lenient single-precision reader of a decimal number without exponent (the first 40
/// characters count). The sign is "-", "+" or U+2212; the decimal mark a point or, in a text
/// without one, a comma between two digits. Unusable text, two decimal marks or an overflow
/// give 0.0.
float PARSEREAL(std::string_view text);

/// The refusal of an answer line longer than Console::kLongestLine bytes: "LINE n OF THE
/// ANSWERS IS LONGER THAN 256 CHARACTERS AND IS REFUSED."
std::string long_line_refusal(std::uint64_t line);

/// Shows the prompt (up to its "$") and reads one answer line as typed, up to
/// Console::kLongestLine bytes; a longer line is refused with long_line_refusal() and the
/// prompt comes again.
std::string ask_raw(Console& console, std::string_view prompt);
/// Shows the prompt and reads one answer into a 40-character field (cut at a character
/// boundary, blank-padded).
std::string ask_line(Console& console, std::string_view prompt);

/// Yes/no question: asks until the answer begins with y, Y, n or N.
bool ASKYN(Console& console, std::string_view prompt);
/// Number question: PARSEREAL of the answer, with no second try.
float ASKREAL(Console& console, std::string_view prompt);
/// Text question: the whole 40-character answer, trailing blanks kept.
std::string ASKTEXT(Console& console, std::string_view prompt);
/// Liquid/gas question: asks until the answer begins with l, L (true) or g, G (false).
bool ASKLIQGAS(Console& console, std::string_view prompt);

/// Number question with checks: asks until `refusal_of(value)` is empty; a refused answer
/// gets that refusal on one free-form line and the same prompt again, and no echo.
template <typename RefusalOf>
float ask_real_refusing(Console& console, std::string_view prompt, RefusalOf refusal_of) {
    while (true) {
        const float value = ASKREAL(console, prompt);
        const std::string_view refusal = refusal_of(value);
        if (refusal.empty()) return value;
        console.line({refusal});
    }
}

/// Number question with a range: asks until `accepted(value)` holds; a refused answer gets
/// `refusal` on one free-form line and the same prompt again, and no echo.
template <typename Accepted>
float ask_real_accepted(Console& console, std::string_view prompt, Accepted accepted,
                        std::string_view refusal) {
    return ask_real_refusing(console, prompt, [&](float value) {
        return accepted(value) ? std::string_view() : refusal;
    });
}

/// Temperature question (C): a value at or below absolute zero is refused first, then one
/// that `accepted` refuses, each with its own message.
template <typename Accepted>
float ask_temperature(Console& console, std::string_view prompt, Accepted accepted,
                      std::string_view refusal) {
    return ask_real_refusing(console, prompt, [&](float value) {
        if (!above_absolute_zero(value)) return kAbsoluteZeroRefused;
        return accepted(value) ? std::string_view() : refusal;
    });
}

/// Temperature question (C) without a range of its own: only absolute zero is refused.
float ask_temperature(Console& console, std::string_view prompt);

/// Asks until the first character of the answer is one of `yes` (true) or `no` (false):
/// the shape of every two-choice question of the modes.
bool ask_choice(Console& console, std::string_view prompt, std::string_view yes,
                std::string_view no);

}  // namespace driver
