#pragma once
// Reading a double from text as std::from_chars does, for C++ libraries that lack the
// floating-point std::from_chars (the browser build's).

#include <charconv>

namespace driver {

/// The double at the start of [first, last) as std::from_chars(first, last, value,
/// std::chars_format::general) reads it: an optional minus sign, then inf, infinity or nan
/// (any case, nan with an optional "(chars)"), or digits with at most one point (at least
/// one digit) and an optional exponent; correctly rounded. Returns where the number ends
/// and errc::invalid_argument when none starts there, errc::result_out_of_range when its
/// magnitude rounds to zero or infinity; `value` is left alone on an error.
std::from_chars_result read_double(const char* first, const char* last, double& value);

/// read_double worked out through the C library's strtod, for C++ libraries that lack
/// floating-point std::from_chars; read_double uses it there. The same result.
std::from_chars_result read_double_portable(const char* first, const char* last, double& value);

}  // namespace driver
