#pragma once
// Decimal rounding and the number forms shared by the report layout writer and the
// free-form console line writer.

#include <string>

namespace driver {

/// A finite value rounded to a number of significant decimal digits, halves away from zero.
/// The value is 0.digits x 10^exponent; a zero has all digits '0' and exponent 0.
struct Decimal {
    bool negative = false;  // sign of the value before rounding (a negative zero included)
    bool zero = false;      // true when the value is zero
    std::string digits;     // exactly the requested number of digits
    int exponent = 0;
};

/// Rounds a finite value to `sig` significant digits (1 to 17), halves away from zero,
/// from its exact binary value.
Decimal round_significant(double v, int sig);

/// Fixed-point field Fw.d: `sig` is 7 for a single-precision value, 16 for a double.
/// Writes w asterisks when the value does not fit or is not finite.
std::string format_fixed(double v, int sig, int w, int d);

/// Exponent field Ew.d (mantissa .ddd between 0.1 and 1), same conventions as format_fixed.
std::string format_exponent(double v, int sig, int w, int d);

/// Integer field Iw; w asterisks when it does not fit.
std::string format_integer(long long v, int w);

/// format_fixed, format_exponent and format_integer appended to `out`.
void append_fixed(std::string& out, double v, int sig, int w, int d);
void append_exponent(std::string& out, double v, int sig, int w, int d);
void append_integer(std::string& out, long long v, int w);

/// The number field of a free-form console line, without its separating blank:
/// 17 columns fixed form or 14 columns exponent form, 7 significant digits.
std::string format_freeform(float v);

/// round_significant, format_fixed and format_exponent worked out from the printed exact
/// decimal expansion alone: the general path the functions above take where their 64-bit
/// integer arithmetic cannot hold the value (very small or large magnitudes, subnormals,
/// very wide fields). Slower; the same text.
Decimal round_significant_by_expansion(double v, int sig);
std::string format_fixed_by_expansion(double v, int sig, int w, int d);
std::string format_exponent_by_expansion(double v, int sig, int w, int d);

}  // namespace driver
