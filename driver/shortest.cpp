#include "driver/shortest.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

namespace driver {
namespace {

// The shortest digits follow U. Adams, "Ryu: fast float-to-string conversion", PLDI 2018,
// section 2 (steps 1 to 5) with the multipliers of its section 3: the interval of values
// that read back as the number is scaled by a power of ten through one product with a
// 125-bit approximation of 5^q or 2^k / 5^q, and digits are dropped from its ends while
// they still differ. The products need 64 x 128 bits, written here with 64-bit halves so
// that every C++ library and target has them.

struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

// a * b in full, from four 32 x 32-bit products.
constexpr U128 multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xffffffffu, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xffffffffu, b_hi = b >> 32;
    const std::uint64_t p0 = a_lo * b_lo, p1 = a_lo * b_hi, p2 = a_hi * b_lo, p3 = a_hi * b_hi;
    const std::uint64_t mid = (p0 >> 32) + (p1 & 0xffffffffu) + (p2 & 0xffffffffu);
    return {p3 + (p1 >> 32) + (p2 >> 32) + (mid >> 32), (mid << 32) | (p0 & 0xffffffffu)};
}

// ceil(log2(5^e)), or 1 for e = 0: the bit length of 5^e (section 3 of the paper), for
// 0 <= e <= 3528.
constexpr int pow5bits(int e) { return int((std::uint32_t(e) * 1217359u) >> 19) + 1; }
// floor(log10(2^e)) for 0 <= e <= 1650.
constexpr int log10_pow2(int e) { return int((std::uint32_t(e) * 78913u) >> 18); }
// floor(log10(5^e)) for 0 <= e <= 2620.
constexpr int log10_pow5(int e) { return int((std::uint32_t(e) * 732923u) >> 20); }

constexpr int kPow5Bits = 125;      // width of the multipliers 5^i
constexpr int kPow5InvBits = 125;   // width of the multipliers 2^j / 5^q
constexpr int kPow5Count = 326;     // 5^i for the exponents of the doubles below one
constexpr int kPow5InvCount = 342;  // 2^j / 5^q for those above one

// A non-negative integer of up to 40 limbs of 32 bits, least significant first, enough for
// 2^1056; only for building the tables below at compile time.
struct TableBig {
    std::uint32_t limb[40] = {};
    int size = 0;

    constexpr void multiply_small(std::uint32_t m) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t p = std::uint64_t(limb[i]) * m + carry;
            limb[i] = std::uint32_t(p);
            carry = p >> 32;
        }
        if (carry != 0) limb[size++] = std::uint32_t(carry);
    }
    constexpr void divide_small(std::uint32_t d) {
        std::uint64_t rem = 0;
        for (int i = size; i-- > 0;) {
            const std::uint64_t cur = (rem << 32) | limb[i];
            limb[i] = std::uint32_t(cur / d);
            rem = cur % d;
        }
        while (size > 0 && limb[size - 1] == 0) --size;
    }
    constexpr int bit_length() const {
        if (size == 0) return 0;
        int b = 32 * (size - 1);
        for (std::uint32_t top = limb[size - 1]; top != 0; top >>= 1) ++b;
        return b;
    }
    // floor(value / 2^shift) mod 2^128, shift >= 0.
    constexpr U128 bits_from(int shift) const {
        std::uint32_t w[4] = {};
        const int whole = shift / 32, part = shift % 32;
        for (int i = 0; i < 4; ++i) {
            const int at = whole + i;
            std::uint64_t v = at < size ? limb[at] : 0u;
            if (part != 0 && at + 1 < size) v |= std::uint64_t(limb[at + 1]) << 32;
            w[i] = std::uint32_t(v >> part);
        }
        return {(std::uint64_t(w[3]) << 32) | w[2], (std::uint64_t(w[1]) << 32) | w[0]};
    }
};

constexpr U128 shift_left(U128 v, int s) {
    if (s == 0) return v;
    if (s >= 64) return {v.lo << (s - 64), 0};
    return {(v.hi << s) | (v.lo >> (64 - s)), v.lo << s};
}

// 5^i to its leading 125 bits, rounded down (section 3 of the paper): the multipliers for
// values below one.
constexpr std::array<U128, kPow5Count> make_pow5_table() {
    std::array<U128, kPow5Count> t{};
    TableBig p;
    p.limb[0] = 1;
    p.size = 1;
    for (int i = 0; i < kPow5Count; ++i) {
        const int excess = p.bit_length() - kPow5Bits;
        t[std::size_t(i)] = excess >= 0 ? p.bits_from(excess) : shift_left(p.bits_from(0), -excess);
        p.multiply_small(5);
    }
    return t;
}

// floor(2^j / 5^q) + 1 with j = pow5bits(q) - 1 + 125, a 125-bit upper bound of the inverse
// (section 3 of the paper): the multipliers for values above one. floor(floor(x / 5) / 2^s)
// = floor(x / (5 * 2^s)), so every entry comes from 2^1024 divided by 5 again and again.
constexpr std::array<U128, kPow5InvCount> make_pow5_inv_table() {
    constexpr int kTop = 1024;  // above the largest j, 916
    std::array<U128, kPow5InvCount> t{};
    TableBig n;
    n.limb[kTop / 32] = 1;
    n.size = kTop / 32 + 1;
    for (int q = 0; q < kPow5InvCount; ++q) {
        const int j = pow5bits(q) - 1 + kPow5InvBits;
        U128 v = n.bits_from(kTop - j);
        v.lo += 1;
        if (v.lo == 0) v.hi += 1;
        t[std::size_t(q)] = v;
        n.divide_small(5);
    }
    return t;
}

inline constexpr std::array<U128, kPow5Count> kPow5 = make_pow5_table();
inline constexpr std::array<U128, kPow5InvCount> kPow5Inv = make_pow5_inv_table();
// The first entries against 5^0 = 2^124 scaled, 5^1 = 5 * 2^122 and 2^125 / 1 + 1.
static_assert(kPow5[0].hi == std::uint64_t(1) << 60 && kPow5[0].lo == 0);
static_assert(kPow5[1].hi == std::uint64_t(5) << 58 && kPow5[1].lo == 0);
static_assert(kPow5Inv[0].hi == std::uint64_t(1) << 61 && kPow5Inv[0].lo == 1);

// floor(m * mul / 2^j) for 64 <= j < 192 where the result has at most 64 bits.
inline std::uint64_t multiply_shift(std::uint64_t m, const U128& mul, int j) {
    const U128 low = multiply(m, mul.lo);
    const U128 high = multiply(m, mul.hi);
    U128 sum{high.hi, high.lo + low.hi};
    if (sum.lo < low.hi) ++sum.hi;
    const int s = j - 64;
    if (s == 0) return sum.lo;
    if (s >= 64) return sum.hi >> (s - 64);
    return (sum.lo >> s) | (sum.hi << (64 - s));
}

inline int pow5_factor(std::uint64_t v) {
    int count = 0;
    while (v % 5 == 0) {
        v /= 5;
        ++count;
    }
    return count;
}
inline bool multiple_of_pow5(std::uint64_t v, int p) { return pow5_factor(v) >= p; }
inline bool multiple_of_pow2(std::uint64_t v, int p) {
    return (v & ((std::uint64_t(1) << p) - 1)) == 0;
}

// The shortest value that reads back, as digits d and exponent e: d * 10^e.
struct Decimal {
    std::uint64_t d;
    int e;
};

// m2 * 2^e2 is the number (m2 > 0, the mantissa with its hidden bit); lower_closer: the
// number is a power of two above the least normal, so the next value below is half as far as
// the next above.
inline Decimal shortest_decimal(std::uint64_t m2, int e2, bool lower_closer) {
    // Step 2: the interval around 4 m2 reaching half way to the neighbours, its ends included
    // when m2 is even (a tie reads back to the even mantissa).
    const bool accept_bounds = m2 % 2 == 0;
    e2 -= 2;
    const std::uint64_t mv = 4 * m2;
    const std::uint64_t mm_shift = lower_closer ? 0 : 1;

    // Step 3: vr, vp, vm = the number and its two ends times 2^e2 / 10^e10, rounded down,
    // with whether the digits dropped by the scaling were all zero.
    std::uint64_t vr, vp, vm;
    int e10;
    bool vm_trailing_zeros = false, vr_trailing_zeros = false;
    if (e2 >= 0) {
        // One digit fewer than the exact scale, so that the digit below the last kept one
        // is known (the paper's q = max(0, floor(e2 log10 2) - 1)).
        const int q = log10_pow2(e2) - (e2 > 3 ? 1 : 0);
        e10 = q;
        const int k = kPow5InvBits + pow5bits(q) - 1;
        const int i = -e2 + q + k;
        const U128& mul = kPow5Inv[std::size_t(q)];
        vr = multiply_shift(mv, mul, i);
        vp = multiply_shift(mv + 2, mul, i);
        vm = multiply_shift(mv - 1 - mm_shift, mul, i);
        if (q <= 21) {
            // Only up to 10^21 can divide a value below 2^55 exactly.
            if (mv % 5 == 0) {
                vr_trailing_zeros = multiple_of_pow5(mv, q);
            } else if (accept_bounds) {
                vm_trailing_zeros = multiple_of_pow5(mv - 1 - mm_shift, q);
            } else {
                vp -= multiple_of_pow5(mv + 2, q) ? 1 : 0;
            }
        }
    } else {
        const int q = log10_pow5(-e2) - (-e2 > 1 ? 1 : 0);
        e10 = q + e2;
        const int i = -e2 - q;
        const int k = pow5bits(i) - kPow5Bits;
        const int j = q - k;
        const U128& mul = kPow5[std::size_t(i)];
        vr = multiply_shift(mv, mul, j);
        vp = multiply_shift(mv + 2, mul, j);
        vm = multiply_shift(mv - 1 - mm_shift, mul, j);
        if (q <= 1) {
            // mv, mv + 2 and mv - 1 - mm_shift times 5^i are exact; mv is even, so the
            // dropped digit of vr is zero; that of vm is zero when mm_shift is 0.
            vr_trailing_zeros = true;
            if (accept_bounds) {
                vm_trailing_zeros = mm_shift == 1;
            } else {
                --vp;
            }
        } else if (q < 63) {
            vr_trailing_zeros = multiple_of_pow2(mv, q);
        }
    }

    // Step 4: drop digits while the ends still differ; round the number's digits to nearest,
    // a tie to even, and step up where the rounded digits fall outside the interval.
    int removed = 0;
    std::uint64_t output;
    if (vm_trailing_zeros || vr_trailing_zeros) {
        std::uint8_t last_removed = 0;
        while (vp / 10 > vm / 10) {
            vm_trailing_zeros &= vm % 10 == 0;
            vr_trailing_zeros &= last_removed == 0;
            last_removed = std::uint8_t(vr % 10);
            vr /= 10;
            vp /= 10;
            vm /= 10;
            ++removed;
        }
        if (vm_trailing_zeros) {
            while (vm % 10 == 0) {
                vr_trailing_zeros &= last_removed == 0;
                last_removed = std::uint8_t(vr % 10);
                vr /= 10;
                vp /= 10;
                vm /= 10;
                ++removed;
            }
        }
        if (vr_trailing_zeros && last_removed == 5 && vr % 2 == 0) last_removed = 4;
        const bool up = (vr == vm && (!accept_bounds || !vm_trailing_zeros)) || last_removed >= 5;
        output = vr + (up ? 1u : 0u);
    } else {
        // The usual case: neither end exact, so only the last dropped digit rounds.
        bool round_up = false;
        if (vp / 100 > vm / 100) {
            round_up = vr % 100 >= 50;
            vr /= 100;
            vp /= 100;
            vm /= 100;
            removed += 2;
        }
        while (vp / 10 > vm / 10) {
            round_up = vr % 10 >= 5;
            vr /= 10;
            vp /= 10;
            vm /= 10;
            ++removed;
        }
        output = vr + (vr == vm || round_up ? 1u : 0u);
    }
    // Step 5.
    return {output, e10 + removed};
}

// Step 1: the mantissa with its hidden bit and the binary exponent of a finite, nonzero a.
template <class T>
Decimal shortest_decimal(T a) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    constexpr int kMantissaBits = std::numeric_limits<T>::digits - 1;  // 23 or 52
    constexpr int kBias = std::numeric_limits<T>::max_exponent - 1;    // 127 or 1023
    Bits bits;
    std::memcpy(&bits, &a, sizeof bits);
    const std::uint64_t mantissa = bits & ((Bits(1) << kMantissaBits) - 1);
    constexpr int kExponentBits = int(sizeof(T)) * 8 - 1 - kMantissaBits;
    const int exponent = int((bits >> kMantissaBits) & ((Bits(1) << kExponentBits) - 1));
    if (exponent == 0) return shortest_decimal(mantissa, 1 - kBias - kMantissaBits, false);
    return shortest_decimal(mantissa | (std::uint64_t(1) << kMantissaBits),
                            exponent - kBias - kMantissaBits, mantissa == 0 && exponent > 1);
}

// 10^n for n = 0 to 19.
constexpr std::array<std::uint64_t, 20> kPow10 = [] {
    std::array<std::uint64_t, 20> t{};
    t[0] = 1;
    for (std::size_t n = 1; n < t.size(); ++n) t[n] = t[n - 1] * 10;
    return t;
}();

// The number of decimal digits of v, by comparisons that do not wait on one another.
inline int decimal_length(std::uint64_t v) {
    int n = 1;
    while (n < 20 && v >= kPow10[std::size_t(n)]) ++n;
    return n;
}

// "00" to "99", so that digits go out in pairs.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> t{};
    for (std::size_t i = 0; i < 100; ++i) {
        t[2 * i] = char('0' + i / 10);
        t[2 * i + 1] = char('0' + i % 10);
    }
    return t;
}();

inline char* write_pair(char* end, std::uint32_t two_digits) {
    std::memcpy(end - 2, &kDigitPairs[2 * two_digits], 2);
    return end - 2;
}

// Writes v's decimal digits ending just before end; returns where they begin. Eight digits
// at a time go through 32-bit arithmetic, which is the cheaper on 32-bit targets.
inline char* write_digits_backwards(char* end, std::uint64_t v) {
    while (v >= 100000000) {
        auto low = std::uint32_t(v % 100000000);
        v /= 100000000;
        for (int i = 0; i < 4; ++i) {
            end = write_pair(end, low % 100);
            low /= 100;
        }
    }
    auto w = std::uint32_t(v);
    while (w >= 100) {
        end = write_pair(end, w % 100);
        w /= 100;
    }
    if (w >= 10) return write_pair(end, w);
    *--end = char('0' + w);
    return end;
}

template <class T>
std::string shortest_portable(T v) {
    if (v == T(0)) return std::signbit(v) ? "-0" : "0";
    const T a = std::fabs(v);
    const Decimal dec = shortest_decimal(a);
    const int nd = decimal_length(dec.d);
    const int X = dec.e + nd - 1;  // exponent of the first digit
    char digits[20];
    write_digits_backwards(digits + nd, dec.d);

    char out[400];
    char* p = out;
    if (std::signbit(v)) *p++ = '-';
    const int ae = X < 0 ? -X : X;
    const int sci_length = nd + (nd > 1 ? 1 : 0) + 2 + (ae >= 100 ? 3 : 2);
    if (X >= nd - 1) {
        // The digits name a whole number, and then a is that whole number: std::to_chars
        // writes all its exact digits, not the shortest digits followed by zeros. It has X or
        // X + 1 digits, so one of more than the exponent form's length has no chance.
        if (X <= sci_length) {
            if (double(a) < 0x1p64) {
                const auto whole = static_cast<std::uint64_t>(a);
                const int n = decimal_length(whole);
                if (n <= sci_length) {
                    write_digits_backwards(p + n, whole);
                    return std::string(out, std::size_t(p + n - out));
                }
            } else {
                char buf[400];
                const int n = std::snprintf(buf, sizeof buf, "%.0f", double(a));
                if (n <= sci_length) {
                    std::memcpy(p, buf, std::size_t(n));
                    return std::string(out, std::size_t(p + n - out));
                }
            }
        }
    } else if (X < 0) {
        if (nd + 1 - X <= sci_length) {
            *p++ = '0';
            *p++ = '.';
            for (int i = 0; i < -X - 1; ++i) *p++ = '0';
            std::memcpy(p, digits, std::size_t(nd));
            return std::string(out, std::size_t(p + nd - out));
        }
    } else {
        // The decimal point inside the digits: always shorter than the exponent form.
        std::memcpy(p, digits, std::size_t(X + 1));
        p += X + 1;
        *p++ = '.';
        std::memcpy(p, digits + X + 1, std::size_t(nd - X - 1));
        return std::string(out, std::size_t(p + nd - X - 1 - out));
    }
    *p++ = digits[0];
    if (nd > 1) {
        *p++ = '.';
        std::memcpy(p, digits + 1, std::size_t(nd - 1));
        p += nd - 1;
    }
    *p++ = 'e';
    *p++ = X < 0 ? '-' : '+';
    if (ae >= 100) *p++ = char('0' + ae / 100);
    *p++ = char('0' + ae / 10 % 10);
    *p++ = char('0' + ae % 10);
    return std::string(out, std::size_t(p - out));
}

}  // namespace

std::string shortest_text_portable(float v) { return shortest_portable(v); }
std::string shortest_text_portable(double v) { return shortest_portable(v); }

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// The C++ library's own conversion where it exists.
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
