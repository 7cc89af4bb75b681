/*
 * Reads a number's text into a sign, a digit string and a power of ten, changes it by string
 * arithmetic and writes it back in the shorter form. Both unit changes parse with read_decimal and
 * finish in decimal_text, and hand back text that does not parse as it came. They rely on
 * normalized giving zero a single shape, no digits and exponent 0, because they test for zero by
 * empty digits.
 */
#include "driver/decimal_text.h"

#include <algorithm>
#include <cstdlib>

namespace driver {
namespace {

// Exponents beyond this are no number of a table: their plain form would be too long to
// write out, and no double holds them.
constexpr long kLargestExponent = 1000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits without leading zeros and the exponent without trailing zeros of the digits.
DecimalText normalized(DecimalText d) {
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        return d;
    }
    d.digits.erase(0, first);
    const std::size_t last = d.digits.find_last_not_of('0');
    // Each trailing zero dropped adds one to the exponent, which keeps the value: "001500" with
    // exponent 0 becomes "15" with exponent 2.
    d.exponent += long(d.digits.size() - 1 - last);
    d.digits.erase(last + 1);
    return d;
}

// a - b for digit strings of equal length with a >= b.
std::string difference(const std::string& a, const std::string& b) {
    std::string out(a.size(), '0');
    int borrow = 0;
    // A borrow left after the first digit would be lost, hence the need for a >= b. "100" less
    // "001" gives "099"; leading zeros are left for normalized.
    for (std::size_t k = a.size(); k-- > 0;) {
        int d = (a[k] - '0') - (b[k] - '0') - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0) d += 10;
        out[k] = char('0' + d);
    }
    return out;
}

// a + b for digit strings of equal length.
std::string sum(const std::string& a, const std::string& b) {
    std::string out(a.size(), '0');
    int carry = 0;
    for (std::size_t k = a.size(); k-- > 0;) {
        const int d = (a[k] - '0') + (b[k] - '0') + carry;
        carry = d / 10;
        out[k] = char('0' + d % 10);
    }
    return carry > 0 ? "1" + out : out;
}

}  // namespace

std::optional<DecimalText> read_decimal(std::string_view text) {
    DecimalText d;
    std::size_t k = 0;
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) d.negative = text[k++] == '-';
    std::size_t fraction = 0;
    bool any = false, point = false;
    for (; k < text.size(); ++k) {
        const char c = text[k];
        if (is_digit(c)) {
            d.digits += c;
            any = true;
            if (point) ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any) return std::nullopt;
    long exponent = 0;
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        ++k;
        bool negative = false;
        if (k < text.size() && (text[k] == '-' || text[k] == '+')) negative = text[k++] == '-';
        if (k == text.size()) return std::nullopt;
        for (; k < text.size(); ++k) {
            if (!is_digit(text[k])) return std::nullopt;
            exponent = exponent * 10 + (text[k] - '0');
            // Tested after each digit, so a long run of exponent digits is refused before the long
            // can overflow.
            if (exponent > kLargestExponent) return std::nullopt;
        }
        if (negative) exponent = -exponent;
    }
    if (k != text.size()) return std::nullopt;
    // Fraction digits are part of the digit string, so each lowers the exponent by one: "12.50e3"
    // gives "1250" with 3 - 2 = 1, normalized to "125" with 2.
    d.exponent = exponent - long(fraction);
    if (std::labs(d.exponent) > 2 * kLargestExponent) return std::nullopt;
    return normalized(std::move(d));
}

std::string decimal_text(const DecimalText& given) {
    const DecimalText d = normalized(given);
    const std::string sign = d.negative ? "-" : "";
    if (d.digits.empty()) return sign + "0";
    const long n = long(d.digits.size());
    std::string plain;
    if (d.exponent >= 0) {
        plain = d.digits + std::string(std::size_t(d.exponent), '0');
    } else if (n + d.exponent > 0) {
        // n + exponent counts the digits before the point: "15" with -1 gives 1, so "1.5". In the
        // next branch "1" with -3 gives -2, so two zeros follow "0.".
        plain = d.digits.substr(0, std::size_t(n + d.exponent)) + "." +
                d.digits.substr(std::size_t(n + d.exponent));
    } else {
        plain = "0." + std::string(std::size_t(-(n + d.exponent)), '0') + d.digits;
    }
    const long scientific = n - 1 + d.exponent;
    std::string exponent = std::to_string(std::labs(scientific));
    if (exponent.size() < 2) exponent.insert(0, 1, '0');
    std::string expo = d.digits.substr(0, 1);
    if (n > 1) (expo += '.') += d.digits.substr(1);
    ((expo += 'e') += scientific < 0 ? '-' : '+') += exponent;
    // "100000" (6 characters) loses to "1e+05" (5), while "0.001" ties with "1e-03" and stays
    // plain.
    return sign + (expo.size() < plain.size() ? expo : plain);
}

std::string scaled_by_power_of_ten(std::string_view text, int power) {
    std::optional<DecimalText> d = read_decimal(text);
    if (!d) return std::string(text);
    if (!d->digits.empty()) d->exponent += power;
    return decimal_text(*d);
}

std::string plus_decimal(std::string_view text, std::string_view addend) {
    const std::optional<DecimalText> a = read_decimal(text);
    const std::optional<DecimalText> b = read_decimal(addend);
    if (!a || !b) return std::string(text);
    if (b->digits.empty()) return decimal_text(*a);
    if (a->digits.empty()) return decimal_text(*b);
    // Both as whole numbers of the smaller exponent's unit, padded to one length.
    const long exponent = std::min(a->exponent, b->exponent);
    // For "25" plus "273.15" the common exponent is -2: x is "2500", padded below to "02500", y is
    // "27315", and the sum "29815" reads 298.15.
    std::string x = a->digits + std::string(std::size_t(a->exponent - exponent), '0');
    std::string y = b->digits + std::string(std::size_t(b->exponent - exponent), '0');
    const std::size_t width = std::max(x.size(), y.size());
    x.insert(0, width - x.size(), '0');
    y.insert(0, width - y.size(), '0');
    DecimalText out;
    out.exponent = exponent;
    if (a->negative == b->negative) {
        out.digits = sum(x, y);
        out.negative = a->negative;
    } else if (x >= y) {
        // Strings of equal length compare as numbers do, so the larger goes first, as difference
        // requires, and gives the result its sign.
        out.digits = difference(x, y);
        out.negative = a->negative;
    } else {
        out.digits = difference(y, x);
        out.negative = b->negative;
    }
    out = normalized(std::move(out));
    // "-5" plus "5" would otherwise come out as "-0".
    if (out.digits.empty()) out.negative = false;
    return decimal_text(out);
}

}  // namespace driver
