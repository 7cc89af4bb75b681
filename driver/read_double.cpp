#include "driver/read_double.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace driver {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The length of `word` at p, any case; 0 when it is not there.
std::size_t word_at(const char* p, const char* last, const char* word) {
    std::size_t n = 0;
    for (; word[n] != '\0'; ++n)
        if (p + n == last || lower(p[n]) != word[n]) return 0;
    return n;
}

// The end of the number std::from_chars reads at p in the general format; p itself when
// none starts there.
const char* number_end(const char* p, const char* last) {
    const char* q = p;
    if (q != last && *q == '-') ++q;
    if (std::size_t n = word_at(q, last, "infinity"); n > 0) return q + n;
    if (std::size_t n = word_at(q, last, "inf"); n > 0) return q + n;
    if (std::size_t n = word_at(q, last, "nan"); n > 0) {
        q += n;
        // "(chars)" with letters, digits and underscores belongs to the nan when closed.
        const char* r = q;
        if (r != last && *r == '(') {
            ++r;
            while (r != last &&
                   (is_digit(*r) || (lower(*r) >= 'a' && lower(*r) <= 'z') || *r == '_'))
                ++r;
            if (r != last && *r == ')') return r + 1;
        }
        return q;
    }
    std::size_t digits = 0;
    while (q != last && is_digit(*q)) ++q, ++digits;
    if (q != last && *q == '.') {
        ++q;
        while (q != last && is_digit(*q)) ++q, ++digits;
    }
    if (digits == 0) return p;
    // An exponent counts only with at least one digit.
    if (q != last && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (e != last && is_digit(*e)) {
            while (e != last && is_digit(*e)) ++e;
            q = e;
        }
    }
    return q;
}

}  // namespace

std::from_chars_result read_double_portable(const char* first, const char* last, double& value) {
    const char* const end = number_end(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtod reads its own wider grammar (a plus sign, hexadecimal, blanks): it sees only the
    // number found above. Nothing in the program changes the C locale, so its point is '.'.
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const double v = std::strtod(text.c_str(), &stop);
    // strtod says ERANGE for a subnormal result too, which std::from_chars gives as it is.
    if (errno == ERANGE && (v == 0.0 || std::isinf(v)))
        return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::from_chars_result read_double(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
#else
std::from_chars_result read_double(const char* first, const char* last, double& value) {
    return read_double_portable(first, last, value);
}
#endif

}  // namespace driver
