#pragma once
// Reference tables in tests/data (comma-separated, '#' comment lines, one header line):
// each value comes with half a unit in its last printed digit, the tolerance of a
// comparison with it.

#include <string>
#include <string_view>
#include <vector>

namespace tests::helmholtz {

struct Printed { double value; double half_unit; };

/// The rows of tests/data/<name>, each field parsed as a printed number.
std::vector<std::vector<Printed>> read_reference_table(std::string_view name);

/// A number as printed ("1.0142", "2.30748e-05") with half a unit in its last digit.
Printed printed(std::string_view text);

}  // namespace tests::helmholtz
