/*
 * Turns the cells of one input row into checked values: trimmed text, a label, a finite
 * single-precision number or the index of a word in a list. A column past the end of the row's
 * values reads as empty text, so short rows need no separate handling. Checks that fail end in
 * Row::refuse, which throws Refused with the column and the reason. strict_real itself does not
 * throw: it hands back a reason, which Row::number turns into the refusal.
 */
#include "batch/fields.h"

#include <cmath>

#include "driver/promptio.h"

namespace batch {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Why a text that failed the number syntax is not a number, with a hint for the usual
// spreadsheet habits.
std::string not_a_number(std::string_view t) {
    std::string reason = "not a decimal number: " + quoted(t);
    // The exponent is looked for first, so "1,5e3" gets only that hint. A digit is required too,
    // so that a plain word such as "ice" gets none.
    if (t.find_first_of("eE") != std::string_view::npos &&
        t.find_first_of("0123456789") != std::string_view::npos)
        reason += " (write it without an exponent)";
    else if (t.find(',') != std::string_view::npos)
        reason += " (the decimal mark is a point)";
    return reason;
}

}  // namespace

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Blank or empty text has to return here, as substr() throws when it starts at npos.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::optional<float> strict_real(std::string_view text, std::string& reason) {
    const std::string_view t = trim(text);
    if (t.empty()) {
        reason = "no value";
        return std::nullopt;
    }
    // One sign at most is skipped; in "+-5" the loop stops at the second sign and the text is
    // refused.
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool point = false;
    bool digit = false;
    bool nonzero = false;
    for (; i < t.size(); ++i) {
        if (is_digit(t[i])) {
            digit = true;
            // Tells a written zero such as "0.00" from a text with a nonzero digit that PARSEREAL
            // turns into 0.
            nonzero = nonzero || t[i] != '0';
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // The whole text must be used up and hold a digit: "5." and ".5" pass, while "-", "." and
    // "1.2.3" do not.
    if (i < t.size() || !digit) {
        reason = not_a_number(t);
        return std::nullopt;
    }
    // The interactive program reads the first 40 characters of an answer.
    if (t.size() > driver::kTextWidth) {
        reason = "more than 40 characters: " + quoted(t);
        return std::nullopt;
    }
    const float value = driver::PARSEREAL(t);
    // The keyboard reader gives 0 for more digits than single precision holds.
    if ((value == 0.0f && nonzero) || !std::isfinite(value)) {
        reason = "too large for single precision: " + quoted(t);
        return std::nullopt;
    }
    return value;
}

std::string_view Row::text(std::size_t column) const {
    return column < values_.size() ? trim(values_[column]) : std::string_view();
}

std::string Row::label(std::size_t column) const {
    // Unlike the other getters, this one does not trim, so blanks the parser left in a label stay.
    const std::string_view v = column < values_.size() ? values_[column] : std::string_view();
    if (v.find_first_of("\r\n") != std::string_view::npos)
        refuse(column, "a label cannot hold a line break");
    return std::string(v);
}

float Row::number(std::size_t column) const {
    std::string reason;
    const std::optional<float> v = strict_real(text(column), reason);
    // refuse() throws, so the value is read only when there is one.
    if (!v) refuse(column, reason);
    return *v;
}

std::size_t Row::choice(std::size_t column, std::span<const std::string_view> words) const {
    const std::string_view v = text(column);
    if (v.empty()) refuse(column, "no value");
    for (std::size_t k = 0; k < words.size(); ++k)
        if (same_word(v, words[k])) return k;
    std::string reason = "must be ";
    for (std::size_t k = 0; k < words.size(); ++k) {
        // Three words ice, nacl, clat give "must be ice, nacl or clat, not ...".
        if (k > 0) reason += k + 1 == words.size() ? " or " : ", ";
        reason += words[k];
    }
    refuse(column, reason + ", not " + quoted(v));
}

void Row::refuse(std::size_t column, std::string reason) const {
    throw Refused{column, std::move(reason)};
}

}  // namespace batch
