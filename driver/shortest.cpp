#include "driver/shortest.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace driver {
namespace {

// An unsigned integer of up to 40 limbs of 32 bits, least significant first: enough for
// 2^1130, the largest number the conversion of a double meets (the smallest subnormal
// scaled by 10^324).
class Big {
  public:
    explicit Big(std::uint64_t v = 0) {
        limb_[0] = std::uint32_t(v);
        limb_[1] = std::uint32_t(v >> 32);
        size_ = limb_[1] != 0 ? 2 : limb_[0] != 0 ? 1 : 0;
    }
    // Only the limbs in use are copied; those above are not read.
    Big(const Big& o) : size_(o.size_) {
        for (int i = 0; i < size_; ++i) limb_[i] = o.limb_[i];
    }
    Big& operator=(const Big& o) {
        size_ = o.size_;
        for (int i = 0; i < size_; ++i) limb_[i] = o.limb_[i];
        return *this;
    }

    /// The value when it is below 2^64, else nothing.
    bool fits(std::uint64_t& v) const {
        if (size_ > 2) return false;
        v = (size_ > 0 ? limb_[0] : 0u) | (size_ > 1 ? std::uint64_t(limb_[1]) << 32 : 0u);
        return true;
    }

    void multiply(std::uint32_t m) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t p = std::uint64_t(limb_[i]) * m + carry;
            limb_[i] = std::uint32_t(p);
            carry = p >> 32;
        }
        if (carry != 0) limb_[size_++] = std::uint32_t(carry);
    }

    void multiply_pow10(int k) {
        for (; k >= 9; k -= 9) multiply(1000000000u);
        static constexpr std::uint32_t kSmall[] = {1,      10,      100,      1000,     10000,
                                                   100000, 1000000, 10000000, 100000000};
        if (k > 0) multiply(kSmall[k]);
    }

    void shift_left(int bits) {
        if (size_ == 0) return;
        const int whole = bits / 32, part = bits % 32;
        if (part != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint32_t next = limb_[i] >> (32 - part);
                limb_[i] = (limb_[i] << part) | carry;
                carry = next;
            }
            if (carry != 0) limb_[size_++] = carry;
        }
        if (whole != 0) {
            for (int i = size_; i-- > 0;) limb_[i + whole] = limb_[i];
            for (int i = 0; i < whole; ++i) limb_[i] = 0;
            size_ += whole;
        }
    }

    void add(const Big& o) {
        std::uint64_t carry = 0;
        const int n = size_ > o.size_ ? size_ : o.size_;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t s =
                std::uint64_t(i < size_ ? limb_[i] : 0u) + (i < o.size_ ? o.limb_[i] : 0u) + carry;
            limb_[i] = std::uint32_t(s);
            carry = s >> 32;
        }
        size_ = n;
        if (carry != 0) limb_[size_++] = std::uint32_t(carry);
    }

    // *this - o, which must not be negative.
    void subtract(const Big& o) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t d = std::int64_t(limb_[i]) - (i < o.size_ ? o.limb_[i] : 0u) - borrow;
            borrow = d < 0 ? 1 : 0;
            limb_[i] = std::uint32_t(d + (borrow << 32));
        }
        while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
    }

    friend int compare(const Big& a, const Big& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_; i-- > 0;)
            if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
        return 0;
    }

  private:
    // Zeroed, so that no limb is ever read unset as far as the compiler can tell.
    std::uint32_t limb_[40] = {};
    int size_ = 0;
};

// Significant digits d1 d2 ... dn and the decimal exponent X of the first: d1.d2...dn x 10^X.
struct Digits {
    char digits[20];  // at most 17 for a double
    int count = 0;
    int X = 0;
};

// The shortest digits that read back as a (finite, positive), the nearest of them to a: the
// free-format conversion of Steele and White as Burger and Dybvig (1996, "Printing
// floating-point numbers quickly and accurately", section 2) give it, in exact integers.
// a = r / s, and the values that read back as a lie between (r - m_minus) / s and
// (r + m_plus) / s, the ends included when the mantissa is even (ties read back to even).
template <class T>
Digits shortest_digits(T a) {
    constexpr int p = std::numeric_limits<T>::digits;                // 24 or 53
    constexpr int min_e = std::numeric_limits<T>::min_exponent - p;  // of the least subnormal
    int ex = 0;
    const T m = std::frexp(a, &ex);
    int e = ex - p;
    int scale = p;
    if (e < min_e) {  // a subnormal: fewer mantissa bits
        scale -= min_e - e;
        e = min_e;
    }
    const auto f = static_cast<std::uint64_t>(std::ldexp(m, scale));
    const bool even = f % 2 == 0;
    // At a power of two the next value below lies half as far as the next above.
    const bool uneven = f == std::uint64_t(1) << (p - 1) && e > min_e;

    Big r(f), s(1), m_plus(1), m_minus(1);
    if (e >= 0) {
        r.shift_left(e + (uneven ? 2 : 1));
        s = Big(uneven ? 4 : 2);
        m_plus.shift_left(e + (uneven ? 1 : 0));
        m_minus.shift_left(e);
    } else {
        r.shift_left(uneven ? 2 : 1);
        s.shift_left(-e + (uneven ? 2 : 1));
        if (uneven) m_plus = Big(2);
    }
    // k with 10^(k-1) <= the upper end < 10^k: estimated, then put right.
    int k = int(std::ceil(std::log10(double(a))));
    if (k >= 0) {
        s.multiply_pow10(k);
    } else {
        r.multiply_pow10(-k);
        m_plus.multiply_pow10(-k);
        m_minus.multiply_pow10(-k);
    }
    // high = r + m_plus, the upper end, kept along with r.
    Big high = r;
    high.add(m_plus);
    const auto high_reached = [even](int c) { return even ? c >= 0 : c > 0; };
    while (high_reached(compare(high, s))) {
        s.multiply(10);
        ++k;
    }
    while (true) {
        Big t = high;
        t.multiply(10);
        if (high_reached(compare(t, s))) break;
        r.multiply(10);
        m_plus.multiply(10);
        m_minus.multiply(10);
        high = t;
        --k;
    }

    Digits d;
    d.X = k - 1;
    // The same digits in 64-bit arithmetic when ten times s still fits, as it does for most
    // values of every-day magnitudes.
    std::uint64_t r64, s64, plus64, minus64, high64;
    if (s.fits(s64) && s64 < (std::uint64_t(1) << 60) && r.fits(r64) && m_plus.fits(plus64) &&
        m_minus.fits(minus64) && high.fits(high64)) {
        while (true) {
            r64 *= 10;
            plus64 *= 10;
            minus64 *= 10;
            high64 *= 10;
            int digit = int(r64 / s64);
            r64 -= std::uint64_t(digit) * s64;
            high64 -= std::uint64_t(digit) * s64;
            const bool low_end = even ? r64 <= minus64 : r64 < minus64;
            const bool high_end = even ? high64 >= s64 : high64 > s64;
            if (!low_end && !high_end) {
                d.digits[d.count++] = char('0' + digit);
                continue;
            }
            if (low_end && high_end) {
                const std::uint64_t twice = 2 * r64;
                if (twice > s64 || (twice == s64 && digit % 2 == 1)) ++digit;
            } else if (high_end) {
                ++digit;
            }
            d.digits[d.count++] = char('0' + digit);
            return d;
        }
    }
    while (true) {
        r.multiply(10);
        m_plus.multiply(10);
        m_minus.multiply(10);
        high.multiply(10);
        int digit = 0;
        while (compare(r, s) >= 0) {
            r.subtract(s);
            high.subtract(s);
            ++digit;
        }
        const int low = compare(r, m_minus);
        const bool low_end = even ? low <= 0 : low < 0;
        const bool high_end = high_reached(compare(high, s));
        if (!low_end && !high_end) {
            d.digits[d.count++] = char('0' + digit);
            continue;
        }
        if (low_end && high_end) {
            // Both digit and digit + 1 read back: the nearer, the even one on a tie.
            Big twice = r;
            twice.shift_left(1);
            const int c = compare(twice, s);
            if (c > 0 || (c == 0 && digit % 2 == 1)) ++digit;
        } else if (high_end) {
            ++digit;
        }
        d.digits[d.count++] = char('0' + digit);
        return d;
    }
}

std::string exponent_text(const Digits& d) {
    std::string s(1, d.digits[0]);
    if (d.count > 1) (s += '.').append(d.digits + 1, std::size_t(d.count - 1));
    const int ae = d.X < 0 ? -d.X : d.X;
    s += d.X < 0 ? "e-" : "e+";
    if (ae >= 100) s += char('0' + ae / 100);
    s += char('0' + ae / 10 % 10);
    s += char('0' + ae % 10);
    return s;
}

template <class T>
std::string shortest_portable(T v) {
    if (v == T(0)) return std::signbit(v) ? "-0" : "0";
    const T a = std::fabs(v);
    const Digits d = shortest_digits(a);
    const int nd = d.count;
    const std::string digits(d.digits, std::size_t(nd));
    const std::string sci = exponent_text(d);
    std::string plain;
    if (d.X >= nd - 1) {
        // The digits name a whole number, and then a is that whole number: std::to_chars
        // writes all its exact digits, not the shortest digits followed by zeros.
        if (double(a) < 0x1p64) {
            plain = std::to_string(static_cast<unsigned long long>(a));
        } else {
            char buf[400];
            std::snprintf(buf, sizeof buf, "%.0f", double(a));
            plain = buf;
        }
    } else if (d.X < 0) {
        plain = "0." + std::string(std::size_t(-d.X - 1), '0') + digits;
    } else {
        plain = digits.substr(0, std::size_t(d.X + 1)) + "." + digits.substr(std::size_t(d.X + 1));
    }
    const std::string& text = plain.size() <= sci.size() ? plain : sci;
    return std::signbit(v) ? "-" + text : text;
}

}  // namespace

std::string shortest_text_portable(float v) { return shortest_portable(v); }
std::string shortest_text_portable(double v) { return shortest_portable(v); }

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// The C++ library's own conversion is several times faster where it exists.
std::string shortest_text(float v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
std::string shortest_text(double v) {
    char buf[400];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
#else
std::string shortest_text(float v) { return shortest_portable(v); }
std::string shortest_text(double v) { return shortest_portable(v); }
#endif

}  // namespace driver
