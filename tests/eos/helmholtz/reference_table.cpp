/*
 * Turns decimal text into a value plus a tolerance taken from how many digits were printed, for
 * single comparisons and for whole comma-separated tables alike.
 */
#include "tests/eos/helmholtz/reference_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tests::helmholtz {

Printed printed(std::string_view text) {
    // The copy supplies the terminating null that atoi and strtod need and a string_view need not
    // have.
    const std::string s(text);
    const std::size_t e = s.find_first_of("eE");
    const std::string mantissa = s.substr(0, e);
    const int exponent = e == std::string::npos ? 0 : std::atoi(s.c_str() + e + 1);
    const std::size_t dot = mantissa.find('.');
    const int decimals = dot == std::string::npos ? 0 : int(mantissa.size() - dot - 1);
    // "2.30748e-05" has 5 decimals and exponent -5, so half a unit is 0.5 * 10^-10 = 5e-11;
    // trailing zeros count, so "1.10" is tighter than "1.1".
    return {std::strtod(s.c_str(), nullptr), 0.5 * std::pow(10.0, exponent - decimals)};
}

void expect_printed(double value, std::string_view text, std::string_view what) {
    const Printed p = printed(text);
    EXPECT_NEAR(value, p.value, p.half_unit) << what;
}

std::vector<std::vector<Printed>> read_reference_table(std::string_view name) {
    const std::string path = std::string(QUARDO_ACCURACY_DATA_DIR) + "/" + std::string(name);
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::vector<Printed>> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        // Skipped before the header test, so comments may precede the header line.
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<Printed> row;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) row.push_back(printed(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace tests::helmholtz
