#include "driver/numfmt.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace driver {
namespace {

void append_stars(std::string& out, int w) { out.append(std::size_t(w > 0 ? w : 0), '*'); }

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

// ---- The general path: digits read from the printed exact decimal expansion.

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
    // printf's exponent form is correctly rounded from the exact binary value at any
    // precision, with the C locale's point, as nothing here sets a locale.
    char buf[1200];
    auto print = [&buf, a](int precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, a);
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

// Fw.d from a value already rounded to `sig` digits: rounded again at the d-th decimal,
// halves away from zero.
std::string fixed_from_decimal(const Decimal& r, int sig, int w, int d) {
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

// Ew.d from a value already rounded to `sig` digits: the mantissa rounded again at its d-th
// digit, halves away from zero.
std::string exponent_from_decimal(const Decimal& r, int sig, int w, int d) {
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

// ---- The integer path: the same roundings in 64-bit integer arithmetic, exact for every
// double of magnitude from 10^(sig-28) to below 2^64 that is not subnormal.

template <std::size_t N>
constexpr std::array<std::uint64_t, N> powers_of(std::uint64_t base) {
    std::array<std::uint64_t, N> p{};
    std::uint64_t x = 1;
    for (std::uint64_t& e : p) {
        e = x;
        x *= base;
    }
    return p;
}
constexpr auto kPow10 = powers_of<20>(10);  // up to 10^19 < 2^64
constexpr auto kPow5 = powers_of<28>(5);    // up to 5^27 < 2^63

struct Wide {
    std::uint64_t hi, lo;
};

// The full 128-bit product of two 64-bit numbers.
constexpr Wide multiply(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLow = 0xffffffffu;
    const std::uint64_t p00 = (a & kLow) * (b & kLow);
    const std::uint64_t p01 = (a & kLow) * (b >> 32);
    const std::uint64_t p10 = (a >> 32) * (b & kLow);
    const std::uint64_t p11 = (a >> 32) * (b >> 32);
    const std::uint64_t mid = (p00 >> 32) + (p01 & kLow) + (p10 & kLow);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & kLow)};
}

struct Scaled {
    std::uint64_t q;  // floor(a 10^k)
    bool half_up;     // what floor() dropped is at least one half
};

// a 10^k for a = M 2^E (M < 2^53); false when it does not fit the 64-bit pieces.
bool scale(std::uint64_t M, int E, int k, Scaled& out) {
    if (k >= 0) {
        // a 10^k = (M 5^k) 2^(E+k), and M 5^k < 2^116 is held exactly.
        if (k >= int(kPow5.size())) return false;
        const Wide p = multiply(M, kPow5[std::size_t(k)]);
        const int s = -(E + k);  // bits to drop
        if (s <= 0) {
            const int l = -s;
            if (p.hi != 0 || l >= 64 || (l > 0 && (p.lo >> (64 - l)) != 0)) return false;
            out = {p.lo << l, false};
            return true;
        }
        if (s < 64) {
            if ((p.hi >> s) != 0) return false;
            out = {(p.lo >> s) | (p.hi << (64 - s)), ((p.lo >> (s - 1)) & 1u) != 0};
        } else if (s == 64) {
            out = {p.hi, (p.lo >> 63) != 0};
        } else if (s < 128) {
            out = {p.hi >> (s - 64), ((p.hi >> (s - 65)) & 1u) != 0};
        } else {
            return false;
        }
        return true;
    }
    // a >= 10^j with j = -k: floor(a) mod 10^j against 10^j / 2 decides alone, because the
    // half is a whole number and the fraction of a cannot carry a smaller rest up to it.
    const int j = -k;
    if (j >= int(kPow10.size())) return false;
    std::uint64_t whole;
    if (E >= 0) {
        if (E > 11) return false;
        whole = M << E;
    } else {
        whole = -E >= 64 ? 0 : M >> -E;
    }
    const std::uint64_t unit = kPow10[std::size_t(j)];
    out = {whole / unit, whole % unit >= unit / 2};
    return true;
}

struct Rounded {
    std::uint64_t q;  // the sig digits: 10^(sig-1) <= q < 10^sig
    int X;            // |v| is about q x 10^(X - sig + 1): X is the exponent of the first digit
};

// |v| (finite, non-zero) rounded to sig digits, halves away from zero; false outside the
// range of the integer path.
bool round_integer(double v, int sig, Rounded& r) {
    if (sig < 1 || sig > 17) return false;
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = int((bits >> 52) & 0x7ffu);
    if (biased == 0 || biased == 0x7ff) return false;
    const std::uint64_t M = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int E = biased - 1075;
    // 2^(E+52) <= |v| < 2^(E+53), so this is X or one below it; the digit count of the
    // scaled value confirms or corrects it.
    int x = int(std::floor(double(E + 52) * 0.30102999566398120));
    for (int attempt = 0; attempt < 3; ++attempt) {
        Scaled s;
        if (!scale(M, E, sig - 1 - x, s)) return false;
        if (s.q >= kPow10[std::size_t(sig)]) {
            ++x;
            continue;
        }
        if (s.q < kPow10[std::size_t(sig - 1)]) {
            --x;
            continue;
        }
        r = {s.q + (s.half_up ? 1u : 0u), x};
        if (r.q == kPow10[std::size_t(sig)]) r = {kPow10[std::size_t(sig - 1)], x + 1};
        return true;
    }
    return false;
}

// Writes the `count` lowest decimal digits of n, leading zeros included.
void append_digits(std::string& out, std::uint64_t n, int count) {
    char buf[20];
    for (int i = count; i-- > 0;) {
        buf[i] = char('0' + n % 10);
        n /= 10;
    }
    out.append(buf, std::size_t(count));
}

int digit_count(std::uint64_t n) {
    int c = 0;
    while (c < int(kPow10.size()) && n >= kPow10[std::size_t(c)]) ++c;
    return c;  // 0 for 0
}

// Fw.d by the integer path; false when the value lies outside it.
bool append_fixed_integer(std::string& out, double v, int sig, int w, int d) {
    std::uint64_t n = 0;  // |v| x 10^d rounded, after the rounding to sig digits
    if (v != 0.0) {
        Rounded r;
        if (!round_integer(v, sig, r)) return false;
        const int k = r.X + 1 + d;  // digits of q before the rounding position
        if (k >= int(kPow10.size())) return false;
        if (k >= sig) {
            n = r.q * kPow10[std::size_t(k - sig)];
        } else if (k >= 0) {
            const std::uint64_t unit = kPow10[std::size_t(sig - k)];
            n = r.q / unit + (r.q % unit >= unit / 2 ? 1u : 0u);
        }
    }
    const int nd = digit_count(n);
    const int int_digits = nd > d ? nd - d : 0;
    const bool lone_zero = d == 0 && int_digits == 0;  // "0." rather than "."
    const bool minus = std::signbit(v) && n != 0;
    const long long len = (minus ? 1 : 0) + int_digits + (lone_zero ? 1 : 0) + 1 + (long long)d;
    if (len > w) {
        append_stars(out, w);
        return true;
    }
    out.append(std::size_t(w - len), ' ');
    if (minus) out += '-';
    if (int_digits > 0) append_digits(out, n / kPow10[std::size_t(d)], int_digits);
    if (lone_zero) out += '0';
    out += '.';
    if (nd >= d) {
        append_digits(out, n % kPow10[std::size_t(d)], d);
    } else {
        out.append(std::size_t(d - nd), '0');
        append_digits(out, n, nd);
    }
    return true;
}

// Ew.d by the integer path; false when the value lies outside it.
bool append_exponent_integer(std::string& out, double v, int sig, int w, int d) {
    if (d < 1 || d >= int(kPow10.size())) return false;
    std::uint64_t m = 0;  // the d mantissa digits
    int e = 0;
    if (v != 0.0) {
        Rounded r;
        if (!round_integer(v, sig, r)) return false;
        e = r.X + 1;
        if (d < sig) {
            const std::uint64_t unit = kPow10[std::size_t(sig - d)];
            m = r.q / unit + (r.q % unit >= unit / 2 ? 1u : 0u);
            if (m == kPow10[std::size_t(d)]) {
                m = kPow10[std::size_t(d - 1)];
                ++e;
            }
        } else {
            m = r.q * kPow10[std::size_t(d - sig)];
        }
    }
    const int ae = e < 0 ? -e : e;
    const bool minus = std::signbit(v) && m != 0;
    const int len = (minus ? 1 : 0) + 1 + d + 4;
    if (ae > 999 || len > w) {
        append_stars(out, w);
        return true;
    }
    out.append(std::size_t(w - len), ' ');
    out += minus ? "-." : ".";
    append_digits(out, m, d);
    // Two exponent digits after the letter E; three take the letter's place.
    if (ae <= 99) out += 'E';
    out += e < 0 ? '-' : '+';
    append_digits(out, std::uint64_t(ae), ae <= 99 ? 2 : 3);
    return true;
}

}  // namespace

Decimal round_significant_by_expansion(double v, int sig) {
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

Decimal round_significant(double v, int sig) {
    Rounded rounded;
    if (v == 0.0 || !round_integer(v, sig, rounded)) return round_significant_by_expansion(v, sig);
    Decimal r;
    r.negative = std::signbit(v);
    append_digits(r.digits, rounded.q, sig);
    r.exponent = rounded.X + 1;
    return r;
}

std::string format_fixed_by_expansion(double v, int sig, int w, int d) {
    if (!std::isfinite(v)) return stars(w);
    return fixed_from_decimal(round_significant_by_expansion(v, sig), sig, w, d);
}

std::string format_exponent_by_expansion(double v, int sig, int w, int d) {
    if (!std::isfinite(v)) return stars(w);
    return exponent_from_decimal(round_significant_by_expansion(v, sig), sig, w, d);
}

void append_fixed(std::string& out, double v, int sig, int w, int d) {
    if (!std::isfinite(v)) return append_stars(out, w);
    if (append_fixed_integer(out, v, sig, w, d)) return;
    out += fixed_from_decimal(round_significant(v, sig), sig, w, d);
}

void append_exponent(std::string& out, double v, int sig, int w, int d) {
    if (!std::isfinite(v)) return append_stars(out, w);
    if (append_exponent_integer(out, v, sig, w, d)) return;
    out += exponent_from_decimal(round_significant(v, sig), sig, w, d);
}

void append_integer(std::string& out, long long v, int w) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    const auto len = end - buf;
    if (len > w) return append_stars(out, w);
    out.append(std::size_t(w - len), ' ');
    out.append(buf, end);
}

std::string format_fixed(double v, int sig, int w, int d) {
    std::string s;
    append_fixed(s, v, sig, w, d);
    return s;
}

std::string format_exponent(double v, int sig, int w, int d) {
    std::string s;
    append_exponent(s, v, sig, w, d);
    return s;
}

std::string format_integer(long long v, int w) {
    std::string s;
    append_integer(s, v, w);
    return s;
}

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
