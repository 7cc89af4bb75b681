#include "driver/shortest.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace driver {
namespace {

float read_back(const char* s, float) { return std::strtof(s, nullptr); }
double read_back(const char* s, double) { return std::strtod(s, nullptr); }

// The first n significant digits of a (finite, positive) rounded to nearest, and the
// decimal exponent of the first: a is about d1.d2...dn x 10^X.
struct Digits {
    std::string digits;
    int X = 0;
};

// printf's exponent form is correctly rounded from the exact binary value at any precision
// (glibc and musl alike); the decimal mark is the C locale's point, as nothing here sets a
// locale.
Digits rounded_digits(double a, int n, char (&buf)[48]) {
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, a);
    Digits d;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') d.digits.push_back(*p);
    d.X = std::atoi(p + 1);
    return d;
}

std::string exponent_text(const Digits& d) {
    std::string s = d.digits.substr(0, 1);
    if (d.digits.size() > 1) (s += '.') += d.digits.substr(1);
    const int ae = d.X < 0 ? -d.X : d.X;
    char buf[8];
    std::snprintf(buf, sizeof buf, "e%c%02d", d.X < 0 ? '-' : '+', ae);
    return s + buf;
}

// The decimal text of n digits with exponent X.
std::string scientific(const std::string& digits, int X) {
    return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(X);
}

// Digits one unit up in the last place, the exponent raised on a carry out of the first.
Digits one_up(Digits d) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.X;
    } else {
        ++d.digits[i - 1];
    }
    return d;
}

template <class T>
Digits shortest_digits(T a) {
    constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;  // always enough to read back
    char buf[48];
    int exponent = 0;
    const bool power_of_two = std::frexp(a, &exponent) == T(0.5);
    if (!power_of_two) {
        // The values that read back as a lie symmetrically around it, and the nearest
        // n-digit decimal is no farther from a than the nearest (n-1)-digit one: once n
        // digits read back, every longer rounding does. Search for the first such n.
        int lo = 1, hi = kMaxDigits;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            rounded_digits(double(a), mid, buf);
            if (read_back(buf, a) == a)
                hi = mid;
            else
                lo = mid + 1;
        }
        return rounded_digits(double(a), lo, buf);
    }
    // At a power of two the values that read back as a reach half as far below it as
    // above: the digits one unit above the nearest may read back when the nearest do not.
    for (int n = 1;; ++n) {
        Digits d = rounded_digits(double(a), n, buf);
        const T back = read_back(buf, a);
        if (back == a || n == kMaxDigits) return d;
        if (back < a) {
            Digits up = one_up(d);
            if (read_back(scientific(up.digits, up.X).c_str(), a) == a) return up;
        }
    }
}

template <class T>
std::string shortest_by_printf(T v) {
    if (v == T(0)) return std::signbit(v) ? "-0" : "0";
    const T a = std::fabs(v);
    Digits d = shortest_digits(a);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const int nd = int(d.digits.size());
    const std::string sci = exponent_text(d);
    std::string plain;
    if (d.X >= nd - 1) {
        // A whole number: all its exact digits, as std::to_chars writes it, not the
        // shortest digits followed by zeros.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", double(a));
        plain = buf;
    } else if (d.X < 0) {
        plain = "0." + std::string(std::size_t(-d.X - 1), '0') + d.digits;
    } else {
        plain =
            d.digits.substr(0, std::size_t(d.X + 1)) + "." + d.digits.substr(std::size_t(d.X + 1));
    }
    const std::string& text = plain.size() <= sci.size() ? plain : sci;
    return std::signbit(v) ? "-" + text : text;
}

}  // namespace

std::string shortest_text_by_printf(float v) { return shortest_by_printf(v); }
std::string shortest_text_by_printf(double v) { return shortest_by_printf(v); }

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// The C++ library's own shortest conversion is many times faster where it exists.
std::string shortest_text(float v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
std::string shortest_text(double v) {
    char buf[400];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
#else
std::string shortest_text(float v) { return shortest_by_printf(v); }
std::string shortest_text(double v) { return shortest_by_printf(v); }
#endif

}  // namespace driver
