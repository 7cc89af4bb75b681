#include "driver/promptio.h"

namespace driver {

namespace {
// The smallest value that rounds to infinity in single precision: FLT_MAX plus half of
// its last unit, 2^128 - 2^103.
constexpr double kFloatOverflowAt = 340282356779733661637539395458142568448.0;
}  // namespace

std::string pad40(std::string_view s) {
    std::string t(s.substr(0, kTextWidth));
    t.resize(kTextWidth, ' ');
    return t;
}

std::string_view utf8_prefix(std::string_view s, std::size_t max_bytes) {
    if (s.size() <= max_bytes) return s;
    // Back from the cut to the first byte of the character it falls in: at most three
    // continuation bytes (10xxxxxx) precede a position inside a character.
    auto continuation = [&s](std::size_t i) {
        return (static_cast<unsigned char>(s[i]) & 0xC0u) == 0x80u;
    };
    std::size_t lead = max_bytes;
    while (lead > 0 && max_bytes - lead < 3 && continuation(lead)) --lead;
    const auto first = static_cast<unsigned char>(s[lead]);
    const std::size_t length = (first & 0xE0u) == 0xC0u   ? 2
                               : (first & 0xF0u) == 0xE0u ? 3
                               : (first & 0xF8u) == 0xF0u ? 4
                                                          : 1;
    // Only a lead byte whose character reaches past the cut moves it.
    return s.substr(0, lead < max_bytes && lead + length > max_bytes ? lead : max_bytes);
}

bool above_absolute_zero(float t) { return t > -273.15f; }

std::int16_t PROMPTLEN(std::string_view text) {
    std::string_view t = text.substr(0, kTextWidth);
    std::size_t pos = t.rfind('$');
    if (pos == std::string_view::npos) return std::int16_t(kTextWidth);
    return std::int16_t(pos);
}

float PARSEREAL(std::string_view text) {
    // The 40-character field: the text cut there, blanks after its end.
    const std::string_view field = text.substr(0, kTextWidth);
    const auto t = [field](std::size_t k) { return k < field.size() ? field[k] : ' '; };
    std::size_t i = 0;
    while (i < kTextWidth && t(i) == ' ') ++i;
    if (i >= kTextWidth) return 0.0f;
    float sign = 1.0f;
    if (t(i) == '-') {
        sign = -1.0f;
        ++i;
    } else if (field.substr(i, kMinusSign.size()) == kMinusSign) {
        // The minus sign of word processors and spreadsheets, which paste it for a hyphen.
        sign = -1.0f;
        i += kMinusSign.size();
    } else if (t(i) == '+') {
        ++i;
    }
    // Without a point, a comma between two digits is the decimal mark, as in many locales.
    const bool comma_mark = field.find('.') == std::string_view::npos;
    const auto digit = [&t](std::size_t k) { return t(k) >= '0' && t(k) <= '9'; };
    float integer_part = 0.0f;
    float fraction_part = 0.0f;
    int fraction_digits = 0;
    bool point = false;
    // More digits than single precision can hold make the number as unusable as any other
    // bad number. The step that would overflow is found before it is taken (10 x part is
    // exact in double), so reading a long answer raises no overflow.
    bool too_large = false;
    auto shift_in = [&too_large](float& part, float d) {
        if (double(part) * 10.0 >= kFloatOverflowAt) {
            too_large = true;
            return;
        }
        part = 10.0f * part + d;
    };
    for (; i < kTextWidth; ++i) {
        char c = t(i);
        if (c == '.' || (comma_mark && c == ',' && i > 0 && digit(i - 1) && digit(i + 1))) {
            if (point) return 0.0f;
            point = true;
        } else if (c >= '0' && c <= '9') {
            float d = float(c - '0');
            if (point) {
                shift_in(fraction_part, d);
                ++fraction_digits;
            } else {
                shift_in(integer_part, d);
            }
        }
    }
    if (too_large) return 0.0f;
    float fraction = fraction_part;
    for (int k = 0; k < fraction_digits; ++k) fraction = fraction / 10.0f;
    return (integer_part + fraction) * sign;
}

std::string long_line_refusal(std::uint64_t line) {
    return "LINE " + std::to_string(line) + " OF THE ANSWERS IS LONGER THAN " +
           std::to_string(Console::kLongestLine) + " CHARACTERS AND IS REFUSED.";
}

std::string ask_raw(Console& console, std::string_view prompt) {
    std::string p = pad40(prompt);
    while (true) {
        console.prompt(std::string_view(p).substr(0, std::size_t(PROMPTLEN(p))));
        std::string answer = console.read_line();
        if (!console.last_line_cut()) return answer;
        console.line({long_line_refusal(console.lines_read())});
    }
}

std::string ask_line(Console& console, std::string_view prompt) {
    return pad40(utf8_prefix(ask_raw(console, prompt), kTextWidth));
}

bool ask_choice(Console& console, std::string_view prompt, std::string_view yes,
                std::string_view no) {
    while (true) {
        char c = ask_line(console, prompt)[0];
        if (yes.find(c) != std::string_view::npos) return true;
        if (no.find(c) != std::string_view::npos) return false;
    }
}

bool ASKYN(Console& console, std::string_view prompt) {
    return ask_choice(console, prompt, "yY", "nN");
}

float ASKREAL(Console& console, std::string_view prompt) {
    return PARSEREAL(ask_line(console, prompt));
}

std::string ASKTEXT(Console& console, std::string_view prompt) { return ask_line(console, prompt); }

float ask_temperature(Console& console, std::string_view prompt) {
    return ask_real_accepted(console, prompt, above_absolute_zero, kAbsoluteZeroRefused);
}

bool ASKLIQGAS(Console& console, std::string_view prompt) {
    return ask_choice(console, prompt, "lL", "gG");
}

}  // namespace driver
