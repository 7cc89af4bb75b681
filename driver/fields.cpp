#include "driver/fields.h"

#include <algorithm>
#include <cmath>

#include "driver/promptio.h"
#include "driver/read_double.h"

namespace driver {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Why a text that failed the number syntax is not a number, with a hint for the usual
// spreadsheet habits.
std::string not_a_number(std::string_view t, bool decimal_comma) {
    std::string reason = "not a decimal number: " + quoted_value(t);
    // The exponent hint needs a digit as well, so a plain word with an "e" in it does not get it.
    // It also wins over the comma hint: "1,5e3" is told about the exponent, "1,5" about the point.
    if (t.find_first_of("eE") != std::string_view::npos &&
        t.find_first_of("0123456789") != std::string_view::npos)
        reason += " (write it without an exponent)";
    else if (!decimal_comma && t.find(',') != std::string_view::npos)
        reason += " (the decimal mark is a point)";
    return reason;
}

// Length of the well-formed UTF-8 sequence at the start of `s` (not empty), or 0 with `bad`
// set to the length of the ill-formed start that is replaced as one character (the ranges
// of the Unicode Standard, Table 3-7).
std::size_t utf8_length(std::string_view s, std::size_t& bad) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    // These bounds hold for the second byte only, where some lead bytes allow a narrower range;
    // the loop widens them again for the bytes after it.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // no overlong forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;  // no overlong forms
        if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if (k >= s.size() || byte(k) < lo || byte(k) > hi) {
            // The k bytes before this one were well formed and are replaced together. For E2 82
            // 41, k is 2: one U+FFFD stands for E2 82, and the 41 is read next as "A".
            bad = k;
            return 0;
        }
        lo = 0x80;
        hi = 0xBF;
    }
    return n;
}

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// The result is a view into the caller's text, valid only as long as that text. Line ends are not
// trimmed.
std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Bytes outside A to Z must match exactly, so accented letters that differ in case are different.
bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string repaired_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Either branch removes at least one byte, as `bad` is 1 or more whenever the length is 0, so
    // the loop ends.
    while (!text.empty()) {
        std::size_t bad = 0;
        const std::size_t n = utf8_length(text, bad);
        if (n > 0) {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        } else {
            out += "\uFFFD";
            text.remove_prefix(bad);
        }
    }
    return out;
}

std::string capped_value(std::string_view text) {
    std::string t;
    for (const char c : repaired_utf8(text)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            t += "\uFFFD";
        else
            t += c;
    }
    // Counts characters, not bytes: each step takes one byte and the continuation bytes after it,
    // so the cut cannot split a character. The repair above makes this count reliable.
    std::size_t end = 0, characters = 0;
    while (end < t.size() && characters < kQuotedLength) {
        ++end;
        while (end < t.size() && continuation(t[end])) ++end;
        ++characters;
    }
    if (end == t.size()) return t;
    t.resize(end);
    return t + "...";
}

std::string quoted_value(std::string_view text) { return "\"" + capped_value(text) + "\""; }

std::string report_label(std::string_view label) {
    // As the dialogue stores a typed label.
    return pad40(utf8_prefix(label, kTextWidth));
}

namespace {

// The text of a decimal number as strict_real() takes it, as a plain decimal: an ASCII sign
// (U+2212 read as "-"), digits and a point for its mark; no value, with `reason` set, for
// another text. `nonzero` tells whether a digit other than 0 is in it.
std::optional<std::string> decimal_syntax(std::string_view text, std::string& reason,
                                          bool decimal_comma, bool& nonzero) {
    const std::string_view t = trim(text);
    if (t.empty()) {
        reason = "no value";
        return std::nullopt;
    }
    std::string plain;
    std::size_t i = 0;
    if (t[0] == '-' || t[0] == '+') {
        plain += t[0];
        i = 1;
    } else if (t.starts_with(kMinusSign)) {
        plain += '-';
        i = kMinusSign.size();
    }
    const auto digit_at = [&t](std::size_t k) { return k < t.size() && is_digit(t[k]); };
    bool point = false;
    bool digit = false;
    nonzero = false;
    for (; i < t.size(); ++i) {
        if (is_digit(t[i])) {
            digit = true;
            nonzero = nonzero || t[i] != '0';
            plain += t[i];
        } else if (!point && (t[i] == '.' ||
                              (t[i] == ',' &&
                               (decimal_comma || (i > 0 && digit_at(i - 1) && digit_at(i + 1)))))) {
            point = true;
            plain += '.';
        } else {
            break;
        }
    }
    if (i < t.size() || !digit) {
        reason = not_a_number(t, decimal_comma);
        return std::nullopt;
    }
    // The interactive program reads the first 40 characters of an answer.
    if (t.size() > kTextWidth) {
        reason = "more than 40 characters: " + quoted_value(t);
        return std::nullopt;
    }
    return plain;
}

}  // namespace

std::optional<float> strict_real(std::string_view text, std::string& reason, bool decimal_comma) {
    bool nonzero = false;
    const std::optional<std::string> t = decimal_syntax(text, reason, decimal_comma, nonzero);
    if (!t) return std::nullopt;
    const float value = PARSEREAL(*t);
    // The keyboard reader gives 0 for more digits than single precision holds.
    if ((value == 0.0f && nonzero) || !std::isfinite(value)) {
        reason = "too large for single precision: " + quoted_value(trim(text));
        return std::nullopt;
    }
    return value;
}

std::optional<double> strict_decimal(std::string_view text, std::string& reason,
                                     bool decimal_comma) {
    bool nonzero = false;
    std::optional<std::string> t = decimal_syntax(text, reason, decimal_comma, nonzero);
    if (!t) return std::nullopt;
    // The syntax is a plain decimal now; only the sign '+' is more than a double's reading
    // takes.
    std::string_view digits = *t;
    if (digits.front() == '+') digits.remove_prefix(1);
    double value = 0.0;
    read_double(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::string_view Row::text(std::size_t column) const {
    return column < values_.size() ? trim(values_[column]) : std::string_view();
}

std::string Row::label(std::size_t column) const {
    const std::string_view v = column < values_.size() ? values_[column] : std::string_view();
    if (v.find_first_of("\r\n") != std::string_view::npos)
        refuse(column, "a label cannot hold a line break");
    if (v.size() > kLongestLabel)
        refuse(column, "a label holds at most " + std::to_string(kLongestLabel) + " bytes, not " +
                           std::to_string(v.size()) + ": " + quoted_value(v));
    return repaired_utf8(v);
}

float Row::number(std::size_t column) const {
    std::string reason;
    const std::optional<float> v = strict_real(text(column), reason, decimal_comma_);
    if (!v) refuse(column, reason);
    // Reached only with a value, because refuse() does not return.
    return *v;
}

double Row::decimal(std::size_t column) const {
    std::string reason;
    const std::optional<double> v = strict_decimal(text(column), reason, decimal_comma_);
    if (!v) refuse(column, reason);
    return *v;
}

float Row::temperature(std::size_t column) const {
    const float t = number(column);
    if (!above_absolute_zero(t))
        refuse(column, std::string(text(column)) + " is at or below absolute zero, -273.15 °C");
    return t;
}

std::size_t Row::choice(std::size_t column, std::span<const std::string_view> words) const {
    const std::string_view v = text(column);
    // Refused before the comparison, so an empty value gets its own reason instead of the list of
    // words.
    if (v.empty()) refuse(column, "no value");
    for (std::size_t k = 0; k < words.size(); ++k)
        if (same_word(v, words[k])) return k;
    std::string reason = "must be ";
    for (std::size_t k = 0; k < words.size(); ++k) {
        // Three words a, b and c give "must be a, b or c".
        if (k > 0) reason += k + 1 == words.size() ? " or " : ", ";
        reason += words[k];
    }
    refuse(column, reason + ", not " + quoted_value(v));
}

void Row::refuse(std::size_t column, std::string reason) const {
    throw Refused{column, std::move(reason)};
}

}  // namespace driver
