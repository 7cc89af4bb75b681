/*
 * Measures UTF-8 text from a table of glyph advances and cuts it to a width. next_character()
 * decodes one character and reports its length, advance() looks that code point up, and
 * text_width() and fit_text() walk the string with the pair. The walk expects well-formed UTF-8,
 * which drawable_text() provides. Sums stay in font units and are scaled by size over
 * kFontUnitsPerEm.
 */
#include "plot/text.h"

#include <algorithm>
#include <cstdint>

#include "driver/fields.h"
#include "plot/font_metrics.h"

namespace plot {
namespace {

constexpr char kEllipsis[] = "\u2026";

// The code point of the well-formed UTF-8 character at `at`, and its length in bytes.
char32_t next_character(std::string_view s, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return std::uint32_t(std::uint8_t(s[at + k])); };
    const std::uint32_t b0 = byte(0);
    if (b0 < 0x80 || at + 1 >= s.size()) {
        length = 1;
        return char32_t(b0);
    }
    if (b0 < 0xE0) {
        length = 2;
        return char32_t(((b0 & 0x1Fu) << 6) | (byte(1) & 0x3Fu));
    }
    // A sequence cut off by the end of s gets the length that is left, so no byte beyond s is
    // read.
    if (b0 < 0xF0 || at + 3 >= s.size()) {
        length = std::min<std::size_t>(3, s.size() - at);
        return length < 3
                   ? U'\uFFFD'
                   : char32_t(((b0 & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu));
    }
    length = 4;
    return char32_t(((b0 & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) |
                    (byte(3) & 0x3Fu));
}

// Advance of one character in font units.
double advance(char32_t c) {
    const auto* end = std::end(kGlyphAdvances);
    // The binary search needs the table sorted by code.
    const auto* it =
        std::lower_bound(std::begin(kGlyphAdvances), end, c,
                         [](const GlyphAdvance& g, char32_t code) { return g.code < code; });
    return it != end && it->code == c ? double(it->advance) : kFontUnitsPerEm;
}

}  // namespace

double text_width(std::string_view text, double size) {
    double units = 0.0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        units += advance(next_character(text, at, length));
    return units * size / kFontUnitsPerEm;
}

std::string drawable_text(std::string_view s) {
    std::string out = driver::repaired_utf8(s);
    // Bytes of multi-byte characters are 0x80 or more, so the replacement leaves them alone.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = '?';
    return out;
}

std::string fit_text(std::string_view s, double size, double width) {
    if (text_width(s, size) <= width) return std::string(s);
    // Widths add up character by character, so one pass finds the cut.
    const double room = (width - text_width(kEllipsis, size)) * kFontUnitsPerEm / size;
    double units = 0.0;
    std::size_t kept = 0;
    for (std::size_t at = 0, length = 0; at < s.size(); at += length) {
        units += advance(next_character(s, at, length));
        // When the ellipsis alone is wider than width, room is negative and the result is just the
        // ellipsis.
        if (units > room) break;
        kept = at + length;
    }
    return std::string(s.substr(0, kept)) + kEllipsis;
}

}  // namespace plot
