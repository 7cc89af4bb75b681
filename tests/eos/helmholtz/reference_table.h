#pragma once
// Printed reference values, in tests/data tables (comma-separated, '#' comment lines, one
// header line) or in a test's own table: each value comes with half a unit in its last
// printed digit, the tolerance of a comparison with it.

#include <string>
#include <string_view>
#include <vector>

namespace tests::helmholtz {

struct Printed {
    double value;
    double half_unit;
};

/// The rows of tests/data/<name>, each field parsed as a printed number.
std::vector<std::vector<Printed>> read_reference_table(std::string_view name);

/// A number as printed ("1.0142", "2.30748e-05") with half a unit in its last digit.
Printed printed(std::string_view text);

/// Expects `value` to round to the printed number `text`; `what` names it on failure.
void expect_printed(double value, std::string_view text, std::string_view what);

}  // namespace tests::helmholtz
