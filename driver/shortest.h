#pragma once
// The shortest decimal text of a number that reads back as the same value in its own
// precision: the form of the batch table's numbers.

#include <string>

namespace driver {

/// The text std::to_chars(first, last, v) writes: the fewest significant digits that read
/// back (strtof) as v, the nearest such digits to v, in plain form ("0.001", "150",
/// "67108872") or exponent form ("1e-07") whichever is shorter, plain on a tie. v finite.
std::string shortest_text(float v);
/// The same for a double (strtod).
std::string shortest_text(double v);

/// shortest_text worked out in 64-bit integer arithmetic alone (Adams's Ryu), for C++
/// libraries that lack floating-point std::to_chars; shortest_text uses it there. The same text.
std::string shortest_text_portable(float v);
std::string shortest_text_portable(double v);

}  // namespace driver
