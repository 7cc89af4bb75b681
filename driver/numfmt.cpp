#include "driver/numfmt.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace driver {
namespace {

std::string stars(int w) { return std::string(std::size_t(w > 0 ? w : 0), '*'); }

std::string right_align(const std::string& s, int w) {
    if (int(s.size()) > w) return stars(w);
    return std::string(std::size_t(w) - s.size(), ' ') + s;
}

// Adds one unit in the last place of a digit string; returns true on a carry out of the
// first digit (the string is then all zeros and the caller shifts the exponent).
bool increment(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Digits after the leading one in the exact decimal expansion of a (finite, non-zero),
// given X, the decimal exponent of its leading digit: a = M 2^E with M odd has X - E + 1
// significant digits when E < 0, and at most X + 1 otherwise.
int exact_fraction_digits(double a, int X) {
    int e = 0;
    double m = std::frexp(a, &e);  // a = m 2^e, 0.5 <= m < 1
    auto M = static_cast<unsigned long long>(std::ldexp(m, 53));
    int E = e - 53;
    while ((M & 1u) == 0) {
        M >>= 1;
        ++E;
    }
    return E < 0 ? X - E : X;
}

// Exact decimal digits of |v| (v finite, non-zero) to `count` significant digits, not
// rounded: the first `count` digits of the exact expansion. Returns the exponent X with
// |v| = d1.d2d3... x 10^X.
int leading_digits(double a, int count, std::string& out) {
    // The conversion rounds at the last requested digit; ask for more, and print the exact
    // expansion instead whenever a carry from the hidden tail could have reached the
    // digits we keep.
    char buf[1200];
    auto print = [&buf, a](int precision) {
        *std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, precision).ptr =
            '\0';
        return std::atoi(std::strchr(buf, 'e') + 1);
    };
    int prec = count + 24;
    int X = print(prec);
    int exact = exact_fraction_digits(a, X);
    if (exact > prec) {
        bool tail_zero = true;
        for (int i = count + 1; i < prec + 2 && tail_zero; ++i)
            if (buf[i] != '0') tail_zero = false;
        if (tail_zero) {
            // X may be one too high after a carry; one more digit covers that.
            X = print(exact + 1);
        }
    }
    out.clear();
    out.push_back(buf[0]);
    for (int i = 2; int(out.size()) < count; ++i) out.push_back(buf[i]);
    return X;
}

}  // namespace

Decimal round_significant(double v, int sig) {
    Decimal r;
    r.negative = std::signbit(v);
    if (v == 0.0) {
        r.zero = true;
        r.digits.assign(std::size_t(sig), '0');
        r.exponent = 0;
        return r;
    }
    std::string d;
    int x = leading_digits(std::fabs(v), sig + 1, d);
    bool up = d[std::size_t(sig)] >= '5';
    d.resize(std::size_t(sig));
    if (up && increment(d)) {
        d[0] = '1';
        ++x;
    }
    r.digits = d;
    r.exponent = x + 1;
    return r;
}

std::string format_fixed(double v, int sig, int w, int d) {
    if (!std::isfinite(v)) return stars(w);
    Decimal r = round_significant(v, sig);
    // N = |value| x 10^d rounded to an integer, as a digit string.
    std::string n;
    if (!r.zero) {
        int k = r.exponent + d;  // digits of r that lie before the rounding position
        if (k == 0) {
            n = r.digits[0] >= '5' ? "1" : "0";
        } else if (k > 0) {
            if (k >= sig) {
                n = r.digits + std::string(std::size_t(k - sig), '0');
            } else {
                n = r.digits.substr(0, std::size_t(k));
                if (r.digits[std::size_t(k)] >= '5' && increment(n)) n.insert(n.begin(), '1');
            }
        }
    }
    std::size_t first = n.find_first_not_of('0');
    bool is_zero = first == std::string::npos;
    n = is_zero ? std::string() : n.substr(first);
    if (n.size() < std::size_t(d)) n.insert(0, std::size_t(d) - n.size(), '0');
    std::string int_part = n.substr(0, n.size() - std::size_t(d));
    std::string frac = n.substr(n.size() - std::size_t(d));
    if (d == 0 && int_part.empty()) int_part = "0";
    std::string s = (r.negative && !is_zero) ? "-" : "";
    s += int_part;
    s += '.';
    s += frac;
    return right_align(s, w);
}

std::string format_exponent(double v, int sig, int w, int d) {
    if (!std::isfinite(v)) return stars(w);
    Decimal r = round_significant(v, sig);
    std::string m;
    int e = r.exponent;
    if (d < sig) {
        m = r.digits.substr(0, std::size_t(d));
        if (r.digits[std::size_t(d)] >= '5' && increment(m)) {
            m.insert(m.begin(), '1');
            m.pop_back();
            ++e;
        }
    } else {
        m = r.digits + std::string(std::size_t(d - sig), '0');
    }
    bool is_zero = m.find_first_not_of('0') == std::string::npos;
    if (is_zero) e = 0;
    std::string s = (r.negative && !is_zero) ? "-." : ".";
    s += m;
    int ae = e < 0 ? -e : e;
    char buf[16];
    if (ae <= 99) {
        std::snprintf(buf, sizeof buf, "E%c%02d", e < 0 ? '-' : '+', ae);
    } else if (ae <= 999) {
        std::snprintf(buf, sizeof buf, "%c%03d", e < 0 ? '-' : '+', ae);
    } else {
        return stars(w);
    }
    s += buf;
    return right_align(s, w);
}

std::string format_integer(long long v, int w) { return right_align(std::to_string(v), w); }

std::string format_freeform(float v) {
    if (std::isnan(v)) return right_align("NaN", 17);
    if (std::isinf(v)) return right_align(v < 0 ? "-Infinity" : "Infinity", 17);
    Decimal r = round_significant(double(v), 7);
    if (r.zero) return right_align(".0000000", 17);
    std::string s = r.negative ? "-" : "";
    if (r.exponent >= 1 && r.exponent <= 8) {
        std::string digits = r.digits + "0";  // 8 integer digits at most
        std::size_t k = std::size_t(r.exponent);
        s += digits.substr(0, k);
        s += '.';
        std::string frac = k < 7 ? r.digits.substr(k) : std::string();
        frac.resize(7, '0');
        s += frac;
        return right_align(s, 17);
    }
    int e = r.exponent - 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%03d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    s += r.digits.substr(0, 1);
    s += '.';
    s += r.digits.substr(1);
    s += buf;
    return right_align(s, 14);
}

}  // namespace driver
