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

/// Number of characters before the last "$" in the first 40 characters; 40 without one.
std::int16_t PROMPTLEN(std::string_view text);

/// Lenient single-precision reader of a decimal number without exponent (the first 40
/// characters count). Unusable text, two points or an overflow give 0.0.
float PARSEREAL(std::string_view text);

/// Shows the prompt (up to its "$") and reads one answer into a 40-character field.
std::string ask_line(Console& console, std::string_view prompt);

/// Yes/no question: asks until the answer begins with y, Y, n or N.
bool ASKYN(Console& console, std::string_view prompt);
/// Number question: PARSEREAL of the answer, with no second try.
float ASKREAL(Console& console, std::string_view prompt);
/// Text question: the whole 40-character answer, trailing blanks kept.
std::string ASKTEXT(Console& console, std::string_view prompt);
/// Liquid/gas question: asks until the answer begins with l, L (true) or g, G (false).
bool ASKLIQGAS(Console& console, std::string_view prompt);

/// Number question with a range: asks until `accepted(value)` holds; a refused answer gets
/// `refusal` on one free-form line and the same prompt again, and no echo.
template <typename Accepted>
float ask_real_accepted(Console& console, std::string_view prompt, Accepted accepted,
                        std::string_view refusal) {
    while (true) {
        const float value = ASKREAL(console, prompt);
        if (accepted(value)) return value;
        console.line({refusal});
    }
}

/// Asks until the first character of the answer is one of `yes` (true) or `no` (false):
/// the shape of every two-choice question of the modes.
bool ask_choice(Console& console, std::string_view prompt, std::string_view yes,
                std::string_view no);

}  // namespace driver
